// The program editor and its catalog: the ways in, the title, read-only
// entries, storing into the item (the catalog modified and shown, the
// file written by the catalog), the save questions of one editor and of
// close all, what a save under the other model line stores, the editor's
// own model line, and a store that fails.

#include "EditorWindowSupport.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"
#include "catalog/CCatalog.h"
#include "platform/MessageIds.h"
#include "ui/editor/EditorFonts.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <map>

namespace {

// Every program entry of a list by name, with its tokens.
std::map<std::string, std::string> ProgramsOf(const CItemList& items)
{
    // Lists within items are followed to any depth and put into one flat map. If two entries share
    // a name, the one met last wins.
    std::map<std::string, std::string> programs;
    for (CTelvaObject* item : items) {
        // An item with children is not skipped afterwards. It goes on to the checks below and can
        // add entries of its own.
        if (item->GetChildren())
            for (const auto& [name, tokens] : ProgramsOf(*item->GetChildren()))
                programs[name] = tokens;
        if (!item->IsProgramText())
            continue;
        // One item may hold several programs, and each entry gets its own name in the map.
        for (int entry = 0; entry < item->GetEntryCount(); ++entry)
            programs[item->GetEntryName(entry)] = ProgramTokens(item, entry);
    }
    return programs;
}

// The programs of a file as the core reads it.
std::map<std::string, std::string> ProgramsInFile(const std::string& path)
{
    // A separate catalog object reads the file from disk, so the result does not depend on what an
    // open window holds in memory.
    CCatalog catalog;
    // A file that cannot be opened gives an empty map. Looking up a name in it with [] then yields
    // an empty string, not an error.
    if (!catalog.Open(path))
        return {};
    return ProgramsOf(*catalog.Items());
}

} // namespace

class EditorStoreTest : public EditorTest {
protected:
    // A copy of texts-memories.cat (HELLO, LOOP, GMEM1 ...) opened.
    CCatalogView* OpenTexts(const std::string& name = "t.cat")
    {
        // QFile::copy does not overwrite, so a test that opens several copies has to give each its
        // own name. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(QFile::copy(DataPath("familyb/texts-memories.cat"), Path(name)));
        return Open(Path(name));
    }
    // The text documents of the whole application. DocOf(catalog)->Editors() is the list of a
    // single catalog, and the tests compare both.
    std::vector<CTextDoc*> Editors() const
    {
        std::vector<CTextDoc*> editors;
        for (CRkDocument* document : app->app->TextTemplate()->Documents())
            editors.push_back(dynamic_cast<CTextDoc*>(document));
        return editors;
    }
};

// Three ways of opening act on two entries, so an entry opened again must lead to its existing
// editor.
TEST_F(EditorStoreTest, EntriesOpenByEnterDoubleClickAndOpenItemOnceEach)
{
    CCatalogView* catalog = OpenTexts();
    ASSERT_NE(catalog, nullptr);
    CTextView* hello = OpenEntry(catalog, "HELLO");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(DocOfEditor(hello)->GetTitle(), "t.cat(HELLO)");
    EXPECT_EQ(hello->GetParentFrame()->windowTitle(), "t.cat(HELLO)");
    EXPECT_EQ(DocOfEditor(hello)->CatalogPath(), Path("t.cat"));
    EXPECT_TRUE(DocOfEditor(hello)->GetPathName().isEmpty()) << "no file of its own";
    // The first two lines are enough: the name line, which is not part of the program, and the
    // first program line with its newline sign.
    EXPECT_EQ(Text(hello).section('\n', 0, 1), QString::fromUtf8("Filename:HELLO\n\"HELLO\"↵"));
    EXPECT_EQ(Edit(hello)->textCursor().blockNumber(), 1) << "the caret at the start of line 2";
    EXPECT_EQ(Edit(hello)->textCursor().positionInBlock(), 0);
    EXPECT_TRUE(Edit(hello)->hasFocus());
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
    EXPECT_EQ(frame->CurrentMenuId(), 1003);
    EXPECT_FALSE(hello->IsReadOnly());
    EXPECT_FALSE(DocOfEditor(hello)->IsModified());

    // A double click on another entry, Open item on a third line.
    Activate(catalog);
    ClickName(catalog, "LOOP");
    QTest::mouseDClick(List(catalog)->viewport(), Qt::LeftButton, {}, LineCentre(catalog, Row(catalog, "LOOP")));
    // The release that ends the double click is sent as an event of its own.
    QTest::mouseRelease(List(catalog)->viewport(), Qt::LeftButton, {}, LineCentre(catalog, Row(catalog, "LOOP")));
    Settle();
    ASSERT_NE(ActiveEditor(), nullptr);
    EXPECT_EQ(DocOfEditor(ActiveEditor())->GetTitle(), "t.cat(LOOP)");
    Activate(catalog);
    ClickName(catalog, "HELLO");
    ASSERT_TRUE(Run(kCmdItemOpen));
    // The same view pointer proves that no second editor was made. Two editors on one item could
    // overwrite each other's saves.
    EXPECT_EQ(ActiveEditor(), hello) << "the open editor comes to the front";
    EXPECT_EQ(Editors().size(), 2u);
    EXPECT_EQ(DocOf(catalog)->Editors().size(), 2u);

    // Not every entry has a text.
    Activate(catalog);
    ClickName(catalog, "GMEM1");
    // The refusal must leave no empty editor behind, so the count below is still 2.
    Key(catalog, Qt::Key_Return);
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgNoTextForm});
    EXPECT_EQ(Editors().size(), 2u);

    // Closing an editor takes it off its catalog's list.
    Activate(catalog);
    // The catalog is the active window here, so the editor is closed from outside. Its catalog
    // must still drop it, or the list would keep a document that is gone.
    hello->GetParentFrame()->close();
    Settle();
    EXPECT_EQ(DocOf(catalog)->Editors().size(), 1u);
    // Closing the catalog closes the rest.
    Activate(catalog);
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Editors().empty());
}

