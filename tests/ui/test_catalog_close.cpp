// Closing catalog windows: the save question of one document, the
// save-changes dialog while all close, exit, an empty document's file,
// and Delete file.

#include "CatalogWindowSupport.h"

#include "ui/docview/CSaveChangesDialog.h"
#include "ui/docview/CommandIds.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// A copy of a fixture in the test's directory, opened and changed: its
// first top-level line deleted with the Delete key.
struct Changed {
    CCatalogView* view;
    QString path;
    // Bytes of the copy on disk, read after the deletion but before any save, so a later equal
    // read proves that closing wrote nothing.
    std::string original;
};

} // namespace

class CatalogCloseTest : public CatalogWindowTest {
protected:
    // Each test must pass a name not yet used in its directory, because QFile::copy refuses to
    // overwrite an existing file. The checks here are EXPECT and not ASSERT, since a gtest ASSERT
    // cannot be used in a function that returns a value.
    Changed OpenChanged(const char* fixture, const std::string& name)
    {
        const QString path = Path(name);
        EXPECT_TRUE(QFile::copy(DataPath(fixture), path));
        CCatalogView* view = Open(path);
        EXPECT_NE(view, nullptr);
        Activate(view);
        Click(view, 0);
        Key(view, Qt::Key_Delete);
        EXPECT_TRUE(DocOf(view)->IsModified());
        return Changed {view, path, ReadFileBytes(File(name))};
    }
    // A new untitled catalog holding one new program.
    CCatalogView* NewChanged(int family, const QString& program)
    {
        CCatalogView* view = New(family);
        // The driver must be set up before Run: the dialog is modal, so Run comes back only after
        // the queued step has typed the name and clicked button 1.
        CModalDriver create;
        create.Then(CModalDriver::TypeAndClick("10600", program, "1"));
        EXPECT_TRUE(Run(kCmdItemNew));
        EXPECT_TRUE(create.Done());
        EXPECT_TRUE(DocOf(view)->IsModified());
        return view;
    }
};

TEST_F(CatalogCloseTest, CloseAllAnsweredSaveAllSavesTheRestWithoutAsking)
{
    Changed a = OpenChanged("familyb/values-sample.cat", "a.cat");
    Changed b = OpenChanged("familyc/items.tlv", "b.tlv");
    NewChanged(5, "prog9");
    // Taken while the windows still exist. Close all destroys the views, and these lines are what
    // the reopened files are compared with.
    const QStringList aLines = Lines(a.view), bLines = Lines(b.view);
    QString prompt;
    QStringList buttons;
    CModalDriver driver;
    // Two steps serve three documents. Save all, clicked in the question about a, also covers b
    // and the untitled catalog, which has no path yet and therefore brings up the file dialog
    // 3097.
    driver
        .Then([&prompt, &buttons](QWidget* dialog) {
            prompt = dialog->findChild<QLabel*>("prompt")->text();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                buttons << button->objectName() + "=" + button->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>("4005"), Qt::LeftButton);
        })
        .Then(CModalDriver::ChooseFile(Path("c.cat")));
    ASSERT_TRUE(Run(kCmdCloseAll));
    EXPECT_TRUE(driver.Done());
    // A second 3007 in this list would mean that b or the untitled catalog had asked for itself.
    EXPECT_EQ(driver.Seen(), (QStringList{"3007", "3097"}));
    EXPECT_EQ(prompt, "Uložit změny v souboru " + a.path + "?");
    EXPECT_EQ(buttons, (QStringList{"6=&Ano", "7=&Ne", "4005=Ulož&Vše", "4006=&ZavřiVše", "2=&Storno"}));
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_EQ(app->app->GetCloseAllState(), CloseAllState::None);
    EXPECT_EQ(Catalogs()->GetUntitledCount(), 0);

    // Each file holds what its window showed.
    CCatalogView* again = Open(a.path);
    EXPECT_EQ(Lines(again), aLines);
    again = Open(b.path);
    EXPECT_EQ(Lines(again), bLines);
    again = Open(Path("c.cat"));
    ASSERT_NE(again, nullptr);
    // Row is asked for the program by name, so the groups are unfolded first. The name was typed
    // as prog9 and is looked for in capitals.
    UnfoldAll(again);
    EXPECT_GE(Row(again, "PROG9"), 0);
}

