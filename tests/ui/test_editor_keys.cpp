// The program editor's keys on each model line: what keys typed at a
// caret position leave in the item after Ctrl+S, the first line that no
// edit changes, characters the calculator has no code for, the editor's
// own editing keys against the main window's accelerators, the clipboard,
// the text limit, and programs whose bytes only generic names cover.

#include "EditorWindowSupport.h"

#include "calctext/TokenConvert.h"
#include "platform/MessageIds.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <functional>

namespace {

// The program of the key table: A, newline, B, display, C. On screen:
//   Filename:P
//   A<newline>
//   B<display>
//   C
const std::string kProgram = Bytes({'A', 0x0D, 'B', 0x0C, 'C'});

// One row of the table below. Rows start from kProgram in a fresh editor, so no row depends on
// what an earlier one typed.
struct KeyCase {
    const char* what;
    int line, column; // where the caret goes first
    // Takes the view as an argument because the table is built before any editor is open.
    std::function<void(CTextView*)> keys;
    std::string tokens; // the item afterwards; empty: refused, item unchanged
};

// A clipboard that says it holds text but gives none, as one whose owner
// does not answer.
class CUnreadableMimeData : public QMimeData {
public:
    // Naming text/plain here and in hasFormat makes hasText() answer true, so a paste gets as far
    // as asking for the data.
    QStringList formats() const override { return {"text/plain"}; }
    bool hasFormat(const QString& type) const override { return type == "text/plain"; }

protected:
    // An invalid QVariant turns into an empty string in QMimeData::text(), which is how the
    // missing answer reaches the reader.
    QVariant retrieveData(const QString&, QMetaType) const override { return QVariant(); }
};

} // namespace

// The parameter is the item family. It goes into both the catalog and the program item, so the two
// agree about the model line in each test that uses OpenProgram.
class EditorKeysTest : public EditorTest, public ::testing::WithParamInterface<ItemFamily> {
protected:
    // Puts one program named P into a new catalog and opens it the way a user would. The result
    // can be null, so callers assert it before they touch the editor.
    CTextView* OpenProgram(const std::string& tokens)
    {
        CCatalogView* catalog = CatalogWith(GetParam(), {MakeProgram(GetParam(), "P", tokens)});
        return OpenEntry(catalog, "P");
    }
    // Goes through the editor's document to the item itself, so what is read is what a save stored
    // and not the text on the screen.
    CTelvaObject* ItemOf(CTextView* view) { return DocOfEditor(view)->Item(); }
};

