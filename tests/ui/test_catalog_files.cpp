// Catalog windows and their files: opening from everywhere the program
// takes files, Save and Save As through the save dialog with its model
// line, and what a failed or refused save leaves.

#include "CatalogWindowSupport.h"

#include "ui/docview/CommandIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

namespace {

// Six contents, each in a .cat and a .tlv form. A fixture added here must lie under familyb/ or
// familyc/, because a path without the first prefix is expected to give a family C document.
const char* const kFixtures[] = {
    "familyb/images-picture.cat", "familyb/images-picture.tlv", "familyb/texts-memories.cat",
    "familyb/texts-memories.tlv", "familyb/values-sample.cat",  "familyb/values-sample.tlv",
    "familyb/whole-document.cat", "familyb/whole-document.tlv", "familyc/backup.cat",
    "familyc/backup.tlv",         "familyc/items.cat",          "familyc/items.tlv",
};

// The expected family comes from the directory name, not from the file's bytes, so the check stays
// independent of the code that recognises the family. "familyc/backup.cat" gives false, and the
// caller then expects ItemFamily::C and the pane text "SYMBOLA RK".
bool IsFamilyB(const QString& fixture)
{
    return fixture.startsWith("familyb/");
}

QColor TextColour(QWidget* widget)
{
    return widget->palette().color(QPalette::Text);
}

} // namespace

// Each round opens one fixture and saves it unchanged under the same file name in the test's own
// directory. The windows of earlier rounds are not closed, so the round also relies on the newest
// window being the active one.
TEST_F(CatalogWindowTest, EveryFixtureOpensThroughTheOpenDialogAndSavesAsTheSameBytes)
{
    for (const char* name : kFixtures) {
        const QString fixture = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        // The answers are queued before the command runs, because a modal dialog holds Run up
        // until something closes it. Done then tells that the queued steps were used up, and Seen
        // lists the dialogs that came, so an unexpected extra one fails the comparison.
        CModalDriver open;
        open.Then(CModalDriver::ChooseFile(DataPath(fixture)));
        ASSERT_TRUE(Run(kCmdFileOpen));
        EXPECT_TRUE(open.Done());
        EXPECT_EQ(open.Seen(), QStringList{"openFile"});
        CCatalogView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        CCatalogDoc* doc = DocOf(view);
        EXPECT_EQ(doc->GetPathName(), QFileInfo(DataPath(fixture)).absoluteFilePath());
        EXPECT_EQ(doc->Family(), IsFamilyB(fixture) ? ItemFamily::B : ItemFamily::C);
        EXPECT_EQ(ModelLinePane(), IsFamilyB(fixture) ? "rk-3100/5600" : "SYMBOLA RK");
        EXPECT_FALSE(Lines(view).isEmpty());
        EXPECT_FALSE(Enabled(kCmdFileSave)) << "nothing changed";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no wait cursor left";

        // The directory part of the fixture is dropped, which works because the file names in
        // kFixtures are unique across both families. Two equal names would make the later round
        // meet an existing file and an overwrite question that the driver has no step for.
        const QString copy = Path(QFileInfo(fixture).fileName().toStdString());
        CModalDriver save;
        save.Then(CModalDriver::ChooseFile(copy));
        ASSERT_TRUE(Run(kCmdFileSaveAs));
        EXPECT_TRUE(save.Done());
        EXPECT_EQ(save.Seen(), QStringList{"3097"});
        // Reading and writing have to be lossless down to the byte, for the raw form as well as
        // the catalog form. A changed line ending or item order would already fail here.
        EXPECT_EQ(ReadFileBytes(copy.toStdString()), ReadFileBytes(DataPath(fixture).toStdString()));
        EXPECT_EQ(doc->GetPathName(), copy);
        EXPECT_EQ(doc->GetTitle(), QFileInfo(copy).fileName());
        EXPECT_EQ(app->app->RecentFiles().value(0), copy);
        EXPECT_FALSE(doc->IsModified());
    }
    // The streamed text is evaluated when the check fails, and then there is at least one record,
    // so front() is not called on an empty list.
    EXPECT_TRUE(messages.Records().empty()) << messages.Ids().front();
}

