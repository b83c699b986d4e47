#include "machinepanel.h"

#include "controls/accessible.h"
#include "controls/announcer.h"
#include "controls/reportmemo.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errorreport.h"
#include "platform/caretnotation.h"
#include "platform/windowborder.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <stdexcept>

using platform::reported;

namespace mainwindow {

namespace {

// A run at speed 0 that does not end inside the click goes on in slices of
// this length between other events, so that the window keeps responding and
// Break and Stop take effect at once.
constexpr int SliceMs = 10;
// A run that ends within this time ends inside the click, with its reports
// in the message box when the click returns.
constexpr int InClickMs = 50;
// While a timed run or a run at speed 0 goes on, the cells and the status
// line tell a screen reader what they show at most this often; when the run
// stops or breaks, at once.
constexpr int SpokenRunMs = 1000;

// A symbol as it is spoken: a space or an empty cell by name.
QString spokenSymbol(const QString &caption)
{
    return caption.trimmed().isEmpty() ? QStringLiteral("boşluk") : caption;
}

// The row of cells in the window's client area: cell i's left edge is at
// CellPitch * i + CellLeft, so the 21 cells run from x = 9 to x = 512 with
// one pixel between two cells.
constexpr int CellLeft = 9;
constexpr int CellTop = 248;
constexpr int CellWidth = 23;
constexpr int CellHeight = 24;
constexpr int CellPitch = 24;

// One cell's caption: its byte from the Turkish code page, a control
// character in caret notation (^[ for ESC, ^I for a tab), so that no symbol
// on the tape looks like a blank cell or shows as nothing.
const QString &cellCaption(char cell)
{
    static const std::array<QString, 256> captions = [] {
        // All 256 bytes through one decoder (making one costs far more than
        // decoding a byte); each byte of the code page is one UTF-16 unit.
        char bytes[256];
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        const QString decoded = platform::fromCodePage(bytes, 256);
        std::array<QString, 256> all;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            all[size_t(b)] =
                platform::caretNotation(decoded.size() == 256 ? QString(decoded[b]) : platform::fromCodePage(&c, 1));
        }
        return all;
    }();
    return captions[static_cast<unsigned char>(cell)];
}

// A control of the layout by its name; both editions' layouts have them all.
template <class T>
T *control(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("the layout has no control ") + name);
    return found;
}

} // namespace

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

