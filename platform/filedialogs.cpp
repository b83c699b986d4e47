#include "filedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <utility>

namespace platform {

namespace {

// The file dialog's list with its sizes and dates in the dialog's locale;
// the file system model itself writes them in the C locale's English.
class LocalFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && (index.column() == SizeColumn || index.column() == DateColumn)) {
            const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
            const QModelIndex source = mapToSource(index);
            if (files && !files->isDir(source)) {
                if (index.column() == SizeColumn)
                    return dialogLocale().formattedDataSize(files->size(source));
            }
            if (files && index.column() == DateColumn)
                return dialogLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

// The sixteen colours of the font dialog's colour box.
struct NamedColour {
    const char *name;
    QRgb rgb;
};
constexpr NamedColour kFontColours[] = {
    {"Siyah", 0x000000},        {"Bordo", 0x800000},   {"Yeşil", 0x008000}, {"Zeytin yeşili", 0x808000},
    {"Lacivert", 0x000080},     {"Mor", 0x800080},     {"Deniz mavisi", 0x008080}, {"Gri", 0x808080},
    {"Gümüş", 0xC0C0C0},        {"Kırmızı", 0xFF0000}, {"Açık yeşil", 0x00FF00}, {"Sarı", 0xFFFF00},
    {"Mavi", 0x0000FF},         {"Fuşya", 0xFF00FF},   {"Su mavisi", 0x00FFFF}, {"Beyaz", 0xFFFFFF},
};

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// Adds the colour box to the effects group of Qt's font dialog, under its
// strike-out and underline boxes, and colours the sample with the choice.
QComboBox *addColourBox(QFontDialog &dialog, const QColor &initial)
{
    auto *strikeOut = dialog.findChild<QCheckBox *>();
    auto *effects = strikeOut ? qobject_cast<QGroupBox *>(strikeOut->parentWidget()) : nullptr;
    if (!effects || !effects->layout())
        return nullptr;
    auto *label = new QLabel(QStringLiteral("&Renk:"), effects);
    auto *box = new QComboBox(effects);
    box->setObjectName(QStringLiteral("ColorBox"));
    label->setBuddy(box);
    for (const NamedColour &c : kFontColours)
        box->addItem(swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    int current = box->findData(QColor(initial.rgb()));
    if (current < 0) {
        box->addItem(swatch(initial), QStringLiteral("Özel"), initial);
        current = box->count() - 1;
    }
    box->setCurrentIndex(current);
    effects->layout()->addWidget(label);
    effects->layout()->addWidget(box);

    QLineEdit *sample = nullptr;
    for (auto *edit : dialog.findChildren<QLineEdit *>())
        if (!edit->isReadOnly() && edit->parentWidget() != effects
            && qobject_cast<QGroupBox *>(edit->parentWidget()))
            sample = edit;
    auto colourSample = [box, sample] {
        if (!sample)
            return;
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Text, box->currentData().value<QColor>());
        sample->setPalette(palette);
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, colourSample);
    colourSample();
    return box;
}

// The face of `family` named `style`, as a font: its weight and its slant
// (upright, italic or oblique).
QFont styleFace(const QString &family, const QString &style)
{
    return QFontDatabase::font(family, style, 12);
}

// The font as the dialog lists it: a family that is not installed becomes
// the one that stands in for it (Courier New: Liberation Mono), rather than
// whatever the dialog would pick from the top of its list, and the style is
// named as the font names it.
QFont listedFont(const QFont &font, bool fixedPitchOnly)
{
    const QStringList families = QFontDatabase::families();
    QFont listed = font;
    if (!families.contains(font.family(), Qt::CaseInsensitive)) {
        const QString standIn = QFontInfo(font).family();
        if (families.contains(standIn, Qt::CaseInsensitive)
            && (!fixedPitchOnly || QFontDatabase::isFixedPitch(standIn)))
            listed.setFamily(standIn);
    }
    // The style by its name in the font: the dialog would otherwise look for
    // its translated name ("Kalın" for Bold), find none and take the first.
    // The face must have the font's weight and its very slant: an oblique
    // face is no italic one, and an upright font is neither.
    const QString family = listed.family();
    for (const QString &style : QFontDatabase::styles(family)) {
        const QFont face = styleFace(family, style);
        if (face.weight() == listed.weight() && face.style() == listed.style()) {
            listed.setStyleName(style);
            break;
        }
    }
    return listed;
}

// Shows the style list and the style field of Qt's font dialog in Turkish.
// The list keeps the font's own names, which the dialog looks the faces up
// by, so the choice is still the face the user picked; only what is shown
// changes.
class TurkishStyleNames : public QStyledItemDelegate {
public:
    TurkishStyleNames(QListView *list, QLineEdit *field) : QStyledItemDelegate(list), m_list(list), m_field(field)
    {
        list->setItemDelegate(this);
        if (m_field) {
            QObject::connect(m_field, &QLineEdit::textChanged, this, [this] { showField(); });
            showField();
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = fontStyleName(index.data().toString(), familyStyles());
    }

private:
    QStringList familyStyles() const
    {
        QStringList styles;
        const QAbstractItemModel *model = m_list->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            styles << model->index(row, 0).data().toString();
        return styles;
    }

    void showField()
    {
        const QStringList styles = familyStyles();
        const QString text = m_field->text();
        if (!styles.contains(text))
            return;
        const QSignalBlocker blocker(m_field);
        m_field->setText(fontStyleName(text, styles));
    }

    QListView *m_list;
    QLineEdit *m_field;
};

// Shows a family of the font dialog's list by its name alone, in its own
// face, as the dialog shows it; the entry keeps the dialog's name, by which
// the dialog looks the faces up.
class FamilyNames : public QStyledItemDelegate {
public:
    explicit FamilyNames(QListView *list) : QStyledItemDelegate(list) { list->setItemDelegate(this); }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString listed = index.data().toString();
        QFont face(listed, option->font.pointSize());
        option->font = face;
        option->text = fontFamilyName(listed);
    }
};

// Lists each family once in the font dialog. Qt lists a family once per
// foundry that has it, "Nimbus Mono PS [urw]" beside "Nimbus Mono PS
// [UKWN]", which a user cannot tell apart: the same faces from two copies
// of the same files. The first entry of such a family is kept and shown by
// the family's name alone; the others are hidden, not removed, because the
// dialog finds its entries by their place in its own list.
void listFamiliesOnce(QListView *families)
{
    auto hideRepeats = [families] {
        QAbstractItemModel *model = families->model();
        if (!model)
            return;
        QSet<QString> seen;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString family = fontFamilyName(model->index(row, 0).data().toString());
            families->setRowHidden(row, seen.contains(family));
            seen.insert(family);
        }
    };
    QObject::connect(families->model(), &QAbstractItemModel::modelReset, families, hideRepeats);
    hideRepeats();
    new FamilyNames(families);
}

// The usual order of a family's styles: by weight, and at each weight the
// upright face before the slanted ones (Normal, İtalik, Kalın, Kalın
// İtalik), where the font system gives them in the order of its files.
// The dialog reads the list back by place after it has filled it, so the
// list is put in order as soon as it is filled.
void orderStyles(QListView *styles, QListView *families)
{
    auto *model = qobject_cast<QStringListModel *>(styles->model());
    if (!model)
        return;
    auto busy = std::make_shared<bool>(false);
    auto inOrder = [model, styles, families, busy] {
        if (*busy)
            return;
        const QString current = styles->currentIndex().data().toString();
        const QString family = families->currentIndex().data().toString();
        QStringList list = model->stringList();
        auto key = [&family](const QString &style) {
            return std::make_pair(QFontDatabase::weight(family, style), QFontDatabase::italic(family, style) ? 1 : 0);
        };
        QStringList ordered = list;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&key](const QString &a, const QString &b) { return key(a) < key(b); });
        if (ordered == list)
            return;
        *busy = true;
        model->setStringList(ordered);
        *busy = false;
        // The style chosen before stays chosen.
        if (!current.isEmpty())
            styles->setCurrentIndex(model->index(int(ordered.indexOf(current)), 0));
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, styles, inOrder);
    inOrder();
}

