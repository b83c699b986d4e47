#include "printdialog.h"

#include "printer.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace platform {

namespace {

class RealPrintDialog : public PrintDialogHandler {
public:
    bool printerSetup(QPrinter &printer, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        // A setup, not a print: no page range, selection, current page or
        // copies to choose, but printing into a file and the page setup.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        dialog.setWindowTitle(QStringLiteral("Yazıcı ayarları"));
        // Accepting prints nothing, so the button does not say so.
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("Tamam"));
        return dialog.exec() == QDialog::Accepted;
    }
};

RealPrintDialog realDialog;
PrintDialogHandler *current = &realDialog;

} // namespace

PrintDialogHandler *setPrintDialogHandler(PrintDialogHandler *handler)
{
    PrintDialogHandler *previous = current == &realDialog ? nullptr : current;
    current = handler ? handler : &realDialog;
    return previous;
}

bool PrinterSetupDialog::Execute()
{
    QPrinter *printer = Printer::instance().qPrinter();
    if (!printer)
        return false;
    const bool accepted = current->printerSetup(*printer, m_parent);
    // The dialog shows the printers there are now; what follows goes by them.
    Printer::instance().refresh();
    return accepted;
}

} // namespace platform