TEST_P(EditorKeysTest, KeysTypedAtTheCaretAreTheItemsTokensAfterASave)
{
    // The helpers return closures that run later, in the loop. They copy the key, character or
    // text pointer, since the helper's own parameters are gone by then.
    auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [this, k, m](CTextView* view) { Type(view, k, m); };
    };
    auto typed = [this](char c) { return [this, c](CTextView* view) { Type(view, c); }; };
    auto text = [this](const char* t) {
        return [this, t](CTextView* view) { TypeText(view, QString::fromUtf8(t)); };
    };
    // The clipboard is filled when the row runs. Filling it while the table is built would leave
    // the text of the last pasting row for all of them.
    auto pasted = [this](const char* t) {
        return [this, t](CTextView* view) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(t));
            Type(view, Qt::Key_V, Qt::ControlModifier);
        };
    };
    // Sends the commit straight to the edit widget. No key event is involved, so this covers the
    // input method's own way into the text, which has to refuse and convert as typing does.
    auto composed = [this](const char* t) {
        return [t](CTextView* view) {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8(t));
            QApplication::sendEvent(Edit(view), &commit);
        };
    };
    const KeyCase cases[] = {
        {"* is the multiplication sign", 3, 1, typed('*'), Bytes({'A', 0x0D, 'B', 0x0C, 'C', 0xA9})},
        {"/ is the division sign", 3, 1, typed('/'), Bytes({'A', 0x0D, 'B', 0x0C, 'C', 0xB9})},
        {"a letter", 3, 0, typed('D'), Bytes({'A', 0x0D, 'B', 0x0C, 'D', 'C'})},
        {"Enter at a line end: a line of its own", 1, 2, key(Qt::Key_Return),
         Bytes({'A', 0x0D, 0x0D, 'B', 0x0C, 'C'})},
        {"Enter at the last line's end", 3, 1, key(Qt::Key_Return), Bytes({'A', 0x0D, 'B', 0x0C, 'C', 0x0D})},
        {"Enter inside a line splits it", 3, 0, key(Qt::Key_Enter), Bytes({'A', 0x0D, 'B', 0x0C, 0x0D, 'C'})},
        {"Backspace after a newline", 1, 2, key(Qt::Key_Backspace), Bytes({'A', 'B', 0x0C, 'C'})},
        {"Backspace after a display", 2, 2, key(Qt::Key_Backspace), Bytes({'A', 0x0D, 'B', 'C'})},
        {"Backspace at a line start takes the display", 3, 0, key(Qt::Key_Backspace),
         Bytes({'A', 0x0D, 'B', 'C'})},
        {"Backspace at a line start takes the newline", 2, 0, key(Qt::Key_Backspace),
         Bytes({'A', 'B', 0x0C, 'C'})},
        {"Backspace of a letter", 1, 1, key(Qt::Key_Backspace), Bytes({0x0D, 'B', 0x0C, 'C'})},
        {"Delete of a newline", 1, 1, key(Qt::Key_Delete), Bytes({'A', 'B', 0x0C, 'C'})},
        {"a pasted multiplication sign and digit", 3, 1, pasted("\u00D72"),
         Bytes({'A', 0x0D, 'B', 0x0C, 'C', 0xA9, '2'})},
        {"an input method's multiplication sign", 3, 1, composed("\u00D7"), Bytes({'A', 0x0D, 'B', 0x0C, 'C', 0xA9})},
        {"an input method's \u0159 is refused", 3, 1, composed("\u0159"), ""},
        {"Backspace at the start of line 2 is refused", 1, 0, key(Qt::Key_Backspace), ""},
        {"Delete at the end of line 1 is refused", 0, 10, key(Qt::Key_Delete), ""},
        {"typing in line 1 is refused", 0, 3, typed('X'), ""},
        {"Enter inside line 1 is refused", 0, 3, key(Qt::Key_Return), ""},
        {"a typed \u0159 is refused", 3, 1, text("\u0159"), ""},
        {"a pasted \u0159 is refused", 3, 1, pasted("B\u0159"), ""},
        {"a code no name holds is refused", 3, 1, text("\u0100"), ""},
        {"a tab is refused", 3, 1, key(Qt::Key_Tab), ""},
        {"Shift+Enter is Enter", 3, 1, key(Qt::Key_Return, Qt::ShiftModifier), Bytes({'A', 0x0D, 'B', 0x0C, 'C', 0x0D})},
    };
    // The order in the body matters: the state before the save shows what the keys did, and the
    // tokens can be compared only after the save has stored them.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTextView* view = OpenProgram(kProgram);
        ASSERT_NE(view, nullptr);
        // Connected after the editor has opened and before the first key, so the count belongs to
        // this row's keys.
        QSignalSpy refused(Edit(view), &CCalcTextEdit::inputRefused);
        Caret(view, c.line, c.column);
        c.keys(view);
        const bool expectRefused = c.tokens.empty();
        // Tests whether there was a refusal, not how many signals a row gave.
        EXPECT_EQ(refused.count() > 0, expectRefused);
        // A refused key must not mark the document as changed, or closing the editor would ask
        // about an edit that never happened.
        EXPECT_EQ(DocOfEditor(view)->IsModified(), !expectRefused);
        EXPECT_TRUE(Text(view).startsWith("Filename:P\n"));
        // Refused rows are saved too. Their item must still hold kProgram, so a refused character
        // cannot slip in through the save.
        Save(view);
        EXPECT_FALSE(DocOfEditor(view)->IsModified());
        EXPECT_EQ(Hex(ProgramTokens(ItemOf(view))), Hex(expectRefused ? kProgram : c.tokens));
        // Closes this row's catalog and editor, which makes view invalid. The next row opens its
        // own.
        app->app->CloseAllDocuments();
        Settle();
    }
}