MachinePanel::MachinePanel(QWidget *window, QWidget *client, QPlainTextEdit *editor, const Edition &edition)
    : QObject(window)
    , m_window(window)
    , m_edition(edition)
    , m_msgMemo(control<QPlainTextEdit>(window, "MsgMemo"))
    , m_clearMsgBtn(control<QPushButton>(window, "ClearMsgBtn"))
    , m_runBtn(control<controls::SpeedButton>(window, "RunBtn"))
    , m_stepBtn(control<controls::SpeedButton>(window, "StepBtn"))
    , m_breakBtn(control<controls::SpeedButton>(window, "BreakBtn"))
    , m_stopBtn(control<controls::SpeedButton>(window, "StopBtn"))
    , m_leftBtn(control<controls::SpeedButton>(window, "LeftBtn"))
    , m_rightBtn(control<controls::SpeedButton>(window, "RightBtn"))
    , m_speedEdit(control<QLineEdit>(window, "SpeedEdit"))
    , m_speedUD(control<controls::UpDown>(window, "SpeedUD"))
    , m_firstPointEdit(control<QLineEdit>(window, "FirstPointEdit"))
    , m_firstPointUD(control<controls::UpDown>(window, "FirstPointUD"))
    , m_firstTapeEdit(control<QLineEdit>(window, "FirstTapeEdit"))
    , m_statusPanel(control<controls::Panel>(window, "StatusPanel"))
    , m_machine(*this, m_program, edition.tapeEnds)
    , m_runToEnd(m_machine)
{
    platform::setFixedBorder(window);
    m_program.setEditor(editor);
    m_timer.setInterval(500);
    m_sliceTimer.setInterval(0);

    // Alike in both editions: the start inscription in a small fixed font,
    // and the message box in the button face's colour.
    m_firstTapeEdit->setFont(pixelFont(QStringLiteral("Courier New"), 11));
    QPalette msgPalette = m_msgMemo->palette();
    msgPalette.setColor(QPalette::Base, msgPalette.color(QPalette::Button));
    m_msgMemo->setPalette(msgPalette);
    controls::hideSelectionWhenUnfocused(m_msgMemo);
    m_speedUD->setAssociate(m_speedEdit);
    m_firstPointUD->setAssociate(m_firstPointEdit);

    connect(m_runBtn, &QAbstractButton::clicked, this, reported([this] { RunBtnClick(); }));
    connect(m_stepBtn, &QAbstractButton::clicked, this, reported([this] { StepBtnClick(); }));
    connect(m_breakBtn, &QAbstractButton::clicked, this, reported([this] { BreakBtnClick(); }));
    connect(m_stopBtn, &QAbstractButton::clicked, this, reported([this] { StopBtnClick(); }));
    connect(m_clearMsgBtn, &QAbstractButton::clicked, this, reported([this] { ClearMsgBtnClick(); }));
    connect(m_leftBtn, &QAbstractButton::clicked, this, reported([this] { LeftBtnClick(); }));
    connect(m_rightBtn, &QAbstractButton::clicked, this, reported([this] { RightBtnClick(); }));
    // A tick's error is reported after the tick, so that the run goes on
    // ticking while the report is open.
    connect(&m_timer, &QTimer::timeout, this, platform::reportedAfterwards(this, [this] { TimerTimer(); }));
    connect(&m_sliceTimer, &QTimer::timeout, this, reported([this] { runSlice(); }));
    m_speedEdit->installEventFilter(this);
    m_firstPointEdit->installEventFilter(this);
    window->installEventFilter(this);

    // The tape view: the head's cell in the middle, lowered.
    QFont cellFont(QStringLiteral("Courier New"));
    cellFont.setPointSize(14);
    cellFont.setBold(true);
    for (int i = 0; i < CellCount; ++i) {
        auto *panel = new controls::Panel(client);
        panel->setObjectName(QStringLiteral("CellPanel%1").arg(i));
        panel->setFont(cellFont);
        panel->setBevelOuter(i == HeadCell ? controls::Panel::bvLowered : m_edition.cellBevel);
        panel->setGeometry(CellPitch * i + CellLeft, CellTop, CellWidth, CellHeight);
        m_cells[size_t(i)] = panel;
    }
    m_statusPanel->setAccessibleRole(QAccessible::StatusBar);
    m_announcer = new controls::Announcer(window);

    // The captions beside the picture buttons ("-- Yürü", "Güç --") repeat
    // the buttons' names: a screen reader reads each name once.
    const QList<controls::SpeedButton *> pictureButtons = window->findChildren<controls::SpeedButton *>();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QString caption = label->text();
        caption.remove(QStringLiteral("--")).remove(QStringLiteral("..."));
        caption = caption.trimmed();
        for (const controls::SpeedButton *button : pictureButtons)
            if (!caption.isEmpty() && caption == button->accessibleName())
                controls::markButtonCaption(label);
    }

    // The run keys, from any field of the window. A key held down acts once.
    const struct {
        controls::SpeedButton *button;
        Qt::Key key;
    } runKeys[] = {{m_runBtn, RunKey}, {m_stepBtn, StepKey}, {m_breakBtn, BreakKey}, {m_stopBtn, StopKey}};
    for (const auto &runKey : runKeys) {
        const QString keyText = QKeySequence(runKey.key).toString(QKeySequence::NativeText);
        runKey.button->setKeyText(keyText);
        runKey.button->setToolTip(QStringLiteral("%1 (%2)").arg(runKey.button->accessibleName(), keyText));
        auto *shortcut = new QShortcut(QKeySequence(runKey.key), window);
        shortcut->setAutoRepeat(false);
        controls::SpeedButton *button = runKey.button;
        connect(shortcut, &QShortcut::activated, this, reported([this, button] { keyPressed(button); }));
    }
    auto *readShortcut = new QShortcut(QKeySequence(ReadKey), window);
    readShortcut->setAutoRepeat(false);
    connect(readShortcut, &QShortcut::activated, this, [this] { m_announcer->announce(machineReading()); });

    QAccessible::installActivationObserver(this);
    setRunState(RunState::Idle);
    UpdatePanels();
}

MachinePanel::~MachinePanel()
{
    QAccessible::removeActivationObserver(this);
}

// ---- Run control ----------------------------------------------------------

