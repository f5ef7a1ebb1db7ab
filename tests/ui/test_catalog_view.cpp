// The catalog view: list box 11000 and its lines, folding with Enter,
// double click and Open item, select all, the rebuild after a change, the
// model line of the active window, opening entries in the editor, new
// items, and which commands are enabled when.

#include "CatalogWindowSupport.h"
#include "FakeCatalogEditor.h"

#include "ui/catalog/CCatalogFrame.h"
#include "ui/docview/CommandIds.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <map>

// Works catalog windows the way a user does, with clicks, keys and menu commands, and checks the
// list's lines, the selection, the messages and which commands are enabled. Tests open fixtures or
// files written for the occasion, unfold groups to reach their entries and read the result back as
// text lines, where "+" marks a folded group and "-" an unfolded one. Text editors are replaced by
// fakes that a shared opener creates and owns, and whose recorded calls show what the document
// asked of them. The program has to be stopped before that opener goes.
class CatalogViewTest : public CatalogWindowTest {
protected:
    // Documents still open at the end of a test may refer to fake editors, and Stop takes those
    // documents down. Releasing the opener first would destroy the editors while a document still
    // uses them.
    void TearDown() override
    {
        Stop();
        opener.reset();
    }
    // Empty until a test needs editors. Creating the object is enough to make documents use it, as
    // the tests below install it in no other way.
    std::unique_ptr<CFakeEditorOpener> opener;
};

TEST_F(CatalogViewTest, TheListFillsTheWindowInTheFixedPitchFont)
{
    CCatalogView* view = OpenData("familyb/whole-document.cat");
    ASSERT_NE(view, nullptr);
    CCatalogListBox* list = List(view);
    EXPECT_EQ(list->objectName(), "11000");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Made 32 average characters wide; the list's border lies just outside the view.
    auto* childFrame = dynamic_cast<CCatalogFrame*>(view->GetParentFrame());
    ASSERT_NE(childFrame, nullptr);
    // The width is derived from the list's own font. With an average character 8 pixels wide, the
    // window would be 256 pixels wide.
    EXPECT_EQ(childFrame->width(), 32 * QFontMetrics(list->font()).averageCharWidth());
    const int border = list->frameWidth();
    // The list is larger than the view by its border on each side, so the border is clipped away.
    // With a border of 1 and a view of 300 by 200, the list starts at -1, -1 and measures 302 by
    // 202.
    EXPECT_EQ(list->geometry(), view->rect().adjusted(-border, -border, border, border));
    childFrame->resize(300, 200);
    Settle();
    // The same relation has to hold after the resize, so the list must follow the view and not
    // keep its first size.
    EXPECT_EQ(list->geometry(), view->rect().adjusted(-border, -border, border, border));

    // Lines without a sign are kinds that cannot be unfolded. Groups arrive folded, and the first
    // line is selected without a click.
    EXPECT_EQ(Lines(view), (QStringList{" + Program", " + List File", " + Matrix", "   Var mem", " + Y=Data",
                                        "   Pict1", "   GMEM1", "   BACKUP"}));
    EXPECT_EQ(SelectedRows(view), QList<int>{0});
}

