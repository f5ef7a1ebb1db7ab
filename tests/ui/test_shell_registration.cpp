// The catalog file type made known to the user's desktop at start-up: the
// file contents, writing only what is missing or different, the MIME
// database refresh, and silence when nothing can be written.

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
    void SetUp() override { qputenv(CShellRegistration::kOptOutVariable, "1"); }
};
[[maybe_unused]] ::testing::Environment* const g_noShellRegistration =
    ::testing::AddGlobalTestEnvironment(new CNoShellRegistration);

// Splits an Exec value the way a desktop reads it: string escapes first,
// then quoting, then field codes ("%%" is "%").
QStringList ReadExec(const QString& value)
{
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            QChar next = value[++i];
            unescaped += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n')
                       : next == 't' ? QChar('\t') : next == 'r' ? QChar('\r') : next;
            if (next != '\\' && next != 's' && next != 'n' && next != 't' && next != 'r')
                return {"<bad string escape>"};
            continue;
        }
        unescaped += value[i];
    }
    QStringList arguments;
    QString current;
    bool quoted = false, any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        QChar c = unescaped[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < unescaped.size()) {
                QChar next = unescaped[++i];
                if (QString("\"`$\\").contains(next))
                    current += next;
                else
                    return {"<bad quote escape>"};
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ') {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    for (QString& argument : arguments)
        if (argument != "%F")
            argument.replace("%%", "%");
    return arguments;
}

