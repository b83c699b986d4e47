/*
 * Fills the box from its form, sizes it for the picture and closes it on a left click caught by an
 * event filter; the picture is rendered once and kept for later showings.
 */
#include "aboutwinunit.h"

#include "ui_aboutwinunit.h"

#include "resources/resources.h"
#include "resources/svg.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace about {

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), m_ui(new Ui::TAboutBox)
{
    resources::init();
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(402, 302);
    m_ui->Amblem->installEventFilter(this);
}

// Defined here, where ui_aboutwinunit.h makes Ui::TAboutBox complete; unique_ptr cannot delete an
// incomplete type.
TAboutBox::~TAboutBox() = default;

void TAboutBox::AmblemClick()
{
    close();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->Amblem && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        AmblemClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // The picture (400 x 300 pixels) is drawn when the box is first shown,
    // not at start-up.
    if (m_ui->Amblem->pixmap().isNull())
        m_ui->Amblem->setPixmap(resources::renderSvg(QStringLiteral(":/title.svg"), {400, 300}, devicePixelRatio()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a 1920 x 1080 screen at the origin, (959, 539) minus (200, 150) puts the corner at (759,
    // 389).
    move(screen.center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace about
