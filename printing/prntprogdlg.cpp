#include "prntprogdlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace printing {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int width)
{
    // The title is the job's, which may be a file name: shown as written,
    // never as markup.
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, width, 13);
    return label;
}

} // namespace

TPrntProgDlg::TPrntProgDlg(QWidget *parent)
    // A tool window above all others, with a title but no close, minimise or
    // maximise button: the job decides when it goes.
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PrntProgDlg"));
    setWindowTitle(QStringLiteral("Print Progress"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    // A fixed size keeps the window from being resized by its frame.
    setFixedSize(293, 111);

    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel->setGeometry(4, 4, 277, 77);

    // The labels reach to the bevel's right edge so that long texts show.
    lblStatus = makeLabel(this, "lblStatus", QStringLiteral("lblStatus"), 12, 16, 265);
    lblTitle = makeLabel(this, "lblTitle", QStringLiteral("lblTitle"), 12, 36, 265);
    lblPageNumDesc = makeLabel(this, "lblPageNumDesc", QStringLiteral("Page Number:"), 12, 56, 78);
    lblPageNumber = makeLabel(this, "lblPageNumber", QStringLiteral("lblPageNumber"), 92, 56, 185);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

} // namespace printing
