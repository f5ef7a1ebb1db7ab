// CSV export from a catalog window and CSV import into a new one, through
// the real dialogs (the directory chooser, the existing-file question and
// the import file dialog), compared with what the command line writes and
// makes from the same files.

#include "CatalogWindowSupport.h"
#include "FakeCatalogEditor.h"

#include "catalog/CatalogFiles.h"
#include "cli/CliProcess.h"
#include "csv/CsvMessages.h"
#include "platform/FileErrors.h"
#include "platform/MessageIds.h"
#include "ui/catalog/CSelectDirectoryDialog.h"
#include "ui/catalog/WarningSound.h"
#include "ui/docview/CommandIds.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QTreeWidget>

#include <csignal>
#include <cstdlib>
#include <map>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using Files = std::map<std::string, std::string>;

// Name and bytes of every file in the directory.
Files FilesIn(const std::string& directory)
{
    Files files;
    for (const QString& name : QDir(Q(directory)).entryList(QDir::Files | QDir::Hidden))
        files[name.toStdString()] = ReadFileBytes(directory + "/" + name.toStdString());
    return files;
}

// The directory chooser changes the program's current directory; the
// test's own comes back afterwards.
class CCurrentDirectoryGuard {
public:
    ~CCurrentDirectoryGuard() { QDir::setCurrent(m_saved); }
    const QString& Saved() const { return m_saved; }

private:
    QString m_saved = QDir::currentPath();
};

class CBeepCounter {
public:
    CBeepCounter() { m_previous = SetWarningSound([this] { ++m_count; }); }
    ~CBeepCounter() { SetWarningSound(m_previous); }
    int Count() const { return m_count; }

private:
    int m_count = 0;
    std::function<void()> m_previous;
};

// Files are reached with the rights of an ordinary user, so that a
// directory without write permission refuses root too: root's filesystem
// user changes for the time of the object (this thread only).
class CFilesystemUser {
public:
    CFilesystemUser()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(65534);
        ::setfsuid(65534);
        m_switched = true;
    }
    ~CFilesystemUser()
    {
        if (!m_switched)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // Permissions count now.
    bool Ordinary() const { return !m_switched || ::setfsuid(static_cast<uid_t>(-1)) == 65534; }

private:
    bool m_switched = false;
};

// Files may grow to `bytes` only: a longer write fails (EFBIG) instead of
// raising SIGXFSZ.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

QString FieldText(QWidget* dialog, const char* field)
{
    auto* edit = dialog->findChild<QLineEdit*>(field);
    return edit ? edit->text() : QString("(no field %1)").arg(field);
}

// What a message box of the directory chooser says: caption, text and more.
QString BoxText(QWidget* dialog)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box)
        return "(no message box)";
    QString text = box->windowTitle() + ": " + box->text();
    if (!box->informativeText().isEmpty())
        text += " / " + box->informativeText();
    return text;
}

QTreeWidgetItem* Entry(QWidget* dialog, const QString& name)
{
    auto* list = dialog->findChild<QTreeWidget*>("1121");
    QList<QTreeWidgetItem*> found = list ? list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)
                                         : QList<QTreeWidgetItem*>();
    return found.value(0);
}

