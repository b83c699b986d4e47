// The fixed border of both editions' windows as a window manager sees it on
// a real X server: a private Xvfb, read back with xprop. The Motif hints
// offer moving, minimising and closing, and no resizing or maximising; the
// size hints fix the size. Without an Xvfb that starts, the test is skipped
// with the reason.

#include <QtTest>

#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/xvfb.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

using namespace mainwindow;

namespace {

// The Motif hints' bits the window manager reads.
constexpr uint MwmFuncResize = 1u << 1, MwmFuncMove = 1u << 2, MwmFuncMinimize = 1u << 3,
               MwmFuncMaximize = 1u << 4, MwmFuncClose = 1u << 5;
constexpr uint MwmDecorResizeHandles = 1u << 2, MwmDecorMaximize = 1u << 6;

// xprop's answer for one property of `window`.
QString xprop(QWidget *window, const QString &property)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), property});
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

enum class Window { Full, Lite, FullShownAgain };
Q_DECLARE_METATYPE(Window)

class TestXBorder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!xvfb::noDisplay().isEmpty())
            QSKIP(qPrintable(xvfb::noDisplay()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            QSKIP("xprop is not installed (scripts/setup installs x11-utils)");
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void fixedBorder_data()
    {
        QTest::addColumn<Window>("which");
        QTest::newRow("full edition") << Window::Full;
        QTest::newRow("reduced edition") << Window::Lite;
        QTest::newRow("full edition, hidden and shown again") << Window::FullShownAgain;
    }
    void fixedBorder()
    {
        QFETCH(Window, which);
        std::unique_ptr<QWidget> window;
        if (which == Window::Lite)
            window = std::make_unique<lite::TMainForm>();
        else
            window = std::make_unique<TMainForm>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (which == Window::FullShownAgain) {
            window->hide();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        QCoreApplication::processEvents();

        const QString motif = xprop(window.get(), QStringLiteral("_MOTIF_WM_HINTS"));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)")).match(motif);
        QVERIFY2(m.hasMatch(), qPrintable(motif));
        const uint flags = m.captured(1).toUInt(nullptr, 16);
        const uint functions = m.captured(2).toUInt(nullptr, 16);
        const uint decorations = m.captured(3).toUInt(nullptr, 16);
        QCOMPARE(flags & 3u, 3u); // both the functions and the decorations are given
        QCOMPARE(functions & (MwmFuncMove | MwmFuncMinimize | MwmFuncClose),
                 MwmFuncMove | MwmFuncMinimize | MwmFuncClose);
        QCOMPARE(functions & (MwmFuncResize | MwmFuncMaximize), 0u);
        QCOMPARE(decorations & (MwmDecorResizeHandles | MwmDecorMaximize), 0u);

        const QString size = xprop(window.get(), QStringLiteral("WM_NORMAL_HINTS"));
        const QRegularExpressionMatch min = QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(size);
        const QRegularExpressionMatch max = QRegularExpression(QStringLiteral("maximum size: (\\d+) by (\\d+)")).match(size);
        QVERIFY2(min.hasMatch() && max.hasMatch(), qPrintable(size));
        QCOMPARE(min.captured(0).mid(min.captured(0).indexOf(u':')), max.captured(0).mid(max.captured(0).indexOf(u':')));
        QCOMPARE(min.captured(1).toInt(), 520);
    }
};

int main(int argc, char **argv)
{
    return xvfb::xvfbMain<TestXBorder>(argc, argv);
}

#include "test_xborder.moc"