TEST_F(CatalogWindowTest, FilesOpenFromTheCommandLineASecondCopyTheRecentListAndADrop)
{
    // A raw item file named in capitals.
    const QString capitals = Path("VALUES.TLV");
    // The copy is made before the restart, so the file lies ready for the drop further down. Its
    // capital extension checks that the raw form is recognised whatever the case of the letters.
    ASSERT_TRUE(QFile::copy(DataPath("familyb/values-sample.tlv"), capitals));
    const QString first = DataPath("familyc/items.cat");
    Stop();
    // The program is started afresh with the file as its argument. Views and documents of the
    // earlier run are gone after Stop, so pointers have to be fetched again from here on.
    Start({first});
    CCatalogView* fromCommandLine = ActiveView();
    ASSERT_NE(fromCommandLine, nullptr);
    EXPECT_EQ(DocOf(fromCommandLine)->GetPathName(), QFileInfo(first).absoluteFilePath());
    EXPECT_EQ(DocOf(fromCommandLine)->Family(), ItemFamily::C);

    // A second copy hands its file over and ends.
    {
        // Both copies get the same server name, which is how the second finds the first, while the
        // settings file is its own. The started flag stays false because the second copy ends
        // after handing over its argument.
        CStartedApp second(File("other.ini"), {DataPath("familyb/values-sample.cat")}, false, server);
        EXPECT_FALSE(second.started);
    }
    // The file name arrives from the other copy through the event loop, so the second document may
    // appear some time after the constructor has returned. Checking at once would depend on
    // timing.
    ASSERT_TRUE(WaitUntil([this] { return Catalogs()->Documents().size() == 2; }));
    CCatalogView* fromSecondCopy = ActiveView();
    ASSERT_NE(fromSecondCopy, nullptr);
    EXPECT_EQ(DocOf(fromSecondCopy)->GetTitle(), "values-sample.cat");
    const QStringList rkLines = Lines(fromSecondCopy);

    // Dropped on the main window.
    QMimeData mime;
    // The events keep a plain pointer to the mime data, so it has to outlive both of them. A drop
    // is preceded by a drag enter that the window must accept, which is why two events are sent in
    // this order.
    mime.setUrls({QUrl::fromLocalFile(capitals)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    Settle();
    ASSERT_EQ(Catalogs()->Documents().size(), 3u);
    CCatalogView* dropped = ActiveView();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(DocOf(dropped)->GetTitle(), "VALUES.TLV");
    EXPECT_EQ(DocOf(dropped)->Family(), ItemFamily::B);
    EXPECT_EQ(Lines(dropped), rkLines) << "the raw file holds what the catalog file holds";

    // From the recent-file list, once the windows have closed.
    ASSERT_TRUE(Run(kCmdCloseAll));
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_EQ(app->app->RecentFiles().value(0), capitals);
    // The newest file stands first: VALUES.TLV has index 0, values-sample.cat index 1 and
    // items.cat index 2. Adding 2 to the first command id therefore opens the file from the
    // command line again.
    ASSERT_TRUE(Run(kCmdRecentFileFirst + 2));
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(DocOf(ActiveView())->GetPathName(), QFileInfo(first).absoluteFilePath());
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(CatalogWindowTest, ABrokenFileShowsItsMessageAndOpensNothing)
{
    // The first two files carry an accepted extension with contents that do not fit it, and
    // notes.txt carries another extension. The file missing.cat from the table below is
    // deliberately not created.
    ASSERT_TRUE(WriteFileBytes(File("broken.cat"), "not a catalog\r\nat all\r\n"));
    ASSERT_TRUE(WriteFileBytes(File("broken.tlv"), ":\x01\x02"));
    ASSERT_TRUE(WriteFileBytes(File("notes.txt"), "text"));
    struct Case {
        const char* file;
        long message;
    };
    const Case cases[] = {
        {"broken.cat", 6003}, {"notes.txt", 6004}, {"missing.cat", 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Messages pile up over the rounds, so without clearing them the comparison with a single
        // id would fail from the second case on.
        messages.Clear();
        EXPECT_EQ(app->app->OpenDocumentFile(Path(c.file)), nullptr);
        Settle();
        EXPECT_EQ(messages.Ids(), std::vector<long>{c.message});
        EXPECT_TRUE(Catalogs()->Documents().empty());
        EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
        // A failed open must not enter the recent list, or the user would be offered a file that
        // cannot be opened.
        EXPECT_TRUE(app->app->RecentFiles().isEmpty());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // A raw file that is no link stream: its own message, nothing opened.
    messages.Clear();
    EXPECT_EQ(app->app->OpenDocumentFile(Path("broken.tlv")), nullptr);
    EXPECT_EQ(messages.Ids().size(), 1u);
    EXPECT_TRUE(Catalogs()->Documents().empty());
}

TEST_F(CatalogWindowTest, NoMoreThan255UntitledCatalogs)
{
    // The kinds alternate: even numbers make kind 5 and odd ones kind 4, so 128 and 127 of them.
    // The title Catlg255 shows that both model lines draw on one common counter.
    for (int i = 0; i < 255; ++i)
        ASSERT_NE(Catalogs()->NewDocument(i % 2 ? 4 : 5), nullptr) << i;
    EXPECT_EQ(DocOf(ActiveView())->GetTitle(), "Catlg255");
    EXPECT_EQ(Catalogs()->NewDocument(4), nullptr);
    // At the limit an existing file is refused as well, although it would need no untitled name.
    // The two refusals give 6042 twice, and the document count stays at 255.
    EXPECT_EQ(app->app->OpenDocumentFile(DataPath("familyc/items.cat")), nullptr);
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6042, 6042}));
    EXPECT_EQ(Catalogs()->Documents().size(), 255u);
    // The catalogs are empty and unmodified, so closing them raises no save question. With the
    // last one gone the counter starts over, and the next title is Catlg1 and not Catlg256.
    ASSERT_TRUE(Run(kCmdCloseAll));
    EXPECT_TRUE(Catalogs()->Documents().empty());
    ASSERT_TRUE(Run(kCmdNewSymbola));
    EXPECT_EQ(DocOf(ActiveView())->GetTitle(), "Catlg1");
}

TEST_F(CatalogWindowTest, SaveAsksForANameOnlyWhenTheFileCannotBeWritten)
{
    CCatalogView* view = New(5);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Enabled(kCmdFileSave));
    CModalDriver create;
    // The three texts are the object name of the name field, the name to type and the object name
    // of the OK button. The new program modifies the document, and that enables Save.
    create.Then(CModalDriver::TypeAndClick("10600", "prog2", "1"));
    ASSERT_TRUE(Run(kCmdItemNew));
    EXPECT_TRUE(create.Done());
    EXPECT_TRUE(Enabled(kCmdFileSave));

    // The dialog proposes the title and the document's line.
    CModalDriver look;
    // The document has no file yet, so Save has to bring up the dialog. The inspection chooses no
    // file, and the save ends as cancelled with the document still modified.
    look.Then(CModalDriver::Inspect([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Uložit soubor");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Catlg1.cat");
        EXPECT_EQ(TextColour(name), QColor(Qt::blue));
        EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
        auto* rk = dialog->findChild<QRadioButton*>("4016");
        auto* symbola = dialog->findChild<QRadioButton*>("4017");
        ASSERT_TRUE(rk && symbola);
        EXPECT_EQ(rk->text(), "série rk-3100/RKC-5600");
        EXPECT_EQ(symbola->text(), "SYMBOLA RK");
        // The document was made with kind 5, so the SYMBOLA RK button has to be preset, and the
        // other one must be off.
        EXPECT_FALSE(rk->isChecked());
        EXPECT_TRUE(symbola->isChecked());
        auto* file = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->nameFilters(), (QStringList{"TELVA file (*.cat)", "TELVA raw file (*.tlv)"}));
        // Another file type changes the extension of the typed name.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        // The keys move between the two filters, and the proposed name follows: Catlg1.cat becomes
        // Catlg1.tlv and goes back again. The name part has to survive both changes.
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(name->text(), "Catlg1.tlv");
        QTest::keyClick(types, Qt::Key_Up);
        EXPECT_EQ(name->text(), "Catlg1.cat");
    }));
    EXPECT_TRUE(Run(kCmdFileSave));
    EXPECT_TRUE(look.Done());
    EXPECT_TRUE(DocOf(view)->IsModified()) << "cancelled";

    // A name without a name part: 6003, and the dialog again.
    CModalDriver save;
    save.Then(CModalDriver::ChooseFile(Path(".cat"))).Then(CModalDriver::ChooseFile(Path("first.cat")));
    ASSERT_TRUE(Run(kCmdFileSave));
    EXPECT_TRUE(save.Done());
    ASSERT_EQ(messages.Ids(), std::vector<long>{6003});
    // With ".cat" taken as an extension alone no name is left, so the message shows the directory
    // and its slash with nothing behind it.
    EXPECT_EQ(Q(messages.Records()[0].text), Q(dir.Path()) + "/ má chybný formát");
    EXPECT_FALSE(QFileInfo::exists(Path(".cat")));
    EXPECT_EQ(DocOf(view)->GetTitle(), "first.cat");
    EXPECT_FALSE(DocOf(view)->IsModified());
    EXPECT_FALSE(Enabled(kCmdFileSave));
    const std::string saved = ReadFileBytes(File("first.cat"));
    // The name was typed as "prog2" and is stored in capitals, so the search uses PROG2.
    EXPECT_NE(saved.find("PROG2"), std::string::npos);

    // The file exists and may be written: Save writes it without a dialog.
    CModalDriver more;
    more.Then(CModalDriver::TypeAndClick("10600", "prog3", "1"));
    ASSERT_TRUE(Run(kCmdItemNew));
    CModalDriver none;
    // This step is a tripwire: it reports a failure as soon as a dialog appears. The empty Seen
    // list below confirms that it was not reached.
    none.Then(CModalDriver::Inspect([](QWidget*) { ADD_FAILURE() << "no dialog expected"; }));
    ASSERT_TRUE(Run(kCmdFileSave));
    EXPECT_TRUE(none.Seen().isEmpty());
    EXPECT_NE(ReadFileBytes(File("first.cat")).find("PROG3"), std::string::npos);
    EXPECT_FALSE(DocOf(view)->IsModified());
    // The messages were not cleared after the refused name, so finding the one old 6003 proves
    // that neither later save added a message.
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
}