void DoubleClickEntry(QWidget* dialog, const QString& name)
{
    auto* list = dialog->findChild<QTreeWidget*>("1121");
    QTreeWidgetItem* entry = Entry(dialog, name);
    if (!list || !entry) {
        ADD_FAILURE() << "no entry " << name.toStdString();
        return;
    }
    list->scrollToItem(entry);
    // What the window system delivers: press, release, double click, release.
    const QPoint at = list->visualItemRect(entry).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// The names of the entries under the shown directory's entry.
QStringList ChildEntries(QWidget* dialog)
{
    auto* list = dialog->findChild<QTreeWidget*>("1121");
    QStringList names;
    QTreeWidgetItem* shown = list ? list->currentItem() : nullptr;
    for (int i = 0; shown && i < shown->childCount(); ++i)
        names << shown->child(i)->text(0);
    return names;
}

class CsvWindowTest : public CatalogWindowTest {
protected:
    // A picture beside the other windows' pictures, wherever the program is.
    void Screenshot(QWidget* widget, const QString& name)
    {
        QDir(cwd.Saved()).mkpath("screenshots");
        EXPECT_TRUE(widget->grab().save(cwd.Saved() + "/screenshots/" + name + ".png"));
    }

    // Dialog 3099: notes where it starts and its caption, then chooses the
    // directory by typing it and pressing OK.
    CModalDriver::Step ChooseDirectory(const std::string& directory)
    {
        return [this, directory](QWidget* dialog) {
            chooserStart = FieldText(dialog, "88");
            chooserCaption = dialog->windowTitle();
            CModalDriver::TypeAndClick("88", Q(directory), "1")(dialog);
        };
    }

    // Export to CSV in the view into `directory`; `then` answer what comes
    // after the directory chooser. The dialogs met.
    QStringList Export(CCatalogView* view, const std::string& directory,
                       const std::vector<CModalDriver::Step>& then = {})
    {
        Activate(view);
        CModalDriver driver;
        driver.Then(ChooseDirectory(directory));
        for (const CModalDriver::Step& step : then)
            driver.Then(step);
        EXPECT_TRUE(Run(kCmdCsvExport));
        EXPECT_TRUE(driver.Done());
        return driver.Seen();
    }

    // Dialog 3096: notes its caption and the name it offers, then `answer`.
    CModalDriver::Step Existing(CModalDriver::Step answer)
    {
        return [this, answer](QWidget* dialog) {
            offered << dialog->windowTitle() + ": " + FieldText(dialog, "4008");
            if (offered.size() == 1)
                Screenshot(dialog, "dialog-3096");
            answer(dialog);
        };
    }

    // The catalog's items as the catalog file the command line writes.
    std::string CatalogBytes(CCatalogDoc* doc)
    {
        const std::string path = out.File("window.cat");
        std::remove(path.c_str());
        EXPECT_TRUE(WriteItemFile(path, doc->Catalog().Items()));
        return ReadFileBytes(path);
    }

    CCurrentDirectoryGuard cwd;
    CBeepCounter beeps;
    CTempDir out;
    QString chooserStart;
    QString chooserCaption;
    QStringList offered;
};

// Export of everything, or of one line, as `vx380cli csv-export` writes it.
TEST_F(CsvWindowTest, ExportWritesTheFilesTheCommandLineWrites)
{
    struct Case {
        const char* fixture;
        const char* line; // null: every line
    };
    const Case cases[] = {
        {"familyc/items.cat", nullptr},
        {"familyb/whole-document.cat", nullptr}, // converted without a question
        {"familyc/items.cat", "MAT_A"},
        {"familyb/values-sample.cat", "List 1"},
    };
    QString previous = QDir::currentPath();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + (c.line ? c.line : "*"));
        // Each in a directory of its own; the last one chosen stays.
        CTempDir cli;
        const std::string window = out.File("export" + std::to_string(++n));
        ASSERT_EQ(::mkdir(window.c_str(), 0755), 0);
        std::vector<std::string> args = {"csv-export", DataPath(c.fixture).toStdString(), cli.Path()};
        if (c.line)
            args.push_back(c.line);
        CliResult r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err;

        CCatalogView* view = OpenData(c.fixture);
        ASSERT_NE(view, nullptr);
        if (c.line) {
            UnfoldAll(view);
            ClickName(view, c.line);
        } else {
            ASSERT_TRUE(Run(kCmdEditSelectAll));
        }
        messages.Clear();
        EXPECT_EQ(Export(view, window), QStringList{"3099"});
        EXPECT_EQ(chooserCaption.toStdString(), "Export souboru do formátu CSV");
        // The chooser starts where the program is: the last directory chosen.
        EXPECT_EQ(chooserStart.toStdString(), previous.toStdString());
        EXPECT_EQ(QDir::currentPath().toStdString(), window);
        previous = Q(window);

        EXPECT_FALSE(FilesIn(cli.Path()).empty());
        EXPECT_EQ(FilesIn(window), FilesIn(cli.Path()));
        EXPECT_TRUE(messages.Records().empty()) << messages.Records().front().text;
        EXPECT_EQ(beeps.Count(), 0);
        EXPECT_FALSE(DocOf(view)->IsModified()) << "an export changes nothing";
        Catalogs()->CloseAllDocuments();
        Settle();
    }
}