QString DesktopValue(const QByteArray& entry, const QString& key)
{
    for (const QString& line : QString::fromUtf8(entry).split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return "<missing>";
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QDateTime Modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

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
        m_oldPath = qgetenv("PATH");
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        dataHome = QString::fromStdString(dir.File("data"));
        bin = QString::fromStdString(dir.File("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        toolArgs = bin + "/update-mime-database.args";
        QFile tool(bin + "/update-mime-database");
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nPATH=/usr/bin:/bin\n"
                   "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        tool.close();
        ASSERT_TRUE(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner));
        qputenv("PATH", bin.toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        qunsetenv(CShellRegistration::kOptOutVariable);
        mimeFile = dataHome + "/mime/packages/" + CShellRegistration::kMimeFileName;
        desktopFile = dataHome + "/applications/" + CShellRegistration::kDesktopFileName;
    }
    void TearDown() override
    {
        qputenv(CShellRegistration::kOptOutVariable, "1");
        qputenv("PATH", m_oldPath);
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // The arguments the stand-in was started with (it runs detached).
    std::string WaitForToolArguments()
    {
        QDeadlineTimer deadline(30000);
        while (!QFileInfo::exists(toolArgs) && !deadline.hasExpired())
            QTest::qWait(10);
        QByteArray arguments = ReadAll(toolArgs);
        QFile::remove(toolArgs);
        return arguments.toStdString();
    }

    static CShellRegistration::Files ExpectedFiles()
    {
        return CShellRegistration::BuildFiles(CShellRegistration::TextsFromStrings(),
                                              QCoreApplication::applicationFilePath());
    }

    CTempDir dir;
    QString dataHome, bin, toolArgs, mimeFile, desktopFile;

private:
    QByteArray m_oldPath, m_oldDataHome;
    bool m_hadDataHome = false;
};

} // namespace

TEST(ShellRegistrationFiles, ContentsFromTheStringTable)
{
    const CShellRegistration::Files files = CShellRegistration::BuildFiles(
        CShellRegistration::TextsFromStrings(), "/opt/vx380/bin/vx380");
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
              "Exec=\"/opt/vx380/bin/vx380\" %F\n"
              "MimeType=application/x-telva-object-file;\n"
              "Terminal=false\n"
              "Categories=Utility;\n");

    // Markup in the texts stays text.
    CShellRegistration::Texts texts{"A\\B", "TELVA.object.file", "R&D <file>", {"*.cat"}};
    const CShellRegistration::Files odd = CShellRegistration::BuildFiles(texts, "/x");
    EXPECT_TRUE(odd.mimePackage.contains("<comment>R&amp;D &lt;file&gt;</comment>"));
    EXPECT_EQ(DesktopValue(odd.desktopEntry, "Name").toStdString(), "A\\\\B");

    // Nothing is made from a type id that gives no MIME name, or without patterns.
    EXPECT_TRUE(CShellRegistration::BuildFiles({"P", "bad id", "T", {"*.cat"}}, "/x").IsEmpty());
    EXPECT_TRUE(CShellRegistration::BuildFiles({"P", "a.b", "T", {}}, "/x").IsEmpty());
}

TEST(ShellRegistrationFiles, ProgramPathIsQuotedForTheDesktop)
{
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
    CMessageRecorder messages;
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    const QByteArray desktop = ReadAll(desktopFile);
    EXPECT_EQ(ReadAll(mimeFile).toStdString(), ExpectedFiles().mimePackage.toStdString());
    EXPECT_EQ(desktop.toStdString(), ExpectedFiles().desktopEntry.toStdString());
    EXPECT_EQ(ReadExec(DesktopValue(desktop, "Exec")).join('|').toStdString(),
              (QCoreApplication::applicationFilePath() + "|%F").toStdString());
    EXPECT_EQ(DesktopValue(desktop, "MimeType").toStdString(), "application/x-telva-object-file;");
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());
    // No temporary files are left beside them.
    EXPECT_EQ(QDir(dataHome + "/applications").entryList(QDir::Files | QDir::Hidden),
              QStringList{CShellRegistration::kDesktopFileName});
    EXPECT_EQ(QDir(dataHome + "/mime/packages").entryList(QDir::Files | QDir::Hidden),
              QStringList{CShellRegistration::kMimeFileName});

    // Unchanged files are not written again.
    MakeOld(mimeFile);
    MakeOld(desktopFile);
    const QDateTime old = Modified(mimeFile);
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    EXPECT_EQ(Modified(mimeFile), old);
    EXPECT_EQ(Modified(desktopFile), old);

    // A desktop entry of another program place is brought up to date.
    QByteArray stale = desktop;
    stale.replace("Exec=", "Exec=/old/place ");
    ASSERT_TRUE(WriteFileBytes(desktopFile.toStdString(), stale.toStdString()));
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_TRUE(started.started);
    }
    EXPECT_EQ(ReadAll(desktopFile), desktop);
    EXPECT_EQ(Modified(mimeFile), old);
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ShellRegistration, MimeDatabaseIsRefreshedOnlyWhenTheMimeFileWasWritten)
{
    const CShellRegistration::Files files = ExpectedFiles();
    auto result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.mimeWritten && result.desktopWritten && result.refreshStarted);
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());

    result = CShellRegistration::Register(dataHome, files);
    EXPECT_FALSE(result.mimeWritten || result.desktopWritten || result.refreshStarted);

    ASSERT_TRUE(WriteFileBytes(desktopFile.toStdString(), "[Desktop Entry]\n"));
    result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.desktopWritten);
    EXPECT_FALSE(result.mimeWritten || result.refreshStarted);

    ASSERT_TRUE(WriteFileBytes(mimeFile.toStdString(), ""));
    result = CShellRegistration::Register(dataHome, files);
    EXPECT_TRUE(result.mimeWritten && result.refreshStarted);
    EXPECT_FALSE(result.desktopWritten);
    EXPECT_EQ(WaitForToolArguments(), (dataHome + "/mime\n").toStdString());
    EXPECT_EQ(ReadAll(mimeFile), files.mimePackage);

    // Without the tool the files are still written.
    QFile::remove(bin + "/update-mime-database");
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
    ASSERT_TRUE(QFile::remove(dataHome));

    // Something that is no file in the place of each file: left alone, and a
    // pipe does not hold up start-up by being read.
    ASSERT_TRUE(QDir().mkpath(desktopFile));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mimeFile).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(mimeFile).constData(), 0600), 0);
    {
        CStartedApp started(dir.File("VX380.INI"));
        EXPECT_TRUE(started.started);
    }
    EXPECT_TRUE(QFileInfo(desktopFile).isDir());
    EXPECT_FALSE(QFileInfo(mimeFile).isFile());
    EXPECT_TRUE(messages.Records().empty());
}