void showStylesInTurkish(QFontDialog &dialog)
{
    // The family, style and size lists, in the order the dialog makes them;
    // the style field hands the focus to the style list.
    const QList<QListView *> lists = dialog.findChildren<QListView *>();
    if (lists.size() < 3)
        return;
    QListView *styles = lists[1];
    listFamiliesOnce(lists[0]);
    orderStyles(styles, lists[0]);
    QLineEdit *field = nullptr;
    for (auto *edit : dialog.findChildren<QLineEdit *>())
        if (edit->focusProxy() == styles)
            field = edit;
    new TurkishStyleNames(styles, field);
}

// The type column grows to its longest text ("düz metin belgesi") as the
// folder's files come in: the types are known only once the files are
// listed, and a column cut to the default width shows "düz…esi".
// The columns of the file dialog's detail view (QFileSystemModel's order).
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;
// Room beside a column's text for the header's sort arrow and the gap.
constexpr int ColumnPadding = 16;

void fitTypeColumn(QTreeView *view)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    auto fit = [view] {
        QHeaderView *header = view->header();
        const int wanted = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(TypeColumn);
        if (wanted > header->sectionSize(TypeColumn))
            header->resizeSection(TypeColumn, wanted);
    };
    // Once per batch of rows, after the view has laid them out.
    auto pending = std::make_shared<bool>(false);
    auto later = [view, fit, pending] {
        if (*pending)
            return;
        *pending = true;
        QTimer::singleShot(0, view, [fit, pending] {
            *pending = false;
            fit();
        });
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, view, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, view, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, later);
}