TEST_F(CatalogViewTest, NamesShowTheCalculatorsGlyphs)
{
    // A matrix named M, arrow, theta.
    std::string text = ReadFileBytes(DataPath("familyc/items.cat").toStdString());
    // The replaced text "File Name:MAT_A" is 15 characters long, 10 for the label and 5 for the
    // name. If the fixture lost that text, find would return npos and replace would throw instead
    // of quietly testing the wrong name.
    text.replace(text.find("File Name:MAT_A"), 15, "File Name:M\\->\\theta");
    ASSERT_TRUE(WriteFileBytes(File("glyphs.cat"), text));
    CCatalogView* view = Open(Path("glyphs.cat"));
    ASSERT_NE(view, nullptr);
    UnfoldAll(view);
    // The file holds the escape text, while the list has to show the glyphs. Row gives -1 for a
    // line that is not there, so 0 or more means it was found.
    EXPECT_GE(Row(view, QString::fromUtf8("M→θ")), 0);
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(CatalogViewTest, EnterDoubleClickAndOpenItemFoldAndUnfold)
{
    CCatalogView* view = OpenData("familyb/whole-document.cat");
    ASSERT_NE(view, nullptr);
    // A double click unfolds.
    int program = Row(view, "Program");
    Click(view, program);
    // The single click before selects the line, as the first half of a real double click does. The
    // release afterwards lets the list see the button go up, so that no press is left hanging for
    // the next step.
    QTest::mouseDClick(List(view)->viewport(), Qt::LeftButton, {}, LineCentre(view, program));
    QTest::mouseRelease(List(view)->viewport(), Qt::LeftButton, {}, LineCentre(view, program));
    EXPECT_EQ(Lines(view).mid(0, 3), (QStringList{" - Program", "     HELLO", " + List File"}));
    // Enter folds it again.
    Key(view, Qt::Key_Return);
    EXPECT_EQ(Lines(view).mid(0, 2), (QStringList{" + Program", " + List File"}));
    // Several selected lines: each unfolds and stays selected; unfolded
    // children come back unfolded.
    ClickName(view, "List File");
    ClickName(view, "Y=Data", Qt::ControlModifier);
    ASSERT_TRUE(Run(kCmdItemOpen));
    EXPECT_EQ(Lines(view), (QStringList{" + Program", " - List File", "   + FILE1", " + Matrix", "   Var mem",
                                        " - Y=Data", "     V-Window", "     Graph Function", "   Pict1",
                                        "   GMEM1", "   BACKUP"}));
    // Unfolding List File inserts FILE1 below it and pushes Y=Data from row 4 to row 5. The
    // selection has to move with its line and not stay on the old row number.
    EXPECT_EQ(SelectedRows(view), (QList<int>{1, 5}));
    ClickName(view, "FILE1");
    Key(view, Qt::Key_Enter);
    EXPECT_EQ(Lines(view).mid(1, 4), (QStringList{" - List File", "   - FILE1", "       List 1", "       List 2"}));
    ClickName(view, "List File");
    // The first Return folds the group and the second unfolds it. FILE1 comes back open, so the
    // fold state of a child is kept while its parent hides it.
    Key(view, Qt::Key_Return);
    Key(view, Qt::Key_Return);
    EXPECT_EQ(Lines(view).mid(1, 4), (QStringList{" - List File", "   - FILE1", "       List 1", "       List 2"}));

    // Select all selects every line, then none.
    ASSERT_TRUE(Run(kCmdEditSelectAll));
    EXPECT_EQ(SelectedRows(view).size(), Lines(view).size());
    // Run while every line is selected, the same command clears the selection. With nothing
    // selected, Open item has to be disabled.
    ASSERT_TRUE(Run(kCmdEditSelectAll));
    EXPECT_TRUE(SelectedRows(view).isEmpty());
    EXPECT_FALSE(Enabled(kCmdItemOpen));
    EXPECT_TRUE(messages.Records().empty());

    // The closed kinds never unfold.
    CCatalogView* backup = OpenData("familyc/backup.cat");
    EXPECT_EQ(Lines(backup), QStringList{"   Backup"});
}

TEST_F(CatalogViewTest, ARebuildKeepsUnfoldedLinesOneSelectedLineTheTopLineAndTheFocus)
{
    CCatalogView* target = OpenData("familyb/values-sample.cat");
    CCatalogView* source = OpenData("familyb/whole-document.cat");
    ASSERT_TRUE(target && source);
    // The source was opened last and is therefore active, so the copy needs no Activate before it.
    ClickName(source, "Program");
    ASSERT_TRUE(Run(kCmdEditCopy));

    Activate(target);
    // Room for about six lines forces a scroll bar. Without one the top line could not be moved,
    // and the check that it is kept would mean nothing.
    target->GetParentFrame()->resize(260, 6 * QFontMetrics(List(target)->font()).lineSpacing() + 40);
    Settle();
    UnfoldAll(target);
    const int lines = static_cast<int>(Lines(target).size());
    ASSERT_GT(List(target)->verticalScrollBar()->maximum(), 1) << "the window shows only a part";
    List(target)->verticalScrollBar()->setValue(2);
    ClickName(target, "List 2");
    ClickName(target, "Mat A", Qt::ControlModifier);
    const int listTwo = Row(target, "List 2");
    ASSERT_TRUE(Run(kCmdEditPaste));
    // The program went in at the end; everything unfolded stays so.
    QStringList after = Lines(target);
    // The pasted group adds a single line although it holds a program, because a new group arrives
    // folded.
    EXPECT_EQ(after.size(), lines + 1);
    EXPECT_EQ(after.back(), " + Program");
    EXPECT_EQ(after.mid(0, lines), Lines(target).mid(0, lines));
    // Two lines were selected before the paste. The rebuild keeps one of them, the upper one, here
    // List 2.
    EXPECT_EQ(SelectedRows(target), QList<int>{listTwo});
    EXPECT_EQ(List(target)->verticalScrollBar()->value(), 2);
    EXPECT_TRUE(List(target)->hasFocus());
    EXPECT_TRUE(DocOf(target)->IsModified());
}

TEST_F(CatalogViewTest, TheActiveWindowShowsItsModelLine)
{
    CCatalogView* rk = OpenData("familyb/values-sample.cat");
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
    CCatalogView* symbola = OpenData("familyc/items.cat");
    EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
    Activate(rk);
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
    EXPECT_TRUE(List(rk)->hasFocus());
    Activate(symbola);
    EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
    // Closing the active window activates the remaining one, and the pane has to follow that too.
    // With the last catalog gone it is empty and must not keep the old text.
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_EQ(ModelLinePane(), "");
}

TEST_F(CatalogViewTest, EntriesOpenInTheEditorOnceOrSayTheyHaveNoText)
{
    CCatalogView* view = OpenData("familyb/texts-memories.cat");
    ASSERT_NE(view, nullptr);
    UnfoldAll(view);
    // Without an editor opener every entry is one without a text form.
    CCatalogDoc::SetEditorOpener({});
    ClickName(view, "HELLO");
    Key(view, Qt::Key_Return);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6040});
    EXPECT_EQ(Q(messages.Records()[0].text), "HELLO has no text format");

    opener = std::make_unique<CFakeEditorOpener>();
    messages.Clear();
    ClickName(view, "HELLO");
    ClickName(view, "LOOP", Qt::ControlModifier);
    ClickName(view, "GMEM1", Qt::ControlModifier);
    Key(view, Qt::Key_Return);
    const QString path = DocOf(view)->GetPathName();
    // Three lines are selected, but two names are recorded, each made of the document's path, a
    // line break and the entry. The entry without a text form gives its message and does not stop
    // the others from opening.
    EXPECT_EQ(opener->names, (QStringList{path + "\nHELLO", path + "\nLOOP"}));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6040}) << "the graph memory has no text";
    EXPECT_EQ(DocOf(view)->Editors().size(), 2u);
    // Once open, the editor comes to the front instead.
    ClickName(view, "HELLO");
    ASSERT_TRUE(Run(kCmdItemOpen));
    // Still two editors: the second request for HELLO finds the linked one and sends it
    // "activate". A new editor would leave two texts competing for the same entry.
    EXPECT_EQ(opener->editors.size(), 2u);
    EXPECT_EQ(opener->editors[0]->calls, std::vector<std::string>{"activate"});
    EXPECT_TRUE(DocOf(view)->FindEditor(opener->editors[1]->item, opener->editors[1]->entry));
}

