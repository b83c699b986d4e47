#include "accessible.h"

#include "announcer.h"
#include "panel.h"
#include "speedbutton.h"
#include "updown.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QFocusEvent>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace controls {

namespace {

const char *const buttonCaptionProperty = "controls_buttonCaption";

class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel *panel) : QAccessibleWidget(panel, panel->accessibleRole()) {}

    Panel *panel() const { return static_cast<Panel *>(widget()); }

    // Asked of the panel each time, because the base class keeps the role it was constructed with
    // and the owner may set another later.
    QAccessible::Role role() const override { return panel()->accessibleRole(); }

    // A blank panel is not there for the eye, nor for the reader.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (panel()->isBlank())
            s.invisible = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && panel()->accessibleName().isEmpty())
            return panel()->caption();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return panel()->isClickable() ? QStringList{pressAction()} : QStringList();
    }

    // Queued on the panel itself, so Qt drops the call if the panel is destroyed first.
    void doAction(const QString &action) override
    {
        // After the call, as a button's press: a click that opens a modal box
        // would keep the screen reader waiting for the answer until it closes.
        if (action == pressAction() && panel()->isEnabled())
            QMetaObject::invokeMethod(panel(), &Panel::click, Qt::QueuedConnection);
    }
};

class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown *upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    UpDown *upDown() const { return static_cast<UpDown *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // With two base classes, the untyped pointer must address the value interface part of this
        // object, hence the cast before it is returned.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return upDown()->position(); }
    void setCurrentValue(const QVariant &value) override
    {
        // setPosition() takes any number, so the range is held here: with 0 to 100, a request for
        // 250 gives 100.
        if (upDown()->isEnabled())
            upDown()->setPosition(std::clamp(value.toInt(), upDown()->min(), upDown()->max()));
    }
    QVariant maximumValue() const override { return upDown()->max(); }
    QVariant minimumValue() const override { return upDown()->min(); }
    QVariant minimumStepSize() const override { return upDown()->increment(); }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }

    // No check for a disabled control is needed here, as stepBy() makes it.
    void doAction(const QString &action) override
    {
        if (action == increaseAction())
            upDown()->stepBy(1);
        else if (action == decreaseAction())
            upDown()->stepBy(-1);
    }
};


// A speed button as a push button: its name, the tooltip as its
// description, the key that clicks it as the press action's key binding
// (a reader speaks it after the name), and a press that is one click
// however many ways the reader presses (SpeedButton::pressFromReader).
class SpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(SpeedButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    SpeedButton *button() const { return static_cast<SpeedButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return button()->accessibleName().isEmpty() ? button()->text() : button()->accessibleName();
        case QAccessible::Accelerator:
            return button()->keyText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // An inert button is as a disabled one to the reader.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isDown())
            s.pressed = true;
        if (button()->isInert())
            s.disabled = true;
        return s;
    }

    // A disabled button offers no action, as Qt's own buttons; nor does an
    // inert one.
    QStringList actionNames() const override
    {
        return button()->isEnabled() && !button()->isInert() ? QStringList{pressAction()} : QStringList();
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction() && !button()->keyText().isEmpty())
            return {button()->keyText()};
        return {};
    }

    // After the call, so that a click that opens a modal box does not keep
    // the reader waiting for the box to close.
    void doAction(const QString &action) override
    {
        if (action == pressAction() && button()->isEnabled() && !button()->isInert())
            QMetaObject::invokeMethod(button(), &SpeedButton::pressFromReader, Qt::QueuedConnection);
    }
};

