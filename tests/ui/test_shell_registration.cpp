// The catalog file type made known to the user's desktop at start-up: the
// file contents, writing only what is missing or different, the MIME
// database refresh, and silence when nothing can be written.

#include "DesktopEntryText.h"
#include "UiTestSupport.h"

#include "ui/app/CShellRegistration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Every test of this program starts the application object; none but the
// ones below may write into the real user's desktop folders.
class CNoShellRegistration : public ::testing::Environment {
public:
    // Runs before the first test. The fixture below lifts the opt-out for its own tests and sets
    // it again afterwards.
    void SetUp() override { qputenv(CShellRegistration::kOptOutVariable, "1"); }
};
// The variable exists for its initializer, which adds the environment before main starts the
// tests. The test framework takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_noShellRegistration =
    ::testing::AddGlobalTestEnvironment(new CNoShellRegistration);

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// not mistaken for an empty one in a comparison.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A new QFileInfo is made for each call, so the time is read from disk and not from an earlier,
// cached look.
QDateTime Modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Sets a time far in the past, so that any rewrite is visible even when it follows within the same
// clock tick. The file has to be open for its time to be set, and ReadWrite leaves the contents
// alone.
void MakeOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC),
                                 QFileDevice::FileModificationTime));
}

// A private data folder and a search path holding only a stand-in
// update-mime-database that writes down its arguments.
class ShellRegistration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are saved before anything that can fail, since TearDown also runs after a
        // failed SetUp. The flags are needed because qgetenv gives an empty array both for an
        // unset variable and for an empty one.
        m_oldPath = qgetenv("PATH");
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        m_oldDataDirs = qgetenv("XDG_DATA_DIRS");
        m_hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        dataHome = QString::fromStdString(dir.File("data"));
        // Installed copies are looked for here only (none unless a test
        // makes one).
        systemData = QString::fromStdString(dir.File("system/share"));
        qputenv("XDG_DATA_DIRS", systemData.toLocal8Bit());
        bin = QString::fromStdString(dir.File("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        // Has to match the name the script makes from its own path, "$0.args".
        toolArgs = bin + "/update-mime-database.args";
        QFile tool(bin + "/update-mime-database");
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The script sets its own PATH because the test's PATH holds only the bin folder, where mv
        // would not be found. It writes one argument per line to a temporary name and renames it,
        // so a waiting reader sees either no file or the complete one.
        tool.write("#!/bin/sh\nPATH=/usr/bin:/bin\n"
                   "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        // Closed before it is ever started, so the whole script is on disk and no writer holds it
        // open.
        tool.close();
        ASSERT_TRUE(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner));
        qputenv("PATH", bin.toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        // From here on, starting the application really registers the file type, but only below
        // the private data folder set above.
        qunsetenv(CShellRegistration::kOptOutVariable);
        mimeFile = dataHome + "/mime/packages/" + CShellRegistration::kMimeFileName;
        desktopFile = dataHome + "/applications/" + CShellRegistration::kDesktopFileName;
        iconFile = dataHome + '/' + CShellRegistration::kIconFile;
    }
    // The opt-out goes back first, so later tests that start the application write nothing to the
    // user's folders. A variable that was unset is unset again instead of being left empty.
    void TearDown() override
    {
        qputenv(CShellRegistration::kOptOutVariable, "1");
        qputenv("PATH", m_oldPath);
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        if (m_hadDataDirs)
            qputenv("XDG_DATA_DIRS", m_oldDataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    }

    // The arguments the stand-in was started with (it runs detached).
    std::string WaitForToolArguments()
    {
        // Waits up to 30 seconds in steps of 10 ms and keeps the event loop running. When the time
        // is up, ReadAll returns its marker text and the caller's comparison fails.
        QDeadlineTimer deadline(30000);
        while (!QFileInfo::exists(toolArgs) && !deadline.hasExpired())
            QTest::qWait(10);
        QByteArray arguments = ReadAll(toolArgs);
        // Removed so that the next call waits for a new run of the tool and does not read the
        // result of this one.
        QFile::remove(toolArgs);
        return arguments.toStdString();
    }

    // Uses the same builder as the application, with the path of the running test program, so it
    // shows only that the right contents reached the disk. The wording itself is checked in
    // ContentsFromTheStringTable.
    static CShellRegistration::Files ExpectedFiles()
    {
        return CShellRegistration::BuildFiles(CShellRegistration::TextsFromStrings(),
                                              QCoreApplication::applicationFilePath());
    }

    CTempDir dir;
    QString dataHome, systemData, bin, toolArgs, mimeFile, desktopFile, iconFile;

private:
    QByteArray m_oldPath, m_oldDataHome, m_oldDataDirs;
    bool m_hadDataHome = false, m_hadDataDirs = false;
};

// An installed layout under prefix: the program (a script standing in for
// it; executable unless said otherwise) and its desktop entry.
void MakeInstalledLayout(const QString& prefix, bool withProgram = true, bool executable = true,
                         bool withEntry = true)
{
    if (withProgram) {
        ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
        QFile program(prefix + "/bin/vx380");
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // Starts without the execute right, so that a layout can hold a program file which cannot
        // be started.
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            permissions |= QFileDevice::ExeOwner;
        ASSERT_TRUE(program.setPermissions(permissions));
    }
    if (withEntry) {
        ASSERT_TRUE(QDir().mkpath(prefix + "/share/applications"));
        QFile entry(prefix + "/share/applications/vx380.desktop");
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\n");
    }
}

} // namespace

TEST(ShellRegistrationFiles, ContentsFromTheStringTable)
{
    const CShellRegistration::Files files = CShellRegistration::BuildFiles(
        CShellRegistration::TextsFromStrings(), "/opt/vx380/bin/vx380");
    // Compared as a whole, so the order of the lines and the line break at the end count too.
    EXPECT_EQ(files.mimePackage.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-telva-object-file\">\n"
              "    <comment>TELVA object file</comment>\n"
              "    <glob pattern=\"*.cat\"/>\n"
              "    <glob pattern=\"*.tlv\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    EXPECT_EQ(files.desktopEntry.toStdString(),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=TELVA VX-380\n"
              "GenericName=Propojení s kalkulačkou\n"
              "Comment=Přenos programů, listů, matic a obrazovek mezi počítačem a grafickými "
              "kalkulačkami TELVA\n"
              "Exec=\"/opt/vx380/bin/vx380\" %F\n"
              "Icon=vx380\n"
              "MimeType=application/x-telva-object-file;\n"
              "Terminal=false\n"
              "Categories=Utility;\n");

    // Markup in the texts stays text.
    CShellRegistration::Texts texts{"A\\B", "TELVA.object.file", "R&D <file>", {"*.cat"}, " ", ""};
    const CShellRegistration::Files odd = CShellRegistration::BuildFiles(texts, "/x");
    EXPECT_TRUE(odd.mimePackage.contains("<comment>R&amp;D &lt;file&gt;</comment>"));
    // A backslash is an escape character in a desktop entry, so the one in the name is stored as
    // two. DesktopValue hands back the stored form.
    EXPECT_EQ(DesktopValue(odd.desktopEntry, "Name").toStdString(), "A\\\\B");
    // Blank texts give no line.
    EXPECT_EQ(DesktopValue(odd.desktopEntry, "GenericName").toStdString(), "<missing>");
    EXPECT_EQ(DesktopValue(odd.desktopEntry, "Comment").toStdString(), "<missing>");

    // Nothing is made from a type id that gives no MIME name, or without patterns.
    EXPECT_TRUE(CShellRegistration::BuildFiles({"P", "bad id", "T", {"*.cat"}, "", ""}, "/x").IsEmpty());
    EXPECT_TRUE(CShellRegistration::BuildFiles({"P", "a.b", "T", {}, "", ""}, "/x").IsEmpty());
}

TEST(ShellRegistrationFiles, ProgramPathIsQuotedForTheDesktop)
{
    // Paths with blanks, quotes, dollar signs, backslashes, percent signs and shell characters.
    // ReadExec has to turn each quoted value back into exactly two words, the path and %F. Were
    // "/home/a b/vx 380" split at its blanks, the joined text would hold extra bars.
    const char* const readable[] = {
        "/opt/vx380/vx380", "/home/a b/vx 380", "/x/it's \"q\"", "/x/$HOME/`id`",
        "/x/a\\b\\\\c",     "/x/100%F%%",       "/x/a;b&c|d>e<f~g*h?i#j(k)l",
        "/x/čeština/±",     "/x/ends\\",
    };
    for (const char* path : readable) {
        const QString program = QString::fromUtf8(path);
        const QString exec = CShellRegistration::ExecValue(program);
        EXPECT_EQ(ReadExec(exec).join('|').toStdString(), (program + "|%F").toStdString())
            << exec.toStdString();
    }
    // The unambiguous forms the desktop entry rules ask for.
    EXPECT_EQ(CShellRegistration::ExecValue("/x/a\\b$c\"d%e").toStdString(),
              "\"/x/a\\\\\\\\b\\\\$c\\\\\"d%%e\" %F");

    // An empty result means that no command can be written: the path is empty, not absolute, or
    // holds a control character, with 0x7f counted among them.
    for (const char* path : {"", "vx380", "bin/vx380", "/x/new\nline", "/x/tab\there", "/x/\x7f"})
        EXPECT_TRUE(CShellRegistration::ExecValue(QString::fromUtf8(path)).isEmpty()) << path;
}

TEST(ShellRegistrationFiles, DataHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* dataHome;
    };
    // A relative XDG_DATA_HOME is ignored as if it were unset, and the home folder is used
    // instead. If that is no absolute path either, the result is empty. A slash at the end is
    // dropped.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data"},
        {"/x/data/", "/home/u", "/x/data"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"},
        {"", "", ""},
        {"", "relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CShellRegistration::DataHome(c.xdg, c.home).toStdString(), c.dataHome)
            << c.xdg << "|" << c.home;
}

TEST_F(ShellRegistration, StartupWritesBothFilesOnceAndRefreshesTheMimeDatabase)
{
    // Lives through all three starts below, so the check at the end covers each of them.
    CMessageRecorder messages;
    {
        // The inner block ends the application before the files are looked at.
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    const QByteArray desktop = ReadAll(desktopFile);
    EXPECT_EQ(ReadAll(mimeFile).toStdString(), ExpectedFiles().mimePackage.toStdString());
    EXPECT_EQ(desktop.toStdString(), ExpectedFiles().desktopEntry.toStdString());
    EXPECT_EQ(ReadExec(DesktopValue(desktop, "Exec")).join('|').toStdString(),
              (QCoreApplication::applicationFilePath() + "|%F").toStdString());
    EXPECT_EQ(DesktopValue(desktop, "MimeType").toStdString(), "application/x-telva-object-file;");
    // The tool gets the mime folder, the parent of the packages folder that holds the written
    // file.
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());
    // The icon the entry names, where the user's icon theme finds it.
    EXPECT_EQ(DesktopValue(desktop, "Icon").toStdString(), "vx380");
    const QByteArray icon = ReadAll(iconFile);
    EXPECT_TRUE(icon.startsWith("<?xml") && icon.contains("<svg")) << icon.left(80).toStdString();
    EXPECT_EQ(icon, CShellRegistration::IconSvg());
    // No temporary files are left beside them.
    EXPECT_EQ(QDir(dataHome + "/applications").entryList(QDir::Files | QDir::Hidden),
              QStringList{CShellRegistration::kDesktopFileName});
    EXPECT_EQ(QDir(dataHome + "/mime/packages").entryList(QDir::Files | QDir::Hidden),
              QStringList{CShellRegistration::kMimeFileName});

    // Unchanged files are not written again.
    MakeOld(mimeFile);
    MakeOld(desktopFile);
    MakeOld(iconFile);
    // One time serves for all three files, as MakeOld gives each the same.
    const QDateTime old = Modified(mimeFile);
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    EXPECT_EQ(Modified(mimeFile), old);
    EXPECT_EQ(Modified(desktopFile), old);
    EXPECT_EQ(Modified(iconFile), old);

    // A desktop entry of another program place is brought up to date.
    QByteArray stale = desktop;
    // Puts another program in front of the right one, so the value differs while the rest of the
    // entry stays equal.
    stale.replace("Exec=", "Exec=/old/place ");
    ASSERT_TRUE(WriteFileBytes(desktopFile.toStdString(), stale.toStdString()));
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    EXPECT_EQ(ReadAll(desktopFile), desktop);
    // Each file is compared by itself: the outdated entry was rewritten and the MIME file was not
    // touched.
    EXPECT_EQ(Modified(mimeFile), old);
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ShellRegistration, MimeDatabaseIsRefreshedOnlyWhenTheMimeFileWasWritten)
{
    const CShellRegistration::Files files = ExpectedFiles();
    // Register is called directly here, because its result tells which files were written and
    // whether the tool was started. Each step below changes one thing and expects only the
    // matching flags.
    auto result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.mimeWritten && result.desktopWritten && result.refreshStarted);
    // Also removes the argument file, so the later wait can be met only by the second refresh.
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());

    result = CShellRegistration::Register(dataHome, files);
    EXPECT_FALSE(result.mimeWritten || result.desktopWritten || result.refreshStarted);

    ASSERT_TRUE(WriteFileBytes(desktopFile.toStdString(), "[Desktop Entry]\n"));
    result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.desktopWritten);
    EXPECT_FALSE(result.mimeWritten || result.refreshStarted);

    // An empty file counts as different, not as present.
    ASSERT_TRUE(WriteFileBytes(mimeFile.toStdString(), ""));
    result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.mimeWritten && result.refreshStarted);
    EXPECT_FALSE(result.desktopWritten);
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());
    EXPECT_EQ(ReadAll(mimeFile), files.mimePackage);

    // Without the tool the files are still written.
    QFile::remove(bin + "/update-mime-database");
    // Without this the MIME file would be up to date and no refresh would be due, with or without
    // the tool.
    QFile::remove(mimeFile);
    result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.mimeWritten);
    EXPECT_FALSE(result.refreshStarted);
}

