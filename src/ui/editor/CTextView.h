#pragma once
// The view of a program text document: the calculator text edit control
// filling the window, in the editor font of the item's model line at the
// height of the "Font" setting. It opens with the item's text (6035 when
// the text is at the limit), the caret at the start of the second line,
// read-only for entries that are not programs and for texts cut at the
// limit (storing those would lose the rest). Commands: the edit commands,
// find (57636), find next (40600), replace (57641), print and print
// preview, the font sizes 40410-40417 and the token commands of the
// calculator command menus.
//
// For the calculator command menus and the keypad: OnTokenCommand is what
// a token command does (InsertToken the same for a page and code, and
// InsertDisplayText for display text of the item's line); SendKey types a
// key into the editor under the editor's rules; ActiveTextView finds the
// editor those go to.

#include "platform/ModelLineTypes.h"
#include "ui/docview/CRkView.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <string>

class CCalcTextEdit;
class CTextDoc;
class QPrinter;

class CTextView : public CRkView {
    Q_OBJECT
public:
    explicit CTextView(CTextDoc* document);
    ~CTextView() override;

    CTextDoc* GetDocument() const;
    CCalcTextEdit* Editor() const { return m_pEdit; }
    ItemFamily Family() const;
    bool IsReadOnly() const { return m_bReadOnly; }
    const QFont& EditorFont() const { return m_font; }
    int FontHeight() const { return m_nFontHeight; }

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;

    // The program editor of the active child window, or null.
    static CTextView* ActiveTextView(IDocViewHost* host);

    // A token command (0x8000 + page * 256 + code). On the rk-3100/RKC-5600
    // line the commands of 0x7F 0xA5 and 0x7F 0xA6 are exchanged. Enabled
    // for the tokens the item's model line has (calctext/CalcCommandMenus.h).
    void OnTokenCommand(int command);
    // The display text of the token: into the focused field of the open
    // find or replace dialog, else at the caret in place of the selection.
    // Nothing in a read-only editor. False when nothing went in.
    bool InsertToken(int page, int code);
    bool InsertDisplayText(const std::string& displayText);
    // A key press and release in the editor, as typed.
    void SendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString());

    // Find and replace on the editor's text (calculator characters). The
    // match is selected; `report` shows 6008 with the search text when
    // there is none.
    bool FindText(const QString& text, bool down, bool matchCase, bool report = true);
    // Finds the next match downwards, replaces it and selects the
    // replacement. False when there was no match.
    bool ReplaceNext(const QString& text, const QString& replacement, bool matchCase, bool report = true);
    // From the start of the text, every match, then 6008.
    void ReplaceAll(const QString& text, const QString& replacement, bool matchCase);
    // The selected text when it lies within one line, else empty.
    QString SelectedSearchText() const;

    // Prints the text (with one space after it) on `printer`; 6981 and
    // false when the printer fails. The editor's text stays as it is.
    bool PrintDocument(QPrinter& printer);
    void OnFilePrint();
    void OnFilePrintPreview();

    void SetFontHeight(int height);

private:
    void RegisterCommands();
    void ApplyFont();

    CCalcTextEdit* m_pEdit;
    QFont m_font;
    int16_t m_nFontHeight = -16;
    bool m_bReadOnly = false;
};
