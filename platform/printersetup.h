#pragma once
// The printer setup: which printer the next listing goes to (an installed
// printer, or a PDF file of a chosen name), the paper size, the paper source
// where the printer has several, and the orientation. Nothing else: the listing prints one copy of every page, so
// there are no copies, page ranges or page sets to choose.
//
// The form opens on the printer's setting in force and, when accepted,
// makes its choice the printer's.

#include <QDialog>
#include <QPageSize>
#include <memory>

class QPrinter;

namespace Ui {
class PrinterSetupForm;
}

namespace platform {

class PrinterSetupForm : public QDialog {
    Q_OBJECT

public:
    PrinterSetupForm(QPrinter &printer, QWidget *parent = nullptr);
    ~PrinterSetupForm() override;

    // The entry of the printer list that writes a PDF file.
    static QString pdfEntry();

    // Gives the printer the choice on the form.
    void apply();

    Ui::PrinterSetupForm &ui() { return *m_ui; }

    // The paper sources of an installed printer, as the print server names
    // them ("auto", "tray-1", "manual"); none where it does not say.
    static QStringList paperSources(const QString &printer);
    // The source chosen for the printer's next document, or none.
    static QString chosenSource(QPrinter &printer);

private:
    bool pdfChosen() const;
    // Fills the paper sizes of the printer now chosen, keeping `keep` where
    // that printer has it.
    void listSizes(const QPageSize &keep);
    // Fills the paper sources of the printer now chosen, keeping `keep`;
    // shown only where there are several.
    void listSources(const QString &keep);
    void printerChosen();
    void browse();
    void updateOk();

    QPrinter &m_printer;
    std::unique_ptr<Ui::PrinterSetupForm> m_ui;
};

} // namespace platform