// A file that exists: "&Přeskoč" keeps it, "Ulož" replaces it or saves
// under the name typed (offered again, shortened and cleaned, while it is
// unusable), "Storno" ends the export and keeps what was written before.
TEST_F(CsvWindowTest, AFileThatExistsIsSkippedReplacedRenamedOrEndsTheExport)
{
    CTempDir cli;
    ASSERT_EQ(RunCli({"csv-export", DataPath("familyc/items.cat").toStdString(), cli.Path()}).status, 0);
    const Files made = FilesIn(cli.Path());
    ASSERT_EQ(made.size(), 2u);
    const std::string list = made.at("File2.CSV"), matrix = made.at("MAT_A.CSV");
    const std::string old = "old\r";
    const QString caption = "Tento soubor už existuje: ";

    struct Case {
        const char* what;
        const char* existing;
        std::vector<CModalDriver::Step> answers;
        QStringList offered;
        Files after;
    };
    const Case cases[] = {
        {"skipped", "File2.CSV", {CModalDriver::Click("4009")}, {caption + "File2.CSV"},
         {{"File2.CSV", old}, {"MAT_A.CSV", matrix}}},
        {"replaced", "MAT_A.CSV", {CModalDriver::Click("1")}, {caption + "MAT_A.CSV"},
         {{"File2.CSV", list}, {"MAT_A.CSV", matrix}}},
        {"under another name", "MAT_A.CSV", {CModalDriver::TypeAndClick("4008", "matrix", "1")},
         {caption + "MAT_A.CSV"},
         {{"File2.CSV", list}, {"MAT_A.CSV", old}, {"matrix.CSV", matrix}}},
        {"offered again", "MAT_A.CSV",
         {CModalDriver::TypeAndClick("4008", "matrix of mine", "1"), CModalDriver::Click("1"),
          CModalDriver::Click("1")},
         {caption + "MAT_A.CSV", caption + "matrix o.CSV", caption + "matrixo.CSV"},
         {{"File2.CSV", list}, {"MAT_A.CSV", old}, {"matrixo.CSV", matrix}}},
        {"cancelled", "MAT_A.CSV", {CModalDriver::Click("2")}, {caption + "MAT_A.CSV"},
         {{"File2.CSV", list}, {"MAT_A.CSV", old}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir window;
        ASSERT_TRUE(WriteFileBytes(window.File(c.existing), old));
        CCatalogView* view = OpenData("familyc/items.cat");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Run(kCmdEditSelectAll));
        offered.clear();
        messages.Clear();
        std::vector<CModalDriver::Step> answers;
        for (const CModalDriver::Step& answer : c.answers)
            answers.push_back(Existing(answer));
        QStringList seen = Export(view, window.Path(), answers);
        EXPECT_EQ(seen.size(), 1 + static_cast<int>(c.answers.size()));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(FilesIn(window.Path()), c.after);
        EXPECT_TRUE(messages.Records().empty()) << messages.Records().front().text;
        Catalogs()->CloseAllDocuments();
        Settle();
    }
}

// 6310 comes once: from the window for a selection that is (or converts
// to) nothing, before any dialog; from the exporter when the selection
// holds nothing a CSV file holds. A cancelled chooser does nothing.
TEST_F(CsvWindowTest, NothingToExportIsSaidOnce)
{
    struct Case {
        const char* what;
        const char* fixture; // null: a new catalog of the SYMBOLA RK line
        const char* line;    // null: every line
        QStringList seen;
        std::vector<long> ids;
    };
    const Case cases[] = {
        {"an empty catalog", nullptr, nullptr, {}, {kMsgCsvIncompatible}},
        {"what converts to nothing", "familyb/whole-document.cat", "BACKUP", {}, {kMsgCsvIncompatible}},
        {"a program", "familyc/items.cat", "PROG1", {"3099"}, {kMsgCsvIncompatible}},
        {"the chooser cancelled", "familyc/items.cat", nullptr, {"3099"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir window;
        CCatalogView* view = c.fixture ? OpenData(c.fixture) : New(5);
        ASSERT_NE(view, nullptr);
        if (c.line) {
            UnfoldAll(view);
            ClickName(view, c.line);
        } else if (c.fixture) {
            ASSERT_TRUE(Run(kCmdEditSelectAll));
        }
        Activate(view);
        messages.Clear();
        CModalDriver driver;
        // Cancel, or choose the directory when the case goes that far.
        driver.Then(c.ids.empty() ? CModalDriver::Click("2") : ChooseDirectory(window.Path()));
        ASSERT_TRUE(Run(kCmdCsvExport));
        EXPECT_EQ(driver.Seen(), c.seen);
        EXPECT_EQ(messages.Ids(), c.ids);
        EXPECT_TRUE(FilesIn(window.Path()).empty());
        Catalogs()->CloseAllDocuments();
        Settle();
    }
}

// A list or matrix open in the editor is exported as the editor shows it:
// its text goes into the item before the copies are made.
TEST_F(CsvWindowTest, AnOpenEditorStoresItsTextBeforeTheExport)
{
    CFakeEditorOpener opener;
    CCatalogView* view = OpenData("familyc/items.cat");
    ASSERT_NE(view, nullptr);
    UnfoldAll(view);
    ClickName(view, "MAT_A");
    Key(view, Qt::Key_Return);
    ASSERT_EQ(opener.editors.size(), 1u);
    CFakeCatalogEditor& editor = *opener.editors.front();
    editor.modified = true;
    editor.calls.clear();
    ClickName(view, "MAT_A");
    std::vector<std::string> before;
    CModalDriver driver;
    driver.Then([&](QWidget* dialog) {
        before = editor.calls;
        ChooseDirectory(out.Path())(dialog);
    });
    ASSERT_TRUE(Run(kCmdCsvExport));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(before, std::vector<std::string>{"store"});
    EXPECT_EQ(FilesIn(out.Path()).count("MAT_A.CSV"), 1u);
    // The windows go while their editors exist.
    Catalogs()->CloseAllDocuments();
    Settle();
}

TEST_F(CsvWindowTest, ADirectoryThatCannotBeWrittenGives6033AndHoldsNothing)
{
    CTempDir base;
    ASSERT_EQ(::chmod(base.Path().c_str(), 0755), 0);
    const std::string locked = base.File("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    CCatalogView* view = OpenData("familyc/items.cat");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Run(kCmdEditSelectAll));
    messages.Clear();
    {
        CFilesystemUser user;
        if (!user.Ordinary())
            GTEST_SKIP() << "permissions cannot be made to count here";
        EXPECT_EQ(Export(view, locked), QStringList{"3099"});
    }
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgSaveFailed});
    EXPECT_TRUE(FilesIn(locked).empty());
}

TEST_F(CsvWindowTest, AFailedWriteBeepsShows6033AndEndsTheExport)
{
    CCatalogView* view = OpenData("familyc/items.cat");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Run(kCmdEditSelectAll));
    messages.Clear();
    {
        // The first file (12 bytes) cannot be written whole.
        CFileSizeLimit limit(4);
        EXPECT_EQ(Export(view, out.Path()), QStringList{"3099"});
    }
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgSaveFailed});
    EXPECT_TRUE(FilesIn(out.Path()).empty()) << "no part of a file stays";
}

