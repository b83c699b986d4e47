#pragma once
// Reading printed PDF files back with poppler's tools, and answering the
// printer setup dialog from a script.

#include "platform/printdialog.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// Runs a tool to its end, at most a minute; its output, or nothing when it
// failed.
inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages, or 0 when the file is no PDF.
inline int pdfPages(const QString &file)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The text of every page as its rows, blank rows left out and trailing
// blanks cut.
inline QList<QStringList> pdfPageRows(const QString &file)
{
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QList<QStringList> pages;
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    if (!pageTexts.isEmpty() && pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast(); // after the last page's form feed
    for (const QString &page : pageTexts) {
        QStringList rows;
        for (QString row : page.split(QLatin1Char('\n'))) {
            while (!row.isEmpty() && row.back().isSpace())
                row.chop(1);
            if (!row.isEmpty())
                rows << row;
        }
        pages << rows;
    }
    return pages;
}

// A word on a page and the top and bottom of its box, in points from the
// top of the page.
struct PdfWord {
    QString text;
    double top = 0;
    double bottom = 0;
};

// The words of the first page, in the order pdftotext reads them.
inline QList<PdfWord> pdfWords(const QString &file)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), file, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(3);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words << PdfWord{text, m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return words;
}

// The setup dialog's choice: PDF output into a file.
class ScriptedPrintDialog : public platform::PrintDialogHandler {
public:
    ScriptedPrintDialog() { m_previous = platform::setPrintDialogHandler(this); }
    ~ScriptedPrintDialog() override { platform::setPrintDialogHandler(m_previous); }

    QString pdfFile;
    int shown = 0;

    bool printerSetup(QPrinter &printer, QWidget *) override
    {
        ++shown;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        return true;
    }

private:
    platform::PrintDialogHandler *m_previous = nullptr;
};