// A label that only repeats the name of the button beside it: on the
// screen it tells the eye what the picture means, to a reader it would be
// the button's name a second time, so it is not there for the reader.
class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(QWidget *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer *announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

// Where a text splits into pieces of one kind (characters, words with the
// spaces and signs between them, sentences): the boundaries from 0 to the
// text's length, each greater than the one before. The finder is asked
// once per boundary and never past the end, so the answer always comes.
std::vector<int> pieceBoundaries(const QString &text, QTextBoundaryFinder::BoundaryType type)
{
    std::vector<int> bounds{0};
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(0);
    while (bounds.back() < text.size()) {
        const qsizetype next = finder.toNextBoundary();
        if (next <= bounds.back() || next > text.size())
            break;
        bounds.push_back(int(next));
    }
    if (bounds.back() != text.size())
        bounds.push_back(int(text.size()));
    return bounds;
}

// A single-line edit's text for a screen reader. Qt's own answers for a
// line edit are faulty in two ways that hurt: asking for the word at the
// end of the text spins for ever, and every offset is said to lie in an
// empty run of attributes, after which a reader cuts the last character of
// the value it speaks. This one answers every offset and boundary,
// including the end of the text, and gives the whole text as one run.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QLatin1String("textChanged(const QString&)"));
        addControllingSignal(QLatin1String("returnPressed()"));
    }

    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text as the reader may know it: a password only as its dots.
    QString shown() const
    {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal:
            return edit()->text();
        case QLineEdit::NoEcho:
            return QString();
        default:
            return edit()->displayText();
        }
    }

    QString text(QAccessible::Text t) const override
    {
        QString value;
        if (t == QAccessible::Value)
            value = shown();
        if (value.isEmpty())
            value = QAccessibleWidget::text(t);
        if (value.isEmpty() && t == QAccessible::Description)
            value = edit()->placeholderText();
        return value;
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!edit()->isReadOnly())
            edit()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        if (edit()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }

    // ---- selection and cursor
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const int size = characterCount();
        startOffset = std::clamp(startOffset, 0, size);
        endOffset = std::clamp(endOffset, 0, size);
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(std::clamp(position, 0, characterCount())); }

    // ---- text
    int characterCount() const override { return int(shown().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shown();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }

    // The pieces of the text for a boundary: for lines, paragraphs and no
    // boundary the one line is one piece.
    std::vector<int> boundaries(const QString &all, QAccessible::TextBoundaryType type) const
    {
        switch (type) {
        case QAccessible::CharBoundary:
            return pieceBoundaries(all, QTextBoundaryFinder::Grapheme);
        case QAccessible::WordBoundary:
            return pieceBoundaries(all, QTextBoundaryFinder::Word);
        case QAccessible::SentenceBoundary:
            return pieceBoundaries(all, QTextBoundaryFinder::Sentence);
        default:
            return all.isEmpty() ? std::vector<int>{0} : std::vector<int>{0, int(all.size())};
        }
    }

    // The text of piece `index` of `bounds`; an empty text at the nearer end
    // where there is no such piece.
    static QString piece(const QString &all, const std::vector<int> &bounds, qsizetype index, int *startOffset,
                         int *endOffset)
    {
        const qsizetype pieces = qsizetype(bounds.size()) - 1;
        if (index < 0 || index >= pieces) {
            *startOffset = *endOffset = index < 0 ? 0 : int(all.size());
            return QString();
        }
        *startOffset = bounds[size_t(index)];
        *endOffset = bounds[size_t(index) + 1];
        return all.mid(*startOffset, *endOffset - *startOffset);
    }

    // The piece that holds `offset`. The end of the text (and any offset
    // past it) is held by the last piece for words, sentences and lines, so
    // that a reader at the end of a field hears the last word; a character
    // there is none.
    static qsizetype pieceAt(const std::vector<int> &bounds, int offset, QAccessible::TextBoundaryType type)
    {
        const qsizetype pieces = qsizetype(bounds.size()) - 1;
        if (pieces <= 0)
            return type == QAccessible::CharBoundary ? 0 : -1;
        const int size = bounds.back();
        if (offset < 0)
            offset = 0;
        if (offset >= size)
            return type == QAccessible::CharBoundary ? pieces : pieces - 1;
        const auto after = std::upper_bound(bounds.begin(), bounds.end(), offset);
        return qsizetype(after - bounds.begin()) - 1;
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        const QString all = shown();
        const std::vector<int> bounds = boundaries(all, type);
        qsizetype index = pieceAt(bounds, offset, type);
        if (index < 0) {
            *startOffset = *endOffset = 0;
            return QString();
        }
        return piece(all, bounds, index, startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        const QString all = shown();
        const std::vector<int> bounds = boundaries(all, type);
        // Before the end of the text lies its last piece, whatever the
        // piece at the end is taken to be.
        const qsizetype index = offset >= int(all.size()) ? qsizetype(bounds.size()) - 1 : pieceAt(bounds, offset, type);
        return piece(all, bounds, index - 1, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        const QString all = shown();
        const std::vector<int> bounds = boundaries(all, type);
        if (offset >= int(all.size())) {
            *startOffset = *endOffset = int(all.size());
            return QString();
        }
        return piece(all, bounds, pieceAt(bounds, offset, type) + 1, startOffset, endOffset);
    }

    // No formatting of its own: the whole text is one run.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // ---- geometry, in screen coordinates
    // Where the text starts in the field and how far it is scrolled is the
    // edit's own business; the first character is taken to start at the
    // text margin, as it does while the text fits.
    int textLeft() const
    {
        const QRect inner = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        return inner.left() + 2;
    }

    QRect characterRect(int offset) const override
    {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return QRect();
        const QFontMetrics metrics(edit()->font());
        const int left = textLeft() + metrics.horizontalAdvance(all.left(offset));
        const int width = metrics.horizontalAdvance(all.mid(offset, 1));
        const QRect inner = edit()->contentsRect();
        const int top = inner.top() + (inner.height() - metrics.height()) / 2;
        return QRect(edit()->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height()));
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        if (!edit()->rect().contains(local))
            return -1;
        const QString all = shown();
        const QFontMetrics metrics(edit()->font());
        int x = textLeft();
        for (int i = 0; i < all.size(); ++i) {
            x += metrics.horizontalAdvance(all.at(i));
            if (local.x() < x)
                return i;
        }
        return int(all.size());
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(std::clamp(endIndex, 0, characterCount()));
        edit()->setCursorPosition(std::clamp(startIndex, 0, characterCount()));
    }

    // ---- editing, refused in a read-only field
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly() || edit()->echoMode() != QLineEdit::Normal)
            return;
        const QString all = edit()->text();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        edit()->setText(all.left(startOffset) + text + all.mid(endOffset));
    }
};

