/*
 * A plain-text editor that shows calculator characters as Unicode and lets the user make only
 * edits that convert back to calculator bytes, stay off the first line and keep the text within
 * its length limit. Typing, deleting and pasting end in ReplaceRange, or ask CanReplace first
 * where they edit by other means. A refused edit beeps and emits inputRefused. m_family selects
 * the code table in both directions. Lengths count a line break as two bytes, the CR LF that
 * ToCalc writes, whereas CalcText gives it a single LF.
 */
#include "ui/editor/CCalcTextEdit.h"

#include "calctext/CalcCharset.h"
#include "calctext/ModelLine.h"
#include "calctext/TokenTables.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "ui/docview/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

// The calculator characters the keys stand for, per line of the item:
// newline token 0x0D, display token 0x0C, multiplication 0xA9, division 0xB9.
struct LineChars {
    uint8_t newline, display, multiply, divide;
};
constexpr LineChars kCharsB{0xB7, 0xBB, 0xA3, 0xA4};
constexpr LineChars kCharsC{0xD9, 0xD8, 0xC0, 0xC1};

const LineChars& CharsOf(ItemFamily family)
{
    // Every family other than B gets the second set.
    return family == ItemFamily::B ? kCharsB : kCharsC;
}

bool IsBreak(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// Line breaks of any kind as the one the document takes.
QString WithPlainBreaks(const QString& text)
{
    // "a\r\nb\rc" becomes "a\nb\nc".
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF that follows stands for both
        out += IsBreak(c.unicode()) ? QChar('\n') : c;
    }
    return out;
}

// Text typed by a key: printable characters or a tab (what an edit control
// would insert), not what Ctrl combinations carry.
bool IsTypedText(const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (text.isEmpty())
        return false;
    // Ctrl together with Alt is let through, because Windows reports AltGr that way and AltGr
    // types characters.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return false;
    if (text == "\t")
        return true;
    // Judged by whole code points, since half of a surrogate pair isn't printable by itself.
    for (char32_t c : text.toUcs4())
        if (!QChar::isPrint(c))
            return false;
    return true;
}

QString MenuText(int command)
{
    QByteArray key = QString("menu.cmd.%1").arg(command).toUtf8();
    return QString::fromUtf8(LoadText(key.constData()));
}

} // namespace

CCalcTextEdit::CCalcTextEdit(ItemFamily family, QWidget* parent) : QPlainTextEdit(parent), m_family(family)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Drops are turned off for the viewport too, as it is the widget that receives them in a
    // scroll area. Dragged text would otherwise be a further way in.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

int CCalcTextEdit::Line() const
{
    return m_family == ItemFamily::B ? kLineFamilyB : kLineFamilyC;
}

QString CCalcTextEdit::Glyph(uint8_t calcChar) const
{
    char32_t c = CalcCharToUnicode(calcChar, Line());
    return QString::fromUcs4(&c, 1);
}

QString CCalcTextEdit::ToScreen(const std::string& bytes) const
{
    std::u32string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<uint8_t>(bytes[i]);
        if (b == '\r' || b == '\n') {
            // CR LF, a lone CR and a lone LF each become one break, so the four bytes "A\r\nB"
            // show as three characters.
            if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += U'\n';
        } else {
            out += CalcCharToUnicode(b, Line());
        }
    }
    return QString::fromStdU32String(out);
}

bool CCalcTextEdit::ToCalc(const QString& text, std::string& bytes, bool lineBreaks) const
{
    const std::u32string chars = text.toStdU32String();
    // When the result is false, this holds only the part converted before the offending character,
    // so use it only after true.
    bytes.clear();
    bytes.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (IsBreak(c)) {
            if (!lineBreaks)
                return false;
            if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n')
                ++i;
            // Whatever kind of break came in, the calculator side gets CR LF.
            bytes += "\r\n";
            continue;
        }
        int b = UnicodeToCalcChar(c, Line());
        // Having a code isn't enough: the character must also pass IsInDisplayName for this line.
        if (b < 0 || !IsInDisplayName(static_cast<uint8_t>(b), Line()))
            return false;
        bytes.push_back(static_cast<char>(b));
    }
    return true;
}

int CCalcTextEdit::CalcLengthOf(const QString& text)
{
    // Counts the bytes ToCalc would write without converting: "A\nB" is 1 + 2 + 1 = 4, and a
    // surrogate pair is one.
    int length = 0;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c.isLowSurrogate())
            continue; // counted with its high half
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // counted with the LF
        length += IsBreak(c.unicode()) ? 2 : 1;
    }
    return length;
}

int CCalcTextEdit::CalcLength() const
{
    int length = 0;
    const QTextDocument* doc = document();
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
        length += CalcLengthOf(block.text());
    // A block's text doesn't contain its break, so the breaks between blocks are added here: three
    // lines of five characters give 15 + 2 * 2 = 19.
    return length + 2 * (doc->blockCount() - 1);
}