TEST_F(EditorStoreTest, EntriesThatAreNotProgramsOpenReadOnly)
{
    ASSERT_TRUE(QFile::copy(DataPath("familyb/values-sample.cat"), Path("v.cat")));
    CCatalogView* catalog = Open(Path("v.cat"));
    ASSERT_NE(catalog, nullptr);
    CTextView* view = OpenEntry(catalog, "Mat A");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(DocOfEditor(view)->GetTitle(), "v.cat(Mat A)");
    EXPECT_TRUE(view->IsReadOnly());
    EXPECT_TRUE(Edit(view)->isReadOnly());
    // Kept before the attempts, so that the comparison covers the whole text and not just the line
    // typed in.
    const QString text = Text(view);
    Caret(view, 1, 0);
    Type(view, 'X');
    Type(view, Qt::Key_Delete);
    Type(view, Qt::Key_Return);
    QGuiApplication::clipboard()->setText("1");
    Type(view, Qt::Key_V, Qt::ControlModifier);
    // Sends a token command straight through the frame. Read-only has to hold for this way in as
    // well as for keys and the clipboard.
    frame->RouteCommand(TokenCommand(0, 0x31));
    EXPECT_EQ(Text(view), text);
    EXPECT_FALSE(DocOfEditor(view)->IsModified());
    EXPECT_FALSE(Enabled(kCmdFileSave));
    EXPECT_FALSE(Enabled(kCmdEditPaste));
    EXPECT_FALSE(Enabled(kCmdEditCut));
    // Copying still works.
    Type(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(Enabled(kCmdEditCopy));
    EXPECT_FALSE(DocOf(catalog)->IsModified());
}

TEST_F(EditorStoreTest, SavingStoresIntoTheItemAndTheCatalogWritesIt)
{
    CCatalogView* catalog = OpenTexts();
    ASSERT_NE(catalog, nullptr);
    CTextView* loop = OpenEntry(catalog, "LOOP");
    ASSERT_NE(loop, nullptr);
    // Read from the file before the edit and used as the base of the comparisons below.
    const std::string before = ProgramsInFile(File("t.cat"))["LOOP"];
    // "Next" ends the program, so the tokens typed here are appended: the expected result is the
    // old program, then 0x0D and Z.
    Caret(loop, 2, 4); // after "Next"
    Type(loop, Qt::Key_Return);
    Type(loop, 'Z');
    EXPECT_TRUE(Enabled(kCmdFileSave));
    // Typing changes the editor's document alone. The catalog is marked when the save puts the
    // text into the item.
    EXPECT_FALSE(DocOf(catalog)->IsModified());
    Save(loop);
    EXPECT_FALSE(DocOfEditor(loop)->IsModified());
    EXPECT_TRUE(DocOf(catalog)->IsModified());
    // Reads the catalog in memory. The same name read from the file a few lines below must still
    // give the old program.
    EXPECT_EQ(ProgramsOf(*DocOf(catalog)->Catalog().Items())["LOOP"], before + Bytes({0x0D, 'Z'}));
    // The editor stays where the user works.
    EXPECT_EQ(ActiveEditor(), loop);
    EXPECT_TRUE(Edit(loop)->hasFocus());
    EXPECT_EQ(ProgramsInFile(File("t.cat"))["LOOP"], before) << "the catalog writes the file";

    // The catalog's save stores a changed editor first.
    Type(loop, 'Y');
    // Ctrl+S goes to the window that is active. With the editor in front it would store into the
    // item and leave the file alone.
    Activate(catalog);
    Key(catalog, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(DocOfEditor(loop)->IsModified());
    EXPECT_FALSE(DocOf(catalog)->IsModified());
    // Y was never saved in the editor, so finding it in the file shows that the catalog's save
    // collected it.
    EXPECT_EQ(ProgramsInFile(File("t.cat"))["LOOP"], before + Bytes({0x0D, 'Z', 'Y'}));
    EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(EditorStoreTest, ClosingAChangedEditorAsksAboutItsChanges)
{
    CCatalogView* catalog = CatalogWith(ItemFamily::C, {MakeProgram(ItemFamily::C, "P", "A")});
    CTextView* view = OpenEntry(catalog, "P");
    ASSERT_NE(view, nullptr);
    Caret(view, 1, 1);
    Type(view, 'B');
    // Cancel: it stays.
    messages.Answer(IDCANCEL);
    ASSERT_TRUE(Run(kCmdFileClose));
    // Asserted before the first record is indexed.
    ASSERT_EQ(messages.Records().size(), 1u);
    EXPECT_EQ(messages.Records()[0].id, 61699);
    EXPECT_EQ(messages.Records()[0].kind, MessageKind::Question);
    EXPECT_EQ(Q(messages.Records()[0].text), "Uložit změny v souboru Catlg1(P)?");
    EXPECT_EQ(Editors().size(), 1u);
    EXPECT_TRUE(DocOfEditor(view)->IsModified());
    // No: it goes, the item as it was.
    messages.Answer(IDNO);
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Editors().empty());
    // The edit made "AB" in the window. After No the item must still be "A".
    EXPECT_EQ(ProgramsOf(*DocOf(catalog)->Catalog().Items())["P"], "A");
    EXPECT_TRUE(DocOf(catalog)->Editors().empty());
    // Yes: stored, then it goes.
    view = OpenEntry(catalog, "P");
    ASSERT_NE(view, nullptr);
    Caret(view, 1, 1);
    Type(view, 'C');
    messages.Answer(IDYES);
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Editors().empty());
    // Read after the editor has gone: the store has to finish before the window closes. C was
    // typed behind A, and the B refused with No is not there.
    EXPECT_EQ(ProgramsOf(*DocOf(catalog)->Catalog().Items())["P"], "AC");
    EXPECT_TRUE(DocOf(catalog)->IsModified());
}

// A changed editor has to be settled before its catalog, because its answer decides what the
// catalog holds when its own question comes.
TEST_F(EditorStoreTest, ClosingTheCatalogAsksForItsChangedEditorFirst)
{
    CCatalogView* catalog = OpenTexts();
    ASSERT_NE(catalog, nullptr);
    CTextView* hello = OpenEntry(catalog, "HELLO");
    ASSERT_NE(hello, nullptr);
    OpenEntry(catalog, "LOOP"); // unchanged: no question
    Caret(hello, 1, 0);
    Type(hello, 'Q');
    Activate(catalog);
    // Answers are used in the order the questions come.
    messages.Answer(IDYES); // the editor's changes
    messages.Answer(IDNO); // the catalog's
    ASSERT_TRUE(Run(kCmdFileClose));
    // Exactly two questions: LOOP is open too, but it has no changes to ask about.
    ASSERT_EQ(messages.Records().size(), 2u);
    EXPECT_EQ(Q(messages.Records()[0].text), "Uložit změny v souboru t.cat(HELLO)?");
    EXPECT_EQ(Q(messages.Records()[1].text), "Uložit změny v souboru " + Path("t.cat") + "?");
    EXPECT_TRUE(Editors().empty());
    EXPECT_TRUE(Catalogs()->Documents().empty());
    // Yes put Q into the item in memory, and No to the catalog then discarded it, so the file must
    // match the original byte for byte.
    EXPECT_EQ(ReadFileBytes(File("t.cat")), ReadFileBytes(DataPath("familyb/texts-memories.cat").toStdString()));
}

TEST_F(EditorStoreTest, CloseAllAsksEditorsWithTheSaveAllAndCloseAllAnswers)
{
    // The buttons are found by name. "6" is Yes and "2" is Cancel. "4005" stores and closes
    // without asking again, while "4006" closes without storing.
    struct Case {
        const char* button;
        bool stored; // the change reached the file
        bool closed;
    } cases[] = {{"4005", true, true}, {"4006", false, true}, {"6", true, true}, {"2", false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Gives t1.cat to t4.cat, so no row meets a file that an earlier one wrote.
        const std::string name = "t" + std::to_string(++n) + ".cat";
        CCatalogView* catalog = OpenTexts(name);
        ASSERT_NE(catalog, nullptr);
        const std::string before = ProgramsInFile(File(name))["HELLO"];
        CTextView* hello = OpenEntry(catalog, "HELLO");
        ASSERT_NE(hello, nullptr);
        Caret(hello, 1, 0);
        Type(hello, 'Q');
        QString prompt;
        // The steps are queued first because the dialog is modal: Run does not return until a step
        // has clicked a button.
        CModalDriver driver;
        // Captures by reference are fine here, as the step runs inside Run, while prompt and c are
        // still in scope.
        driver.Then([&prompt, &c](QWidget* dialog) {
            prompt = dialog->findChild<QLabel*>("prompt")->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
        });
        // Yes covers just the editor's question. Storing changes the catalog, which then asks in a
        // second dialog of the same kind.
        const bool yesAlone = std::string(c.button) == "6";
        if (yesAlone) // the catalog asks in turn
            driver.Then(CModalDriver::Click("6"));
        ASSERT_TRUE(Run(kCmdCloseAll));
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Seen(), yesAlone ? (QStringList{"3007", "3007"}) : QStringList{"3007"});
        EXPECT_EQ(prompt, "Uložit změny v souboru " + Q(name) + "(HELLO)?");
        EXPECT_TRUE(messages.Records().empty());
        // The answer for all must not outlast the command, or a later close would act on it
        // without asking.
        EXPECT_EQ(app->app->GetCloseAllState(), CloseAllState::None);
        EXPECT_EQ(Editors().empty(), c.closed);
        EXPECT_EQ(Catalogs()->Documents().empty(), c.closed);
        // Reads the file, so "stored" means that the change passed through the item and the
        // catalog to the disk.
        const std::string after = ProgramsInFile(File(name))["HELLO"];
        EXPECT_EQ(after != before, c.stored) << Hex(after);
        if (c.stored) {
            // The caret stood at the start of the program, so the stored tokens are Q followed by
            // the old ones.
            EXPECT_EQ(after, 'Q' + before);
        }
        // After Cancel the catalog and its editor are still open. They are closed here so that the
        // next row starts with none.
        app->app->CloseAllDocuments();
        Settle();
    }
}

TEST_F(EditorStoreTest, ASaveForTheOtherLineStoresOnlyChangedEditors)
{
    // Read back, the letters of "Answer" would be the Ans token and "wer".
    const std::string answer = "Answer";
    // Checks the premise: turning this text into tokens must change the bytes. If it did not,
    // storing an unchanged editor would go unnoticed.
    ASSERT_NE(TokenTextToBytes(answer, 4, true), answer);
    CCatalogView* catalog = CatalogWith(
        ItemFamily::B, {MakeProgram(ItemFamily::B, "ANSWER", answer), MakeProgram(ItemFamily::B, "TWO", "A")});
    // Opened but not edited. Its item has to keep its bytes through the save.
    ASSERT_NE(OpenEntry(catalog, "ANSWER"), nullptr);
    CTextView* two = OpenEntry(catalog, "TWO");
    ASSERT_NE(two, nullptr);
    Caret(two, 1, 1);
    Type(two, 'B');
    Activate(catalog);
    CModalDriver driver;
    // Queued before the command for the same reason as an answer: the file dialog blocks until it
    // is driven.
    driver.Then(CModalDriver::ChooseFile(Path("other.cat"), {"4017"}));
    ASSERT_TRUE(Run(kCmdFileSaveAs));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgConvertForSave});
    EXPECT_TRUE(Editors().empty()) << "the editors close before the conversion";
    EXPECT_EQ(DocOf(catalog)->Family(), ItemFamily::C);
    auto programs = ProgramsOf(*DocOf(catalog)->Catalog().Items());
    // Six plain letters must come out as six plain letters. The Ans token here would mean that the
    // untouched editor was stored.
    EXPECT_EQ(Hex(programs["ANSWER"]), Hex(answer));
    EXPECT_EQ(programs["TWO"], "AB");
    // Checked again from the file, since the catalog in memory and the bytes written could differ.
    programs = ProgramsInFile(File("other.cat"));
    EXPECT_EQ(Hex(programs["ANSWER"]), Hex(answer));
    EXPECT_EQ(programs["TWO"], "AB");
}

