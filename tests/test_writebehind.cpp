// The report files and the failure lines are written behind the grading, by
// a thread of their own: the file must get every byte in the order it was
// added, whether a text was copied or kept in its own buffer, whatever the
// buffer's owner does with it afterwards; a write that falls short is told
// to the maker, and nothing is written after it.

#include <QTest>

#include "grader/writebehind.h"

#include <mutex>

namespace {

// What the writer's thread is given, and the write that fails (counted
// from 1; 0: none).
struct Sink {
    std::mutex mutex;
    QByteArray written;
    int writes = 0;
    int failAt = 0;

    bool write(QByteArrayView bytes)
    {
        std::lock_guard lock(mutex);
        ++writes;
        if (writes == failAt)
            return false;
        written.append(bytes);
        return true;
    }
};

// A text of `size` bytes that tells where it is in the whole.
QByteArray text(qsizetype size, int seed)
{
    QByteArray t(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        t[i] = char('a' + (seed * 7 + i) % 26);
    return t;
}

} // namespace

class TestWriteBehind : public QObject {
    Q_OBJECT

private slots:
    void inOrder_data()
    {
        // Sizes of the texts added; a negative size is a text kept in its
        // own buffer (added with its owner), a positive one is copied.
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("nothing") << QList<int>{};
        QTest::newRow("one small text") << QList<int>{10};
        QTest::newRow("small texts, several chunks") << QList<int>(3000, 300);
        QTest::newRow("large texts kept") << QList<int>{-70000, -20000, -300000};
        // A kept text between copied ones: each goes in its place.
        QTest::newRow("kept between copied") << QList<int>{100, -40000, 200, 5, -16384, 16383, -65536, 1};
        // A text with an owner but small: copied like the others.
        QTest::newRow("small texts with owners") << QList<int>{-10, 20, -16383, -3};
        QList<int> many;
        for (int i = 0; i < 400; ++i)
            many << (i % 3 == 0 ? -(20000 + i * 97) : 1 + i * 37);
        QTest::newRow("megabytes, mixed") << many;
    }
    void inOrder()
    {
        QFETCH(QList<int>, sizes);
        Sink sink;
        QByteArray expected;
        {
            grader::WriteBehind behind([&](QByteArrayView b) { return sink.write(b); });
            for (int i = 0; i < sizes.size(); ++i) {
                const qsizetype size = std::abs(sizes[i]);
                QByteArray owner = "<" + text(size, i) + ">";
                const QByteArrayView part = QByteArrayView(owner).sliced(1, size);
                expected += part;
                QVERIFY(sizes[i] < 0 ? behind.append(owner, part) : behind.append(part));
                // The owner's buffer is written over and dropped before its
                // text can have been written.
                owner.fill('#');
                owner = QByteArray();
            }
            QVERIFY(behind.finish());
            QCOMPARE(sink.written.size(), expected.size());
            QVERIFY(sink.written == expected);
        }
    }

    // The first write that falls short is told by the next append or by
    // finish; nothing added after it reaches the file.
    void failure_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the first write, copied texts") << 1 << false;
        QTest::newRow("the first write, kept texts") << 1 << true;
        QTest::newRow("a later write, copied texts") << 3 << false;
        QTest::newRow("a later write, kept texts") << 5 << true;
    }
    void failure()
    {
        QFETCH(int, failAt);
        QFETCH(bool, kept);
        Sink sink;
        sink.failAt = failAt;
        grader::WriteBehind behind([&](QByteArrayView b) { return sink.write(b); });
        bool told = false;
        for (int i = 0; i < 200 && !told; ++i) {
            const QByteArray t = text(kept ? 40000 : 9000, i);
            told = !(kept ? behind.append(t, t) : behind.append(t));
        }
        QVERIFY(!behind.finish());
        QVERIFY(behind.failed());
        const QByteArray before = sink.written;
        const int writes = sink.writes;
        QVERIFY(!behind.append(text(300000, 1)));
        QVERIFY(!behind.finish());
        QCOMPARE(sink.writes, writes);
        QVERIFY(sink.written == before);
        QCOMPARE(sink.writes, failAt);
    }
};

QTEST_GUILESS_MAIN(TestWriteBehind)
#include "test_writebehind.moc"
