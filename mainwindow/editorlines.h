#pragma once
// The program editor as the machine reads it: its text as lines of bytes in
// the Turkish code page. The bytes are taken from the editor only when the
// machine asks after a change, and every change of the text gives a new
// revision, so the machine's index of the program is never out of date.

#include "machine/linesource.h"

#include <QMetaObject>

class QPlainTextEdit;

class EditorLines : public machine::LineSource {
public:
    EditorLines() = default;
    ~EditorLines() override;
    EditorLines(const EditorLines &) = delete;
    EditorLines &operator=(const EditorLines &) = delete;

    void setEditor(QPlainTextEdit *editor);

    int lineCount() const override;
    std::string_view line(int index) const override;
    quint64 revision() const override { return m_revision; }

private:
    void refresh() const;

    QPlainTextEdit *m_editor = nullptr;
    QMetaObject::Connection m_changed;
    mutable machine::TextLines m_lines;
    mutable bool m_stale = true;
    quint64 m_revision = 1;
};