TEST_F(CatalogWindowTest, SavingForTheOtherLineConvertsOnlyWhatTheWriteKeeps)
{
    const QString source = Path("values.cat");
    ASSERT_TRUE(QFile::copy(DataPath("familyb/values-sample.cat"), source));
    CCatalogView* view = Open(source);
    ASSERT_NE(view, nullptr);
    const QStringList before = Lines(view);
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");

    // Cancel at the conversion warning: nothing written, nothing changed.
    messages.Answer(IDCANCEL);
    CModalDriver cancelled;
    cancelled.Then(CModalDriver::ChooseFile(Path("sym.cat"), {"4017"}));
    ASSERT_TRUE(Run(kCmdFileSaveAs));
    EXPECT_TRUE(cancelled.Done());
    EXPECT_EQ(messages.Ids(), std::vector<long>{6303});
    EXPECT_FALSE(QFileInfo::exists(Path("sym.cat")));
    EXPECT_EQ(DocOf(view)->Family(), ItemFamily::B);
    // The lines are compared as well as the family, because a conversion done in place before the
    // question would leave changed items behind after Cancel.
    EXPECT_EQ(Lines(view), before);

    // OK: the converted list is written and becomes the document's.
    messages.Clear();
    CModalDriver converted;
    converted.Then(CModalDriver::ChooseFile(Path("sym.cat"), {"4017"}));
    ASSERT_TRUE(Run(kCmdFileSaveAs));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6303});
    EXPECT_EQ(DocOf(view)->Family(), ItemFamily::C);
    EXPECT_EQ(DocOf(view)->GetTitle(), "sym.cat");
    EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
    EXPECT_NE(Lines(view), before);
    CCatalog back;
    // The file is read back by a separate catalog object, so the check covers what was written and
    // not what the window happens to show.
    ASSERT_TRUE(back.Open(File("sym.cat")));
    EXPECT_EQ(back.Family(), ItemFamily::C);
    // The document was opened from values.cat, but Save As to another name must leave that file as
    // it was, still holding the unconverted items.
    EXPECT_EQ(ReadFileBytes(source.toStdString()), ReadFileBytes(DataPath("familyb/values-sample.cat").toStdString()));

    // The preset follows the document's line now.
    CModalDriver look;
    look.Then(CModalDriver::Inspect([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("4017")->isChecked());
    }));
    Run(kCmdFileSaveAs);

    // A picture has no SYMBOLA RK form: 6301, and everything stays, the
    // file the user chose too.
    CCatalogView* picture = OpenData("familyb/images-picture.cat");
    ASSERT_NE(picture, nullptr);
    const QStringList pictureLines = Lines(picture);
    ASSERT_TRUE(WriteFileBytes(File("old.cat"), "old bytes"));
    messages.Clear();
    CModalDriver lost;
    // The target exists, so the file dialog asks about overwriting and gets Yes. The user has
    // agreed to lose the file, yet a conversion that fails afterwards must still not touch it.
    lost.Then(CModalDriver::ChooseFile(Path("old.cat"), {"4017"})).Then(CModalDriver::Answer(QMessageBox::Yes));
    ASSERT_TRUE(Run(kCmdFileSaveAs));
    EXPECT_TRUE(lost.Done());
    // The order matters: the warning 6303 comes first and is accepted, then the conversion finds
    // nothing it can keep and reports 6301.
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6303, 6301}));
    EXPECT_EQ(ReadFileBytes(File("old.cat")), "old bytes");
    EXPECT_EQ(DocOf(picture)->Family(), ItemFamily::B);
    EXPECT_EQ(Lines(picture), pictureLines);
    EXPECT_EQ(DocOf(picture)->GetPathName(), QFileInfo(DataPath("familyb/images-picture.cat")).absoluteFilePath());
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");
}

