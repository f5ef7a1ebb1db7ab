#pragma once
// Find and replace of the program editors: one modeless dialog at a time
// (kept in the host's CFindState with the last search), the find dialog
// (57636: search text, match case, up or down) or the replace dialog
// (57641: search and replacement text, match case; always downwards). Its
// fields show calculator characters in the calculator font made for the
// first editor the dialog was opened for, and take only characters that
// are calculator characters. Its buttons search the program editor of the
// active child window; nothing happens when the active window is another.

#include <QDialog>
#include <QFont>
#include <QPointer>

class CTextView;
class IDocViewHost;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // Resource numbers: the dialog, its fields and buttons (object names).
    static constexpr int kFindDialog = 1540;
    static constexpr int kReplaceDialog = 1541;
    static constexpr int kFindField = 1152;
    static constexpr int kReplaceField = 1153;
    static constexpr int kMatchCase = 1041;
    static constexpr int kUp = 1056;
    static constexpr int kDown = 1057;
    static constexpr int kFindNext = 1;
    static constexpr int kReplace = 1024;
    static constexpr int kReplaceAll = 1025;
    static constexpr int kCancel = 2;

    CFindReplaceDialog(bool replace, IDocViewHost* host, QWidget* parent);
    ~CFindReplaceDialog() override;

    bool IsReplace() const { return m_bReplace; }
    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;
    bool SearchDown() const;
    void SetFindText(const QString& text);
    void SetMatchCase(bool on);
    void SetSearchDown(bool down);

    // The fields take `font`; RestoreFieldFonts gives them back the fonts
    // they had before.
    void SetFieldFont(const QFont& font);
    void RestoreFieldFonts();

    // The field that has (or last had) the focus.
    QLineEdit* FocusedField() const;
    QLineEdit* FindField() const { return m_pFind; }
    QLineEdit* ReplaceField() const { return m_pReplace; }

private:
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    // The fields into the last search; the editor to work on, or null.
    CTextView* Prepare();
    void UpdateButtons();

    bool m_bReplace;
    IDocViewHost* m_pHost;
    QLineEdit* m_pFind = nullptr;
    QLineEdit* m_pReplace = nullptr;
    QCheckBox* m_pMatchCase = nullptr;
    QRadioButton* m_pUp = nullptr;
    QRadioButton* m_pDown = nullptr;
    QPushButton* m_pFindNext = nullptr;
    QPushButton* m_pReplaceButton = nullptr;
    QPushButton* m_pReplaceAll = nullptr;
    QFont m_findFont;
    QFont m_replaceFont;
};

// 57636 and 57641 for `view`: the dialog of the command comes to the front
// when it is open; one of the other command is closed first. A new one
// starts with the selected text (or the last search text) and downwards.
void OpenFindReplace(CTextView& view, int command);
// 40600: the search of the open dialog, or without one the last search
// (nothing when there is none).
void SearchAgain(CTextView& view);
// Puts `text` (line breaks left out) into the focused field of the open
// dialog, which comes to the front. False when no dialog is open.
bool InsertIntoFindField(IDocViewHost* host, const QString& text);