// Free space in whole megabytes, counted in 64 bits: 3,000,000 blocks of
// 4 KiB are 11718 MB, not the 3526 MB a 32-bit product would show.
TEST(CsvFreeSpace, CountsBeyondFourGigabytes)
{
    EXPECT_EQ(FreeSpaceText(3000000, 4096), "11718MB Free");
    EXPECT_EQ(FreeSpaceText(0, 4096), "0MB Free");
    EXPECT_EQ(FreeSpaceText(uint64_t(1) << 40, 1 << 16), "68719476736MB Free");
    EXPECT_EQ(FreeSpaceText(255, 4096), "0MB Free");
    EXPECT_EQ(FreeSpaceText(256, 4096), "1MB Free");
}

// The chooser on Linux paths: where it starts, what it lists, the free
// space of the directory's filesystem, and moving about by double click
// and Enter; the entry of the directory shown confirms it.
TEST_F(CsvWindowTest, TheDirectoryChooserBrowsesAndConfirmsByDoubleClickAndEnter)
{
    const std::string base = out.Path();
    for (const char* sub : {"beta", "Alpha", ".hidden", "beta/inner"})
        ASSERT_EQ(::mkdir((base + "/" + sub).c_str(), 0755), 0);
    ASSERT_TRUE(WriteFileBytes(base + "/file.txt", "x"));
    struct statvfs fs;
    ASSERT_EQ(::statvfs(base.c_str(), &fs), 0);

    QStringList children, steps;
    CModalDriver driver;
    driver.Then([&](QWidget* dialog) {
        auto* chooser = qobject_cast<CSelectDirectoryDialog*>(dialog);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Export souboru do formátu CSV");
        // A trailing "/" is dropped; the field shows the path as it is.
        EXPECT_EQ(chooser->ShownDirectory(), Q(base));
        EXPECT_EQ(FieldText(dialog, "88"), Q(base));
        children = ChildEntries(dialog);
        // Other programs write and delete meanwhile: the shown figure is the
        // free space of the directory's filesystem within a few hundred MB.
        const QString shown = dialog->findChild<QLabel*>("2091")->text();
        ASSERT_TRUE(shown.endsWith("MB Free")) << shown.toStdString();
        const long long shownMb = shown.chopped(7).toLongLong();
        const long long expectedMb = static_cast<long long>((static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize) >> 20);
        EXPECT_LE(std::llabs(shownMb - expectedMb), 512) << shown.toStdString();
        EXPECT_EQ(dialog->findChild<QComboBox*>("1137")->currentText(), QStorageInfo(Q(base)).rootPath());
        Screenshot(dialog, "dialog-3099");

        DoubleClickEntry(dialog, "beta");
        steps << chooser->ShownDirectory() << FieldText(dialog, "88");
        // Up again by the entry of the directory above.
        DoubleClickEntry(dialog, QDir(Q(base)).dirName());
        steps << chooser->ShownDirectory();
        // Enter opens the current entry, and does not press OK.
        auto* list = dialog->findChild<QTreeWidget*>("1121");
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(Entry(dialog, "Alpha")).center());
        QTest::keyClick(list, Qt::Key_Return);
        steps << chooser->ShownDirectory() << (dialog->isVisible() ? "open" : "closed");
        // The entry of the directory shown: chosen.
        DoubleClickEntry(dialog, "Alpha");
    });
    const QString chosen = CSelectDirectoryDialog::Ask(frame, Q(base + "/"), "Export souboru do formátu CSV");
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(children, (QStringList{"Alpha", "beta"})) << "hidden directories and files are not listed";
    EXPECT_EQ(steps, (QStringList{Q(base + "/beta"), Q(base + "/beta"), Q(base), Q(base + "/Alpha"), "open"}));
    EXPECT_EQ(chosen, Q(base + "/Alpha"));
    EXPECT_EQ(QDir::currentPath(), chosen);
    EXPECT_EQ(beeps.Count(), 0);
}