TEST_F(CatalogCloseTest, CloseAllAnsweredCloseAllClosesTheRestWithoutSaving)
{
    Changed a = OpenChanged("familyb/values-sample.cat", "a.cat");
    Changed b = OpenChanged("familyc/items.cat", "b.cat");
    NewChanged(4, "prog9");
    CModalDriver driver;
    driver.Then(CModalDriver::Click("4006"));
    ASSERT_TRUE(Run(kCmdCloseAll));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Seen(), QStringList{"3007"});
    EXPECT_TRUE(Catalogs()->Documents().empty());
    // The copies are compared with the fixtures they came from, so the deletions made in the
    // windows must not have reached the disk.
    EXPECT_EQ(ReadFileBytes(a.path.toStdString()), ReadFileBytes(DataPath("familyb/values-sample.cat").toStdString()));
    EXPECT_EQ(ReadFileBytes(b.path.toStdString()), ReadFileBytes(DataPath("familyc/items.cat").toStdString()));
    // entryList sorts by name, which makes the fixed order valid. The untitled catalog would show
    // up as a third name if it had been saved.
    EXPECT_EQ(QDir(Q(dir.Path())).entryList({"*.cat", "*.tlv"}, QDir::Files), (QStringList{"a.cat", "b.cat"}))
        << "no new file";
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(CatalogCloseTest, CloseAllAnswersYesNoAndCancelOneByOne)
{
    Changed a = OpenChanged("familyb/values-sample.cat", "a.cat");
    Changed b = OpenChanged("familyb/whole-document.cat", "b.cat");
    Changed c = OpenChanged("familyc/items.cat", "c.cat");
    const QStringList aLines = Lines(a.view);
    CModalDriver driver;
    // The answers are used in the order the documents were opened: Yes (6) for a, No (7) for b,
    // Cancel (2) for c.
    driver.Then(CModalDriver::Click("6")).Then(CModalDriver::Click("7")).Then(CModalDriver::Click("2"));
    // The command counts as run even though the last answer cancels it, so the outcome is read
    // from the documents left open.
    ASSERT_TRUE(Run(kCmdCloseAll));
    EXPECT_TRUE(driver.Done());
    // Saved, closed unsaved, and the cancelled one stays open and changed.
    ASSERT_EQ(Catalogs()->Documents().size(), 1u);
    EXPECT_EQ(Catalogs()->Documents().front(), DocOf(c.view));
    EXPECT_TRUE(DocOf(c.view)->IsModified());
    EXPECT_EQ(ReadFileBytes(b.path.toStdString()), ReadFileBytes(DataPath("familyb/whole-document.cat").toStdString()));
    EXPECT_EQ(Lines(Open(a.path)), aLines);
}

TEST_F(CatalogCloseTest, TheSaveChangesDialogSizesItselfToItsText)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    CSaveChangesDialog shortOne("Uložit změny v souboru a.cat?", frame);
    // The repeated part is 13 characters long, so the path has about 780. Its spaces give word
    // wrap places to break.
    CSaveChangesDialog longOne("Uložit změny v souboru " + QString("/dlouhá cesta").repeated(60) + "/a.cat?", frame);
    for (CSaveChangesDialog* dialog : {&shortOne, &longOne}) {
        QList<QPushButton*> buttons;
        for (const char* name : {"6", "7", "4005", "4006", "2"})
            buttons << dialog->findChild<QPushButton*>(name);
        ASSERT_EQ(buttons.size(), 5);
        // One row, centred, in the dialog, and the dialog on the screen.
        const int left = buttons.front()->geometry().left();
        // QRect::right() is left + width - 1, hence the extra 1. In a dialog 300 wide, a last
        // button at 200 with width 80 has right() 279, which leaves a margin of 300 - 279 - 1 =
        // 20.
        const int right = dialog->width() - buttons.back()->geometry().right() - 1;
        // An odd remainder cannot be split evenly between the two margins, so they may differ by
        // one pixel.
        EXPECT_LE(std::abs(left - right), 1);
        for (QPushButton* button : buttons) {
            EXPECT_EQ(button->geometry().top(), buttons.front()->geometry().top());
            EXPECT_GT(button->geometry().top(), dialog->PromptLabel()->geometry().top());
        }
        EXPECT_TRUE(available.contains(dialog->frameGeometry()) || available.contains(dialog->geometry()));
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(dialog->windowTitle(), "TELVA VX-380");
    }
    // The long text wraps at four fifths of the screen and makes the dialog taller.
    EXPECT_GT(longOne.width(), shortOne.width());
    // Integer arithmetic: an available width of 1024 gives 4096 / 5 = 819, and the label may be up
    // to 821 wide.
    EXPECT_LE(longOne.PromptLabel()->width(), available.width() * 4 / 5 + 2);
    EXPECT_GT(longOne.PromptLabel()->height(), 2 * longOne.fontMetrics().height());
    EXPECT_GT(longOne.height(), shortOne.height());
    // The text is not cut: its wrapped height fits the label.
    QRect needed = longOne.fontMetrics().boundingRect(QRect(0, 0, longOne.PromptLabel()->width(), 100000),
                                                      Qt::TextWordWrap, longOne.PromptLabel()->text());
    EXPECT_LE(needed.height(), longOne.PromptLabel()->height());
    // Escape is Storno.
    CModalDriver driver;
    // Queued before Ask, which blocks until the dialog is closed.
    driver.Then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(CSaveChangesDialog::Ask("x", frame), CSaveChangesDialog::Cancel);
}

