#include "application.h"

#include "inputrules.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>


namespace platform {

namespace {

// The classic grey desktop colours the layouts are drawn for: button face,
// white highlight edge, grey and black shadows.
QPalette classicPalette()
{
    const QColor face(0xD4, 0xD0, 0xC8);
    QPalette p(face);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, face);
    p.setColor(QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    p.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Base, face);
    return p;
}

// The Windows style with one difference in how, not in what, it draws:
// the menu bar's overflow arrow. Every menu bar asks for it as it is made;
// the style reads the arrow's PNG files through QIcon::addFile, whose image
// reader asks every image-format plugin on the system whether it reads PNG,
// loading each one (a good part of the start-up). Here the same files are
// read with the built-in PNG reader alone.
class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        const QString stem = rtl ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-")
                                 : QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-");
        QIcon result;
        for (int size : {8, 16, 32}) {
            QImageReader reader(stem + QString::number(size) + QStringLiteral(".png"), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                result.addPixmap(QPixmap::fromImage(image));
        }
        if (result.isNull())
            return QProxyStyle::standardIcon(icon, option, widget);
        return result;
    }
};

// Qt's own dialogs raise message boxes of their own that quote file names
// (the file dialog asks before it deletes a file, and says when a folder is
// missing), and a box guesses from its text whether that is markup. Every
// message box shows its texts as written, as the program's own boxes do:
// read as markup, a name could make the box load a picture, or read a named
// pipe or /dev/zero without end.
class PlainMessageBoxes : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                box->setTextFormat(Qt::PlainText);
                for (QLabel *label : box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                    if (label->textFormat() == Qt::AutoText)
                        label->setTextFormat(Qt::PlainText);
            }
        }
        return false;
    }
};

// Nothing is remembered between two starts. Qt keeps what its dialogs
// remember (the file dialog's history and last folder, the colour dialog's
// own colours) in the user's QtProject.conf, read when a dialog opens and
// written when it closes. This process points Qt's settings at a path under
// a file, where nothing can be read and nothing written: no folder of its
// own to be left behind when the program is killed or loses its display.
void keepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null/varnok");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

} // namespace

void initApplication(QApplication &app, const QString &title)
{
    QApplication::setApplicationName(title);
    app.installEventFilter(new PlainMessageBoxes(&app));
    keepNoSettings();
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(new ClassicStyle(style));
    QApplication::setPalette(classicPalette());
    installInputRules(app);
    // The layouts name the Windows fonts; these are their metric twins.
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    // The system font of menus, message boxes and dialogs.
    QFont systemFont(QStringLiteral("Arial"));
    systemFont.setPixelSize(12);
    QApplication::setFont(systemFont);

    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
    // The few strings Qt's translation lacks, installed after it so that
    // they are looked up first.
    auto *own = new QTranslator(&app);
    if (own->load(QStringLiteral(":/translations/varnok_tr.qm")))
        QApplication::installTranslator(own);
    else
        delete own;
}

QString noDisplayMessage(const QString &program)
{
    const QByteArray display = qgetenv("DISPLAY");
    const QString where = display.isEmpty()
        ? QStringLiteral("DISPLAY tanımlı değil")
        : QStringLiteral("%1 ekranına bağlanılamıyor").arg(QString::fromLocal8Bit(display));
    return QStringLiteral("%1: pencereler için bir ekran gerekiyor, ama %2. %1 bir masaüstü oturumunda başlatılmalı; "
                          "pencere olmadan bir program çalıştırmak için varnok-run kullanılabilir.")
        .arg(program, where);
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
const char *g_guardedProgram = nullptr;
QList<HeldMessage> *g_held = nullptr;

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt gives up on its platform: no display. _exit, since Qt would
        // abort as soon as this returns.
        std::fprintf(stderr, "%s\n", noDisplayMessage(QString::fromLocal8Bit(g_guardedProgram)).toUtf8().constData());
        std::fflush(stderr);
        ::_exit(NoDisplayStatus);
    }
    g_held->append({type, QByteArray(context.category ? context.category : ""), text});
}

} // namespace

DisplayGuard::DisplayGuard(const char *program)
{
    g_guardedProgram = program;
    g_held = new QList<HeldMessage>;
    g_previousHandler = qInstallMessageHandler(guardHandler);
}

DisplayGuard::~DisplayGuard()
{
    passed();
}

void DisplayGuard::passed()
{
    if (!g_held)
        return;
    qInstallMessageHandler(g_previousHandler);
    const QList<HeldMessage> held = std::move(*g_held);
    delete g_held;
    g_held = nullptr;
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace platform
