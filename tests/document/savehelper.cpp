// The saving program of test_savekill: saves the texts of the files named
// after TARGET over TARGET, one after the other, round and round; with one
// text, once. It writes "+" to standard output when it is about to save the
// first time, so that the test knows the saving has begun.

#include "document/document.h"
#include "platform/errors.h"

#include <QFile>
#include <QList>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    QList<QByteArray> texts;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        texts.append(file.readAll());
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    if (::write(STDOUT_FILENO, "+", 1) != 1)
        return 2;
    try {
        for (qsizetype i = 0;; ++i) {
            document::writeProgramFile(target, texts[i % texts.size()]);
            if (texts.size() == 1)
                return 0;
        }
    } catch (const platform::Error &) {
        return 1;
    }
}