// A plain text edit's text for a screen reader: the program editors and
// the message box. Qt's own answers put every character on the first
// line's height (it takes a line's place from the block's layout, which a
// plain text edit leaves at the top), so that a reader reviewing the
// window by its lines hears all the editor's lines as one, run together
// with the controls beside its first line. Here a character is where the
// editor draws it. Pieces of the text are Qt's own (by the text cursor),
// clamped to the text, and the piece before or after is the next one
// along, never the same piece again. The text is one run without
// attributes, as a line edit's.
class PlainTextEditAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit PlainTextEditAccessible(QPlainTextEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QPlainTextEdit *edit() const { return static_cast<QPlainTextEdit *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        replaceText(0, characterCount(), text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // ---- selection and cursor
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = edit()->textCursor();
        if (selectionIndex != 0 || !cursor.hasSelection())
            return;
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = edit()->textCursor();
        cursor.clearSelection();
        edit()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        edit()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return edit()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(clamped(position));
        edit()->setTextCursor(cursor);
    }

    // ---- text
    // Each line break is one character, as in the document.
    int characterCount() const override { return std::max(0, edit()->document()->characterCount() - 1); }

    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    QString text(int startOffset, int endOffset) const override
    {
        startOffset = clamped(startOffset);
        endOffset = std::clamp(endOffset, startOffset, characterCount());
        QTextCursor cursor(edit()->document());
        cursor.setPosition(startOffset);
        cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        return text;
    }

    // The piece of kind `type` that holds `offset` (a line is the line as
    // shown, without its line break); past the end, the last one but for a
    // character, of which there is none there.
    std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType type) const
    {
        const int size = characterCount();
        offset = std::clamp(offset, 0, size);
        if (type == QAccessible::NoBoundary)
            return {0, size};
        if (type == QAccessible::CharBoundary && offset >= size)
            return {size, size};
        if (type == QAccessible::LineBoundary)
            return lineAt(offset);
        QTextCursor cursor(edit()->document());
        cursor.setPosition(offset);
        const QPair<int, int> piece = QAccessible::qAccessibleTextBoundaryHelper(cursor, type);
        const int start = std::clamp(piece.first, 0, size);
        return {start, std::clamp(piece.second, start, size)};
    }

    // The line as shown that holds `offset`, from the block's layout: a
    // line that wraps keeps the spaces it wraps at, so that the lines
    // together are the whole text but for the line breaks.
    std::pair<int, int> lineAt(int offset) const
    {
        QTextDocument *document = edit()->document();
        const QTextBlock block = document->findBlock(offset);
        if (!block.isValid())
            return {offset, offset};
        // The editor lays a block out when it is first needed.
        document->documentLayout()->blockBoundingRect(block);
        const int blockStart = block.position();
        const int blockEnd = blockStart + std::max(0, block.length() - 1);
        const QTextLayout *layout = block.layout();
        const QTextLine line = layout ? layout->lineForTextPosition(offset - blockStart) : QTextLine();
        if (!line.isValid())
            return {blockStart, blockEnd};
        const int start = std::clamp(blockStart + line.textStart(), blockStart, blockEnd);
        return {start, std::clamp(start + line.textLength(), start, blockEnd)};
    }

    QString answer(std::pair<int, int> piece, int *startOffset, int *endOffset) const
    {
        *startOffset = piece.first;
        *endOffset = piece.second;
        return text(piece.first, piece.second);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        return answer(pieceAt(offset, type), startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        const int size = characterCount();
        // Before the end of the text lies its last piece.
        const std::pair<int, int> at = offset >= size && type == QAccessible::CharBoundary
                                           ? std::pair<int, int>{size, size}
                                           : pieceAt(offset, type);
        if (type == QAccessible::NoBoundary || at.first <= 0)
            return answer({0, 0}, startOffset, endOffset);
        if (type == QAccessible::CharBoundary && offset >= size)
            return answer(pieceAt(size - 1, type), startOffset, endOffset);
        return answer(pieceAt(at.first - 1, type), startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        const int size = characterCount();
        const std::pair<int, int> at = pieceAt(offset, type);
        if (type == QAccessible::NoBoundary || offset >= size || at.second >= size)
            return answer({size, size}, startOffset, endOffset);
        // A piece that ends at a line break is followed by the piece after
        // the break, not by the same piece again.
        std::pair<int, int> next = pieceAt(at.second, type);
        if (next.second <= at.second)
            next = pieceAt(at.second + 1, type);
        return answer(next, startOffset, endOffset);
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // ---- geometry, in screen coordinates
    // Where the editor draws the character at `offset`: the caret's place
    // before it gives its left edge, its line's top and height; the caret's
    // place after it on the same line its right edge. A line break has no
    // width. A line the editor has scrolled out of view is told to lie
    // outside the window, above it or below it as it lies in the text, so
    // that a reader reviewing the window does not read it over the controls
    // beneath the editor; a part of a line beyond the left or right edge is
    // squeezed against that edge.
    QRect characterRect(int offset) const override
    {
        const int size = characterCount();
        if (offset < 0 || offset >= size)
            return QRect();
        QTextCursor cursor(edit()->document());
        cursor.setPosition(offset);
        const QRect before = edit()->cursorRect(cursor);
        const QChar character = edit()->document()->characterAt(offset);
        int width = 0;
        if (character != QChar::ParagraphSeparator && character != QChar::LineSeparator && character != u'\n') {
            cursor.movePosition(QTextCursor::NextCharacter);
            const QRect after = edit()->cursorRect(cursor);
            if (after.top() == before.top() && after.left() > before.left())
                width = after.left() - before.left();
            else
                width = QFontMetrics(edit()->font()).horizontalAdvance(character);
        }
        QWidget *viewport = edit()->viewport();
        const int middle = before.top() + before.height() / 2;
        if (middle < 0 || middle >= viewport->height()) {
            const QRect window = edit()->window()->frameGeometry();
            const int top = middle < 0 ? window.top() - before.height() - 8 : window.bottom() + 8;
            return QRect(QPoint(viewport->mapToGlobal(QPoint(0, 0)).x(), top), QSize(0, before.height()));
        }
        const int left = std::clamp(before.left(), 0, viewport->width());
        const int right = std::clamp(before.left() + width, 0, viewport->width());
        return QRect(viewport->mapToGlobal(QPoint(left, before.top())), QSize(right - left, before.height()));
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        QWidget *viewport = edit()->viewport();
        const QPoint local = viewport->mapFromGlobal(point);
        if (!viewport->rect().contains(local))
            return -1;
        return edit()->cursorForPosition(local).position();
    }

    // Scrolls the start of the range into view by the scroll bars alone:
    // the caret stays where it is, and the reader hears of no caret move.
    // The vertical bar counts lines as shown, the horizontal one pixels.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Q_UNUSED(endIndex);
        const int offset = clamped(startIndex);
        QTextDocument *document = edit()->document();
        const QTextBlock block = document->findBlock(offset);
        if (!block.isValid())
            return;
        document->documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(offset - block.position()) : QTextLine();
        const int shownLine = block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
        QScrollBar *vertical = edit()->verticalScrollBar();
        if (shownLine < vertical->value() || shownLine >= vertical->value() + std::max(1, vertical->pageStep()))
            vertical->setValue(shownLine);
        QTextCursor there(document);
        there.setPosition(offset);
        const int x = edit()->cursorRect(there).left();
        const int width = edit()->viewport()->width();
        if (x < 0 || x >= width) {
            QScrollBar *horizontal = edit()->horizontalScrollBar();
            horizontal->setValue(horizontal->value() + x - width / 4);
        }
    }

    // ---- editing, refused in a read-only editor
    // The new text goes in as text an input method gives, in place of the
    // range selected: an editor that holds only some text (a program
    // editor: the code page, the capacity) takes it by its own rules, as
    // it takes typing, and the change is one step to undo.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly())
            return;
        startOffset = clamped(startOffset);
        endOffset = std::clamp(endOffset, startOffset, characterCount());
        QTextCursor range = edit()->textCursor();
        range.setPosition(startOffset);
        range.setPosition(endOffset, QTextCursor::KeepAnchor);
        edit()->setTextCursor(range);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(edit(), &event);
    }
};

// A screen reader learns that a text field has the focus from the focus
// event Qt sends after the field has taken the focus in. But a line edit
// that Tab enters selects its text first, and tells the selection and the
// caret before the focus; where that selection is empty (an empty field),
// a reader that hears of the caret of a focused field before the focus
// takes the field for the focus silently, and Tab onto an empty field says
// nothing. An empty field has nothing to select, so it takes the focus in
// as for any other reason: nothing is told before the focus.
class EmptyFieldFocus : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || !edit->text().isEmpty() || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        QFocusEvent other(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(edit, &other);
        return true;
    }
};

