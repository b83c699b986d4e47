#pragma once
// The full edition's program document: the program lines of its editor, the
// file name flag, the change flag, Load and Save.

#include "programlines.h"

class QPlainTextEdit;

// The full edition's program: the text of its editor, whether it changed
// since it was last loaded or saved, and whether it has a file name to be
// saved under.
class ProgramDocument {
public:
    explicit ProgramDocument(QPlainTextEdit *editor) : m_editor(editor) {}

    bool Modified = false;
    bool HasFileName = false;

    // Replaces the editor's whole text with the program file's. The file is
    // read in full first, so a file that cannot be read leaves the editor as
    // it was. Throws platform::EInOutError (machine::readProgramFile).
    void Load(const QString &path);
    // Writes the editor's text as a program file. Throws
    // platform::EInOutError (machine::writeProgramFile).
    void Save(const QString &path) const;

    QStringList lines() const { return document::lines(m_editor); }
    QPlainTextEdit *editor() const { return m_editor; }

private:
    QPlainTextEdit *m_editor;
};
