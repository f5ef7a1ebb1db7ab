// What cmake --install puts into a prefix (the fixture installs into a
// private one): the files themselves, checked with the desktop's own tools;
// the manual pages against the command line's help; and the installed
// programs started the way a desktop and a user start them.

#include "support/TempDir.h"
#include "ui/DesktopEntryText.h"
#include "ui/UiTestSupport.h"

#include "platform/StringTable.h"
#include "ui/app/CShellRegistration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The paths below are built from this one when the program starts, so it has to stay first:
// constants of one source file are initialized in the order they are written.
const QString kPrefix = VX380_INSTALL_PREFIX;
const QString kProgram = kPrefix + "/bin/vx380";
const QString kCli = kPrefix + "/bin/vx380cli";
const QString kDesktopEntry = kPrefix + "/share/applications/vx380.desktop";
const QString kMimePackage = kPrefix + "/share/mime/packages/vx380-telva.xml";

QStringList IconSizes()
{
    return QString(VX380_ICON_SIZES).split(' ', Qt::SkipEmptyParts);
}

// An unreadable file gives a marker text instead of empty bytes, so a comparison shows the
// difference between a missing file and an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The defaults describe a program that never started: not finished, status -1 and no output.
// Callers that check the status therefore fail without a separate check for the start.
struct Ran {
    bool finished = false;
    int status = -1;
    QString out, err;
};

// Runs a program to its end; this program's event loop keeps running
// meanwhile (the program may be talking to it).
Ran RunProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted(timeoutMs))
        return ran;
    // Waiting with waitForFinished here would stop this program's events, and the hand-over test
    // needs them: its running copy lives in this process and must answer the program being waited
    // for.
    ran.finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                                   timeoutMs);
    if (!ran.finished) {
        // The killed process is waited for, so that it is gone before its output is read and the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    // A crash or a kill has no exit code of its own and is reported as -1, which no test here
    // accepts as a success.
    ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// A tool of the desktop; the test fails (naming the package) without it.
QString Tool(const QString& name)
{
    // The check does not end the test, because a function that returns a value cannot use ASSERT.
    // With an empty path RunProgram fails to start anything, and the caller's status check fails
    // as well.
    QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString()
                                 << " is missing (scripts/setup.sh installs it)";
    return path;
}

// The environment of a started program: nothing of this machine's display,
// language or desktop folders, everything private under dir.
QProcessEnvironment CleanEnvironment(const CTempDir& dir)
{
    // It starts from the system's environment so that things such as PATH stay, removes what could
    // change the language, display or folders, and only then adds the private values. Tests that
    // need a display or the shell registration change the returned copy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VX380_LANG", "LC_ALL",
                             "LC_MESSAGES", "LANG", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                             "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
        env.remove(name);
    const QString root = QString::fromStdString(dir.Path());
    QDir().mkpath(root + "/run");
    env.insert("VX380_INI", root + "/VX380.INI");
    env.insert("VX380_NO_SHELL_REGISTRATION", "1");
    env.insert("XDG_RUNTIME_DIR", root + "/run");
    env.insert("XDG_DATA_HOME", root + "/data");
    // This folder is not created, so a lookup in the system's data folders finds no installed
    // desktop files or icons.
    env.insert("XDG_DATA_DIRS", root + "/nothing-installed");
    return env;
}

} // namespace