// OK with the path field: an empty or relative path is refused, a missing
// directory is made (outer first) once the user agrees, one that cannot be
// made or entered says so; each complaint beeps.
TEST_F(CsvWindowTest, TheDirectoryChooserMakesMissingDirectoriesAfterAsking)
{
    const std::string base = out.Path();
    const std::string file = base + "/file.txt";
    ASSERT_TRUE(WriteFileBytes(file, "x"));
    const std::string made = base + "/outer/inner";
    QStringList said;
    auto note = [&said](CModalDriver::Step then) {
        return [&said, then](QWidget* dialog) {
            said << BoxText(dialog);
            then(dialog);
        };
    };
    auto ok = note(CModalDriver::Answer(QMessageBox::Ok));
    CModalDriver driver;
    driver.Then(CModalDriver::TypeAndClick("88", "", "1")).Then(ok);
    driver.Then(CModalDriver::TypeAndClick("88", "relative/dir", "1")).Then(ok);
    driver.Then(CModalDriver::TypeAndClick("88", Q(file + "/sub"), "1"))
        .Then(CModalDriver::Answer(QMessageBox::Yes))
        .ThenOn("3099.message", ok); // the chooser shows between the two
    driver.Then(CModalDriver::TypeAndClick("88", Q(file), "1")).Then(ok);
    driver.Then(CModalDriver::TypeAndClick("88", Q(made), "1")).Then(note(CModalDriver::Answer(QMessageBox::No)));
    driver.Then([&](QWidget* dialog) {
        said << (QFileInfo::exists(Q(base + "/outer")) ? "made before yes" : "nothing made");
        CModalDriver::TypeAndClick("88", Q(made + "//"), "1")(dialog);
    });
    driver.Then(CModalDriver::Answer(QMessageBox::Yes));
    const QString chosen = CSelectDirectoryDialog::Ask(frame, Q(base), "Export souboru do formátu CSV");
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Seen(), (QStringList{"3099", "3099.message", "3099", "3099.message", "3099", "3099.create",
                                          "3099.message", "3099", "3099.message", "3099", "3099.create", "3099",
                                          "3099.create"}));
    const QString notADirectory = Q(FileMessageDetail(file, ENOTDIR));
    EXPECT_EQ(said, (QStringList{"Make directry: Input directry path.",
                                 "Make directry: Make directry is input full path name.",
                                 "Make directry: Not make directry. / " + notADirectory,
                                 "Make directry: error / " + notADirectory,
                                 "Export souboru do formátu CSV: Directry is not found, Create this ?",
                                 "nothing made"}));
    EXPECT_EQ(beeps.Count(), 4);
    EXPECT_EQ(chosen, Q(made));
    EXPECT_TRUE(QFileInfo(Q(made)).isDir());
    EXPECT_EQ(QDir::currentPath(), Q(made));
    EXPECT_FALSE(QFileInfo::exists(Q(file + "/sub")));
}

