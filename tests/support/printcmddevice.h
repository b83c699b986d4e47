#pragma once
// The recording fake printer, also keeping the font of every text drawn, and
// able to refuse a page break.

#include "support/fakedevice.h"

struct DrawnText {
    int page = 0;
    QPoint at;
    QString text;
    platform::PrinterFont font;
};

class PrintCmdDevice : public FakeDevice {
public:
    bool refuseNewPage = false;
    bool aborted = false;
    QList<DrawnText> drawn; // texts of the last document, empty ones left out

    bool beginDoc(const QString &title) override
    {
        drawn.clear();
        aborted = false;
        return FakeDevice::beginDoc(title);
    }

    bool newPage() override { return !refuseNewPage && FakeDevice::newPage(); }

    void abort() override
    {
        aborted = true;
        FakeDevice::abort();
    }

    void textOut(const platform::PrinterFont &font, int x, int y, const QString &text) override
    {
        if (!text.isEmpty())
            drawn << DrawnText{page, {x, y}, text, font};
        FakeDevice::textOut(font, x, y, text);
    }

    QStringList texts() const
    {
        QStringList all;
        for (const DrawnText &d : drawn)
            all << d.text;
        return all;
    }
};

inline PrintCmdDevice *installPrintCmdDevice()
{
    auto device = std::make_unique<PrintCmdDevice>();
    PrintCmdDevice *raw = device.get();
    platform::Printer::instance().setDevice(std::move(device));
    return raw;
}
