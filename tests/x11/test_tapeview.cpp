// The tape view as the X server shows it, in both editions, on a private
// Xvfb:
//  - at either tape end the cells off the tape look exactly as if they were
//    hidden (the parent shows through, pixel for pixel), and a click there
//    reaches no cell;
//  - during a timed run every screenshot taken at a random moment shows the
//    status line and the 21 cells of one state the machine was in.
// Without an Xvfb that starts, every test is skipped with the reason.

#include <QtTest>

#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/messages.h"
#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/xvfb.h"
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <memory>
#include <optional>

using namespace mainwindow;

enum class Which { Full, Lite };
Q_DECLARE_METATYPE(Which)

namespace {

// The head sweeps to and fro between the L at cell 0 and the first blank,
// which it turns into a 1, so that each sweep is one cell longer: the
// status line changes at every step and the head keeps coming back to the
// tape's left end.
const char *const kWidening = "001,0,1,<,002\n001,1,1,>,001\n001,L,L,>,001\n002,1,1,<,002\n002,L,L,>,001\n";

// One window of either edition, with what the tests need of it.
struct Window {
    std::unique_ptr<QWidget> form;
    MachinePanel *panel = nullptr;
    QPlainTextEdit *editor = nullptr;
    QLineEdit *speed = nullptr;
    QLineEdit *position = nullptr;
    QLineEdit *inscription = nullptr;
    QAbstractButton *run = nullptr;
    QAbstractButton *step = nullptr;
    QAbstractButton *stop = nullptr;
    controls::Panel *status = nullptr;

    explicit Window(Which which)
    {
        if (which == Which::Full) {
            auto *f = new TMainForm;
            take(f, f->ui().CodeMemo);
        } else {
            auto *f = new lite::TMainForm;
            take(f, f->ui().CodesMemo);
        }
    }

    // The two layouts name their controls alike, all but the code editor.
    template <class Form>
    void take(Form *f, QPlainTextEdit *codeEditor)
    {
        form.reset(f);
        panel = &f->panel();
        editor = codeEditor;
        speed = f->ui().SpeedEdit;
        position = f->ui().FirstPointEdit;
        inscription = f->ui().FirstTapeEdit;
        run = f->ui().RunBtn;
        step = f->ui().StepBtn;
        stop = f->ui().StopBtn;
        status = f->ui().StatusPanel;
    }

    QWidget *client() const { return panel->cellPanel(0)->parentWidget(); }

    // The row of cells as the X server has it, with a margin around it.
    QImage cellRow() const { return screenshot(QRect(0, 244, client()->width(), 32)); }

    // A part of the client area as the X server has it.
    QImage screenshot(const QRect &inClient) const
    {
        const QPoint at = client()->mapTo(form.get(), inClient.topLeft());
        return form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), inClient.width(), inClient.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// How a panel draws `caption` with its own size, font, colours and bevel.
QImage drawn(const controls::Panel *like, const QString &caption)
{
    controls::Panel panel;
    panel.resize(like->size());
    panel.setFont(like->font());
    panel.setPalette(like->palette());
    panel.setBevelOuter(like->bevelOuter());
    panel.setCaption(caption);
    QPixmap pixmap(like->size());
    QPainter painter(&pixmap);
    panel.drawPanel(painter);
    painter.end();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// What the tape view shows of a machine state: the status line and each
// cell's symbol, or 0 for a cell off the tape.
struct ViewState {
    QString status;
    QByteArray cells;
};

// Runs the program by itself and keeps the view of every state it passes,
// indexed by the number of transitions.
class Trajectory : public machine::MachineHost {
public:
    Trajectory(const QByteArray &program, const QByteArray &inscription, int position, int transitions)
        : m_program(program), m_inscription(inscription), m_position(position)
    {
        machine::Machine m(*this, m_program);
        m_machine = &m;
        m.step(); // the reset
        while (m.isRunning() && m.transitions() < quint64(transitions))
            m.step();
        m_machine = nullptr;
    }

    const ViewState *at(quint64 transitions) const
    {
        return transitions < quint64(m_states.size()) ? &m_states[qsizetype(transitions)] : nullptr;
    }

private:
    QString startPositionText() const override { return QString::number(m_position); }
    QByteArray startInscription() const override { return m_inscription; }
    void appendMessage(const QString &) override {}
    void runStarted() override {}
    void machineStopped(const QString &) override {}
    void tapeChanged() override
    {
        if (!m_machine)
            return;
        ViewState view;
        view.status = machine::statusLine(m_machine->headPos(), m_machine->curState());
        for (int i = 0; i < MachinePanel::CellCount; ++i) {
            const qint64 cell = qint64(m_machine->headPos()) + i - MachinePanel::HeadCell;
            view.cells += cell >= 0 && cell < machine::TapeSize ? m_machine->tape()[size_t(cell)] : '\0';
        }
        const auto index = qsizetype(m_machine->transitions());
        if (m_states.size() <= index)
            m_states.resize(index + 1);
        m_states[index] = view;
    }

    machine::TextLines m_program;
    QByteArray m_inscription;
    int m_position;
    machine::Machine *m_machine = nullptr;
    QList<ViewState> m_states;
};

} // namespace

class TestTapeView : public QObject {
    Q_OBJECT