TEST_F(EditorStoreTest, AnEditorKeepsItsItemsModelLine)
{
    CCatalogView* catalog = CatalogWith(ItemFamily::B, {MakeProgram(ItemFamily::B, "P", "A")});
    CTextView* view = OpenEntry(catalog, "P");
    ASSERT_NE(view, nullptr);
    // Switches the current line while the editor of a family B item is open. The editor must go on
    // reading and showing its text as before.
    ASSERT_TRUE(Run(kCmdModelLine3));
    ASSERT_EQ(GetCurrentModelLine(), ModelLine::Symbola);
    Caret(view, 1, 1);
    Type(view, '*');
    Type(view, Qt::Key_Return);
    Save(view);
    // The SYMBOLA RK line's reading of the same glyphs would give 0xC0 (Ans).
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(view)->Item())), Hex(Bytes({'A', 0xA9, 0x0D})));
    EXPECT_EQ(view->EditorFont().family(), CalcFontFace(ItemFamily::B));
    Activate(catalog);
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
    // The new catalog becomes the active window, and the pane follows the active window.
    CatalogWith(ItemFamily::C, {});
    EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
    // Back in the first editor, the pane must show that item's line again.
    frame->MdiArea()->setActiveSubWindow(view->GetParentFrame());
    Settle();
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
    // A new editor too follows its item, not the current line.
    CCatalogView* symbola = CatalogWith(ItemFamily::C, {MakeProgram(ItemFamily::C, "Q", "A")});
    // The same check the other way round: the current line is switched while the item belongs to
    // family C, and the editor opens only then.
    ASSERT_TRUE(Run(kCmdModelLine2));
    CTextView* other = OpenEntry(symbola, "Q");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->EditorFont().family(), "VX380ALG");
    EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
}

