#pragma once
// The full edition's main window: the machine panel with its menu, the
// power button, the go-to command, the window placement, the program
// document (New, Load, Save, Save as, the code window, the editor fonts),
// the two printing commands and the about box.

#include "document/document.h"
#include "machinepanel.h"
#include "platform/filedialogs.h"
#include "platform/printdialog.h"
#include "platform/printer.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class TMainForm;
}
namespace about {
class TAboutBox;
}
namespace codewindow {
class TCodeWindow;
}
namespace printing {
class TLinePrinter;
}

namespace mainwindow {

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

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
    // What Load does once its dialog has chosen `path` (the program's file
    // argument too): the file is read in full before anything changes, and
    // its folder becomes the current one, where Save writes the name in the
    // field. Throws platform::EInOutError as ProgramDocument::Load does.
    void loadFile(const QString &path);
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
    void attachCodeWindow(codewindow::TCodeWindow *window);

    // The about box the program created after this window; shown modally.
    about::TAboutBox *AboutBox = nullptr;
    codewindow::TCodeWindow *CodeWindow = nullptr;

    platform::FileDialog LoadDialog{platform::FileDialogKind::Open};
    platform::FileDialog SaveDialog{platform::FileDialogKind::Save};
    platform::FontDialog FontDialog;

    // The listing's printer, owned by the window and set up as the layout
    // says when it is first needed: by the first listing or printer setup.
    // Making it asks the print system for the printer and its paper, which
    // would be most of the start-up where a print server is running.
    printing::TLinePrinter &LinePrinter();
    // The printer setup.
    platform::PrinterSetupDialog PrinterSetupDlg{this};

    // The screen width in pixels, read when the window is created.
    int ScreenWidth = 0;

    Ui::TMainForm &ui() { return *m_ui; }
    MachinePanel &panel() { return *m_panel; }
    ProgramDocument &document() { return *m_document; }

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::PrinterFont editorFont() const;
    void showModifiedMark();

    void FormCreate();
    // Puts this window's frame in the top right corner of the screen and the
    // code window in the strip to its left, with the frame as it is known now.
    void placeWindows();
    // Places the windows again while the frame is new or the window manager
    // has put this window elsewhere.
    void checkPlacement();
    void placeCodeWindow();

    printing::TLinePrinter *m_linePrinter = nullptr;
    std::unique_ptr<Ui::TMainForm> m_ui;
    MachinePanel *m_panel = nullptr;
    std::unique_ptr<ProgramDocument> m_document;
    bool m_shown = false;
    // The frame the windows were last placed with. A window manager frames
    // the window only after it is shown; when its frame becomes known and
    // differs, the windows are placed again, until the user moves them.
    QMargins m_placedFrame;
    bool m_placing = false;
    int m_placings = 0;
    static constexpr int MaxPlacings = 5;
    bool m_frameWatched = false;
    // Where the code window's whole frame goes, and whether it has been
    // fitted there with its own frame known.
    QRect m_codeFrame;
    bool m_codeFitted = false;
};

} // namespace mainwindow