// Looks at the character codes of the edit's text, where the table above looks at tokens. The
// multiplication sign is token 0xA9 in both families, but its character is 0xA3 in one and 0xC0 in
// the other.
TEST_P(EditorKeysTest, TheKeysTypeTheLinesOwnCharacters)
{
    const bool rk = GetParam() == ItemFamily::B;
    CTextView* view = OpenProgram(Bytes({'A'}));
    ASSERT_NE(view, nullptr);
    Caret(view, 1, 1);
    Type(view, '*');
    Type(view, '/');
    Type(view, Qt::Key_Return);
    std::string bytes;
    ASSERT_TRUE(Edit(view)->ToCalc(Text(view), bytes));
    // The first line break follows the 10 characters of "Filename:P", so the part compared starts
    // at byte 12. One Enter accounts for its last three bytes: the newline sign and then CR LF.
    EXPECT_EQ(Hex(bytes.substr(bytes.find("\r\n") + 2)),
              Hex(rk ? Bytes({'A', 0xA3, 0xA4, 0xB7, 0x0D, 0x0A}) : Bytes({'A', 0xC0, 0xC1, 0xD9, 0x0D, 0x0A})));
    EXPECT_EQ(Edit(view)->textCursor().blockNumber(), 2) << "the caret below the new line";
}

