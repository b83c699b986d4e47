/*
 * Moves program text between the editor and a file, changing the document's flags only once the
 * reading or writing has finished without throwing.
 */
#include "document.h"

#include "machine/programfile.h"
#include "platform/errors.h"
#include "platform/filewriter.h"

#include <QPlainTextEdit>

namespace document {

void writeProgramFile(const QString &path, const QByteArray &bytes)
{
    platform::WriteOptions options;
    options.special = false;
    platform::WriteFailure failure = platform::WriteFailure::None;
    if (platform::writeFile(path, bytes, options, &failure))
        return;
    // Every failure other than WriteFailed is reported as a file that cannot be created.
    throw platform::EInOutError(failure == platform::WriteFailure::WriteFailed ? machine::writeErrorMessage()
                                                                               : machine::cannotCreateMessage(path));
}

} // namespace document

void ProgramDocument::Load(const QString &path)
{
    const QString loaded = machine::programFileText(machine::readProgramFile(path));
    m_editor->setPlainText(loaded);
    // Cleared after the text is replaced, so a textChanged() call set off by the replacement
    // cannot leave it set.
    m_modified = false;
    m_hasFileName = true;
}

void ProgramDocument::Save(const QString &path, bool named)
{
    // toRawText keeps no-break spaces, which toPlainText would turn into ordinary ones.
    document::writeProgramFile(path, machine::programFileBytes(m_editor->document()->toRawText()));
    m_modified = false;
    if (named)
        m_hasFileName = true;
}