TEST_F(ShellRegistration, NothingWritableGivesNoMessageAndStartupGoesOn)
{
    CMessageRecorder messages;
    // A plain file where the data folder should be.
    ASSERT_TRUE(WriteFileBytes(dataHome.toStdString(), "not a folder"));
    {
        CStartedApp started(dir.File("VX380.INI"));
        EXPECT_TRUE(started.started);
        EXPECT_NE(started.Frame(), nullptr);
    }
    EXPECT_EQ(ReadAll(dataHome), "not a folder");
    EXPECT_TRUE(messages.Records().empty());
    // Clears the way for the folders that the second half creates under the same name.
    ASSERT_TRUE(QFile::remove(dataHome));

    // Something that is no file in the place of each file: left alone, and a
    // pipe does not hold up start-up by being read.
    ASSERT_TRUE(QDir().mkpath(desktopFile));
    // mkfifo creates no parent folders, so they have to exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mimeFile).absolutePath()));
    // Opening a pipe for reading waits until a writer appears. None ever does here, so a start
    // that tried to read it would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(mimeFile).constData(), 0600), 0);
    {
        CStartedApp started(dir.File("VX380.INI"));
        EXPECT_TRUE(started.started);
    }
    EXPECT_TRUE(QFileInfo(desktopFile).isDir());
    EXPECT_FALSE(QFileInfo(mimeFile).isFile());
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ShellRegistration, AnInstalledCopyIsWhatTheDesktopStarts)
{
    // Once installed, the entry a start from the build tree writes starts
    // the installed program, never the build tree's.
    const QString prefix = QFileInfo(systemData).absolutePath();
    // The prefix is the parent of the folder named in XDG_DATA_DIRS, so the search through
    // system/share leads to system/bin/vx380.
    MakeInstalledLayout(prefix);
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    EXPECT_EQ(ReadExec(DesktopValue(ReadAll(desktopFile), "Exec")).join('|').toStdString(),
              (prefix + "/bin/vx380|%F").toStdString());
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());
}

