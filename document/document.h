#pragma once
// The full edition's program document: the program lines of its editor, the
// file name flag, the change flag, Load and Save.

#include "programlines.h"

#include <QByteArray>
#include <QString>

class QPlainTextEdit;

namespace document {

// Writes a program file's bytes through the platform's file writer: the old
// file is replaced whole or not at all, keeping its permissions, owner, ACL
// and extended attributes. Devices and FIFOs are refused, so that Save never
// waits on a pipe. Throws platform::EInOutError with "%s dosyası
// yaratılamıyor." when the file cannot be created (no such folder, no right
// to write there, a read-only file, a folder of that name, a link another
// user planted in a shared sticky folder) and "Stream yazma hatası." when the
// writing falls short (a full disk, the file size limit).
void writeProgramFile(const QString &path, const QByteArray &bytes);

} // namespace document

// The full edition's program: the text of its editor, whether it changed
// since it was last loaded or saved, and whether it has a file name to be
// saved under.
class ProgramDocument {
public:
    explicit ProgramDocument(QPlainTextEdit *editor) : m_editor(editor) {}

    // The text changed since it was last loaded or saved, or was made by New.
    bool Modified() const { return m_modified; }
    // The program has a file name to save under: set by Load and Save as,
    // cleared by New and when the main window is first shown.
    bool HasFileName() const { return m_hasFileName; }

    // The editor's text changed.
    void textChanged() { m_modified = true; }
    // New made a program without a name.
    void madeNew()
    {
        m_modified = true;
        m_hasFileName = false;
    }
    // The window shows for the first time: there is no name to save under.
    void forgetFileName() { m_hasFileName = false; }
    // The text now stands as it was last saved.
    void markUnchanged() { m_modified = false; }

    // Replaces the editor's whole text with the program file's. The file is
    // read in full first, so a file that cannot be read leaves the editor and
    // both flags as they were. Afterwards the document is unchanged and has
    // its file name. Throws platform::EInOutError (machine::readProgramFile).
    void Load(const QString &path);
    // Writes the editor's text as a program file; afterwards the document is
    // unchanged. Save as (`named`) also gives it its file name. A failed
    // save leaves both flags as they were. Throws platform::EInOutError
    // (document::writeProgramFile).
    void Save(const QString &path, bool named = false);

    QStringList lines() const { return document::lines(m_editor); }
    QPlainTextEdit *editor() const { return m_editor; }

private:
    QPlainTextEdit *m_editor;
    bool m_modified = false;
    bool m_hasFileName = false;
};