// Dialog 3098: the CSV files of a directory, and the three targets with
// their drop-down lists, only the chosen one enabled.
TEST_F(CsvWindowTest, TheImportDialogOffersTheThreeTargets)
{
    struct Look {
        QString caption;
        QStringList filters;
        QList<bool> enabled; // 4014 4015 4013 at first, after 4010, after 4012
        QStringList entries;
    } look;
    CModalDriver driver;
    driver.Then(CModalDriver::Inspect([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->setDirectory(QString(VX380_TEST_DATA) + "/csv");
        // The files are listed once the model has read the directory.
        auto* shown = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(WaitUntil([shown] { return shown->model()->rowCount(shown->rootIndex()) >= 2; }));
        look.caption = dialog->windowTitle();
        look.filters = files->nameFilters();
        auto* lists = dialog->findChild<QComboBox*>("4014");
        auto* listFiles = dialog->findChild<QComboBox*>("4015");
        auto* matrices = dialog->findChild<QComboBox*>("4013");
        ASSERT_TRUE(lists && listFiles && matrices);
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("4011")->isChecked());
        auto state = [&] { look.enabled << lists->isEnabled() << listFiles->isEnabled() << matrices->isEnabled(); };
        state();
        Screenshot(dialog, "dialog-3098");
        QTest::mouseClick(dialog->findChild<QRadioButton*>("4010"), Qt::LeftButton);
        state();
        QTest::mouseClick(dialog->findChild<QRadioButton*>("4012"), Qt::LeftButton);
        state();
        for (QComboBox* box : {lists, listFiles, matrices})
            look.entries << QString::number(box->count()) << box->itemText(0) << box->itemText(box->count() - 1)
                         << box->currentText();
    }));
    ASSERT_TRUE(Run(kCmdCsvImport)) << "import needs no open window";
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Seen(), QStringList{"3098"});
    EXPECT_EQ(look.caption, "Importovat soubor z CSV");
    EXPECT_EQ(look.filters, QStringList{"CSV file (*.csv)"});
    EXPECT_EQ(look.enabled, (QList<bool>{true, false, false, false, false, true, false, true, false}));
    EXPECT_EQ(look.entries, (QStringList{"20", "List 1", "List 20", "List 1", "6", "File 1", "File 6", "File 1",
                                         "26", "MAT_A", "MAT_Z", "MAT_A"}));
    EXPECT_TRUE(Catalogs()->Documents().empty()) << "cancelled";
    EXPECT_TRUE(messages.Records().empty());
}

// The import dialog's choice: the radio button, then the entry of its
// drop-down list (Down pressed `down` times), then the file.
CModalDriver::Step ChooseImport(const QString& path, const QString& radio, const QString& list, int down)
{
    return [=](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QRadioButton*>(radio), Qt::LeftButton);
        auto* box = dialog->findChild<QComboBox*>(list);
        box->setFocus();
        for (int k = 0; k < down; ++k)
            QTest::keyClick(box, Qt::Key_Down);
        CModalDriver::ChooseFile(path)(dialog);
    };
}

