/*
 * Checks the text-to-integer, integer-to-text and code page conversions against tables of expected
 * results, and the code page ones also against Qt's own windows-1254 converter. Each integer text
 * is read both as a QString and as code page bytes, and the two readings must agree. The code page
 * checks treat a '?' in the expected bytes as the mark of a lost character, which decides whether
 * the round trip is checked. No state passes between the tests, so they can run singly and in any
 * order.
 */
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errors.h"

using namespace platform;

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the grammar: leading spaces, then either an optional sign with decimal digits
    // or a $ with hex digits, and nothing after them. In failing rows the value 0 is only a
    // filler, which strToInt() does not compare.
    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "123" << true << 123;
        QTest::newRow("leading zeros") << "001" << true << 1;
        QTest::newRow("leading spaces") << "  1" << true << 1;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus") << "-01" << true << -1;
        QTest::newRow("hex") << "$1A" << true << 26;
        QTest::newRow("hex lower") << "$ff" << true << 255;
        QTest::newRow("spaces then hex") << " $10" << true << 16;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // 2147483648 does not fit an int, so the literal is a long long, negated there and then
        // narrowed.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("hex max") << "$7FFFFFFF" << true << 2147483647;
        QTest::newRow("too big") << "2147483648" << false << 0;
        QTest::newRow("too small") << "-2147483649" << false << 0;
        // One past the maximum: hex is not read as a bit pattern, so this does not become
        // -2147483648.
        QTest::newRow("hex too big") << "$80000000" << false << 0;
        QTest::newRow("huge") << "99999999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blank only") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
        QTest::newRow("sign and dollar") << "-$1" << false << 0;
        QTest::newRow("dollar and sign") << "$-1" << false << 0;
        QTest::newRow("two signs") << "+-1" << false << 0;
        QTest::newRow("trailing blank") << "1 " << false << 0;
        QTest::newRow("leading tab") << "\t1" << false << 0;
        QTest::newRow("blank after sign") << "- 1" << false << 0;
        QTest::newRow("comma") << "1,0" << false << 0;
        QTest::newRow("letters") << "DUR" << false << 0;
        QTest::newRow("hex digit without dollar") << "1A" << false << 0;
        QTest::newRow("0x form") << "0x10" << false << 0;
        // The code page has the dotless ı, so the byte overload meets a byte above 0x7F here; the
        // full-width digit below reaches it as '?'.
        QTest::newRow("Turkish digit-like") << QString::fromUtf8("1ı") << false << 0;
        QTest::newRow("full-width digit") << QString::fromUtf8("\uFF11") << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto r = tryStrToInt(text);
        QCOMPARE(r.has_value(), ok);
        // Kept in a variable because the string_view below only points into it.
        const QByteArray bytes = toCodePage(text);
        const auto rb = tryStrToInt(std::string_view(bytes.constData(), size_t(bytes.size())));
        QCOMPARE(rb.has_value(), ok);
        if (ok) {
            QCOMPARE(*r, value);
            QCOMPARE(*rb, value);
            // The prefix is needed: inside the class, the plain name finds the test slot.
            QCOMPARE(platform::strToInt(text), value);
        } else {
            try {
                platform::strToInt(text);
                QFAIL("no error raised");
            } catch (const EConvertError &e) {
                // The message quotes the text unchanged, blanks included.
                QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        }
    }

    void intToStr()
    {
        QCOMPARE(platform::intToStr(0), QStringLiteral("0"));
        QCOMPARE(platform::intToStr(-2147483648LL), QStringLiteral("-2147483648"));
    }

    // No text here may hold a '?' of its own, since codePage() takes one in the bytes for a loss.
    void codePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "001,0,1,>,DUR" << QByteArray("001,0,1,>,DUR");
        QTest::newRow("turkish") << QString::fromUtf8("çğıİöşüÇĞÖŞÜ")
                                 << QByteArray("\xe7\xf0\xfd\xdd\xf6\xfe\xfc\xc7\xd0\xd6\xde\xdc");
        QTest::newRow("euro") << QString::fromUtf8("€") << QByteArray("\x80");
        QTest::newRow("not in the code page") << QString::fromUtf8("aЖb") << QByteArray("a?b");
        // Two UTF-16 units, but one character, so one '?'.
        QTest::newRow("outside the BMP is one ?") << QString::fromUtf8("a😀b") << QByteArray("a?b");
        QTest::newRow("SUB stays itself") << QString(QChar(0x1a)) + QString::fromUtf8("Ж")
                                          << QByteArray("\x1a?");
        // The unpaired half is replaced alone; the letter after it must survive.
        QTest::newRow("a lone surrogate") << QString(QChar(0xd83d)) + QStringLiteral("a") << QByteArray("?a");
        QTest::newRow("a lone surrogate at the end") << QStringLiteral("a") + QChar(0xd83d) << QByteArray("a?");
        QTest::newRow("line separator") << QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b")
                                        << QByteArray("a?b");
        QTest::newRow("schwa, omega, emoji") << QString::fromUtf8("əΩ😀ş") << QByteArray("???\xfe");
    }
    void codePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCodePage(text), bytes);
        if (!bytes.contains('?'))
            QCOMPARE(fromCodePage(bytes), text);
        // What a field shows of the text is what the bytes say.
        QCOMPARE(platform::fitsCodePage(text), !bytes.contains('?'));
        // For "aЖb" both sides are "a?b".
        QCOMPARE(platform::codePageText(text), fromCodePage(bytes));
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = fromCodePage(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCodePage(text), all);
        // The text holds a genuine '?' (byte 0x3F), so fitting cannot be judged by looking for
        // that character.
        QVERIFY(platform::fitsCodePage(text));
        QCOMPARE(platform::codePageText(text), text);
    }

    // The conversions are tables built once from the converter: they give
    // what the converter gives, on every byte and on mixed texts with
    // characters the code page lacks, surrogates among them.
    void tablesAgreeWithTheConverter()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(fromCodePage(all), QStringDecoder("windows-1254")(all));
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator g(1254);
        // Both halves of 😀 are listed apart, so they turn up paired, alone and in the wrong order.
        const char16_t pool[] = {u'a', u'ş', u'İ', u'ı', u'€', u'ə', u'Ω', 0xd83d, 0xde00, 0x81, 0x9d, 0, u'?', 0xfffd};
        for (int round = 0; round < 2000; ++round) {
            QString text;
            // Length 0 to 11, the empty text included; about one unit in four comes from the whole
            // 16-bit range.
            for (int i = int(g.bounded(12)); i > 0; --i)
                text += QChar(g.bounded(4) == 0 ? char16_t(g.bounded(0x10000)) : pool[g.bounded(int(std::size(pool)))]);
            // A new encoder each round, as it can carry an unfinished surrogate over to its next
            // call.
            QStringEncoder encoder("windows-1254");
            // Losses are already '?' in this text, so the converter's own replacement character
            // does not enter the comparison.
            const QByteArray expected = encoder(platform::codePageText(text));
            QCOMPARE(toCodePage(text), expected);
            QCOMPARE(fromCodePage(expected), QStringDecoder("windows-1254")(expected));
        }
    }
};

QTEST_APPLESS_MAIN(TestConversions)
#include "test_conversions.moc"
