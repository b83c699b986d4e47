#include "codewinunit.h"

#include "controls/announcer.h"
#include "document/programeditor.h"
#include "document/programlines.h"
#include "resources/resources.h"
#include "resources/svg.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace codewindow {

namespace {

// Panel widths of the status bar; the last panel takes the rest.
constexpr int LinePanelWidth = 75;
constexpr int ChangePanelWidth = 50;

// A status bar whose panels draw their own sunken frame. QStatusBar would
// draw the style's item frame around each panel as well (two nested frames
// in the Windows style), so this one draws only its background.
class PanelStatusBar : public QStatusBar {
public:
    using QStatusBar::QStatusBar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    }
};

QLabel *addPanel(QStatusBar *bar, const QString &text, int width, int stretch)
{
    // A status panel shows its text as written, never as markup.
    auto *panel = new QLabel(bar);
    panel->setTextFormat(Qt::PlainText);
    panel->setText(text);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(width);
    if (stretch == 0)
        panel->setFixedWidth(width);
    bar->addWidget(panel, stretch);
    return panel;
}

// A screen reader sees the code window as a window of its own, as it is,
// rather than as a part of some window's client area.
QAccessibleInterface *codeWindowAccessible(const QString &key, QObject *object)
{
    if (key == QLatin1String(TCodeWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TCodeWindow::TCodeWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CodeWindow"));
    setWindowTitle(QStringLiteral("Kod penceresi"));
    // Closing the main window ends the program, also while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resources::init();
    static const bool accessible = (QAccessible::installFactory(codeWindowAccessible), true);
    (void)accessible;
    resize(400, 313);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CodeMemo = new document::ProgramEditor(this);
    CodeMemo->setObjectName(QStringLiteral("CodeMemo"));
    CodeMemo->setAccessibleName(QStringLiteral("Program kodu"));
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(19);
    font.setBold(true);
    CodeMemo->setFont(font);
    QPalette palette = CodeMemo->palette();
    palette.setColor(QPalette::Text, Qt::black);
    CodeMemo->setPalette(palette);
    // No word wrap: each line of the program is one line of the editor.
    CodeMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    CodeMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CodeMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(CodeMemo, 1);

    StatusBar = new PanelStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAccessibleName(QStringLiteral("Durum çubuğu"));
    StatusBar->setSizeGripEnabled(true);
    Panels[0] = addPanel(StatusBar, QStringLiteral("0 satır"), LinePanelWidth, 0);
    Panels[1] = addPanel(StatusBar, QStringLiteral("Değişiklik yapıldı"), ChangePanelWidth, 1);
    layout->addWidget(StatusBar);

    connect(CodeMemo, &QPlainTextEdit::textChanged, this, [this] { CodeMemoChange(); });

    // Tab types a tab character into the program, as in any editor, but a
    // tab moves the fields of a rule line off their places; a screen reader
    // hears so, since nothing else tells it.
    m_announcer = new controls::Announcer(this);
    CodeMemo->installEventFilter(this);
    // Escape closes the window, as it closes a box.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool TCodeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CodeMemo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            m_announcer->announce(QStringLiteral("Sekme karakteri yazıldı: kural satırında alanlar sabit "
                                                 "yerlerdedir, sekme onları kaydırır. Pencereden çıkmak için Escape."));
    }
    return QWidget::eventFilter(watched, event);
}

TCodeWindow::~TCodeWindow() = default;

void TCodeWindow::CodeMemoChange()
{
    if (document::isBeingEmptied(CodeMemo))
        return;
    Panels[0]->setText(QString::number(document::lineCount(CodeMemo)) + QStringLiteral(" satır"));
}

void TCodeWindow::setModifiedMark(bool modified)
{
    Panels[1]->setText(modified ? QStringLiteral("Değiştirildi") : QString());
}

void TCodeWindow::FormClose()
{
    if (!MainCodeMemo)
        return;
    MainCodeMemo->show();
    document::copyLines(CodeMemo, MainCodeMemo);
    // The keyboard goes back to the editor the program was copied into.
    MainCodeMemo->window()->activateWindow();
    MainCodeMemo->setFocus(Qt::OtherFocusReason);
}

// The icon is drawn when the window is first shown (before it is mapped,
// so the window system gets it with the window), not at start-up.
void TCodeWindow::showEvent(QShowEvent *event)
{
    if (!m_iconSet) {
        m_iconSet = true;
        setWindowIcon(QIcon(resources::renderSvg(QStringLiteral(":/keyboard.svg"), {32, 32}, 1)));
    }
    QWidget::showEvent(event);
}

void TCodeWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

} // namespace codewindow
