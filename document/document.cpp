/*
 * Moves the program text between file and editor; neither method itself sets Modified or
 * HasFileName.
 */
#include "document.h"

#include "machine/programfile.h"

#include <QPlainTextEdit>

void ProgramDocument::Load(const QString &path)
{
    const QString loaded = machine::programFileText(machine::readProgramFile(path));
    m_editor->setPlainText(loaded);
}

void ProgramDocument::Save(const QString &path) const
{
    // The raw text keeps no-break spaces, which toPlainText() would turn into spaces.
    machine::writeProgramFile(path, machine::programFileBytes(m_editor->document()->toRawText()));
}