TEST(Install, PutsEveryFileIntoThePrefix)
{
    // The comparison works both ways: a missing file and one installed by mistake both fail. Both
    // lists are sorted, since the directory iterator promises no order, and hidden files are
    // listed too. Directories themselves are not compared.
    QStringList expected = {"bin/vx380",
                            "bin/vx380cli",
                            "share/applications/vx380.desktop",
                            "share/icons/hicolor/scalable/apps/vx380.svg",
                            "share/man/man1/vx380.1",
                            "share/man/man1/vx380cli.1",
                            "share/mime/packages/vx380-telva.xml"};
    for (const QString& size : IconSizes())
        expected << "share/icons/hicolor/" + size + "x" + size + "/apps/vx380.png";
    expected.sort();
    QStringList installed;
    QDirIterator it(kPrefix, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        installed << QDir(kPrefix).relativeFilePath(it.next());
    installed.sort();
    EXPECT_EQ(installed.join('\n').toStdString(), expected.join('\n').toStdString());
    // Guards against a list of sizes that came through empty or cut short, with which the loops
    // over the sizes would check little or nothing.
    ASSERT_GE(IconSizes().size(), 6);

    EXPECT_TRUE(QFileInfo(kProgram).isExecutable());
    EXPECT_TRUE(QFileInfo(kCli).isExecutable());
    // The pictures have their sizes; the drawing is the program's own icon.
    for (const QString& size : IconSizes()) {
        // A picture that is missing or cannot be decoded loads as a null image of size 0 x 0, so
        // the size check covers that case too.
        QImage png(kPrefix + "/share/icons/hicolor/" + size + "x" + size + "/apps/vx380.png");
        EXPECT_EQ(png.size(), QSize(size.toInt(), size.toInt())) << size.toStdString();
        EXPECT_TRUE(png.hasAlphaChannel()) << size.toStdString();
    }
    EXPECT_EQ(ReadAll(kPrefix + "/share/icons/hicolor/scalable/apps/vx380.svg"),
              CShellRegistration::IconSvg());
}

TEST(Install, DesktopEntryAndFileTypeAreValid)
{
    Ran validate = RunProgram(Tool("desktop-file-validate"), {kDesktopEntry});
    EXPECT_EQ(validate.status, 0) << validate.out.toStdString() << validate.err.toStdString();
    // The validator can print warnings and still exit with 0, so silence is required as well.
    EXPECT_EQ((validate.out + validate.err).toStdString(), "");
    for (const QString& xml : {kMimePackage, kPrefix + "/share/icons/hicolor/scalable/apps/vx380.svg"}) {
        Ran lint = RunProgram(Tool("xmllint"), {"--noout", xml});
        EXPECT_EQ(lint.status, 0) << xml.toStdString() << ": " << lint.err.toStdString();
        EXPECT_EQ(lint.err.toStdString(), "");
    }

    // The installed files say what the start-up registration says: the
    // same file type, and an entry that starts the installed program with
    // the selected files.
    const CShellRegistration::Files registered =
        CShellRegistration::BuildFiles(CShellRegistration::TextsFromStrings(), kProgram);
    EXPECT_EQ(ReadAll(kMimePackage).toStdString(), registered.mimePackage.toStdString());
    const QByteArray entry = ReadAll(kDesktopEntry);
    for (const char* key : {"Type", "Name", "Icon", "MimeType", "Terminal"})
        EXPECT_EQ(DesktopValue(entry, key).toStdString(),
                  DesktopValue(registered.desktopEntry, key).toStdString())
            << key;
    // ReadExec splits the value into arguments, and joining them with a bar makes their borders
    // visible: the program and %F have to be two separate arguments.
    EXPECT_EQ(ReadExec(DesktopValue(entry, "Exec")).join('|').toStdString(),
              (kProgram + "|%F").toStdString());
    // Its descriptions in English and Czech are the string tables'.
    for (const char* key : {"GenericName", "Comment"}) {
        // The table key is the entry's key in lower case, so GenericName is looked up as
        // desktop.genericname. The Czech text stands in the entry under the same key with [cs]
        // added.
        const std::string tableKey = "desktop." + QString(key).toLower().toStdString();
        EXPECT_EQ(DesktopValue(entry, key).toStdString(),
                  LoadTextIn(Language::english, tableKey.c_str()));
        EXPECT_EQ(DesktopValue(entry, QString(key) + "[cs]").toStdString(),
                  LoadTextIn(Language::czech, tableKey.c_str()));
    }

    // The entry start-up writes for the user is valid too.
    CTempDir dir;
    const QString userEntry = QString::fromStdString(dir.File("vx380.desktop"));
    ASSERT_TRUE(WriteFileBytes(userEntry.toStdString(), registered.desktopEntry.toStdString()));
    Ran user = RunProgram(Tool("desktop-file-validate"), {userEntry});
    EXPECT_EQ(user.status, 0);
    EXPECT_EQ((user.out + user.err).toStdString(), "");

    // shared-mime-info builds a database from the package that maps both
    // extensions to the type.
    const QString mime = QString::fromStdString(dir.File("mime"));
    // update-mime-database reads its sources from a folder named packages inside the database
    // folder, so the package has to be there before the tool runs.
    ASSERT_TRUE(QDir().mkpath(mime + "/packages"));
    ASSERT_TRUE(QFile::copy(kMimePackage, mime + "/packages/vx380-telva.xml"));
    Ran update = RunProgram(Tool("update-mime-database"), {mime});
    EXPECT_EQ(update.status, 0) << update.err.toStdString();
    const QByteArray globs = ReadAll(mime + "/globs2");
    EXPECT_TRUE(globs.contains("application/x-telva-object-file:*.cat")) << globs.toStdString();
    EXPECT_TRUE(globs.contains("application/x-telva-object-file:*.tlv")) << globs.toStdString();
    EXPECT_TRUE(ReadAll(mime + "/application/x-telva-object-file.xml").contains("TELVA object file"));
}

TEST(Install, ManualPagesRenderAndCoverTheCommandLine)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A wide page without hyphenation or justification keeps names and options whole on their
    // lines; the searches below would miss an option broken in two. The locale is fixed so that
    // the section titles stay English.
    env.insert("MANWIDTH", "250");
    env.insert("LC_ALL", "C.UTF-8");
    QString pages[2];
    const QString names[2] = {"vx380", "vx380cli"};
    for (int i = 0; i < 2; ++i) {
        const QString page = kPrefix + "/share/man/man1/" + names[i] + ".1";
        Ran man = RunProgram(Tool("man"), {"--warnings", "--nh", "--nj", "-l", page}, env);
        EXPECT_EQ(man.status, 0) << man.err.toStdString();
        // With --warnings, formatting problems go to the error output while the status may still
        // be 0, so this has to be empty.
        EXPECT_EQ(man.err.toStdString(), "") << names[i].toStdString();
        pages[i] = man.out;
        EXPECT_TRUE(pages[i].contains(names[i] + " - ")) << names[i].toStdString();
        // A title must fill a line from its first column, so the same words inside a paragraph do
        // not count.
        for (const char* section : {"SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT",
                                    "FILES", "EXAMPLES", "SEE ALSO"})
            EXPECT_TRUE(pages[i].contains(QString("\n") + section + "\n"))
                << names[i].toStdString() << ": " << section;
    }

    // Every command and every option the command line's help shows.
    const QString& cli = pages[1];
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    Ran overview = RunProgram(kCli, {"--help"}, plain);
    ASSERT_EQ(overview.status, 0);
    // A command is recognized by its place in the help: two spaces at the start of a line, then
    // the name, then a space or the line's end. A change to the layout of the help has to be
    // followed here.
    const QRegularExpression commandLine("^  ([a-z-]+)( |$)", QRegularExpression::MultilineOption);
    const QRegularExpression option("--[a-z][a-z-]*");
    QStringList commands;
    for (const auto& m : commandLine.globalMatch(overview.out))
        commands << m.captured(1);
    // If the pattern stopped matching, the loop below would have nothing to check and would pass;
    // this minimum prevents that, as the one on the options does further down.
    ASSERT_GE(commands.size(), 9) << overview.out.toStdString();
    // A set, because the same option can appear in the overview and in the help of several
    // commands.
    QSet<QString> options;
    for (const auto& m : option.globalMatch(overview.out))
        options << m.captured(0);
    for (const QString& command : commands) {
        // The page shows a command's section title indented by three spaces. The name must be
        // followed by a space or a line end, so a longer name that begins with it is not taken for
        // it.
        EXPECT_TRUE(QRegularExpression("\n   " + QRegularExpression::escape(command) + "( |\n)")
                        .match(cli).hasMatch())
            << "no section for " << command.toStdString();
        Ran help = RunProgram(kCli, {"help", command}, plain);
        EXPECT_EQ(help.status, 0) << command.toStdString();
        for (const auto& m : option.globalMatch(help.out))
            options << m.captured(0);
    }
    EXPECT_GE(options.size(), 20);
    for (const QString& name : options)
        EXPECT_TRUE(cli.contains(name)) << name.toStdString();
    // The exit statuses the overview names.
    const QString status = cli.section("EXIT STATUS", 1).section("ENVIRONMENT", 0, 0);
    // The codes stand at the indent of seven spaces, and the space or line end after them keeps 1
    // from being found in 130 or 143.
    for (const char* code : {"0", "1", "2", "130", "143"})
        EXPECT_TRUE(QRegularExpression(QString("\n {7}") + code + "( |\n)").match(status).hasMatch())
            << code << status.toStdString();
}

