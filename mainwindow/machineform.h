#pragma once
// The machine panel both editions share: run control (Run, Step, Break,
// Stop, the timer and the message box), the tape view (the 21 cell panels,
// the status line and the two scroll buttons) and the exit check of the two
// numeric fields. Each edition's main window derives from it, lays out its
// own controls and hands them over with attach(); what differs between the
// editions is an Edition value.
//
// The machine state (Tape, HeadPos, CurState, Running) lives in Machine and
// is read and written directly.

#include "editorlines.h"
#include "machine/machine.h"
#include "controls/panel.h"

#include <QMainWindow>
#include <QTimer>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class SpeedButton;
class UpDown;
}

// The defaults are the full edition's.
struct Edition {
    // What a move off either end of the tape does.
    machine::TapeEnds tapeEnds = machine::TapeEnds::Stop;
    // Whether Run with the speed 0 runs the machine to its stop; otherwise
    // every run is a timed one and a speed of 0 never ticks.
    bool speedZeroRunsToEnd = true;
    // The outer bevel of the cells beside the head's (the head's is lowered).
    controls::Panel::Bevel cellBevel = controls::Panel::bvRaised;
};

// The controls of an edition's layout that the machine panel works with.
struct MachineControls {
    QWidget *client = nullptr; // the parent of the cell panels
    QPlainTextEdit *CodeMemo = nullptr;
    QPlainTextEdit *MsgMemo = nullptr;
    QPushButton *ClearMsgBtn = nullptr;
    controls::SpeedButton *RunBtn = nullptr;
    controls::SpeedButton *StepBtn = nullptr;
    controls::SpeedButton *BreakBtn = nullptr;
    controls::SpeedButton *StopBtn = nullptr;
    controls::SpeedButton *LeftBtn = nullptr;
    controls::SpeedButton *RightBtn = nullptr;
    QLineEdit *SpeedEdit = nullptr;
    controls::UpDown *SpeedUD = nullptr;
    QLineEdit *FirstPointEdit = nullptr;
    controls::UpDown *FirstPointUD = nullptr;
    QLineEdit *FirstTapeEdit = nullptr;
    controls::Panel *StatusPanel = nullptr;
};

// A font of the layouts, whose sizes are in pixels.
QFont pixelFont(const QString &family, int pixels, bool bold = false);

// The machine panel's controls out of an edition's generated layout. Both
// layouts name them alike; only the program editor differs.
template <class Layout>
MachineControls machineControls(Layout &ui, QWidget *client, QPlainTextEdit *editor)
{
    MachineControls c;
    c.client = client;
    c.CodeMemo = editor;
    c.MsgMemo = ui.MsgMemo;
    c.ClearMsgBtn = ui.ClearMsgBtn;
    c.RunBtn = ui.RunBtn;
    c.StepBtn = ui.StepBtn;
    c.BreakBtn = ui.BreakBtn;
    c.StopBtn = ui.StopBtn;
    c.LeftBtn = ui.LeftBtn;
    c.RightBtn = ui.RightBtn;
    c.SpeedEdit = ui.SpeedEdit;
    c.SpeedUD = ui.SpeedUD;
    c.FirstPointEdit = ui.FirstPointEdit;
    c.FirstPointUD = ui.FirstPointUD;
    c.FirstTapeEdit = ui.FirstTapeEdit;
    c.StatusPanel = ui.StatusPanel;
    return c;
}

class TMachineForm : public QMainWindow, public machine::MachineHost {
    Q_OBJECT

    // Declared first: the machine reads the program from it.
    EditorLines m_program;

public:
    static constexpr int CellCount = 21;
    static constexpr int HeadCell = 10;

    explicit TMachineForm(const Edition &edition, QWidget *parent = nullptr);
    ~TMachineForm() override;

    // The create handler: a fresh machine, the timer off, the cell panels
    // built and shown.
    virtual void FormCreate();
    // Frees the cell panels.
    void FormDestroy();

    void RunBtnClick();
    void StepBtnClick();
    void BreakBtnClick();
    void StopBtnClick();
    void TimerTimer();
    void ClearMsgBtnClick();
    void LeftBtnClick();
    void RightBtnClick();
    void SpeedEditExit();
    void FirstPointEditExit();

    void StopProgram(const QString &message);
    void UpdatePanels();

    // True while a run at speed 0 goes on in time slices.
    bool isRunningToEnd() const { return m_runToEnd.isActive(); }

    machine::Machine Machine;
    QTimer Timer;
    std::array<controls::Panel *, CellCount> CellPanels{};

    // machine::MachineHost
    QString startPositionText() const override;
    QByteArray startInscription() const override;
    void appendMessage(const QString &line) override;
    void runStarted() override;
    void stopProgram(const QString &message) override;
    void updatePanels() override;

protected:
    // Binds the layout's controls and connects their events; called by the
    // edition's constructor after its layout is built.
    void attach(const MachineControls &controls);
    // A click on a cell panel; the full edition's go-to command.
    virtual void CellPanelClick() {}

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    const Edition m_edition;
    MachineControls m_controls;

private:
    void NumericEditExit(QLineEdit *edit, controls::UpDown *upDown);
    void RunToEnd();
    void RunSlice(int milliseconds);
    void RunSliceTimer();
    void PauseAfterError();

    QTimer m_runToEnd;
};