TEST_F(CatalogWindowTest, AFailedSaveLeavesTheOldFileAndTheDocumentModified)
{
    CCatalogView* memories = OpenData("familyb/texts-memories.cat");
    CCatalogView* values = OpenData("familyb/values-sample.cat");
    ASSERT_TRUE(memories && values);
    // A matrix behind the backup: the raw file form refuses that (6952).
    Activate(values);
    ClickName(values, "Matrix");
    ASSERT_TRUE(Run(kCmdEditCopy));
    Activate(memories);
    ASSERT_TRUE(Run(kCmdEditPaste));
    ASSERT_TRUE(DocOf(memories)->IsModified());
    ASSERT_TRUE(WriteFileBytes(File("old.tlv"), "old bytes"));
    for (const char* target : {"old.tlv", "new.tlv"}) {
        SCOPED_TRACE(target);
        messages.Clear();
        CModalDriver save;
        save.Then(CModalDriver::ChooseFile(Path(target)));
        // Choosing an existing file raises the overwrite question, and new.tlv raises none. The
        // step is added for the first target alone, since an unused one would make Done fail.
        if (std::string(target) == "old.tlv")
            save.Then(CModalDriver::Answer(QMessageBox::Yes));
        ASSERT_TRUE(Run(kCmdFileSaveAs));
        EXPECT_TRUE(save.Done());
        EXPECT_EQ(messages.Ids(), std::vector<long>{6952});
        EXPECT_TRUE(DocOf(memories)->IsModified());
        EXPECT_EQ(DocOf(memories)->GetTitle(), "texts-memories.cat");
        EXPECT_TRUE(Enabled(kCmdFileSave));
    }
    EXPECT_EQ(ReadFileBytes(File("old.tlv")), "old bytes");
    // The failed save must not leave a partly written file behind under the new name either.
    EXPECT_FALSE(QFileInfo::exists(Path("new.tlv")));
}

