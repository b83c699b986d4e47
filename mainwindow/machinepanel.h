#pragma once
// The machine panel both editions share: run control (Run, Step, Break,
// Stop, the timer and the message box), the tape view (the 21 cell panels,
// the status line and the two scroll buttons) and the exit check of the two
// numeric fields. Each edition's window makes one over its own layout, whose
// controls carry the same names in both editions; what differs between the
// editions is an Edition value.

#include "document/programlines.h"
#include "controls/panel.h"
#include "machine/machine.h"
#include "machine/runcontrol.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class Announcer;
class SpeedButton;
class UpDown;
}

namespace mainwindow {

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

// A font of the layouts, whose sizes are in pixels.
QFont pixelFont(const QString &family, int pixels, bool bold = false);

class MachinePanel : public QObject, private machine::MachineHost, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    static constexpr int CellCount = 21;
    static constexpr int HeadCell = 10;

    // Takes over the run controls of `window`'s layout (found by their
    // names), builds the cell panels on `client` and reads the program from
    // `editor`. The machine starts fresh, the timer off.
    MachinePanel(QWidget *window, QWidget *client, QPlainTextEdit *editor, const Edition &edition);
    ~MachinePanel() override;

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

    // Where the run control stands; the run buttons and the timers follow it
    // (setRunState), and nothing reads it back from a button.
    enum class RunState { Idle, Timed, Paused, ToEnd };
    void UpdatePanels();

    // What a screen reader reads for a cell on the tape: "Hücre 37: 1", and
    // for the head's cell ", kafa burada" after it.
    static QString cellSpokenText(qint64 cell, const QString &caption, bool head);

    // The keys of the run buttons, the same in both editions and free in
    // the menu: each acts as a click on its button, and only while the
    // button is enabled. ReadKey reads the machine aloud.
    static constexpr Qt::Key RunKey = Qt::Key_F9;
    static constexpr Qt::Key StepKey = Qt::Key_F8;
    static constexpr Qt::Key BreakKey = Qt::Key_F7;
    static constexpr Qt::Key StopKey = Qt::Key_F6;
    static constexpr Qt::Key ReadKey = Qt::Key_F5;

    // What a screen reader hears on ReadKey: the position, the state, the
    // cells in view from left to right with the head's marked, and the
    // last report of the message box.
    QString machineReading() const;

    // Speaks `text` through the screen reader, whatever has the focus.
    void announce(const QString &text);
    controls::Announcer *announcer() const { return m_announcer; }

    // Puts the head on a cell of the tape (the go-to command).
    void moveHead(qint32 pos) { m_machine.setHeadPos(pos); }

    const machine::Machine &machine() const { return m_machine; }
    bool isTimerActive() const { return m_timer.isActive(); }
    int timerInterval() const { return m_timer.interval(); }
    // True while a run at speed 0 goes on in time slices.
    bool isRunningToEnd() const { return m_sliceTimer.isActive(); }
    controls::Panel *cellPanel(int index) const { return m_cells[size_t(index)]; }

signals:
    // A cell panel was clicked.
    void cellClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The cells' clicks are taken up when something listens to cellClicked,
    // so that a screen reader offers a press only where a press does
    // something.
    void connectNotify(const QMetaMethod &signal) override;

private:
    // machine::MachineHost
    QString startPositionText() const override;
    QByteArray startInscription() const override;
    void appendMessage(const QString &line) override;
    void runStarted() override;
    void machineStopped(const QString &reason) override;
    void tapeChanged() override;

    // QAccessible::ActivationObserver: a screen reader that comes later
    // reads the tape as it is.
    void accessibilityActiveChanged(bool active) override;

    void NumericEditExit(QLineEdit *edit, controls::UpDown *upDown);
    void runToCompletion();
    void runSlice();
    void pauseAfterError();
    void updateSpokenTexts(bool always);
    void setRunState(RunState state);
    // A run key: a click on `button` when it is enabled, otherwise a spoken
    // word on why nothing happens.
    void keyPressed(controls::SpeedButton *button);
    // What the machine is before a step, and the step's result spoken.
    struct Before {
        bool running;
        qint32 head;
        qint32 state;
        char read;
        quint64 transitions;
    };
    Before before() const;
    void reportStep(const Before &before);
    QString positionText() const;

    QWidget *const m_window;
    const Edition m_edition;

    QPlainTextEdit *const m_msgMemo;
    QPushButton *const m_clearMsgBtn;
    controls::SpeedButton *const m_runBtn;
    controls::SpeedButton *const m_stepBtn;
    controls::SpeedButton *const m_breakBtn;
    controls::SpeedButton *const m_stopBtn;
    controls::SpeedButton *const m_leftBtn;
    controls::SpeedButton *const m_rightBtn;
    QLineEdit *const m_speedEdit;
    controls::UpDown *const m_speedUD;
    QLineEdit *const m_firstPointEdit;
    controls::UpDown *const m_firstPointUD;
    QLineEdit *const m_firstTapeEdit;
    controls::Panel *const m_statusPanel;
    std::array<controls::Panel *, CellCount> m_cells{};
    bool m_cellClicksTaken = false;

    // Declared before the machine, which reads the program from it.
    ProgramLines m_program;
    machine::Machine m_machine;
    machine::RunToEnd m_runToEnd;
    RunState m_runState = RunState::Idle;
    QTimer m_timer;
    // Drives a run at speed 0 that outlasts the click, slice by slice.
    QTimer m_sliceTimer;
    // When the cells and the status line last told a screen reader.
    QElapsedTimer m_spokenClock;
    controls::Announcer *m_announcer = nullptr;
    // The last report of the message box on one line: "Program sonlandı:
    // normal sonlanma.".
    QString m_lastReport;
};

} // namespace mainwindow