void addReadOnlyBox(QFileDialog &dialog)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid)
        return;
    auto *box = new QCheckBox(QStringLiteral("Salt &okunur aç"), &dialog);
    box->setObjectName(QStringLiteral("ReadOnlyBox"));
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
}

// The file dialog's folder and type boxes and its name field, labelled for
// a screen reader by the captions beside them ("Konum:", "Dosya türü:"):
// Qt's dialog ties no caption to them, so a reader announces a bare combo
// box with only its value.
void nameBoxesByTheirCaptions(QFileDialog &dialog)
{
    static const char *const pairs[][2] = {
        {"lookInLabel", "lookInCombo"},
        {"fileTypeLabel", "fileTypeCombo"},
        {"fileNameLabel", "fileNameEdit"},
    };
    for (const auto &pair : pairs) {
        auto *caption = dialog.findChild<QLabel *>(QLatin1String(pair[0]));
        auto *box = dialog.findChild<QWidget *>(QLatin1String(pair[1]));
        if (!caption || !box)
            continue;
        // The caption is the box's label: Qt tells the reader so (on X as
        // the relation "labelled by", which is how a combo box gets its name
        // there), and Alt with the caption's letter goes to the box.
        caption->setBuddy(box);
    }
}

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
        dialog.setProxyModel(new LocalFileList(&dialog));
        // The date column as wide as a date and a time in that format.
        if (auto *view = dialog.findChild<QTreeView *>()) {
            const QString sample = dialogLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)),
                                                           QLocale::ShortFormat);
            view->header()->resizeSection(DateColumn, view->fontMetrics().horizontalAdvance(sample) + ColumnPadding);
            fitTypeColumn(view);
        }
        // The open dialog shows a read-only check box, which the program
        // does not look at: a program is always loaded for editing.
        if (request.kind == FileDialogKind::Open)
            addReadOnlyBox(dialog);
        if (!request.fileName.isEmpty())
            dialog.selectFile(QFileInfo(request.fileName).fileName());
        nameBoxesByTheirCaptions(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<FontChoice> font(const FontDialogRequest &request) override
    {
        QFontDialog dialog(QApplication::activeWindow());
        // The options first: the dialog builds its family list when it is
        // given the font.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        if (request.fixedPitchOnly)
            dialog.setOption(QFontDialog::MonospacedFonts);
        dialog.setCurrentFont(listedFont(request.font, request.fixedPitchOnly));
        showStylesInTurkish(dialog);
        const QFont opened = dialog.currentFont();
        QComboBox *colours = addColourBox(dialog, request.color.isValid() ? request.color : QColor(Qt::black));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        QFont chosen = dialog.selectedFont();
        // The style is in the weight and the slant; a style name would
        // override them wherever the font goes next.
        chosen.setStyleName(QString());
        // What the user left as it opened stays as asked for: the family
        // not installed and the size in pixels.
        if (chosen.family() == opened.family())
            chosen.setFamily(request.font.family());
        if (chosen.pointSize() == opened.pointSize() && request.font.pixelSize() > 0)
            chosen.setPixelSize(request.font.pixelSize());
        return FontChoice(chosen, colours ? colours->currentData().value<QColor>() : request.color);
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
    const std::optional<FontChoice> chosen = current->font({Font, FixedPitchOnly, Color});
    if (!chosen)
        return false;
    Font = chosen->font;
    if (chosen->color.isValid())
        Color = chosen->color;
    return true;
}

namespace {

// The Turkish of the words of a style name; a word missing here leaves the
// font's own name.
struct StyleWord {
    const char *word;
    const char *turkish; // empty: the word says only "upright, normal weight"
};
constexpr StyleWord kStyleWords[] = {
    {"regular", ""},        {"normal", ""},           {"book", ""},           {"roman", ""},
    {"plain", ""},          {"bold", "Kalın"},        {"italic", "İtalik"},   {"oblique", "Eğik"},
    {"light", "İnce"},      {"thin", "Çok İnce"},     {"extralight", "Ekstra İnce"},
    {"ultralight", "Ekstra İnce"}, {"medium", "Orta"}, {"semibold", "Yarı Kalın"},
    {"demibold", "Yarı Kalın"}, {"demi", "Yarı Kalın"}, {"extrabold", "Ekstra Kalın"},
    {"ultrabold", "Ekstra Kalın"}, {"black", "Siyah"}, {"heavy", "Siyah"},
    {"condensed", "Dar"},   {"semicondensed", "Yarı Dar"}, {"expanded", "Geniş"},
};

// The Turkish of one style name, or nothing where a word has none.
QString translatedStyle(const QString &style)
{
    QStringList words;
    bool any = false;
    for (const QString &word : style.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = word.toLower().remove(u'-');
        const StyleWord *found = nullptr;
        for (const StyleWord &w : kStyleWords)
            if (key == QLatin1String(w.word))
                found = &w;
        if (!found)
            return QString();
        any = true;
        if (*found->turkish)
            words << QString::fromUtf8(found->turkish);
    }
    if (!any)
        return QString();
    return words.isEmpty() ? QStringLiteral("Normal") : words.join(u' ');
}

} // namespace

QString fontFamilyName(const QString &listed)
{
    const qsizetype bracket = listed.lastIndexOf(QStringLiteral(" ["));
    return bracket > 0 && listed.endsWith(u']') ? listed.left(bracket) : listed;
}

QString fontStyleName(const QString &style, const QStringList &familyStyles)
{
    const QString turkish = translatedStyle(style);
    if (turkish.isEmpty())
        return style;
    // Two faces of the family with one Turkish name (Regular and Book) keep
    // their own names, so that each can be told from the other.
    for (const QString &other : familyStyles)
        if (other != style && translatedStyle(other) == turkish)
            return style;
    return turkish;
}

QLocale dialogLocale()
{
    const QLocale user = QLocale::system();
    return user.language() == QLocale::C ? QLocale(QLocale::Turkish, QLocale::Turkey) : user;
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
