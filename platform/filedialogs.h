#pragma once
// The open, save and font dialogs as objects the main window keeps: each
// keeps its settings and its last choice between uses, and Execute() shows
// it and tells whether the user chose.
//
// Every dialog goes through one FileDialogHandler. The default one shows
// Qt's own dialogs (not the desktop's, so that they speak the Turkish of
// Qt's translation); tests install their own to answer without any window.

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QString>
#include <optional>

namespace platform {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    // Description|pattern pairs, "|" between.
    QString filter;
    // Added to a chosen name that has no extension of its own.
    QString defaultExt;
    // The name chosen last, offered again.
    QString fileName;
};

struct FontDialogRequest {
    QFont font;
    bool fixedPitchOnly = false;
    // The text colour, chosen in the effects group beside underline and
    // strike-out.
    QColor color;
};

// What the font dialog chose: the font and, where it is valid, the colour
// (an invalid one keeps the colour the dialog opened with).
struct FontChoice {
    FontChoice(const QFont &font, const QColor &color = QColor()) : font(font), color(color) {}
    QFont font;
    QColor color;
};

class FileDialogHandler {
public:
    virtual ~FileDialogHandler() = default;
    // The chosen file's path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> file(const FileDialogRequest &request) = 0;
    // The chosen font, or nothing when the dialog was cancelled.
    virtual std::optional<FontChoice> font(const FontDialogRequest &request) = 0;
};

// Installs `handler` for all later dialogs and returns the previous one;
// nullptr restores the real dialogs.
FileDialogHandler *setFileDialogHandler(FileDialogHandler *handler);

// An open or a save dialog. The open dialog accepts a name that does not
// exist; the save dialog does not ask before replacing a file. Choosing a
// file makes its folder the process's current directory.
class FileDialog {
public:
    explicit FileDialog(FileDialogKind kind) : Kind(kind) {}

    bool Execute();

    FileDialogKind Kind;
    QString Title;
    QString Filter;
    QString DefaultExt;
    // The chosen file's path after Execute(); kept for the next use.
    QString FileName;
};

class FontDialog {
public:
    bool Execute();

    // The font and its colour the dialog opens with, and after Execute()
    // the chosen ones. A family that is not installed is shown as the font
    // that stands in for it, and kept when the user leaves it.
    QFont Font;
    QColor Color = Qt::black;
    bool FixedPitchOnly = false;
};

// The name the font dialog shows for the style `style` of a family with the
// styles `familyStyles`: Turkish for the usual words (Normal, Kalın, İtalik,
// Kalın İtalik, Eğik, İnce, ...), the font's own name where a word has no
// translation or where two of the family's styles would read the same.
QString fontStyleName(const QString &style, const QStringList &familyStyles);
// A family as the font dialog shows it: by its name alone, without the
// foundry that Qt adds in brackets where several foundries have a family
// ("Nimbus Mono PS [urw]"); the dialog shows each such family once.
QString fontFamilyName(const QString &listed);

// The file dialog's dates and sizes: the user's formats, or the program's
// Turkish ones where the user has chosen none (the C locale).
QLocale dialogLocale();

// A description|pattern filter as Qt's name filters: "Varnok kodu (*.vnk)"
// for "Varnok kodu (*.vnk)|*.vnk". The pattern "*.*" means every file, also
// one without a dot, so it becomes "*".
QStringList nameFilters(const QString &filter);

} // namespace platform