// Hands an accessibility event that a holding handler lets through to the
// handler installed before it, or, with none, to the platform (with the
// holding handler out of the way meanwhile, so that it is not asked again).
void passOn(QAccessibleEvent *event, QAccessible::UpdateHandler to)
{
    if (to) {
        to(event);
        return;
    }
    const QAccessible::UpdateHandler mine = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(mine);
}

// A line edit that loses the focus to another control (by Tab, a click, a
// shortcut) drops its selection, and tells the reader so before the new
// control is told to have the focus. The reader, still on the field being
// left, then says that the text was unselected, which is noise: the user
// left the field, the selection went with it, and the reader learns the
// field's selection afresh whenever the field gets the focus again. So the
// selection is dropped here, just before the line edit would drop it, with
// its accessible selection event held back; the edit's own drop then finds
// nothing to drop. Everything else the edit tells the reader meanwhile goes
// on as usual, and a window or a popup taking the focus away keeps the
// selection, as the edit does itself.
class LeavingFieldSelection : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!edit || !edit->hasSelectedText() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        leaving() = edit;
        previous() = QAccessible::installUpdateHandler(&withoutLeavingSelection);
        edit->deselect();
        QAccessible::installUpdateHandler(previous());
        leaving() = nullptr;
        return false;
    }