int CCalcTextEdit::FirstEditablePosition() const
{
    QTextBlock second = document()->findBlockByNumber(1);
    // The first line is protected. A document with no second line has nothing editable, and
    // INT_MAX makes every position fail the test.
    return second.isValid() ? second.position() : INT_MAX;
}

std::string CCalcTextEdit::CalcText(std::vector<int>& positions) const
{
    // Gives each byte the document position of its character, plus one last entry for the end of
    // the text. A surrogate pair followed by "B" gives two bytes and the positions 0, 2 and 3.
    std::string bytes;
    positions.clear();
    const QTextDocument* doc = document();
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        if (block != doc->firstBlock()) {
            // The break sits just before the block it starts.
            positions.push_back(block.position() - 1);
            bytes.push_back('\n');
        }
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            int at = block.position() + i;
            if (text[i].isHighSurrogate() && i + 1 < text.size()) {
                // Both halves make one byte, placed at the position of the high half.
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            int b = UnicodeToCalcChar(c, Line());
            positions.push_back(at);
            // Nothing the guard lets in is without a code; a stray one
            // still takes a place so the positions stay right.
            bytes.push_back(static_cast<char>(b < 0 ? 0 : b));
        }
    }
    QTextBlock last = doc->lastBlock();
    // A block's length includes its separator, hence the minus one.
    positions.push_back(last.position() + last.length() - 1);
    return bytes;
}

// ---------------------------------------------------------------------------
// The guard

bool CCalcTextEdit::CanReplace(int start, int end, const QString& text, int alsoRemoved) const
{
    // Testing the start is enough, because the end never lies before it.
    if (isReadOnly() || start < FirstEditablePosition())
        return false;
    std::string bytes;
    if (!ToCalc(text, bytes))
        return false;
    const int added = CalcLengthOf(text);
    // A pure deletion can't exceed the limit, so it is allowed even in a text that is already too
    // long.
    if (added == 0)
        return true;
    QTextCursor range(document());
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    // selectedText marks line breaks with U+2029, which CalcLengthOf counts as two like the
    // others. alsoRemoved is what the caller deletes elsewhere in the same step.
    const int removed = CalcLengthOf(range.selectedText()) + alsoRemoved;
    // With 100 bytes present, 10 selected and 4 coming in, the result to compare is 94.
    return CalcLength() - removed + added <= kTextLimit;
}

bool CCalcTextEdit::ReplaceRange(QTextCursor range, const QString& text)
{
    if (!CanReplace(range.selectionStart(), range.selectionEnd(), text)) {
        Refuse();
        return false;
    }
    // Nothing to remove and nothing to insert counts as success and leaves the document untouched.
    if (!range.hasSelection() && text.isEmpty())
        return true;
    // Removing the selection and inserting the text become one undo step.
    range.beginEditBlock();
    range.insertText(WithPlainBreaks(text));
    range.endEditBlock();
    // The range is a copy of the caller's cursor; after the insertion it stands behind the new
    // text, and the caret goes there.
    setTextCursor(range);
    return true;
}

void CCalcTextEdit::Refuse()
{
    QApplication::beep();
    emit inputRefused();
}

bool CCalcTextEdit::ReplaceSelection(const QString& text)
{
    return ReplaceRange(textCursor(), text);
}

bool CCalcTextEdit::CanDeleteSelection() const
{
    const QTextCursor cursor = textCursor();
    // The same conditions CanReplace sets for an empty text, without a beep, so menus can ask.
    return !isReadOnly() && cursor.hasSelection() && cursor.selectionStart() >= FirstEditablePosition();
}

bool CCalcTextEdit::DeleteSelection()
{
    QTextCursor cursor = textCursor();
    // Without a selection there is nothing to refuse, so no beep either.
    if (!cursor.hasSelection())
        return false;
    return ReplaceRange(cursor, QString());
}

bool CCalcTextEdit::Cut()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return false;
    // Checked before copying, so a refused cut leaves the clipboard as it was.
    if (!CanReplace(cursor.selectionStart(), cursor.selectionEnd(), QString())) {
        Refuse();
        return false;
    }
    copy();
    return ReplaceRange(cursor, QString());
}

bool CCalcTextEdit::CanPaste() const
{
    if (isReadOnly())
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return !data || data->hasText(); // one that cannot be read says so
}

bool CCalcTextEdit::Paste()
{
    return PasteFrom(QGuiApplication::clipboard()->mimeData());
}

