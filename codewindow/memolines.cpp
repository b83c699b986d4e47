/*
 * Treats an editor's text as a list of program lines and moves it between editors and files. The
 * functions share one rule: an empty last block is only the place after the final line break and
 * does not count as a line. copyLines() also sets g_emptying, which change handlers can query
 * through isBeingEmptied().
 */
#include "memolines.h"

#include "machine/programfile.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace memo {

namespace {
const QPlainTextEdit *g_emptying = nullptr;
}

QStringList lines(const QPlainTextEdit *editor)
{
    QStringList result;
    const QTextDocument *doc = editor->document();
    result.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    // "A" and a line break make two blocks but one line; an empty editor has one block and gives
    // no lines.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

int lineCount(const QPlainTextEdit *editor)
{
    const QTextDocument *doc = editor->document();
    const int blocks = doc->blockCount();
    // A block's length includes its separator, so 1 means empty. This keeps the count equal to the
    // size of lines().
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString text(const QPlainTextEdit *editor)
{
    QString raw = editor->document()->toRawText();
    // Raw text marks the end of a block with U+2029 and a break within a block with U+2028.
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

void copyLines(const QPlainTextEdit *from, QPlainTextEdit *to)
{
    const QStringList source = lines(from);
    if (source.isEmpty()) {
        // clear() runs the change handlers before it returns, so the mark must be set around it.
        g_emptying = to;
        to->clear();
        g_emptying = nullptr;
        return;
    }
    // One edit for all lines: the editor lays out the whole text once, and
    // the change handlers see the result of appending every line.
    to->setPlainText(source.join(u'\n') + u'\n');
}

bool isBeingEmptied(const QPlainTextEdit *editor)
{
    // Without the first test a null editor would match g_emptying, which is null outside
    // copyLines().
    return editor && editor == g_emptying;
}

void loadFromFile(QPlainTextEdit *editor, const QString &path)
{
    // The file is read in full before the editor is touched, so an exception while reading leaves
    // its text as it was.
    const QString loaded = machine::programFileText(machine::readProgramFile(path));
    editor->setPlainText(loaded);
}

void saveToFile(const QPlainTextEdit *editor, const QString &path)
{
    machine::writeProgramFile(path, machine::programFileBytes(text(editor)));
}

} // namespace memo
