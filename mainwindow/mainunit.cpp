#include "mainunit.h"

#include "ui_mainunit.h"

#include "about/aboutwinunit.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/errorreport.h"
#include "mainwindow/speedbutton.h"
#include "resources/resources.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

using platform::reported;

namespace {

Edition fullEdition()
{
    Edition edition;
    edition.tapeEnds = machine::TapeEnds::Stop;
    edition.speedZeroRunsToEnd = true;
    edition.cellBevel = controls::Panel::bvRaised;
    return edition;
}

QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : TMachineForm(fullEdition(), parent), m_ui(new Ui::TMainForm)
{
    resources::init();
    Ui::TMainForm &ui = *m_ui;
    ui.setupUi(this);

    // A single fixed border with the system menu and the minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The client area is 520 x 313 below the menu bar.
    setFixedSize(520, menuBar()->sizeHint().height() + 313);
    setWindowIcon(QIcon(controls::renderSvg(QStringLiteral(":/varnok.svg"), {32, 32}, 1)));

    // The fonts of the layout, in pixels as the layout gives them.
    setFont(pixelFont(QStringLiteral("Arial Narrow"), 11));
    ui.CodeMemo->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
    ui.FirstTapeEdit->setFont(pixelFont(QStringLiteral("Courier New"), 11));
    // The title picture under the editor is seen only while the editor is
    // hidden; drawing it costs a good part of the start-up, so it is drawn
    // when the editor is first hidden.
    ui.CodeMemo->installEventFilter(this);
    QPalette msgPalette = ui.MsgMemo->palette();
    msgPalette.setColor(QPalette::Base, msgPalette.color(QPalette::Button));
    ui.MsgMemo->setPalette(msgPalette);

    MachineControls controls;
    controls.client = ui.ClientArea;
    controls.CodeMemo = ui.CodeMemo;
    controls.MsgMemo = ui.MsgMemo;
    controls.ClearMsgBtn = ui.ClearMsgBtn;
    controls.RunBtn = ui.RunBtn;
    controls.StepBtn = ui.StepBtn;
    controls.BreakBtn = ui.BreakBtn;
    controls.StopBtn = ui.StopBtn;
    controls.LeftBtn = ui.LeftBtn;
    controls.RightBtn = ui.RightBtn;
    controls.SpeedEdit = ui.SpeedEdit;
    controls.SpeedUD = ui.SpeedUD;
    controls.FirstPointEdit = ui.FirstPointEdit;
    controls.FirstPointUD = ui.FirstPointUD;
    controls.FirstTapeEdit = ui.FirstTapeEdit;
    controls.StatusPanel = ui.StatusPanel;
    attach(controls);

    connect(ui.PowerBtn, &QAbstractButton::clicked, this, reported([this] { PowerBtnClick(); }));
    connect(ui.ExitItem, &QAction::triggered, this, reported([this] { ExitItemClick(); }));
    connect(ui.GoItem, &QAction::triggered, this, reported([this] { PanelsClick(); }));
    connect(ui.AboutItem, &QAction::triggered, this, reported([this] { AboutItemClick(); }));

    FormCreate();
    ui.ProgNameEdit->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    TMachineForm::FormCreate();
    ScreenWidth = QGuiApplication::primaryScreen()->geometry().width();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->CodeMemo && event->type() == QEvent::Hide && m_ui->Image->pixmap().isNull())
        m_ui->Image->setPixmap(controls::renderSvg(QStringLiteral(":/title.svg"), {400, 300}, devicePixelRatio()));
    return TMachineForm::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    TMachineForm::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The main window goes to the top right corner of the screen.
void TMainForm::FormShow()
{
    move(ScreenWidth - frameGeometry().width(), 0);
    HasFileName = false;
    // The program's window takes the keyboard when it appears, as it would
    // on Windows, also where no window manager hands it over.
    activateWindow();
}

// Go to a cell: ask until the answer is a cell of the tape. Cancelling the
// box answers the head's own position, so it ends the loop with the head
// where it was.
void TMainForm::PanelsClick()
{
    if (Machine.Running)
        return;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0)
            platform::messageDlg(machine::Machine::positionRangeMessage(), platform::MsgType::Warning,
                                 platform::MsgButtons::Ok);
        const QString answer = platform::inputBox(QStringLiteral("Git"), QStringLiteral("Gitmek istediğiniz konumu giriniz:"),
                                                  platform::intToStr(Machine.HeadPos));
        const std::optional<qint32> value = platform::tryStrToInt(answer);
        if (value && *value >= 0 && *value < machine::TapeSize) {
            Machine.HeadPos = *value;
            break;
        }
    }
    UpdatePanels();
}

void TMainForm::PowerBtnClick()
{
    if (platform::messageDlg(QStringLiteral("Makineyi kaptmak istediğinizden emin misiniz?"),
                             platform::MsgType::Confirmation, platform::MsgButtons::YesNo)
        == platform::MsgResult::Yes) {
        close();
        return;
    }
    platform::messageDlg(QStringLiteral("Lütfen emin olmadığınız sürece basmayın."), platform::MsgType::Warning,
                         platform::MsgButtons::Ok);
}

void TMainForm::ExitItemClick()
{
    PowerBtnClick();
}

void TMainForm::AboutItemClick()
{
    if (AboutBox)
        AboutBox->exec();
}