TEST_F(CatalogViewTest, LinkedEditorsAreStoredBeforeASaveAndClosedBeforeTheCatalog)
{
    // A copy is used because this test saves the file and deletes it at the end, which must not
    // happen to the fixture.
    ASSERT_TRUE(QFile::copy(DataPath("familyb/texts-memories.cat"), Path("t.cat")));
    CCatalogView* view = Open(Path("t.cat"));
    ASSERT_NE(view, nullptr);
    opener = std::make_unique<CFakeEditorOpener>();
    UnfoldAll(view);
    ClickName(view, "HELLO");
    ClickName(view, "LOOP", Qt::ControlModifier);
    Key(view, Qt::Key_Return);
    ASSERT_EQ(opener->editors.size(), 2u);
    // The raw pointers stay usable after the catalog has closed, because the opener keeps the
    // objects. The call lists are read after that point.
    CFakeCatalogEditor* hello = opener->editors[0].get();
    CFakeCatalogEditor* loop = opener->editors[1].get();

    // Save follows the editors too.
    EXPECT_FALSE(Enabled(kCmdFileSave));
    loop->modified = true;
    // The document itself is unchanged here, so Save has to look at the linked editors as well.
    EXPECT_TRUE(Enabled(kCmdFileSave));
    ASSERT_TRUE(Run(kCmdFileSave));
    // The save asks the changed editor to store its text and leaves the unchanged one alone.
    // Without this step the file would be written with the old entry.
    EXPECT_EQ(loop->calls, std::vector<std::string>{"store"});
    EXPECT_TRUE(hello->calls.empty());

    // Closing asks each editor first; a refusal keeps everything open.
    hello->refuse = true;
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Catalogs()->HasDocument(DocOf(view)));
    // The first editor refuses and the closing stops there. The call list of the other one further
    // down holds a single "save", which comes from the second attempt.
    EXPECT_EQ(hello->calls, std::vector<std::string>{"save"});
    hello->refuse = false;
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Catalogs()->Documents().empty());
    // The entries are the refused question, the repeated one and then the closing. An editor is
    // closed after it has agreed, and not before.
    EXPECT_EQ(hello->calls, (std::vector<std::string>{"save", "save", "close"}));
    EXPECT_EQ(loop->calls, (std::vector<std::string>{"store", "save", "close"}));

    // Delete file closes them without storing.
    view = Open(Path("t.cat"));
    UnfoldAll(view);
    ClickName(view, "HELLO");
    Key(view, Qt::Key_Return);
    // The opener still holds the editors of the closed catalog, so the one just opened is the last
    // in the list.
    CFakeCatalogEditor* last = opener->editors.back().get();
    last->modified = true;
    ASSERT_TRUE(Run(kCmdDeleteFile));
    // Although the editor is marked modified, neither "store" nor "save" appears: its text belongs
    // to a file that is about to go.
    EXPECT_EQ(last->calls, std::vector<std::string>{"close"});
    EXPECT_FALSE(QFileInfo::exists(Path("t.cat")));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6103});
}