private:
    static QLineEdit *&leaving()
    {
        static QLineEdit *edit = nullptr;
        return edit;
    }
    static QAccessible::UpdateHandler &previous()
    {
        static QAccessible::UpdateHandler handler = nullptr;
        return handler;
    }

    // Passes on every accessibility event but the leaving field's selection
    // change, to the handler there was before or else to the platform.
    static void withoutLeavingSelection(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::TextSelectionChanged && event->object() == leaving())
            return;
        passOn(event, previous());
    }
};

// A line edit that Tab (or a shortcut) enters selects its text as it
// takes the focus in, and tells the reader of the selection before it
// tells the reader of the focus: the reader, not yet on the field, says
// the value and "selected", and then, presenting the field, its name and
// the value selected once more. The reader learns the field's selection
// as it presents the focus, so the selection event of that entry is held
// back, from the focus-in until the field's focus is told (or, should it
// not be, until the event loop turns); the caret's, which would make the
// reader take the field for the focus silently, too. Everything else goes
// on as usual.
class EnteringFieldSelection : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || entering())
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!edit || edit->text().isEmpty()
            || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason))
            return false;
        entering() = edit;
        previous() = QAccessible::installUpdateHandler(&withoutEnteringSelection);
        QTimer::singleShot(0, QCoreApplication::instance(), [] { stopHolding(); });
        return false;
    }

