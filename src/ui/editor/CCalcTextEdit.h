#pragma once
// The edit control of the program editor: plain text whose characters are
// calculator display text of one model line, shown through the line's
// one-to-one Unicode map. It keeps to the rules of calculator text:
//  - "/" and "*" type the calculator's division and multiplication signs;
//  - Enter and Backspace keep the newline and display characters together
//    with the line breaks that follow them;
//  - the first line ("Filename:" and the name) is not part of the program:
//    no edit changes it and no line joins into it;
//  - only characters some display name holds come in, typed, pasted or
//    from an input method (anything else would vanish when the text is
//    stored): the rest is refused with a beep;
//  - the text holds at most kTextLimit characters, line breaks counting
//    two (the items write them CR LF).
// Every edit goes through one guard, so the keys, the menu commands, the
// context menu, pasting and the token commands obey the same rules.
// Dropping into the editor and dragging text out of it are not offered.

#include "platform/ModelLineTypes.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <string>
#include <vector>

class QMimeData;

class CCalcTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kTextLimit = 29000;

    explicit CCalcTextEdit(ItemFamily family, QWidget* parent = nullptr);

    ItemFamily Family() const { return m_family; }
    void SetFamily(ItemFamily family) { m_family = family; }
    // The explicit model line of the conversions: 4 or 5.
    int Line() const;

    // Display text (calculator bytes) as shown; CR LF, CR and LF become
    // line breaks.
    QString ToScreen(const std::string& bytes) const;
    // Shown text back to calculator bytes (line breaks as CR LF); false
    // when a character cannot be stored (or is a line break and
    // `lineBreaks` is false).
    bool ToCalc(const QString& text, std::string& bytes, bool lineBreaks = true) const;
    // The calculator character as shown.
    QString Glyph(uint8_t calcChar) const;

    // The length as the calculator text counts it.
    int CalcLength() const;
    static int CalcLengthOf(const QString& text);
    // Where the program starts: the start of the second line.
    int FirstEditablePosition() const;
    // The whole text as calculator bytes, with '\n' between lines; entry i
    // of `positions` is the document position of byte i, one entry more for
    // the end.
    std::string CalcText(std::vector<int>& positions) const;

    // Editing under the rules; each returns false (after a beep) when it
    // refused and then changed nothing.
    bool ReplaceSelection(const QString& text);
    // A selection that Cut and Delete may take (none of it in line 1).
    bool CanDeleteSelection() const;
    bool DeleteSelection();
    bool Cut();
    // Pastes from the clipboard. One that cannot be read says so (6980)
    // and the text stays as it was.
    bool Paste();
    bool PasteFrom(const QMimeData* data);
    bool CanPaste() const;

signals:
    // An edit was refused (the beep went with it).
    void inputRefused();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether [start, end) may be replaced by `text`: not read-only, not in
    // the first line, storable characters, within the limit after
    // `alsoRemoved` more characters are gone.
    bool CanReplace(int start, int end, const QString& text, int alsoRemoved = 0) const;
    // Replaces what `range` selects (checked); the caret goes behind it.
    bool ReplaceRange(QTextCursor range, const QString& text);
    void Refuse();
    void OnEnter();
    void OnBackspace();
    void OnDelete();
    void DeleteByMove(QTextCursor::MoveOperation move);
    // The character before / after the position (a surrogate pair as one).
    char32_t CharBefore(int position) const;
    bool IsLineEndChar(char32_t c) const;

    ItemFamily m_family;
};