void MachinePanel::RunBtnClick()
{
    const qint32 speed = platform::strToInt(m_speedEdit->text());
    if (speed == 0 && m_edition.speedZeroRunsToEnd) {
        runToCompletion();
        return;
    }
    // A negative speed (typed, the field not yet left) is a timer that never
    // ticks: the buttons change and the machine waits for Break or Stop.
    setRunState(RunState::Timed);
    if (speed > 0) {
        if (!m_timer.isActive() || m_timer.interval() != speed)
            m_timer.start(speed);
    } else {
        m_timer.stop();
    }
}

// Speed 0: Step at least once (a reset on a stopped machine), then step
// until the machine stops. A short run ends here; a long one goes on in
// slices from the event loop with Run and Step disabled, so that nothing
// re-enters it, and the view refreshed once per slice.
void MachinePanel::runToCompletion()
{
    setRunState(RunState::ToEnd);
    try {
        m_runToEnd.begin();
        m_runToEnd.runFor(InClickMs);
    } catch (...) {
        pauseAfterError();
        throw;
    }
    UpdatePanels();
    if (m_machine.isRunning())
        m_sliceTimer.start();
}

void MachinePanel::runSlice()
{
    try {
        m_runToEnd.runFor(SliceMs);
    } catch (...) {
        pauseAfterError();
        throw;
    }
    if (m_machine.isRunning()) {
        UpdatePanels();
        m_announcer->announceAtMost(QStringLiteral("Çalışıyor. ") + positionText(), SpokenRunMs);
    }
}

// An error in a running timed or speed-0 run (a next state that is not a
// number, a bad start position in a run at speed 0) is reported once, and
// the run pauses as Break does rather than raising the same error on every
// tick.
void MachinePanel::pauseAfterError()
{
    if (m_runState == RunState::Timed || m_runState == RunState::ToEnd)
        BreakBtnClick();
}

void MachinePanel::StepBtnClick()
{
    const Before was = before();
    m_machine.step();
    reportStep(was);
}

MachinePanel::Before MachinePanel::before() const
{
    const qint32 head = m_machine.headPos();
    return {m_machine.isRunning(), head, m_machine.curState(), m_machine.tape()[size_t(head)],
            m_machine.transitions()};
}

QString MachinePanel::positionText() const
{
    return QStringLiteral("Konum %1, durum %2.")
        .arg(platform::intToStr(m_machine.headPos()), platform::intToStr(m_machine.curState()));
}

// What a step did, spoken: the reset of a new run, or the rule taken and
// where it left the head. A stop is spoken where it is reported
// (machineStopped). In a timed run at most one step a second is spoken,
// the latest.
void MachinePanel::reportStep(const Before &was)
{
    if (!m_machine.isRunning())
        return;
    QString text;
    if (!was.running) {
        text = machine::startedMessage() + u' ' + positionText();
    } else if (m_machine.transitions() != was.transitions) {
        const qint32 head = m_machine.headPos();
        const QString move = head > was.head ? QStringLiteral("sağa")
            : head < was.head                ? QStringLiteral("sola")
                                             : QStringLiteral("yerinde");
        text = QStringLiteral("Durum %1, okunan %2, yazılan %3, %4, sonraki durum %5. Konum %6.")
                   .arg(platform::intToStr(was.state), spokenSymbol(cellCaption(was.read)),
                        spokenSymbol(cellCaption(m_machine.tape()[size_t(was.head)])), move,
                        platform::intToStr(m_machine.curState()), platform::intToStr(head));
    } else {
        return;
    }
    if (m_runState == RunState::Timed)
        m_announcer->announceAtMost(text, SpokenRunMs);
    else
        m_announcer->announce(text);
}

void MachinePanel::announce(const QString &text)
{
    m_announcer->announce(text);
}

void MachinePanel::keyPressed(controls::SpeedButton *button)
{
    if (button->isEnabled()) {
        button->click();
        return;
    }
    m_announcer->announce(QStringLiteral("%1 şu an kullanılamaz.").arg(button->accessibleName()));
}

QString MachinePanel::machineReading() const
{
    QStringList cells;
    qint64 first = -1;
    qint64 last = -1;
    for (int i = 0; i < CellCount; ++i) {
        const qint64 cell = qint64(m_machine.headPos()) + i - HeadCell;
        if (cell < 0 || cell >= machine::TapeSize)
            continue;
        if (first < 0)
            first = cell;
        last = cell;
        const QString symbol = spokenSymbol(cellCaption(m_machine.tape()[size_t(cell)]));
        cells << (i == HeadCell ? QStringLiteral("kafa altında ") + symbol : symbol);
    }
    QString text = positionText();
    text += QStringLiteral(" Hücre %1 ile %2 arası: %3.").arg(first).arg(last).arg(cells.join(QStringLiteral(", ")));
    text += m_lastReport.isEmpty() ? QStringLiteral(" Henüz rapor yok.") : QStringLiteral(" Son rapor: ") + m_lastReport;
    return text;
}