private:
    static QPointer<QLineEdit> &entering()
    {
        static QPointer<QLineEdit> edit;
        return edit;
    }
    static QAccessible::UpdateHandler &previous()
    {
        static QAccessible::UpdateHandler handler = nullptr;
        return handler;
    }

    static void stopHolding()
    {
        if (!entering())
            return;
        entering() = nullptr;
        QAccessible::installUpdateHandler(previous());
        previous() = nullptr;
    }

    static void withoutEnteringSelection(QAccessibleEvent *event)
    {
        const bool fromField = entering() && event->object() == entering().data();
        if (fromField
            && (event->type() == QAccessible::TextSelectionChanged || event->type() == QAccessible::TextCaretMoved))
            return;
        if (fromField && event->type() == QAccessible::Focus) {
            const QAccessible::UpdateHandler before = previous();
            stopHolding();
            passOn(event, before);
            return;
        }
        passOn(event, previous());
    }
};

QString &applicationName()
{
    static QString name;
    return name;
}

class ApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !applicationName().isEmpty())
            return applicationName();
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface *controlsFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("controls::Panel")) {
        if (auto *panel = qobject_cast<Panel *>(object))
            return new PanelAccessible(panel);
    } else if (key == QLatin1String("controls::UpDown")) {
        if (auto *upDown = qobject_cast<UpDown *>(object))
            return new UpDownAccessible(upDown);
    } else if (key == QLatin1String("controls::SpeedButton")) {
        if (auto *button = qobject_cast<SpeedButton *>(object))
            return new SpeedButtonAccessible(button);
    } else if (key == QLatin1String("controls::Announcer")) {
        if (auto *announcer = qobject_cast<Announcer *>(object))
            return new AnnouncerAccessible(announcer);
    } else if (key == QLatin1String("QApplication")) {
        if (object == QCoreApplication::instance())
            return new ApplicationAccessible;
    } else if (key == QLatin1String("QLabel")) {
        if (object->isWidgetType() && object->property(buttonCaptionProperty).toBool())
            return new CaptionAccessible(static_cast<QWidget *>(object));
    } else if (key == QLatin1String("QLineEdit")) {
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            return new LineEditAccessible(edit);
    } else if (key == QLatin1String("QPlainTextEdit")) {
        if (auto *edit = qobject_cast<QPlainTextEdit *>(object))
            return new PlainTextEditAccessible(edit);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlsFactory);
        if (QCoreApplication *app = QCoreApplication::instance()) {
            app->installEventFilter(new EmptyFieldFocus(app));
            app->installEventFilter(new LeavingFieldSelection(app));
            app->installEventFilter(new EnteringFieldSelection(app));
        }
        return true;
    }();
    (void)installed;
}

void markButtonCaption(QWidget *label)
{
    installAccessibleInterfaces();
    label->setProperty(buttonCaptionProperty, true);
    // A label already known by its own interface gets this one from now on.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    if (iface && !dynamic_cast<CaptionAccessible *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void setAccessibleApplicationName(const QString &name)
{
    installAccessibleInterfaces();
    applicationName() = name;
    // An application object already known by Qt's own interface gets this
    // one from now on; a reader finds the application at one fixed path,
    // however often its interface is made anew.
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    if (app && !dynamic_cast<ApplicationAccessible *>(app))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
}


} // namespace controls
