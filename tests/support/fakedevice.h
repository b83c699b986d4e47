#pragma once
// A printer device that records what is drawn instead of printing it.
// Letter paper at 300 pixels per inch, with unprintable strips of 1/4 inch on
// the left and right and 1/2 inch at the top and bottom, so that mixing up
// the axes shows. Every character of a font of s points is 3s pixels wide
// (30 at 10 points, so 10 characters to the inch) and 5s pixels high; on the
// open document the font's cell height is 4s and its leading s/2.

#include "platform/printer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

struct FakeOp {
    enum Kind { Text, Line, NewPage } kind;
    int page = 0;
    QPoint at;
    QPoint to;   // lines
    QString text;
    int pen = 0; // lines
};

class FakeDevice : public platform::PrinterDevice {
public:
    bool usable = true;
    bool refuseBegin = false;
    int dpiX = 300;
    int dpiY = 300;
    int paperWidth = 2550;
    int paperHeight = 3300;
    int offsetX = 75;
    int offsetY = 150;
    int printableWidth = 2400;
    int printableHeight = 3000;
    platform::TPrinterOrientation orient = platform::poPortrait;
    // Characters with a width of their own, in pixels at any size.
    QHash<QChar, int> wideChars;

    bool open = false;
    int page = 0;
    int pages = 0;      // pages of the last document
    int measures = 0;   // text widths asked for
    QList<FakeOp> ops;

    int charWidth(const platform::PrinterFont &font, QChar c) const
    {
        return wideChars.value(c, 3 * font.size());
    }

    // The ops of one kind, in order.
    QList<FakeOp> texts() const { return only(FakeOp::Text); }
    QList<FakeOp> lines() const { return only(FakeOp::Line); }
    QList<FakeOp> only(FakeOp::Kind kind) const
    {
        QList<FakeOp> result;
        for (const FakeOp &op : ops)
            if (op.kind == kind && !(kind == FakeOp::Text && op.text.isEmpty()))
                result << op;
        return result;
    }

    bool isUsable() const override { return usable; }

    int deviceCaps(platform::DeviceCap cap) const override
    {
        using platform::DeviceCap;
        const bool landscape = orient == platform::poLandscape;
        switch (cap) {
        case DeviceCap::LogPixelsX:
            return dpiX;
        case DeviceCap::LogPixelsY:
            return dpiY;
        case DeviceCap::PhysicalWidth:
            return landscape ? paperHeight : paperWidth;
        case DeviceCap::PhysicalHeight:
            return landscape ? paperWidth : paperHeight;
        case DeviceCap::PhysicalOffsetX:
            return landscape ? offsetY : offsetX;
        case DeviceCap::PhysicalOffsetY:
            return landscape ? offsetX : offsetY;
        case DeviceCap::HorzRes:
            return landscape ? printableHeight : printableWidth;
        case DeviceCap::VertRes:
            return landscape ? printableWidth : printableHeight;
        }
        return 0;
    }

    platform::TPrinterOrientation orientation() const override { return orient; }
    void setOrientation(platform::TPrinterOrientation o) override { orient = o; }

    bool beginDoc(const QString &) override
    {
        if (refuseBegin)
            return false;
        open = true;
        page = 1;
        pages = 1;
        ops.clear();
        return true;
    }

    bool newPage() override
    {
        ++page;
        ++pages;
        ops << FakeOp{FakeOp::NewPage, page, {}, {}, {}, 0};
        return true;
    }

    bool endDoc() override
    {
        open = false;
        return true;
    }

    void abort() override { open = false; }

    int textWidth(const platform::PrinterFont &font, const QString &text) override
    {
        ++measures;
        int w = 0;
        for (const QChar c : text)
            w += charWidth(font, c);
        return w;
    }

    int textHeight(const platform::PrinterFont &font, const QString &) override { return 5 * font.size(); }

    platform::TextMetrics textMetrics(const platform::PrinterFont &font) override
    {
        return {4 * font.size(), font.size() / 2};
    }

    void textOut(const platform::PrinterFont &, int x, int y, const QString &text) override
    {
        ops << FakeOp{FakeOp::Text, page, {x, y}, {}, text, 0};
    }

    void line(int penWidth, QPoint from, QPoint to) override
    {
        ops << FakeOp{FakeOp::Line, page, from, to, {}, penWidth};
    }
};

// Puts a fresh fake into the shared printer; the printer owns it.
inline FakeDevice *installFakePrinter()
{
    auto device = std::make_unique<FakeDevice>();
    FakeDevice *raw = device.get();
    platform::Printer::instance().setDevice(std::move(device));
    return raw;
}

// Back to the real printer, made anew on its next use.
inline void removeFakePrinter()
{
    platform::Printer::instance().setDevice(nullptr);
}