bool CCalcTextEdit::PasteFrom(const QMimeData* data)
{
    if (isReadOnly())
        return false;
    if (!data) {
        ShowError(kMsgClipboardUnreadable);
        return false;
    }
    if (!data->hasText())
        return false; // nothing an editor takes
    const QString text = data->text();
    if (text.isEmpty()) {
        // It says it holds text, but none comes.
        ShowError(kMsgClipboardUnreadable);
        return false;
    }
    // The text goes in whole or not at all: a single character without a code refuses the entire
    // paste.
    return ReplaceSelection(text);
}

bool CCalcTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && source && source->hasText();
}

void CCalcTextEdit::insertFromMimeData(const QMimeData* source)
{
    // The middle button's paste of the selection comes this way.
    PasteFrom(source);
}

// ---------------------------------------------------------------------------
// Keys

char32_t CCalcTextEdit::CharBefore(int position) const
{
    // Zero stands for "no character", at the start of the document.
    if (position <= 0)
        return 0;
    QChar low = document()->characterAt(position - 1);
    // The low half alone would not compare equal to any whole character, so both halves are
    // joined.
    if (low.isLowSurrogate() && position >= 2) {
        QChar high = document()->characterAt(position - 2);
        if (high.isHighSurrogate())
            return QChar::surrogateToUcs4(high, low);
    }
    return low.unicode();
}

bool CCalcTextEdit::IsLineEndChar(char32_t c) const
{
    const LineChars& chars = CharsOf(m_family);
    // Compared as Unicode, because that is what the document holds.
    return c == CalcCharToUnicode(chars.newline, Line()) || c == CalcCharToUnicode(chars.display, Line());
}

void CCalcTextEdit::OnEnter()
{
    // The newline character goes in with its line break; at the end of a
    // line that has one after it, on a line of its own below.
    const QString inserted = Glyph(CharsOf(m_family).newline) + '\n';
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextCursor at(document());
    at.setPosition(end);
    // The caret stands at the end of a line that has another below it. Inserting there would put a
    // second newline character on the same line, so the new one goes to the start of the next
    // line. This also makes Enter work at the end of the protected first line, since the insertion
    // itself starts in the second.
    const bool pastBreak = at.atBlockEnd() && at.block().next().isValid();
    if (!pastBreak) {
        ReplaceRange(cursor, inserted);
        return;
    }
    const int removed = CalcLengthOf(cursor.selectedText());
    // Two edits, so two checks: the selection must be deletable, and the insertion must fit once
    // the selection's length is taken off.
    if ((start != end && !CanReplace(start, end, QString())) ||
        !CanReplace(end + 1, end + 1, inserted, removed)) {
        Refuse();
        return;
    }
    // One undo step for both edits, although two cursors make them.
    cursor.beginEditBlock();
    QTextCursor below(document());
    below.setPosition(end + 1);
    // Inserted before the selection is removed, while end + 1 is still the start of the next line.
    // The selection lies in front of it and doesn't shift.
    below.insertText(inserted);
    if (start != end)
        cursor.removeSelectedText();
    cursor.endEditBlock();
    setTextCursor(below);
}

void CCalcTextEdit::OnBackspace()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        ReplaceRange(cursor, QString());
        return;
    }
    const int position = cursor.position();
    if (position <= FirstEditablePosition()) {
        // In the first line, or joining the program's first line into it.
        Refuse();
        return;
    }
    QTextCursor range(document());
    if (cursor.atBlockStart()) {
        // The line break, and the newline or display character before it.
        char32_t last = CharBefore(position - 1);
        // With "AB", a newline character and a break before "CD", the caret is at 4 and the break
        // at 3. The newline character at 2 goes as well, so 2 to 4 is removed and "ABCD" remains.
        int from = position - 1;
        if (IsLineEndChar(last))
            from -= last > 0xFFFF ? 2 : 1;
        range.setPosition(position);
        range.setPosition(from, QTextCursor::KeepAnchor);
    } else {
        char32_t previous = CharBefore(position);
        range.setPosition(position);
        // On the last line there is no break to take along, and only the character goes.
        if (IsLineEndChar(previous) && cursor.atBlockEnd() && cursor.block().next().isValid()) {
            // The character and the line break after it.
            range.setPosition(position + 1);
            range.setPosition(position - (previous > 0xFFFF ? 2 : 1), QTextCursor::KeepAnchor);
        } else {
            // Steps over a surrogate pair as one character.
            range.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        }
    }
    ReplaceRange(range, QString());
}

void CCalcTextEdit::OnDelete()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        ReplaceRange(cursor, QString());
        return;
    }
    // Nothing follows, so the key does nothing and doesn't beep.
    if (cursor.atEnd())
        return;
    // At the end of the first line this range starts in the protected part, and ReplaceRange
    // refuses it.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    ReplaceRange(cursor, QString());
}