// Another open document's file is never written nor deleted, however the
// path is spelled; the save counts as failed, so a close that asked for it
// keeps the document.
TEST_F(CatalogWindowTest, TheFileOfAnotherOpenDocumentIsNeverWrittenNorDeleted)
{
    ASSERT_TRUE(QFile::copy(DataPath("familyb/values-sample.cat"), Path("a.cat")));
    ASSERT_TRUE(QDir().mkpath(Path("sub")));
    const std::string original = ReadFileBytes(File("a.cat"));
    CCatalogView* shown = Open(Path("a.cat"));
    ASSERT_NE(shown, nullptr);
    // The directory sub has to exist for this path to lead to a.cat. As text it differs from the
    // path the window was opened with, so a plain string comparison would miss that both mean the
    // same file.
    const QString spelled = Path("sub/../a.cat");

    // An empty catalog: the 6102 branch would delete the file.
    CCatalogView* empty = New(4);
    // The two documents take different routes through the save: the empty one would end in
    // deleting the target, the filled one in writing it. Both must be stopped by 6104 before they
    // touch the file.
    for (CCatalogView* view : {empty, OpenData("familyc/items.cat")}) {
        Activate(view);
        messages.Clear();
        CModalDriver save;
        save.Then(CModalDriver::ChooseFile(spelled)).Then(CModalDriver::Answer(QMessageBox::Yes));
        ASSERT_TRUE(Run(kCmdFileSaveAs));
        EXPECT_TRUE(save.Done());
        EXPECT_EQ(messages.Ids(), std::vector<long>{6104});
        EXPECT_EQ(Q(messages.Records()[0].text), "a.cat je otevřený. Nelze přepsat");
        EXPECT_EQ(ReadFileBytes(File("a.cat")), original);
    }

    // Close all asked to save, and the save could not: the document stays.
    CCatalogView* modified = New(4);
    ClickName(shown, "Matrix");
    Activate(shown);
    ASSERT_TRUE(Run(kCmdEditCopy));
    Activate(modified);
    ASSERT_TRUE(Run(kCmdEditPaste));
    for (CRkDocument* document : Catalogs()->Documents())
        if (document != DocOf(modified))
            document->OnCloseDocument();
    Settle();
    // The file has to be open while Close all asks about the modified document, because an open
    // a.cat is what makes the save fail.
    ASSERT_TRUE(app->app->OpenDocumentFile(Path("a.cat")));
    messages.Clear();
    CModalDriver closing;
    // The steps follow the questions in order: Yes to saving the changes, the file name, and Yes
    // to overwriting. The refusal after them must count as a save that failed, not as permission
    // to close.
    closing.Then(CModalDriver::Click("6"))
        .Then(CModalDriver::ChooseFile(spelled))
        .Then(CModalDriver::Answer(QMessageBox::Yes));
    ASSERT_TRUE(Run(kCmdCloseAll));
    EXPECT_TRUE(closing.Done());
    EXPECT_EQ(messages.Ids(), std::vector<long>{6104});
    EXPECT_TRUE(Catalogs()->HasDocument(DocOf(modified)));
    EXPECT_TRUE(DocOf(modified)->IsModified());
    EXPECT_EQ(ReadFileBytes(File("a.cat")), original);
}