TEST(ShellRegistrationFiles, InstalledProgramIsFoundByItsLayout)
{
    CTempDir dir;
    const QString root = QString::fromStdString(dir.Path());
    // Two complete layouts, then three that each lack one thing: the desktop entry, the program,
    // or its execute right.
    MakeInstalledLayout(root + "/usr");
    MakeInstalledLayout(root + "/opt/x");
    MakeInstalledLayout(root + "/noentry", true, true, false);
    MakeInstalledLayout(root + "/noprogram", false);
    MakeInstalledLayout(root + "/notexec", true, false);
    // Nothing is created at this path; it only has to lie outside every installed layout.
    const QString build = root + "/src/build/src/ui/vx380";
    struct Case {
        QString running;
        QStringList dataDirs;
        QString installed;
    };
    // The order of the folders decides: the first search passes over noentry and takes usr before
    // opt/x. Paths are tidied, so "bin/../bin" and a slash at the end make no difference, and a
    // relative folder such as "usr/share" is not searched.
    const Case cases[] = {
        // The running program is installed: itself, whatever the search finds.
        {root + "/opt/x/bin/vx380", {root + "/usr/share"}, root + "/opt/x/bin/vx380"},
        {root + "/opt/x/bin/../bin/vx380", {}, root + "/opt/x/bin/vx380"},
        // A build tree: the first installed copy of the data folders.
        {build, {root + "/noentry/share", root + "/usr/share", root + "/opt/x/share"},
         root + "/usr/bin/vx380"},
        {build, {root + "/opt/x/share/"}, root + "/opt/x/bin/vx380"},
        // Half an installation, or a folder that is no <prefix>/share, is none.
        {build, {root + "/noentry/share", root + "/noprogram/share", root + "/notexec/share"}, ""},
        {build, {root + "/usr/share/applications", root + "/usr"}, ""},
        {build, {"usr/share"}, ""},
        {build, {}, ""},
        // Installed without its desktop entry counts as not installed.
        {root + "/noentry/bin/vx380", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CShellRegistration::InstalledProgram(c.running, c.dataDirs).toStdString(),
                  c.installed.toStdString())
            << c.running.toStdString() << " | " << c.dataDirs.join(':').toStdString();

    // The user's data folder comes first, and an empty list stands for the two usual system
    // folders.
    EXPECT_EQ(CShellRegistration::SearchDataDirs("/home/u/.local/share", ""),
              (QStringList{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    // The slash after /a is dropped, the relative and the empty entry are skipped, and /d is not
    // listed again because it is already there as the data folder.
    EXPECT_EQ(CShellRegistration::SearchDataDirs("/d", "/a/:rel:/d::/b"),
              (QStringList{"/d", "/a", "/b"}));
    EXPECT_EQ(CShellRegistration::SearchDataDirs("", "/a"), QStringList{"/a"});
}