    static void settle(QWidget *form)
    {
        // Past the panels' frame, the paint and the server's copy.
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(20);
            QCoreApplication::processEvents();
        }
        form->screen()->grabWindow(form->winId(), 0, 0, 1, 1); // a round trip
    }

private slots:
    void initTestCase()
    {
        if (!xvfb::noDisplay().isEmpty())
            QSKIP(qPrintable(xvfb::noDisplay()));
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    // The row of cells with the head at a tape end, on screen, against the
    // same window with the cells off the tape hidden.
    void tapeEnds_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("firstOnTape");
        QTest::addColumn<int>("lastOnTape");
        QTest::newRow("Varnok, left end") << Which::Full << 0 << 10 << 20;
        QTest::newRow("Varnok, right end") << Which::Full << 4095 << 0 << 10;
        QTest::newRow("Varnok, near the left end") << Which::Full << 3 << 7 << 20;
        QTest::newRow("VarnokLite, left end") << Which::Lite << 0 << 10 << 20;
        QTest::newRow("VarnokLite, right end") << Which::Lite << 4095 << 0 << 10;
    }
    void tapeEnds()
    {
        QFETCH(Which, which);
        QFETCH(int, head);
        QFETCH(int, firstOnTape);
        QFETCH(int, lastOnTape);
        Window w(which);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // From the middle of the tape, so that every cell was drawn with a
        // caption before it went off the tape.
        w.position->setText(QStringLiteral("2000"));
        w.inscription->setText(QStringLiteral("A1B0C"));
        w.step->click();
        settle(w.form.get());
        w.stop->click();
        w.position->setText(QString::number(head));
        w.step->click();
        settle(w.form.get());
        for (int i = 0; i < MachinePanel::CellCount; ++i)
            QCOMPARE(!w.panel->cellPanel(i)->isBlank(), i >= firstOnTape && i <= lastOnTape);
        const QImage shown = w.cellRow();

        QList<controls::Panel *> off;
        for (int i = 0; i < MachinePanel::CellCount; ++i)
            if (w.panel->cellPanel(i)->isBlank())
                off << w.panel->cellPanel(i);
        for (controls::Panel *cell : off)
            cell->hide();
        settle(w.form.get());
        const QImage hidden = w.cellRow();
        for (controls::Panel *cell : off)
            cell->show();
        settle(w.form.get());
        if (shown != hidden) {
            shown.save(QDir::temp().filePath(QStringLiteral("tapeview-blank.png")));
            hidden.save(QDir::temp().filePath(QStringLiteral("tapeview-hidden.png")));
        }
        QVERIFY(shown == hidden);
        QVERIFY(w.cellRow() == shown);

        // A press on a cell off the tape reaches the window behind, as on
        // a hidden cell: no cell hears it.
        QSignalSpy clicks(w.panel, &MachinePanel::cellClicked);
        QTest::mouseClick(off.first(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
    }

    // Screenshots at random moments of a timed run: each shows the status
    // line and the cells of one state the machine passed through lately.
    void framesAreStates_data()
    {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("speed");
        QTest::newRow("Varnok, 1 ms") << Which::Full << 1;
        QTest::newRow("VarnokLite, 100 ms") << Which::Lite << 100;
    }
    void framesAreStates()
    {
        QFETCH(Which, which);
        QFETCH(int, speed);
        Window w(which);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        w.editor->setPlainText(QString::fromLatin1(kWidening));
        w.position->setText(QStringLiteral("0"));
        w.inscription->setText(QStringLiteral("L"));
        w.speed->setText(QString::number(speed));
        // A few seconds in the suite; VARNOK_TAPEVIEW_SHOTS sets another
        // number of screenshots for a longer check by hand.
        const int shots = qEnvironmentVariableIsSet("VARNOK_TAPEVIEW_SHOTS")
                              ? qEnvironmentVariableIntValue("VARNOK_TAPEVIEW_SHOTS")
                              : speed == 1 ? 150 : 20;
        // The states of the whole run, with room to spare: up to 150 ms a
        // screenshot, the wait before it and the taking together.
        const Trajectory trajectory(kWidening, "L", 0, 10000 + shots * 150 / speed);

        // Each cell's look for each symbol, and off the tape (taken from the
        // screen with the head at 0, where cells 0-9 are off the tape).
        settle(w.form.get());
        QHash<int, QHash<char, QImage>> cellLooks;
        for (int i = 0; i < MachinePanel::CellCount; ++i) {
            controls::Panel *cell = w.panel->cellPanel(i);
            for (char symbol : {'0', '1', 'L'})
                cellLooks[i][symbol] = drawn(cell, QString(QLatin1Char(symbol)));
            if (cell->isBlank())
                cellLooks[i]['\0'] = w.screenshot(cell->geometry());
        }
        QHash<QString, QImage> statusLooks;
        auto statusLook = [&](const QString &caption) -> const QImage & {
            auto found = statusLooks.find(caption);
            if (found == statusLooks.end())
                found = statusLooks.insert(caption, drawn(w.status, caption));
            return *found;
        };

        w.run->click();
        QTest::qWait(speed * 5);
        int matched = 0;
        QStringList impossible;
        for (int shot = 0; shot < shots; ++shot) {
            QTest::qWait(QRandomGenerator::global()->bounded(speed == 1 ? 3 : 40, speed == 1 ? 25 : 120));
            const quint64 now = w.panel->machine().transitions();
            QImage status = w.screenshot(w.status->geometry());
            QByteArray cells;
            bool known = true;
            for (int i = 0; i < MachinePanel::CellCount; ++i) {
                const QImage look = w.screenshot(w.panel->cellPanel(i)->geometry());
                char symbol = '?';
                for (auto it = cellLooks[i].cbegin(); it != cellLooks[i].cend(); ++it)
                    if (it.value() == look)
                        symbol = it.key();
                known = known && symbol != '?';
                cells += symbol;
            }
            // The screen may be a few frames behind the machine, never ahead.
            std::optional<quint64> state;
            for (quint64 t = now + 1; known && t-- > 0 && now - t < 2000;) {
                const ViewState *view = trajectory.at(t);
                if (view && view->cells == cells && statusLook(view->status) == status) {
                    state = t;
                    break;
                }
            }
            if (state) {
                ++matched;
            } else {
                QByteArray shown = cells;
                shown.replace('\0', '_');
                impossible << QStringLiteral("at %1 transitions: cells %2").arg(now).arg(QString::fromLatin1(shown));
                // Kept in the test's own folder of the build for a look.
                status.save(QDir::current().filePath(QStringLiteral("tapeview-status-%1.png").arg(shot)));
            }
        }
        w.stop->click();
        QVERIFY2(impossible.isEmpty(), qPrintable(impossible.join(QStringLiteral("; "))));
        QCOMPARE(matched, shots);
    }
};

int main(int argc, char **argv)
{
    return xvfb::xvfbMain<TestTapeView>(argc, argv);
}

#include "test_tapeview.moc"