TEST_P(EditorKeysTest, TheEditorKeepsItsOwnEditingKeys)
{
    CTextView* view = OpenProgram(Bytes({'A', 'B', 'C'}));
    ASSERT_NE(view, nullptr);
    // Delete is the main window's accelerator of Delete (57632), which
    // without a selection deletes nothing: here it deletes a character.
    Caret(view, 1, 0);
    // With the caret at 1, 0 and nothing selected, the A goes.
    Type(view, Qt::Key_Delete);
    EXPECT_EQ(Text(view), "Filename:P\nBC");
    // Undo has to clear the modified flag as well as bring back the text, because the document is
    // then equal to what was loaded.
    Type(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(view), "Filename:P\nABC");
    EXPECT_FALSE(DocOfEditor(view)->IsModified()) << "undone to the text as it was";
    // Alt+Backspace is the main window's undo, the editor's Backspace not.
    Type(view, 'X');
    Type(view, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Text(view), "Filename:P\nABC");
    // Ctrl+C copies the editor's selection, Ctrl+V pastes it there.
    Caret(view, 1, 0);
    // Two steps to the right from the line start select "AB".
    Type(view, Qt::Key_Right, Qt::ShiftModifier);
    Type(view, Qt::Key_Right, Qt::ShiftModifier);
    Type(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "AB");
    // End drops the selection and puts the caret behind C. Without it the paste would replace "AB"
    // by itself and the text would stay "ABC".
    Type(view, Qt::Key_End);
    Type(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(view), "Filename:P\nABCAB");
    // Select all and the menu's Delete.
    Type(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(Enabled(kCmdEditCut)) << "the selection takes in line 1";
    Caret(view, 1, 3);
    Type(view, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(Run(kCmdEditClear));
    EXPECT_EQ(Text(view), "Filename:P\nABC");
    // The save shows that the item gets the text left after all these edits, including those made
    // by menu command.
    Save(view);
    EXPECT_EQ(ProgramTokens(DocOfEditor(view)->Item()), "ABC");
}

TEST_P(EditorKeysTest, TheMouseNeitherDragsTextAwayNorTheContextMenuEditsLineOne)
{
    CTextView* view = OpenProgram(Bytes({'A', 'B'}));
    ASSERT_NE(view, nullptr);
    Type(view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(Edit(view)->textCursor().hasSelection());
    // A press inside the selection places the caret (no drag starts).
    QWidget* area = Edit(view)->viewport();
    const QPoint inside = Edit(view)->cursorRect(QTextCursor(Edit(view)->document())).center() + QPoint(20, 0);
    QTest::mousePress(area, Qt::LeftButton, {}, inside);
    // The button is still down during this move, and the distance is far enough to begin a drag of
    // the selected text if the editor allowed one.
    QTest::mouseMove(area, inside + QPoint(60, 40));
    QTest::mouseRelease(area, Qt::LeftButton, {}, inside + QPoint(60, 40));
    EXPECT_EQ(Text(view), "Filename:P\nAB");
    // The start of the selection is compared because moving right and down with the button held
    // may extend a selection from the pressed place. Its start stays where the press was.
    EXPECT_EQ(Edit(view)->textCursor().selectionStart(), Edit(view)->cursorForPosition(inside).position());

    // The context menu: the program's texts, nothing that would cut line 1.
    QGuiApplication::clipboard()->setText("X");
    // The press above gave up the first selection, so everything is selected again for the menu.
    Type(view, Qt::Key_A, Qt::ControlModifier);
    QStringList items;
    // Has to be set before the event is sent: the menu runs its own event loop and sendEvent
    // returns only after it closes. The timer fires inside that loop, notes the items and closes
    // the menu. If no menu is up, the list stays empty and the comparison fails.
    QTimer::singleShot(0, [&items] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    items << action->text() + (action->isEnabled() ? "" : " (off)");
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, area->mapToGlobal(inside));
    QApplication::sendEvent(area, &event);
    EXPECT_EQ(items, (QStringList{"Vyj&mout (off)", "&Kopírovat", "V&ložit", "&Odstranit (off)", "Vybrat &vše"}));
    EXPECT_EQ(Text(view), "Filename:P\nAB");
}

TEST_P(EditorKeysTest, AClipboardThatCannotBeReadSaysSoAndLosesNothing)
{
    CTextView* view = OpenProgram(Bytes({'A', 'B', 'C'}));
    ASSERT_NE(view, nullptr);
    // The whole program line is selected so that a paste which removed the selection before
    // reading the clipboard would show as lost text.
    Caret(view, 1, 0);
    Type(view, Qt::Key_End, Qt::ShiftModifier);
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(new CUnreadableMimeData);
    Type(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgClipboardUnreadable});
    EXPECT_EQ(Text(view), "Filename:P\nABC");
    EXPECT_TRUE(Edit(view)->textCursor().hasSelection());
    EXPECT_FALSE(DocOfEditor(view)->IsModified());
    // The menu's paste says the same.
    messages.Clear();
    ASSERT_TRUE(Run(kCmdEditPaste));
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgClipboardUnreadable});
    EXPECT_EQ(Text(view), "Filename:P\nABC");
    // Drops the unreadable data, so that it is not left on the clipboard for whatever runs next.
    QGuiApplication::clipboard()->clear();
}

