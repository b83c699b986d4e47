/*
 * Runs the printer setup through a replaceable handler, on the QPrinter behind the shared printer,
 * then refreshes what the shared printer knows of installed printers.
 */
#include "printdialog.h"

#include "printer.h"
#include "printersetup.h"

namespace platform {

namespace {

class RealPrintDialog : public PrintDialogHandler {
public:
    bool printerSetup(QPrinter &printer, QWidget *parent) override
    {
        PrinterSetupForm form(printer, parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        form.apply();
        return true;
    }
};

RealPrintDialog realDialog;
PrintDialogHandler *current = &realDialog;

} // namespace

PrintDialogHandler *setPrintDialogHandler(PrintDialogHandler *handler)
{
    // The built-in dialog is reported as nullptr, so passing the returned value back in later
    // restores it.
    PrintDialogHandler *previous = current == &realDialog ? nullptr : current;
    current = handler ? handler : &realDialog;
    return previous;
}

bool PrinterSetupDialog::Execute()
{
    QPrinter *printer = Printer::instance().qPrinter();
    if (!printer)
        return false;
    // The answer is held because the refresh follows a cancelled dialog too.
    const bool accepted = current->printerSetup(*printer, m_parent);
    // The dialog shows the printers there are now; what follows goes by them.
    Printer::instance().refresh();
    return accepted;
}

} // namespace platform
