// Hostile texts in the boxes that quote a field or a file name, on a real X
// server: a typed speed or start position that is not a number, a file that
// cannot be loaded, a file that cannot be saved, and a box of Qt's own
// dialogs. The box shows the text as
// it is, reads no file the text names, and opens at once.
//
// A box that read its text as markup would open a picture named in it, and
// hang on a named pipe or fill the memory with /dev/zero. So the test runs
// under a memory limit (setrlimit, or AddressSanitizer's own limit on the
// resident size) and a watchdog that ends it when a box takes too long.

#include <QtTest>

#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "support/xvfb.h"
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace mainwindow;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves more address space than any limit would allow;
// its own limit on the resident size ends the test instead.
extern "C" const char *__asan_default_options()
{
    return "hard_rss_limit_mb=2500";
}
#endif

namespace {

// Ends the process when a box has not come and gone within the time: a box
// that hangs on a named pipe never returns to the event loop.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void arm(const QString &what, std::chrono::seconds limit)
    {
        std::lock_guard lock(m_mutex);
        m_what = what.toStdString();
        m_deadline = std::chrono::steady_clock::now() + limit;
        m_armed = true;
        m_wake.notify_all();
    }
    void disarm()
    {
        std::lock_guard lock(m_mutex);
        m_armed = false;
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (!m_armed) {
                m_wake.wait(lock);
                continue;
            }
            if (m_wake.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed && !m_quit
                && std::chrono::steady_clock::now() >= m_deadline) {
                std::fprintf(stderr, "FAIL! The box did not open and close in time: %s\n", m_what.c_str());
                std::fflush(stderr);
                _exit(1);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_armed = false;
    std::string m_what;
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;
};

// The open and save dialogs answer with a path; the boxes stay real.
class ChosenFiles : public platform::FileDialogHandler {
public:
    ChosenFiles() { m_previous = platform::setFileDialogHandler(this); }
    ~ChosenFiles() override { platform::setFileDialogHandler(m_previous); }
    QString next;
    std::optional<QString> file(const platform::FileDialogRequest &) override { return next; }
    std::optional<platform::FontChoice> font(const platform::FontDialogRequest &) override { return std::nullopt; }

private:
    platform::FileDialogHandler *m_previous = nullptr;
};

// What the box showed.
struct Seen {
    bool opened = false;
    QString text;
    QSize labelSize;
    // The text as plain text in the label's font, wrapped at its width.
    QSize plainSize;
    int lineHeight = 0;
    QRect box;
    QRect screen;
};

} // namespace

enum class Route { FullSpeed, LiteStart, Load, SaveAs, QtBox };
Q_DECLARE_METATYPE(Route)

class TestHostileText : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    TMainForm *full = nullptr;
    lite::TMainForm *lite = nullptr;
    ChosenFiles *files = nullptr;
    Watchdog *watchdog = nullptr;

    // Runs `command`, which opens one message box, and closes the box as
    // soon as it is on the screen.
    Seen runBox(const std::function<void()> &command)
    {
        Seen seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen.opened)
                return;
            seen.opened = true;
            seen.text = box->text();
            seen.box = box->frameGeometry();
            seen.screen = box->screen()->geometry();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                seen.labelSize = label->contentsRect().size();
                seen.lineHeight = label->fontMetrics().height();
                seen.plainSize = label->fontMetrics()
                                     .boundingRect(QRect(0, 0, seen.labelSize.width(), 1 << 24),
                                                   Qt::TextWordWrap, seen.text)
                                     .size();
            }
            if (QAbstractButton *button = box->buttons().value(0))
                button->click();
            else
                box->reject();
        });
        poll.start();
        command();
        return seen;
    }

