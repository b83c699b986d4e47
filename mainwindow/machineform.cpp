#include "machineform.h"

#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errorreport.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::reported;

namespace {

// A run at speed 0 that does not end inside the click goes on in slices of
// this length between other events, so that the window keeps responding and
// Break and Stop take effect at once.
constexpr int SliceMs = 10;
// A run that ends within this time ends inside the click, with its reports
// in the message box when the click returns.
constexpr int InClickMs = 50;
// Transitions between two looks at the clock.
constexpr quint64 ChunkSteps = 16384;

// One cell's caption: its byte from the Turkish code page.
const QString &cellCaption(char cell)
{
    static const std::array<QString, 256> captions = [] {
        std::array<QString, 256> all;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            all[size_t(b)] = platform::fromCodePage(&c, 1);
        }
        return all;
    }();
    return captions[static_cast<unsigned char>(cell)];
}

} // namespace

TMachineForm::TMachineForm(const Edition &edition, QWidget *parent)
    : QMainWindow(parent), Machine(*this, m_program, edition.tapeEnds), m_edition(edition)
{
    // Both editions' windows: a single fixed border with the system menu and
    // the minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Timer.setInterval(500);
    m_runToEnd.setInterval(0);
}

TMachineForm::~TMachineForm()
{
    FormDestroy();
}

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void TMachineForm::attach(const MachineControls &controls)
{
    m_controls = controls;
    const MachineControls &c = m_controls;
    m_program.setEditor(c.CodeMemo);
    // Alike in both editions: the start inscription in a small fixed font,
    // and the message box in the button face's colour.
    c.FirstTapeEdit->setFont(pixelFont(QStringLiteral("Courier New"), 11));
    QPalette msgPalette = c.MsgMemo->palette();
    msgPalette.setColor(QPalette::Base, msgPalette.color(QPalette::Button));
    c.MsgMemo->setPalette(msgPalette);
    c.SpeedUD->setAssociate(c.SpeedEdit);
    c.FirstPointUD->setAssociate(c.FirstPointEdit);

    connect(c.RunBtn, &QAbstractButton::clicked, this, reported([this] { RunBtnClick(); }));
    connect(c.StepBtn, &QAbstractButton::clicked, this, reported([this] { StepBtnClick(); }));
    connect(c.BreakBtn, &QAbstractButton::clicked, this, reported([this] { BreakBtnClick(); }));
    connect(c.StopBtn, &QAbstractButton::clicked, this, reported([this] { StopBtnClick(); }));
    connect(c.ClearMsgBtn, &QAbstractButton::clicked, this, reported([this] { ClearMsgBtnClick(); }));
    connect(c.LeftBtn, &QAbstractButton::clicked, this, reported([this] { LeftBtnClick(); }));
    connect(c.RightBtn, &QAbstractButton::clicked, this, reported([this] { RightBtnClick(); }));
    connect(&Timer, &QTimer::timeout, this, reported([this] { TimerTimer(); }));
    connect(&m_runToEnd, &QTimer::timeout, this, reported([this] { RunSliceTimer(); }));
    c.SpeedEdit->installEventFilter(this);
    c.FirstPointEdit->installEventFilter(this);
}

void TMachineForm::FormCreate()
{
    Machine.initialise();
    Timer.stop();
    const MachineControls &c = m_controls;
    QFont cellFont(QStringLiteral("Courier New"));
    cellFont.setPointSize(14);
    cellFont.setBold(true);
    for (int i = 0; i < CellCount; ++i) {
        auto *panel = new controls::Panel(c.client);
        panel->setObjectName(QStringLiteral("CellPanel%1").arg(i));
        panel->setFont(cellFont);
        panel->setBevelOuter(i == HeadCell ? controls::Panel::bvLowered : m_edition.cellBevel);
        panel->setGeometry(24 * i + 9, 248, 23, 24);
        connect(panel, &controls::Panel::clicked, this, reported([this] { CellPanelClick(); }));
        CellPanels[size_t(i)] = panel;
    }
    UpdatePanels();
}

void TMachineForm::FormDestroy()
{
    for (controls::Panel *&panel : CellPanels) {
        delete panel;
        panel = nullptr;
    }
}

// ---- Run control ----------------------------------------------------------

void TMachineForm::RunBtnClick()
{
    const qint32 speed = platform::strToInt(m_controls.SpeedEdit->text());
    if (speed == 0 && m_edition.speedZeroRunsToEnd) {
        RunToEnd();
        return;
    }
    // A negative speed (typed, the field not yet left) is a timer that never
    // ticks: the buttons change and the machine waits for Break or Stop.
    if (speed > 0) {
        if (!Timer.isActive() || Timer.interval() != speed)
            Timer.start(speed);
    } else {
        Timer.stop();
    }
    m_controls.StepBtn->setEnabled(false);
    m_controls.BreakBtn->setEnabled(true);
    m_controls.StopBtn->setEnabled(true);
}

// Speed 0: Step at least once (a reset on a stopped machine), then step
// until the machine stops. A short run ends here; a long one goes on in
// slices from the event loop with Run and Step disabled, so that nothing
// re-enters it, and the view refreshed once per slice.
void TMachineForm::RunToEnd()
{
    Timer.stop();
    const MachineControls &c = m_controls;
    c.RunBtn->setEnabled(false);
    c.StepBtn->setEnabled(false);
    c.BreakBtn->setEnabled(true);
    c.StopBtn->setEnabled(true);
    try {
        StepBtnClick();
        RunSlice(InClickMs);
    } catch (...) {
        PauseAfterError();
        throw;
    }
    if (Machine.Running) {
        UpdatePanels();
        m_runToEnd.start();
    } else {
        UpdatePanels();
    }
}

