// The layer check (check_layers.cmake) on copies of the source tree: it
// passes the tree as it is, and fails, naming the place, on each fault
// planted in a copy: an include or a CMake link that runs up, a Qt module
// the machine may not use (by its folder or by the header's bare name), a
// module the file's library does not link, folders of one layer in a loop,
// one program reaching into another, an include that resolves to nothing.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One change to a copied file: `line` put in after its first line, or, with
// `from` given, `from` replaced by `line`.
struct Edit {
    Edit(const char *file = "", const char *line = "", const char *from = "")
        : file(QString::fromUtf8(file))
        , line(QString::fromUtf8(line))
        , from(QString::fromUtf8(from))
    {
    }
    QString file;
    QString line;
    QString from;
};

bool copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QString &folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The folders of the program; not the tests, the benchmarks or a
        // build folder.
        if (!QFile::exists(source.filePath(folder + QStringLiteral("/CMakeLists.txt"))) || folder.startsWith(QLatin1String("build"))
            || folder == QLatin1String("tests") || folder == QLatin1String("benchmarks"))
            continue;
        QDirIterator it(source.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QLatin1Char('/') + source.relativeFilePath(file);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
                return false;
        }
    }
    return true;
}

bool apply(const QString &root, const Edit &e)
{
    QFile f(root + QLatin1Char('/') + e.file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = f.readAll();
    f.close();
    if (e.from.isEmpty()) {
        const qsizetype end = text.indexOf('\n') + 1;
        text.insert(end, e.line.toUtf8() + '\n');
    } else {
        if (!text.contains(e.from.toUtf8()))
            return false;
        text.replace(e.from.toUtf8(), e.line.toUtf8());
    }
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

Q_DECLARE_METATYPE(QList<Edit>)

class TestCheckLayers : public QObject {
    Q_OBJECT
private slots:
    void plantedFaults_data()
    {
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<QString>("message"); // empty: the check passes

        QTest::newRow("the tree as it is") << QList<Edit>{} << QString();
        QTest::newRow("a window included from the machine")
            << QList<Edit>{{"machine/machine.cpp", "#include \"../mainwindow/machinepanel.h\""}}
            << "machine/machine.cpp: #include \"../mainwindow/machinepanel.h\" runs up from machine/ (machine) to "
               "mainwindow/ (windows)";
        QTest::newRow("a Qt GUI header in the machine, by its module's folder")
            << QList<Edit>{{"machine/machine.cpp", "#include <QtGui/QPen>"}}
            << "machine/machine.cpp: #include <QtGui/QPen>: machine/ uses Qt Core only";
        QTest::newRow("a Qt GUI header in the machine, by its name")
            << QList<Edit>{{"machine/machine.cpp", "#include <QPen>"}}
            << "machine/machine.cpp: #include <QPen>: machine/ uses Qt Core only";
        QTest::newRow("a Qt module the file's library does not link")
            << QList<Edit>{{"diagram/dot.cpp", "#include <QWidget>"}}
            << "diagram/dot.cpp: #include <QWidget>: Qt Widgets, which its library does not link";
        QTest::newRow("the machine linked to a part")
            << QList<Edit>{{"machine/CMakeLists.txt", "target_link_libraries(machine PUBLIC platform controls Qt6::Core)",
                            "target_link_libraries(machine PUBLIC platform Qt6::Core)"}}
            << "machine/CMakeLists.txt: target_link_libraries(machine ... controls) runs up from machine/ (machine) to "
               "controls/ (parts)";
        QTest::newRow("the machine linked to Qt GUI")
            << QList<Edit>{{"machine/CMakeLists.txt", "target_link_libraries(machine PUBLIC platform Qt6::Core Qt6::Gui)",
                            "target_link_libraries(machine PUBLIC platform Qt6::Core)"}}
            << "machine/CMakeLists.txt: target_link_libraries(machine ... Qt6::Gui): machine/ uses Qt Core only";
        // Each include alone runs one way; together they close a loop.
        QTest::newRow("three parts folders in a loop")
            << QList<Edit>{{"printing/lineprnt.cpp", "#include \"cli/output.h\""},
                           {"cli/output.cpp", "#include \"diagram/dot.h\""},
                           {"diagram/dot.cpp", "#include \"printing/lineprnt.h\""}}
            << "folders of one layer in a loop: printing -> cli -> diagram -> printing";
        QTest::newRow("one program reaching into another")
            << QList<Edit>{{"runner/main.cpp", "#include \"grader/casetable.h\""}}
            << "runner/main.cpp: #include \"grader/casetable.h\": the program in runner/ reaches into the program in grader/";
        QTest::newRow("an include that resolves to nothing")
            << QList<Edit>{{"cli/output.cpp", "#include \"../mainwindow/gone.h\""}}
            << "cli/output.cpp: #include \"../mainwindow/gone.h\" resolves to no file of the source tree";
    }
    void plantedFaults()
    {
        QFETCH(QList<Edit>, edits);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(copyTree(QStringLiteral(VARNOK_SOURCE_DIR), dir.path()));
        for (const Edit &e : edits)
            QVERIFY2(apply(dir.path(), e), qPrintable(e.file));

        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral(CMAKE_COMMAND_PATH),
                    {QStringLiteral("-DSOURCE_DIR=") + dir.path(), QStringLiteral("-DQT_INCLUDE_DIR=" VARNOK_QT_HEADERS),
                     QStringLiteral("-P"), QStringLiteral(CHECK_LAYERS_SCRIPT)});
        QVERIFY(check.waitForFinished(120000));
        const QString out = QString::fromUtf8(check.readAll());
        if (message.isEmpty()) {
            QVERIFY2(check.exitCode() == 0, qPrintable(out));
        } else {
            QVERIFY2(check.exitCode() != 0, qPrintable(out));
            QVERIFY2(out.contains(message), qPrintable(out));
        }
    }
};

QTEST_GUILESS_MAIN(TestCheckLayers)
#include "test_check_layers.moc"