private slots:
    void initTestCase()
    {
        if (!xvfb::noDisplay().isEmpty())
            QSKIP(qPrintable(xvfb::noDisplay()));
#if !defined(__SANITIZE_ADDRESS__)
        // A gigabyte above what the test holds now: /dev/zero read as a
        // picture runs into it within a second.
        rlimit limit{};
        QFile status(QStringLiteral("/proc/self/status"));
        qulonglong size = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    size = line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
        QVERIFY(size > 0);
        limit.rlim_cur = limit.rlim_max = size + (qulonglong(1) << 30);
        QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
#endif
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
        // A named pipe without a writer: opening it for reading waits for ever.
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("zero"))).constData(), 0600), 0);
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("picture.png"))));
        files = new ChosenFiles;
        watchdog = new Watchdog;
        full = new TMainForm;
        full->show();
        QVERIFY(QTest::qWaitForWindowExposed(full));
        lite = new lite::TMainForm;
        lite->show();
        QVERIFY(QTest::qWaitForWindowExposed(lite));
    }

    void cleanupTestCase()
    {
        delete full;
        delete lite;
        delete watchdog;
        delete files;
    }

    void boxShowsTextAsIs_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("text");
        const QList<QPair<const char *, QString>> texts{
            {"/dev/zero", QStringLiteral("<img src=\"/dev/zero\">")},
            {"pipe", QStringLiteral("<img src=zero>")},
            {"picture", QStringLiteral("<img src=picture.png>")},
            {"bold", QStringLiteral("<b>x</b>")},
            {"font", QStringLiteral("<font size=7>x</font>")},
            {"entity", QStringLiteral("&amp;")},
            {"long line", QStringLiteral("<i>").repeated(10922) + u'x'},
        };
        const QList<QPair<const char *, Route>> routes{
            {"Hız", Route::FullSpeed},
            {"VarnokLite İlk konum", Route::LiteStart},
            {"load", Route::Load},
            {"save as", Route::SaveAs},
            {"Qt's own box", Route::QtBox},
        };
        for (const auto &[routeName, route] : routes)
            for (const auto &[textName, text] : texts)
                QTest::addRow("%s, %s", routeName, textName) << route << text;
    }
    void boxShowsTextAsIs()
    {
        QFETCH(Route, route);
        QFETCH(QString, text);
        QString expected;
        std::function<void()> command;
        switch (route) {
        case Route::FullSpeed:
            full->ui().SpeedEdit->setText(text);
            expected = QStringLiteral("'%1' is not a valid integer value.").arg(full->ui().SpeedEdit->text());
            command = [this] { full->ui().RunBtn->click(); };
            break;
        case Route::LiteStart:
            lite->ui().FirstPointEdit->setText(text);
            expected = QStringLiteral("'%1' is not a valid integer value.").arg(lite->ui().FirstPointEdit->text());
            command = [this] { lite->ui().StepBtn->click(); };
            break;
        case Route::Load:
            files->next = folder.path() + u'/' + text;
            expected = QFileInfo(files->next).absoluteFilePath() + QStringLiteral(" dosyası açılamıyor.");
            command = [this] { full->ui().LoadItem->trigger(); };
            break;
        case Route::SaveAs:
            files->next = folder.path() + QStringLiteral("/missing/") + text;
            expected = QFileInfo(files->next).absoluteFilePath() + QStringLiteral(" dosyası yaratılamıyor.");
            command = [this] { full->ui().SaveAsItem->trigger(); };
            break;
        case Route::QtBox:
            // The file dialog's own boxes (delete a file, a missing folder)
            // quote a name in a box of Qt's.
            expected = text;
            command = [this, text] { QMessageBox::warning(full, QStringLiteral("Sil"), text); };
            break;
        }
        // A box opens in well under a second; the limit leaves room for a
        // slow machine and the sanitizers.
        watchdog->arm(QString::fromUtf8(QTest::currentDataTag()), std::chrono::seconds(20));
        const Seen seen = runBox(command);
        watchdog->disarm();
        QDir::setCurrent(folder.path());
        if (route == Route::LiteStart && lite->ui().StopBtn->isEnabled())
            lite->ui().StopBtn->click();

        QVERIFY(seen.opened);
        // The program's boxes mark where a run without a space may wrap
        // (with zero-width spaces) and leave out the middle of a text too
        // long for the screen; its beginning and its end are always seen.
        QString shown = seen.text;
        if (route != Route::QtBox)
            shown.remove(QChar(0x200B));
        if (route == Route::QtBox || expected.size() <= 1200) {
            QCOMPARE(shown, expected);
        } else {
            QVERIFY(shown.size() < expected.size());
            QCOMPARE(shown.left(500), expected.left(500));
            QCOMPARE(shown.right(500), expected.right(500));
        }
        // Shown as written: the label takes the room of the plain text in
        // its font, not that of a picture, a big letter or a bold one.
        const QString sizes = QStringLiteral("label %1 x %2, plain text %3 x %4")
                                  .arg(seen.labelSize.width()).arg(seen.labelSize.height())
                                  .arg(seen.plainSize.width()).arg(seen.plainSize.height());
        // A line too long for the screen is cut at the box's edge.
        QVERIFY2(seen.screen.contains(seen.box), qPrintable(sizes));
        if (seen.plainSize.width() < seen.screen.width() / 2)
            QVERIFY2(seen.labelSize.width() >= seen.plainSize.width() - 1, qPrintable(sizes));
        QVERIFY2(qAbs(seen.labelSize.height() - seen.plainSize.height()) < seen.lineHeight, qPrintable(sizes));
    }
};

int main(int argc, char **argv)
{
    return xvfb::xvfbMain<TestHostileText>(argc, argv);
}

#include "test_hostile_text.moc"