TEST(Install, WithoutADisplayTheProgramSaysSoInOneLine)
{
    CTempDir dir;
    // A display number nobody serves.
    int free = 90;
    // X servers keep a socket named after their display number in this folder, so the first number
    // from 90 without one is taken.
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    struct Case {
        QStringList env;
        Language language;
    };
    // The first four rows set no display at all and fix the order of the language settings:
    // VX380_LANG wins over LANG in both directions.
    const Case cases[] = {
        {{"LANG=cs_CZ.UTF-8"}, Language::czech},
        {{"LANG=en_US.UTF-8"}, Language::english},
        {{"LANG=cs_CZ.UTF-8", "VX380_LANG=en"}, Language::english},
        {{"LANG=en_US.UTF-8", "VX380_LANG=cs"}, Language::czech},
        // A display that cannot be reached: Qt's platform plugin gives up.
        {{"LANG=en_US.UTF-8", QString("DISPLAY=:%1").arg(free)}, Language::english},
        {{"LANG=cs_CZ.UTF-8", QString("DISPLAY=:%1").arg(free)}, Language::czech},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a display or language set by one row does not reach the
        // next.
        QProcessEnvironment env = CleanEnvironment(dir);
        // The setting is split at its first equals sign: DISPLAY=:90 gives the name DISPLAY and
        // the value :90.
        for (const QString& setting : c.env)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        Ran ran = RunProgram(kProgram, {}, env);
        const std::string line = std::string(LoadTextIn(c.language, "app.nodisplay")) + "\n";
        EXPECT_TRUE(ran.finished) << c.env.join(' ').toStdString();
        // Status 1 has to be an orderly exit: when Qt itself gives up on its platform plugin it
        // aborts, which RunProgram would report as -1.
        EXPECT_EQ(ran.status, 1) << c.env.join(' ').toStdString();
        EXPECT_EQ(ran.err.toStdString(), line) << c.env.join(' ').toStdString();
        EXPECT_EQ(ran.out.toStdString(), "");
    }
    EXPECT_NE(std::string(LoadTextIn(Language::english, "app.nodisplay")).find("vx380cli"),
              std::string::npos);
}