TEST_F(CatalogViewTest, NewItemMakesAProgramOfTheDocumentsLine)
{
    CCatalogView* view = New(4);
    ASSERT_NE(view, nullptr);
    QString shown;
    CModalDriver driver;
    // The step runs while Run waits for the dialog, so the typed text is carried out through the
    // captured reference and checked afterwards.
    driver.Then([&shown](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Nová položka");
        auto* name = dialog->findChild<QLineEdit*>("10600");
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->hasFocus());
        EXPECT_EQ(name->palette().color(QPalette::Text), QColor(Qt::blue));
        EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
        QTest::keyClicks(name, "a\\->b12345");
        shown = name->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kCmdItemNew));
    // Ten characters are typed and eight stay. The limit counts the escape for the arrow as the
    // three characters it consists of: a, \, -, >, b, 1, 2, 3.
    EXPECT_EQ(shown, "a\\->b123") << "a ninth character is refused";
    UnfoldAll(view);
    // Program names are kept as escape text.
    EXPECT_EQ(Lines(view), (QStringList{" - Program", "     A\\->B123"}));
    EXPECT_TRUE(DocOf(view)->IsModified());

    // Storno, or OK without a name, makes nothing.
    CModalDriver cancel;
    // One driver serves both runs of the command: the first dialog gets a name and Storno, the
    // second gets OK with the field left empty.
    cancel.Then(CModalDriver::TypeAndClick("10600", "x", "2")).Then(CModalDriver::Click("1"));
    ASSERT_TRUE(Run(kCmdItemNew));
    ASSERT_TRUE(Run(kCmdItemNew));
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(Lines(view).size(), 2);
    EXPECT_TRUE(messages.Records().empty());
}