// A tick on a stopped machine resets it. A start position that is not a
// cell of the tape abandons that reset, but leaves the machine running:
// the next tick goes on from the old head and state on the blanked tape.
void MachinePanel::TimerTimer()
{
    const bool resetting = !m_machine.isRunning();
    try {
        StepBtnClick();
    } catch (...) {
        if (!resetting)
            pauseAfterError();
        throw;
    }
}

void MachinePanel::BreakBtnClick()
{
    setRunState(RunState::Paused);
    updateSpokenTexts(true);
    m_announcer->announce(QStringLiteral("Program duraklatıldı. ") + positionText());
}

void MachinePanel::StopBtnClick()
{
    StopProgram(machine::userStopReason());
}

void MachinePanel::ClearMsgBtnClick()
{
    m_msgMemo->clear();
}

void MachinePanel::StopProgram(const QString &message)
{
    m_machine.stop(message);
}

// The one place where the run buttons and the timers follow the run state:
//
//   state    Run       Step      Break     Stop      timers
//   Idle     enabled   enabled   disabled  disabled  off
//   Timed    enabled   disabled  enabled   enabled   the tick timer as Run set it
//   Paused   enabled   enabled   disabled  enabled   off
//   ToEnd    disabled  disabled  enabled   enabled   the slice timer as the run needs
void MachinePanel::setRunState(RunState state)
{
    m_runState = state;
    if (state != RunState::Timed)
        m_timer.stop();
    if (state != RunState::ToEnd)
        m_sliceTimer.stop();
    m_runBtn->setEnabled(state != RunState::ToEnd);
    m_stepBtn->setEnabled(state == RunState::Idle || state == RunState::Paused);
    m_breakBtn->setEnabled(state == RunState::Timed || state == RunState::ToEnd);
    m_stopBtn->setEnabled(state != RunState::Idle);
}

// ---- Tape view --------------------------------------------------------------

void MachinePanel::UpdatePanels()
{
    m_statusPanel->setCaption(machine::statusLine(m_machine.headPos(), m_machine.curState()));
    for (int i = 0; i < CellCount; ++i) {
        controls::Panel *panel = m_cells[size_t(i)];
        if (!panel)
            continue;
        const qint64 cell = qint64(m_machine.headPos()) + i - HeadCell;
        const bool onTape = cell >= 0 && cell < machine::TapeSize;
        if (onTape)
            panel->setCaption(cellCaption(m_machine.tape()[size_t(cell)]));
        // Blank rather than hidden: near a tape end a cell would otherwise
        // be hidden and shown on every step, each show a round trip to the
        // X server and a repaint outside the panels' frames.
        panel->setBlank(!onTape);
    }
    updateSpokenTexts(false);
}

QString MachinePanel::cellSpokenText(qint64 cell, const QString &caption, bool head)
{
    QString text = QStringLiteral("Hücre %1: %2").arg(cell).arg(caption.trimmed().isEmpty() ? QStringLiteral("boşluk") : caption);
    if (head)
        text += QStringLiteral(", kafa burada");
    return text;
}

// The names a screen reader reads for the status line and the cells, each
// change sent as a name change. A step, a scroll or a stop tells at once; a
// running timer at most once every SpokenRunMs, since a sentence a step would
// drown everything else the reader has to say and be out of date when heard.
// Nothing is done while no screen reader is there.
void MachinePanel::updateSpokenTexts(bool always)
{
    if (!QAccessible::isActive())
        return;
    const bool running = m_runState == RunState::Timed || m_runState == RunState::ToEnd;
    if (!always && running && m_spokenClock.isValid()
        && m_spokenClock.elapsed() < SpokenRunMs)
        return;
    m_spokenClock.start();
    auto name = [](QWidget *widget, const QString &text) {
        // Setting the name sends the name change.
        if (widget->accessibleName() != text)
            widget->setAccessibleName(text);
    };
    name(m_statusPanel, m_statusPanel->caption());
    for (int i = 0; i < CellCount; ++i) {
        controls::Panel *panel = m_cells[size_t(i)];
        if (!panel || panel->isBlank())
            continue;
        name(panel, cellSpokenText(qint64(m_machine.headPos()) + i - HeadCell, panel->caption(), i == HeadCell));
    }
}