TEST(Install, OpeningAFileFromTheDesktopHandsItToTheRunningCopy)
{
    CTempDir dir;
    // The space in the name shows whether the path stays one argument all the way to the running
    // copy.
    const QString file = QString::fromStdString(dir.File("two words.cat"));
    ASSERT_TRUE(WriteFileBytes(file.toStdString(), "x"));
    QProcessEnvironment env = CleanEnvironment(dir);
    env.insert("QT_QPA_PLATFORM", "offscreen");

    // The running copy, listening where the started one looks for it.
    CStartedApp first(dir.File("first.ini"), {}, true,
                      env.value("XDG_RUNTIME_DIR") + "/vx380.socket");
    ASSERT_TRUE(first.started);

    // What a file manager does: the entry's Exec with %F as the file.
    QStringList command = ReadExec(DesktopValue(ReadAll(kDesktopEntry), "Exec"));
    ASSERT_EQ(command.join('|').toStdString(), (kProgram + "|%F").toStdString());
    // The path replaces %F as one list element and no shell is involved, so it needs no quoting.
    command.replace(command.indexOf("%F"), file);
    // takeFirst removes the program from the list that is passed as the arguments. This works
    // because RunProgram takes the list by reference and reads it only after takeFirst has run;
    // passed by value, it could be copied with the program still in it.
    Ran second = RunProgram(command.takeFirst(), command, env);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();

    CFakeDoc* doc = nullptr;
    // The second program may end before the running copy has opened the document, so the wait goes
    // on until a CFakeDoc is active, and the condition stores it in doc on the way.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (doc = dynamic_cast<CFakeDoc*>(first.Frame()->GetActiveDocument())); },
        30000));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->openedFrom.toStdString(), file.toStdString());
}

TEST(Install, TheInstalledProgramRegistersItselfWithItsIcon)
{
    CTempDir dir;
    QProcessEnvironment env = CleanEnvironment(dir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // CleanEnvironment switches the registration off for the other tests; this one needs it, and
    // the private XDG_DATA_HOME keeps its files away from the user's own.
    env.remove("VX380_NO_SHELL_REGISTRATION");
    env.insert("PATH", "/nonexistent"); // no MIME database refresh of its own
    const QString data = env.value("XDG_DATA_HOME");
    const QString entry = data + "/applications/vx380.desktop";
    const QString icon = data + "/icons/hicolor/scalable/apps/vx380.svg";

    // RunProgram does not fit here: it waits for the program to end, while this one is left
    // running until its files are there and is then killed.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(30000));
    // Start-up writes the icon after the entry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(icon).size() > 0; }, 60000));
    program.kill();
    program.waitForFinished(30000);

    const QByteArray written = ReadAll(entry);
    EXPECT_EQ(ReadExec(DesktopValue(written, "Exec")).join('|').toStdString(),
              (kProgram + "|%F").toStdString());
    // The icon is given by its theme name, not by a path, and that name has to match the name of
    // the icon file without its extension.
    EXPECT_EQ(DesktopValue(written, "Icon").toStdString(), "vx380");
    EXPECT_EQ(ReadAll(icon), CShellRegistration::IconSvg());
}
