#include "filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace platform {

namespace {

class RealFileDialogs : public FileDialogHandler {
public:
    std::optional<QString> file(const FileDialogRequest &request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.title);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(QDir::currentPath());
        if (request.kind == FileDialogKind::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
        }
        // Any name is accepted, also for opening: a file that does not exist
        // is then reported by the load itself.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(nameFilters(request.filter));
        dialog.setDefaultSuffix(request.defaultExt);
        if (!request.fileName.isEmpty())
            dialog.selectFile(QFileInfo(request.fileName).fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QFont> font(const FontDialogRequest &request) override
    {
        QFontDialog dialog(request.font, QApplication::activeWindow());
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        if (request.fixedPitchOnly)
            dialog.setOption(QFontDialog::MonospacedFonts);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFont();
    }
};

RealFileDialogs realFileDialogs;
FileDialogHandler *current = &realFileDialogs;

} // namespace

FileDialogHandler *setFileDialogHandler(FileDialogHandler *handler)
{
    FileDialogHandler *previous = current == &realFileDialogs ? nullptr : current;
    current = handler ? handler : &realFileDialogs;
    return previous;
}

bool FileDialog::Execute()
{
    const std::optional<QString> chosen = current->file({Kind, Title, Filter, DefaultExt, FileName});
    if (!chosen)
        return false;
    const QFileInfo info(*chosen);
    FileName = info.absoluteFilePath();
    QDir::setCurrent(info.absolutePath());
    return true;
}

bool FontDialog::Execute()
{
    const std::optional<QFont> chosen = current->font({Font, FixedPitchOnly});
    if (!chosen)
        return false;
    Font = *chosen;
    return true;
}

QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        const qsizetype paren = description.lastIndexOf(u'(');
        if (paren >= 0 && description.endsWith(u')'))
            description = description.left(paren).trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(description, pattern.replace(u';', u' ')));
    }
    return filters;
}

} // namespace platform
