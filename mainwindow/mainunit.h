#pragma once
// The full edition's main window: the machine panel with its menu, the
// power button, the go-to command, the window placement, the program
// document (New, Load, Save, Save as, the code window, the editor fonts),
// the two printing commands and the about box.

#include "machineform.h"
#include "platform/filedialogs.h"
#include "platform/printdialog.h"
#include "platform/printer.h"

#include <memory>

namespace Ui {
class TMainForm;
}
class TAboutBox;
class TCodeWindow;
class TLinePrinter;

class TMainForm : public TMachineForm {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    void FormCreate() override;
    void FormShow();

    void PanelsClick();
    void PowerBtnClick();
    void ExitItemClick();
    void ContentsItemClick();
    void AboutItemClick();
    void PrintItemClick();
    void PrinterSetupItemClick();

    // The program document.
    void CodeMemoChange();
    void NewItemClick();
    void LoadItemClick();
    void SaveItemClick();
    void SaveAsItemClick();
    void NewProgBtnClick() { NewItemClick(); }
    void LoadProgBtnClick() { LoadItemClick(); }
    void SaveProgBtnClick() { SaveItemClick(); }
    void CodeWindowItemClick();
    void FontItemClick();
    void DefaultFontItemClick();

    // Links the code window the program created after this window: it edits
    // a copy of this window's editor and writes it back on closing.
    void attachCodeWindow(TCodeWindow *window);

    // The about box the program created after this window; shown modally.
    TAboutBox *AboutBox = nullptr;
    TCodeWindow *CodeWindow = nullptr;

    platform::FileDialog LoadDialog{platform::FileDialogKind::Open};
    platform::FileDialog SaveDialog{platform::FileDialogKind::Save};
    platform::FontDialog FontDialog;

    // The listing's printer, owned by the window; and the printer setup.
    TLinePrinter *LinePrinter = nullptr;
    platform::PrinterSetupDialog PrinterSetupDlg{this};

    // The screen width in pixels, read when the window is created.
    int ScreenWidth = 0;
    // The document's flags.
    bool Modified = false;
    bool HasFileName = false;

    Ui::TMainForm &ui() { return *m_ui; }

protected:
    void CellPanelClick() override { PanelsClick(); }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::PrinterFont editorFont() const;

    std::unique_ptr<Ui::TMainForm> m_ui;
    bool m_shown = false;
};
