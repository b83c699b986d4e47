#pragma once
// The printer setup dialog on the shared printer's QPrinter
// (PrinterSetupForm): the user picks an installed printer or PDF output into
// a file, the paper and the orientation; accepting makes that the shared
// printer's setting, so the next document follows it.
//
// The dialog goes through one PrintDialogHandler. The default one shows the
// real modal dialog; tests install their own to make the choice themselves.

class QPrinter;
class QWidget;

namespace platform {

class PrintDialogHandler {
public:
    virtual ~PrintDialogHandler() = default;
    // Lets the user set up `printer`; true when the choice was accepted.
    virtual bool printerSetup(QPrinter &printer, QWidget *parent) = 0;
};

// Installs `handler` for all later dialogs and returns the previous one;
// nullptr restores the real dialog.
PrintDialogHandler *setPrintDialogHandler(PrintDialogHandler *handler);

class PrinterSetupDialog {
public:
    explicit PrinterSetupDialog(QWidget *parent = nullptr) : m_parent(parent) {}

    // Shows the dialog modally; true when the user accepted it. Without a
    // QPrinter behind the shared printer (a test device) there is nothing
    // to set up and it answers false at once.
    bool Execute();

private:
    QWidget *m_parent;
};

} // namespace platform