// Which commands a catalog window offers, after real clicks on its lines.
TEST_F(CatalogViewTest, EnablingRules)
{
    opener = std::make_unique<CFakeEditorOpener>();
    enum Copied { nothing, aProgramC, aBackupC, valuesB };
    struct Case {
        const char* what;
        const char* fixture;  // null: a new empty catalog of the SYMBOLA RK line
        std::vector<const char*> click; // the first plain, the others with Ctrl; "*" select all twice
        bool editor;          // a leaf clicked opened in the editor first
        Copied copied;
        // Commands that a case leaves out are not checked, so a missing entry says nothing about
        // whether the command is enabled.
        std::map<int, bool> enabled;
    };
    const int cut = kCmdEditCut, copy = kCmdEditCopy, paste = kCmdEditPaste, del = kCmdEditClear,
              all = kCmdEditSelectAll, file = kCmdDeleteFile, item = kCmdItemNew, open = kCmdItemOpen,
              save = kCmdFileSave, saveAs = kCmdFileSaveAs, close = kCmdFileClose;
    // The case with nothing copied has to stay first, because the loop does not empty the copy
    // list between rounds. The later cases vary one condition each: an entry open in an editor
    // blocks changes to it, a backup does not mix with other items, and items of the other model
    // line may be pasted.
    const Case cases[] = {
        {"a line, nothing copied", "familyb/whole-document.cat", {"Program"}, false, nothing,
         {{cut, true}, {copy, true}, {paste, false}, {del, true}, {all, true}, {file, true}, {item, true},
          {open, true}, {save, false}, {saveAs, true}, {close, true}}},
        {"an editor open", "familyc/items.cat", {"PROG1"}, true, aProgramC,
         {{cut, false}, {copy, false}, {paste, false}, {del, false}, {all, true}, {item, true}, {open, true}}},
        {"a program to paste", "familyc/items.cat", {"Matrix", "Picture"}, false, aProgramC,
         {{cut, true}, {copy, true}, {paste, true}, {del, true}, {open, true}}},
        {"nothing selected", "familyc/items.cat", {"*"}, false, aProgramC,
         {{cut, false}, {copy, false}, {paste, true}, {del, false}, {all, true}, {open, false}}},
        {"a backup document", "familyc/backup.cat", {"Backup"}, false, aProgramC,
         {{paste, false}, {item, false}, {cut, true}, {open, true}}},
        {"a backup into a program document", "familyc/items.cat", {"Program"}, false, aBackupC,
         {{paste, false}, {item, true}}},
        {"an empty document takes anything", nullptr, {}, false, aBackupC,
         {{paste, true}, {all, false}, {cut, false}, {copy, false}, {del, false}, {open, false}, {item, true},
          {file, true}, {save, false}}},
        {"the other line's items", "familyc/items.cat", {"List"}, false, valuesB, {{paste, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy list, filled by Copy in a window of its own.
        if (c.copied != nothing) {
            const char* from = c.copied == valuesB ? "familyb/values-sample.cat"
                                                   : (c.copied == aBackupC ? "familyc/backup.cat" : "familyc/items.cat");
            CCatalogView* source = OpenData(from);
            ASSERT_NE(source, nullptr);
            ClickName(source, c.copied == valuesB ? "List File" : (c.copied == aBackupC ? "Backup" : "Program"));
            ASSERT_TRUE(Run(kCmdEditCopy));
        }
        CCatalogView* view = c.fixture ? OpenData(c.fixture) : New(5);
        ASSERT_NE(view, nullptr);
        Activate(view);
        // Entries inside groups have no line until the groups are open, so unfolding has to come
        // before the clicks by name.
        if (c.editor || !c.click.empty())
            UnfoldAll(view);
        for (size_t k = 0; k < c.click.size(); ++k) {
            if (std::string(c.click[k]) == "*") {
                Run(kCmdEditSelectAll);
                // Select all works as a switch, so its result depends on what was selected before.
                // If the first run selected the lines, a second one clears them; if it cleared
                // them, nothing more is needed.
                if (!SelectedRows(view).isEmpty())
                    Run(kCmdEditSelectAll);
                continue;
            }
            ClickName(view, c.click[k], k ? Qt::ControlModifier : Qt::NoModifier);
        }
        if (c.editor) {
            Key(view, Qt::Key_Return);
            ASSERT_EQ(DocOf(view)->Editors().size(), 1u);
            // Opening the editor may have moved the focus or the selection, so the entry is
            // clicked again and the rules are checked with that line selected.
            ClickName(view, c.click.front());
        }
        for (const auto& [command, on] : c.enabled)
            EXPECT_EQ(Enabled(command), on) << command;
        // The windows go after each case, so the next one starts without leftover documents,
        // editors or selections.
        Catalogs()->CloseAllDocuments();
        Settle();
    }
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(CatalogViewTest, DeletingTheLastEntryRemovesTheItemAndAnEmptiedGroup)
{
    CCatalogView* view = OpenData("familyb/values-sample.cat");
    UnfoldAll(view);
    // The matrix item goes with its only entry.
    ClickName(view, "Mat A");
    Key(view, Qt::Key_Delete);
    EXPECT_EQ(Row(view, "Matrix"), -1);
    EXPECT_EQ(Row(view, "Mat A"), -1);
    // The list file goes with its last list.
    ClickName(view, "List 1");
    Key(view, Qt::Key_Delete);
    // List 2 is still there, so the group has to survive the first deletion.
    EXPECT_GE(Row(view, "List File"), 0);
    // The next click needs the line of List 2, so the groups are unfolded again after the list has
    // changed.
    UnfoldAll(view);
    ClickName(view, "List 2");
    Key(view, Qt::Key_Delete);
    EXPECT_EQ(Row(view, "List File"), -1);
    EXPECT_EQ(Row(view, "FILE1"), -1);
    EXPECT_EQ(Lines(view), (QStringList{"   Var mem", " - Y=Data", "     V-Window"}));
    EXPECT_TRUE(DocOf(view)->IsModified());
}

TEST_F(CatalogViewTest, AGroupAndOneOfItsChildrenCopyTheGroupOnce)
{
    CCatalogView* source = OpenData("familyb/values-sample.cat");
    UnfoldAll(source);
    ClickName(source, "List File");
    ClickName(source, "List 2", Qt::ControlModifier);
    ASSERT_EQ(SelectedRows(source).size(), 2);
    QTest::keyClick(List(source), Qt::Key_C, Qt::ControlModifier);
    // List 2 already belongs to the selected List File, so the copy list holds one item and not
    // two. Otherwise the paste would bring the same list twice and ask about overwriting.
    ASSERT_EQ(app->app->CopyList()->size(), 1u);
    CCatalogView* target = New(4);
    Activate(target);
    // The keys go to the list of the target, which shows that the shortcuts work there just as the
    // menu commands do.
    Key(target, Qt::Key_V, Qt::ControlModifier);
    UnfoldAll(target);
    EXPECT_EQ(Lines(target), (QStringList{" - List File", "   - FILE1", "       List 1", "       List 2"}));
    EXPECT_TRUE(messages.Records().empty()) << "no overwrite question: nothing doubled";

    // Cut is Copy, then Delete.
    Activate(source);
    ClickName(source, "Mat A");
    Key(source, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Row(source, "Mat A"), -1);
    Activate(target);
    // Shift+Insert is the second key for Paste. The matrix has already gone from the source, so
    // what arrives comes from the copy list.
    Key(target, Qt::Key_Insert, Qt::ShiftModifier);
    UnfoldAll(target);
    EXPECT_GE(Row(target, "Mat A"), 0);
}

// The main window with a catalog of each model line, groups unfolded.
TEST_F(CatalogViewTest, ScreenshotOfTwoCatalogs)
{
    std::string text = ReadFileBytes(DataPath("familyc/items.cat").toStdString());
    // The same renaming as in the glyph test, so the picture also shows a name with an arrow and a
    // theta.
    text.replace(text.find("File Name:MAT_A"), 15, "File Name:M\\->\\theta");
    ASSERT_TRUE(WriteFileBytes(File("symbola.cat"), text));
    CCatalogView* rk = OpenData("familyb/whole-document.cat");
    CCatalogView* symbola = Open(Path("symbola.cat"));
    ASSERT_TRUE(rk && symbola);
    // Both windows have to be visible side by side before lines are unfolded and selected, or one
    // could cover the other in the picture.
    ASSERT_TRUE(Run(kCmdWindowTileVert));
    UnfoldAll(rk);
    UnfoldAll(symbola);
    Activate(rk);
    ClickName(rk, "List 1");
    Activate(symbola);
    ClickName(symbola, QString::fromUtf8("M→θ"));
    // Pending layout and paint events are worked off first, so the picture shows the final state
    // of both lists.
    Settle();
    EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
    EXPECT_TRUE(SaveScreenshot(frame, "catalogs"));
}