TEST_F(CatalogCloseTest, CloseAndExitAskAboutEachModifiedDocument)
{
    // Unmodified: closes without a question.
    CCatalogView* plain = OpenData("familyc/items.cat");
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_TRUE(messages.Records().empty());

    Changed a = OpenChanged("familyb/values-sample.cat", "a.cat");
    // A single close asks through the message box 61699, answered by the recorder, and not through
    // dialog 3007, which the driver answers. Cancel must leave the document open for the second
    // attempt below.
    messages.Answer(IDCANCEL);
    ASSERT_TRUE(Run(kCmdFileClose));
    ASSERT_EQ(messages.Ids(), std::vector<long>{61699});
    EXPECT_EQ(Q(messages.Records()[0].text), "Uložit změny v souboru " + a.path + "?");
    EXPECT_EQ(messages.Records()[0].buttons, MB_YESNOCANCEL);
    EXPECT_TRUE(Catalogs()->HasDocument(DocOf(a.view)));
    messages.Answer(IDNO);
    ASSERT_TRUE(Run(kCmdFileClose));
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_EQ(ReadFileBytes(a.path.toStdString()), a.original);

    // Exit asks for each; Yes saves.
    a = OpenChanged("familyb/values-sample.cat", "a2.cat");
    Changed b = OpenChanged("familyc/items.cat", "b2.cat");
    const QStringList bLines = Lines(b.view);
    // Drops the records of the two closes above, so that the ids checked below come from the exit
    // alone.
    messages.Clear();
    // Used in order: No for a, whose file must keep its bytes, then Yes for b, whose file must
    // change.
    messages.Answer(IDNO);
    messages.Answer(IDYES);
    EXPECT_TRUE(frame->close());
    Settle();
    EXPECT_EQ(messages.Ids(), (std::vector<long>{61699, 61699}));
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_EQ(ReadFileBytes(a.path.toStdString()), a.original);
    // The main window has been closed, so the saved file is read with the catalog class directly.
    CCatalog back;
    ASSERT_TRUE(back.Open(b.path.toStdString()));
    // bLines was taken after the deletion, so an equal count shows that the file was written
    // without the deleted item.
    EXPECT_EQ(back.Items()->size(), static_cast<size_t>(bLines.size())) << "the first item went";
}

TEST_F(CatalogCloseTest, AnEmptyDocumentAsksWhetherItsFileGoes)
{
    for (int answer : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        const QString path = Path("one.cat");
        // The rounds share one file name, and the file outlives the answers Cancel and No. Without
        // the removal the next copy would fail; a false result here, when there is no file, does
        // not matter.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(DataPath("familyb/images-picture.cat"), path));
        CCatalogView* view = Open(path);
        ASSERT_NE(view, nullptr);
        Click(view, 0);
        Key(view, Qt::Key_Delete);
        ASSERT_TRUE(Lines(view).isEmpty());
        messages.Clear();
        messages.Answer(answer);
        ASSERT_TRUE(Run(kCmdFileClose));
        // Only 6102 is asked: for an emptied document it takes the place of the save question
        // 61699, although the document was changed.
        ASSERT_EQ(messages.Ids(), std::vector<long>{6102});
        EXPECT_EQ(Q(messages.Records()[0].text), path + " žádný předmět. Smazat soubor ?");
        EXPECT_EQ(messages.Records()[0].buttons, MB_YESNOCANCEL);
        // Cancel keeps both window and file, No closes the window and keeps the file, Yes closes
        // the window and deletes the file.
        EXPECT_EQ(Catalogs()->Documents().empty(), answer != IDCANCEL);
        EXPECT_EQ(QFileInfo::exists(path), answer != IDYES);
        // After Cancel the document is still open and would spoil the next round's check that no
        // documents remain.
        Catalogs()->CloseAllDocuments();
        Settle();
    }
}

TEST_F(CatalogCloseTest, DeleteFileClosesWithoutTheSaveQuestionThenDeletes)
{
    // Not saved yet: 6043.
    CCatalogView* untitled = NewChanged(4, "prog1");
    ASSERT_TRUE(Run(kCmdDeleteFile));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6043});
    EXPECT_TRUE(Catalogs()->HasDocument(DocOf(untitled)));
    Catalogs()->CloseAllDocuments();
    Settle();

    Changed a = OpenChanged("familyb/values-sample.cat", "a.cat");
    // Opening the file put it at the head of the recent list. This gives the check at the end,
    // that the path has left the list, something to prove.
    ASSERT_EQ(app->app->RecentFiles().value(0), a.path);
    messages.Clear();
    messages.Answer(IDCANCEL);
    ASSERT_TRUE(Run(kCmdDeleteFile));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6103});
    EXPECT_EQ(Q(messages.Records()[0].text), "'" + a.path + "' smazat tento?");
    EXPECT_TRUE(QFileInfo::exists(a.path));
    EXPECT_TRUE(Catalogs()->HasDocument(DocOf(a.view)));

    // OK: the window goes without asking to save, then the file.
    messages.Clear();
    // No answer is queued after Clear, so the recorder's default reply stands for OK here.
    ASSERT_TRUE(Run(kCmdDeleteFile));
    Settle();
    // The document is still modified, so a save question would have added 61699 to this list.
    EXPECT_EQ(messages.Ids(), std::vector<long>{6103});
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_FALSE(QFileInfo::exists(a.path));
    EXPECT_FALSE(app->app->RecentFiles().contains(a.path));
}