TEST_F(CatalogWindowTest, ANewCatalogWithItemsIsModifiedAtOnceAnEmptyOneIsNot)
{
    CCatalog received;
    ASSERT_TRUE(received.Open(DataPath("familyc/items.cat").toStdString()));
    std::vector<CSelectionRecord> records;
    for (size_t i = 0; i < 3; ++i)
        records.push_back({(*received.Items())[i], -1});
    CDocumentContent content;
    // CopySelection hands over a list that the caller owns, and reset puts it under the care of
    // content. The source catalog keeps its own items.
    content.items.reset(CopySelection(records));
    ASSERT_EQ(content.items->size(), 3u);
    CCatalogView* full = ViewOf(Catalogs()->NewDocument(5, content));
    ASSERT_NE(full, nullptr);
    Settle();
    // NewDocument may empty the content passed to it, so a caller must not count on the items
    // afterwards.
    EXPECT_TRUE(!content.items || content.items->empty()) << "the document took the items";
    EXPECT_EQ(Lines(full), (QStringList{" + Program", " + List File", " + List"}));
    // Items that lie in no file would be lost on closing, so the document counts as modified from
    // the start. The empty catalog below has nothing to lose and does not.
    EXPECT_TRUE(DocOf(full)->IsModified());
    EXPECT_EQ(DocOf(full)->GetTitle(), "Catlg1");
    EXPECT_TRUE(Enabled(kCmdFileSave));

    CCatalogView* empty = New(4);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(DocOf(empty)->IsModified());
    EXPECT_EQ(DocOf(empty)->Family(), ItemFamily::B);
    EXPECT_EQ(DocOf(empty)->GetTitle(), "Catlg2");
    EXPECT_EQ(ModelLinePane(), "rk-3100/5600");

    // The last catalog window gone, untitled ones count from 1 again.
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_EQ(Catalogs()->GetUntitledCount(), 2) << "one is still open";
    messages.Answer(IDNO);
    ASSERT_TRUE(Run(kCmdFileClose));
    // A single 61699 for two closes shows that the save question came for the modified catalog
    // alone. The answer No discards its items.
    EXPECT_EQ(messages.Ids(), std::vector<long>{61699});
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_EQ(ModelLinePane(), "");
    ASSERT_TRUE(Run(kCmdNewRk3100));
    EXPECT_EQ(DocOf(ActiveView())->GetTitle(), "Catlg1");
}