TEST_P(EditorKeysTest, TheTextStopsAtTheLimit)
{
    // "Filename:P" and its line break are 12 of the 29000.
    const int room = CCalcTextEdit::kTextLimit - 12;
    CTextView* view = OpenProgram(std::string(room - 2, 'A'));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(messages.Ids().empty()) << "room for two more";
    EXPECT_FALSE(view->IsReadOnly());
    Caret(view, 1, 0);
    QSignalSpy refused(Edit(view), &CCalcTextEdit::inputRefused);
    // These two letters bring the length from 28998 to exactly 29000. Reaching the limit is
    // allowed, going past it is not.
    Type(view, 'B');
    Type(view, 'B');
    EXPECT_EQ(refused.count(), 0);
    EXPECT_EQ(Edit(view)->CalcLength(), CCalcTextEdit::kTextLimit);
    Type(view, 'B');
    Type(view, Qt::Key_Return);
    // The third letter and Enter count one each. The spy keeps adding up, so the two-letter paste
    // below brings it to 3: a paste is refused once, not per character.
    EXPECT_EQ(refused.count(), 2);
    QGuiApplication::clipboard()->setText("BB");
    Type(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(Edit(view)->CalcLength(), CCalcTextEdit::kTextLimit);
}

TEST_P(EditorKeysTest, AProgramBeyondTheLimitIsShownCutReadOnlyAndNeverStored)
{
    const std::string tokens(30000, 'A');
    CCatalogView* catalog = CatalogWith(GetParam(), {MakeProgram(GetParam(), "P", tokens)});
    CTextView* view = OpenEntry(catalog, "P");
    ASSERT_NE(view, nullptr);
    // The user is told once, on opening, that the text is not complete.
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgEditorMemory});
    EXPECT_EQ(Edit(view)->CalcLength(), CCalcTextEdit::kTextLimit);
    EXPECT_TRUE(view->IsReadOnly());
    Caret(view, 1, 0);
    Type(view, 'B');
    Type(view, Qt::Key_Delete);
    EXPECT_FALSE(DocOfEditor(view)->IsModified());
    EXPECT_FALSE(Enabled(kCmdFileSave));
    // The catalog's save leaves the item whole.
    DocOf(catalog)->FlushEditors();
    // Asked directly, the store must refuse as well. The cut text would otherwise replace 30000
    // tokens with 28988.
    EXPECT_FALSE(DocOfEditor(view)->StoreIntoItem());
    EXPECT_EQ(ProgramTokens(DocOfEditor(view)->Item()), tokens);
}

TEST_P(EditorKeysTest, BytesOnlyGenericNamesCoverOpenAndStoreBackUnchanged)
{
    // Codes without names of their own show as "@" and their hexadecimal
    // code; with a digit after them, and a prefix with a code of no token.
    const std::string tokens = GetParam() == ItemFamily::B
                                   ? Bytes({0x5C, '1', 0x7F, 0x03, 0xF7, 0x13, 'A', 0xF7, 0xFE, 0x0D, 0xEF})
                                   : Bytes({0x5C, '1', 0x7F, 0x03, 0xF7, 0x13, 'A', 0xF9, 0x4B, 0x0D, 0xEF});
    // The bytes go through the text form and back, so a name that reads back as a different code
    // would show in the last comparison.
    CTextView* view = OpenProgram(tokens);
    ASSERT_NE(view, nullptr);
    // The digit behind the name is a token of its own. Reading the text back must stop after the
    // two digits of 5C and keep the 1 apart.
    EXPECT_TRUE(Text(view).contains("@5C1")) << Text(view).toStdString();
    // A change made and taken back still stores the whole text.
    Caret(view, 1, 0);
    // Typing and Backspace restore the text without being an undo, so the document stays modified.
    // That is needed here: the save then converts the text instead of leaving the item alone.
    Type(view, '1');
    Type(view, Qt::Key_Backspace);
    ASSERT_TRUE(DocOfEditor(view)->IsModified());
    Save(view);
    EXPECT_TRUE(messages.Ids().empty());
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(view)->Item())), Hex(tokens));
}

// Runs the tests of the fixture once for each family. The names returned below become part of the
// test names, so they must differ and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ModelLines, EditorKeysTest, ::testing::Values(ItemFamily::B, ItemFamily::C),
                         [](const ::testing::TestParamInfo<ItemFamily>& info) {
                             return info.param == ItemFamily::B ? "Rk3100" : "Symbola";
                         });