void TMachineForm::RunSlice(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (Machine.Running && !clock.hasExpired(milliseconds))
        Machine.StepMany(ChunkSteps);
}

void TMachineForm::RunSliceTimer()
{
    try {
        RunSlice(SliceMs);
    } catch (...) {
        PauseAfterError();
        throw;
    }
    if (Machine.Running)
        UpdatePanels();
}

// An error in a running timed or speed-0 run (a next state that is not a
// number, a bad start position) is reported once, and the run pauses as
// Break does rather than raising the same error on every tick.
void TMachineForm::PauseAfterError()
{
    if (Timer.isActive() || m_runToEnd.isActive() || !m_controls.RunBtn->isEnabled())
        BreakBtnClick();
}

void TMachineForm::StepBtnClick()
{
    Machine.Step();
}

void TMachineForm::TimerTimer()
{
    try {
        StepBtnClick();
    } catch (...) {
        PauseAfterError();
        throw;
    }
}

void TMachineForm::BreakBtnClick()
{
    Timer.stop();
    m_runToEnd.stop();
    m_controls.RunBtn->setEnabled(true);
    m_controls.StepBtn->setEnabled(true);
    m_controls.BreakBtn->setEnabled(false);
    m_controls.StopBtn->setEnabled(true);
}

void TMachineForm::StopBtnClick()
{
    StopProgram(QStringLiteral("durdurulma."));
}

void TMachineForm::ClearMsgBtnClick()
{
    m_controls.MsgMemo->clear();
}

void TMachineForm::StopProgram(const QString &message)
{
    appendMessage(QStringLiteral("Program sonlandı:"));
    appendMessage(QStringLiteral("   ") + message);
    Machine.Running = false;
    Timer.stop();
    m_runToEnd.stop();
    m_controls.RunBtn->setEnabled(true);
    m_controls.StepBtn->setEnabled(true);
    m_controls.BreakBtn->setEnabled(false);
    m_controls.StopBtn->setEnabled(false);
    UpdatePanels();
}

// ---- Tape view --------------------------------------------------------------

void TMachineForm::UpdatePanels()
{
    m_controls.StatusPanel->setCaption(QStringLiteral("Konum: %1   Durum: %2")
                                           .arg(platform::intToStr(Machine.HeadPos),
                                                platform::intToStr(Machine.CurState)));
    for (int i = 0; i < CellCount; ++i) {
        controls::Panel *panel = CellPanels[size_t(i)];
        if (!panel)
            continue;
        const qint64 cell = qint64(Machine.HeadPos) + i - HeadCell;
        const bool onTape = cell >= 0 && cell < machine::TapeSize;
        if (onTape)
            panel->setCaption(cellCaption(Machine.Tape[size_t(cell)]));
        panel->setVisible(onTape);
    }
}

void TMachineForm::LeftBtnClick()
{
    if (Machine.HeadPos > 0) {
        --Machine.HeadPos;
        UpdatePanels();
    }
}

void TMachineForm::RightBtnClick()
{
    if (Machine.HeadPos < machine::TapeSize - 1) {
        ++Machine.HeadPos;
        UpdatePanels();
    }
}

// ---- Numeric fields ---------------------------------------------------------

void TMachineForm::SpeedEditExit()
{
    NumericEditExit(m_controls.SpeedEdit, m_controls.SpeedUD);
}

void TMachineForm::FirstPointEditExit()
{
    NumericEditExit(m_controls.FirstPointEdit, m_controls.FirstPointUD);
}

// Out of range: associating the up-down again puts its own position back
// into the field. In range but off the increment: rounded down to it.
void TMachineForm::NumericEditExit(QLineEdit *edit, controls::UpDown *upDown)
{
    const qint32 value = platform::strToInt(edit->text());
    if (value < upDown->min() || value > upDown->max()) {
        upDown->setAssociate(edit);
    } else if (upDown->increment() > 1 && value % upDown->increment() != 0) {
        edit->setText(platform::intToStr(value / upDown->increment() * upDown->increment()));
    }
}

bool TMachineForm::eventFilter(QObject *watched, QEvent *event)
{
    // A field is left when the focus moves to another control of the
    // window; the window losing the focus to a box or a menu is no exit.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_controls.SpeedEdit)
                platform::runReported([this] { SpeedEditExit(); });
            else if (watched == m_controls.FirstPointEdit)
                platform::runReported([this] { FirstPointEditExit(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMachineForm::closeEvent(QCloseEvent *event)
{
    // Closing ends the program, also in the middle of a run.
    Timer.stop();
    m_runToEnd.stop();
    QMainWindow::closeEvent(event);
}

// ---- machine::MachineHost ---------------------------------------------------

QString TMachineForm::startPositionText() const
{
    return m_controls.FirstPointEdit->text();
}

QByteArray TMachineForm::startInscription() const
{
    return platform::toCodePage(m_controls.FirstTapeEdit->text());
}

void TMachineForm::appendMessage(const QString &line)
{
    m_controls.MsgMemo->appendPlainText(line);
}

void TMachineForm::runStarted()
{
    m_controls.StopBtn->setEnabled(true);
}

void TMachineForm::stopProgram(const QString &message)
{
    StopProgram(message);
}

void TMachineForm::updatePanels()
{
    UpdatePanels();
}