// Every CSV fixture into every kind of target: the new catalog holds what
// `vx380cli csv-import` makes of it, or, where that refuses the file, the
// same error is shown and no window opens.
TEST_F(CsvWindowTest, EveryCsvFixtureImportsAsTheCommandLineMakesIt)
{
    struct Target {
        const char* radio;
        const char* list;
        int down;
        std::vector<std::string> args;
    };
    const Target targets[] = {
        {"4010", "4013", 2, {"--matrix", "C"}},
        {"4011", "4014", 3, {"--list", "4"}},
        {"4012", "4015", 2, {"--list-file", "3"}},
    };
    const QStringList fixtures = QDir(QString(VX380_TEST_DATA) + "/csv").entryList({"*.csv"}, QDir::Files);
    ASSERT_FALSE(fixtures.isEmpty());
    int made = 0, refused = 0;
    for (const QString& name : fixtures) {
        const QString path = QString(VX380_TEST_DATA) + "/csv/" + name;
        for (const Target& t : targets) {
            SCOPED_TRACE(name.toStdString() + " " + t.args[0]);
            const std::string cliOut = out.File("cli.cat");
            std::remove(cliOut.c_str());
            std::vector<std::string> args = {"csv-import", path.toStdString()};
            args.insert(args.end(), t.args.begin(), t.args.end());
            args.push_back(cliOut);
            CliResult r = RunCli(args);

            messages.Clear();
            const size_t before = Catalogs()->Documents().size();
            CModalDriver driver;
            driver.Then(ChooseImport(path, t.radio, t.list, t.down));
            ASSERT_TRUE(Run(kCmdCsvImport));
            EXPECT_TRUE(driver.Done());
            if (r.status != 0) {
                ++refused;
                EXPECT_EQ(Catalogs()->Documents().size(), before);
                ASSERT_EQ(messages.Records().size(), 1u);
                const CMessageRecorder::Record& said = messages.Records().front();
                EXPECT_EQ(said.kind, MessageKind::Error);
                EXPECT_EQ(said.id, kMsgCsvError);
                // The command line says the same.
                const std::string first = said.text.substr(0, said.text.find('\n'));
                EXPECT_EQ(r.err.rfind("vx380cli: " + first + ": ", 0), 0u) << r.err << " / " << said.text;
                continue;
            }
            ++made;
            ASSERT_EQ(Catalogs()->Documents().size(), before + 1);
            CCatalogView* view = ActiveView();
            ASSERT_NE(view, nullptr);
            CCatalogDoc* doc = DocOf(view);
            EXPECT_EQ(doc->Family(), ItemFamily::C);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_TRUE(doc->GetPathName().isEmpty());
            EXPECT_EQ(ModelLinePane(), "SYMBOLA RK");
            EXPECT_FALSE(Lines(view).isEmpty());
            EXPECT_EQ(CatalogBytes(doc), ReadFileBytes(cliOut));
            EXPECT_TRUE(messages.Records().empty()) << messages.Records().front().text;
        }
    }
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0) << "a list file with a hole is no matrix";
}

// Binary bytes, a cell longer than 63 characters and a row past the 255th
// are the core's CSV error with the place; nothing opens.
TEST_F(CsvWindowTest, BadCsvNamesTheRowAndColumnAndOpensNothing)
{
    std::string rows;
    for (int i = 0; i < 256; ++i)
        rows += "1\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string said;
    };
    const Case cases[] = {
        {"binary.csv", std::string("1,2\r\n3,\x01\x02\xff\r\n", 11), "Chyba CSV: řádek 2,sloupec 2"},
        {"long.csv", "1," + std::string(64, '1') + "\r\n", "Chyba CSV: řádek 1,sloupec 2"},
        {"rows.csv", rows, "Chyba CSV: řádek 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = out.File(c.name);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        messages.Clear();
        CModalDriver driver;
        driver.Then(ChooseImport(Q(path), "4010", "4013", 0));
        ASSERT_TRUE(Run(kCmdCsvImport));
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(Catalogs()->Documents().empty());
        ASSERT_EQ(messages.Records().size(), 1u);
        EXPECT_EQ(messages.Records().front().id, kMsgCsvError);
        EXPECT_EQ(messages.Records().front().text, c.said + "\n" + FileMessageDetail(path, 0));
    }
}

} // namespace