TEST_F(EditorStoreTest, AStoreThatFailsKeepsTheTextUnsavedAndTheCatalogUnchanged)
{
    CCatalogView* catalog = CatalogWith(ItemFamily::B, {MakeProgram(ItemFamily::B, "P", "A")});
    // Cleared first, so that the check after the failed save speaks of that save and not of how
    // the catalog was made.
    DocOf(catalog)->SetModifiedFlag(false);
    CTextView* view = OpenEntry(catalog, "P");
    ASSERT_NE(view, nullptr);
    Caret(view, 1, 1);
    Type(view, 'B');
    // The limit is static and applies to all objects of the class, so it is lifted right after the
    // save, before any check can leave the test.
    CTelvaObject::SetAllocationLimitForTesting(2);
    Save(view);
    CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX);
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgSaveFailed});
    EXPECT_TRUE(DocOfEditor(view)->IsModified());
    EXPECT_FALSE(DocOf(catalog)->IsModified());
    // The item must hold its old tokens and not be emptied or half written, as it is the one copy
    // the catalog would save.
    EXPECT_EQ(ProgramTokens(DocOfEditor(view)->Item()), "A");
    EXPECT_EQ(Text(view), "Filename:P\nAB");
    // Closing with Yes keeps the window when the store fails.
    messages.Clear();
    messages.Answer(IDYES);
    CTelvaObject::SetAllocationLimitForTesting(2);
    // Run reports that the command was handled, not that the window closed.
    ASSERT_TRUE(Run(kCmdFileClose));
    CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX);
    // The order shows what happened: first the question, then the failure of the store that Yes
    // asked for.
    EXPECT_EQ(messages.Ids(), (std::vector<long>{61699, kMsgSaveFailed}));
    EXPECT_EQ(Editors().size(), 1u);
    // With the limit lifted the same text stores, so neither failure harmed the editor or its link
    // to the item.
    Save(view);
    EXPECT_EQ(ProgramTokens(DocOfEditor(view)->Item()), "AB");
}