void MachinePanel::LeftBtnClick()
{
    if (m_machine.headPos() > 0)
        m_machine.setHeadPos(m_machine.headPos() - 1);
}

void MachinePanel::RightBtnClick()
{
    if (m_machine.headPos() < machine::TapeSize - 1)
        m_machine.setHeadPos(m_machine.headPos() + 1);
}

// ---- Numeric fields ---------------------------------------------------------

void MachinePanel::SpeedEditExit()
{
    NumericEditExit(m_speedEdit, m_speedUD);
}

void MachinePanel::FirstPointEditExit()
{
    NumericEditExit(m_firstPointEdit, m_firstPointUD);
}

// Out of range: associating the up-down again puts its own position back
// into the field. In range but off the increment: rounded down to it.
void MachinePanel::NumericEditExit(QLineEdit *edit, controls::UpDown *upDown)
{
    const qint32 value = platform::strToInt(edit->text());
    if (value < upDown->min() || value > upDown->max()) {
        upDown->setAssociate(edit);
    } else if (upDown->increment() > 1 && value % upDown->increment() != 0) {
        edit->setText(platform::intToStr(value / upDown->increment() * upDown->increment()));
    }
}

void MachinePanel::connectNotify(const QMetaMethod &signal)
{
    if (!m_cellClicksTaken && signal == QMetaMethod::fromSignal(&MachinePanel::cellClicked)) {
        m_cellClicksTaken = true;
        for (controls::Panel *panel : m_cells)
            connect(panel, &controls::Panel::clicked, this, &MachinePanel::cellClicked);
    }
    QObject::connectNotify(signal);
}

bool MachinePanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut: {
        // A field is left when the focus moves to another control of the
        // window; the window losing the focus to a box, a menu or the menu
        // bar is no exit: the focus comes back to the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason) {
            if (watched == m_speedEdit)
                platform::runReported([this] { SpeedEditExit(); });
            else if (watched == m_firstPointEdit)
                platform::runReported([this] { FirstPointEditExit(); });
        }
        break;
    }
    case QEvent::Close:
        // Closing the window ends the program, also in the middle of a run.
        if (watched == m_window) {
            m_timer.stop();
            m_sliceTimer.stop();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- machine::MachineHost ---------------------------------------------------

QString MachinePanel::startPositionText() const
{
    return m_firstPointEdit->text();
}

QByteArray MachinePanel::startInscription() const
{
    return platform::toCodePage(m_firstTapeEdit->text());
}

void MachinePanel::appendMessage(const QString &line)
{
    controls::appendLine(m_msgMemo, line);
    // Away from the box, a caret with nothing selected goes to the newest
    // line: a screen reader coming back to the box reads the line of the
    // caret, which should be the latest report, not the oldest line.
    if (!m_msgMemo->hasFocus() && !m_msgMemo->textCursor().hasSelection()) {
        QTextCursor caret = m_msgMemo->textCursor();
        caret.movePosition(QTextCursor::End);
        caret.movePosition(QTextCursor::StartOfBlock);
        m_msgMemo->setTextCursor(caret);
    }
    // A report's first line begins it; the reason of a stop follows it.
    if (line.startsWith(QStringLiteral("Program ")))
        m_lastReport = line;
    else
        m_lastReport += u' ' + line.trimmed();
}

// A reset enables Stop and changes nothing else: a reset by Step on an idle
// machine steps on from there as after Break; the first tick of a timed run,
// or the start of a run to the end, keeps its run going.
void MachinePanel::runStarted()
{
    if (m_runState == RunState::Idle)
        setRunState(RunState::Paused);
}

// Every stop: the timers off, the buttons idle, the final tape shown.
void MachinePanel::machineStopped(const QString &)
{
    setRunState(RunState::Idle);
    UpdatePanels();
    m_announcer->announce(m_lastReport + u' ' + positionText());
}

void MachinePanel::tapeChanged()
{
    UpdatePanels();
}

void MachinePanel::accessibilityActiveChanged(bool active)
{
    if (active)
        updateSpokenTexts(true);
}

} // namespace mainwindow