void CCalcTextEdit::DeleteByMove(QTextCursor::MoveOperation move)
{
    QTextCursor cursor = textCursor();
    // An existing selection is deleted in place of the word or line part. A move that gets nowhere
    // leaves no selection, and the key passes silently.
    if (!cursor.hasSelection())
        cursor.movePosition(move, QTextCursor::KeepAnchor);
    if (cursor.hasSelection())
        ReplaceRange(cursor, QString());
}

bool CCalcTextEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The editor's own editing keys are never the main window's
        // accelerators while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence::StandardKey own[] = {
            QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
            QKeySequence::Redo, QKeySequence::Delete, QKeySequence::SelectAll,
            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord};
        for (QKeySequence::StandardKey standard : own)
            if (key->matches(standard)) {
                // Accepting the override makes Qt deliver the key as a normal key press and not
                // run a shortcut.
                event->accept();
                return true;
            }
        // Plain Delete and Backspace; Alt+Backspace stays the accelerator
        // of undo.
        const bool plain = !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (plain && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CCalcTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Cut and Paste come before the read-only test because both check it themselves.
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    if (isReadOnly()) {
        // Moving and copying only; the control itself changes nothing.
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ctrl) {
            OnEnter();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
        // Ctrl+Backspace goes on to the word deletions below, and Alt+Backspace is left for undo.
        if (!ctrl && !(event->modifiers() & Qt::AltModifier)) {
            OnBackspace();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (event->matches(QKeySequence::Delete)) {
        OnDelete();
        event->accept();
        return;
    }
    // These run through the guard, not the base class. EndOfBlock at the end of a line selects
    // nothing, so it never joins two lines.
    const struct {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation move;
    } deletions[] = {
        {QKeySequence::DeleteStartOfWord, QTextCursor::PreviousWord},
        {QKeySequence::DeleteEndOfWord, QTextCursor::NextWord},
        {QKeySequence::DeleteEndOfLine, QTextCursor::EndOfBlock},
    };
    for (const auto& deletion : deletions)
        if (event->matches(deletion.key)) {
            DeleteByMove(deletion.move);
            event->accept();
            return;
        }
    if (event->matches(QKeySequence::DeleteCompleteLine) || event->matches(QKeySequence::InsertLineSeparator) ||
        event->matches(QKeySequence::InsertParagraphSeparator)) {
        // Line structure only through Enter and Backspace.
        Refuse();
        event->accept();
        return;
    }
    QString text = event->text();
    if (IsTypedText(text, event->modifiers())) {
        const LineChars& chars = CharsOf(m_family);
        // Only typed signs are exchanged for the calculator's own; pasted text isn't.
        if (text == "/")
            text = Glyph(chars.divide);
        else if (text == "*")
            text = Glyph(chars.multiply);
        ReplaceSelection(text);
        event->accept();
        return;
    }
    // Moving the caret, selecting, copying and undo stay with the base class.
    QPlainTextEdit::keyPressEvent(event);
}

void CCalcTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Without committed or replaced text only the composition display changes, so the guard isn't
    // needed.
    if (isReadOnly() || (event->commitString().isEmpty() && event->replacementLength() == 0)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    if (event->replacementLength() != 0) {
        // The replacement is given relative to the caret, and the range grows to cover it and the
        // selection. With the caret at 20, a start of -3 and a length of 3, the range checked is
        // 17 to 20.
        start = std::min(start, cursor.position() + event->replacementStart());
        end = std::max(end, cursor.position() + event->replacementStart() + event->replacementLength());
    }
    if (CanReplace(start, end, event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; what it would have put in does not.
    Refuse();
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&kept);
}

// ---------------------------------------------------------------------------
// Mouse

void CCalcTextEdit::mousePressEvent(QMouseEvent* event)
{
    // A press inside the selection would start dragging it away; here it
    // just places the caret, as in an edit control.
    QTextCursor cursor = textCursor();
    // Only a plain left press is handled; with Shift it has to extend the selection.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && cursor.hasSelection()) {
        int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
            cursor.setPosition(at);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void CCalcTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void CCalcTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool selection = textCursor().hasSelection();
    // An entry's object name comes from its command number, "cmd57635" for Cut.
    auto add = [&](int command, bool enabled, auto handler) {
        QAction* action = menu.addAction(MenuText(command));
        action->setObjectName(QString("cmd%1").arg(command));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    // The enabled states are taken once, as the menu opens; the editing handlers check again when
    // they run.
    add(kCmdEditCut, CanDeleteSelection(), [this] { Cut(); });
    add(kCmdEditCopy, selection, [this] { copy(); });
    add(kCmdEditPaste, CanPaste(), [this] { Paste(); });
    add(kCmdEditClear, CanDeleteSelection(), [this] { DeleteSelection(); });
    menu.addSeparator();
    add(kCmdEditSelectAll, !document()->isEmpty(), [this] { selectAll(); });
    // Waits until the menu closes, so the menu on the stack is still there when a handler runs.
    menu.exec(event->globalPos());
}
