// Start-up and exit of the application object: the command line, the
// single running copy, the start-up picture, damaged settings.

#include "UiTestSupport.h"

#include "platform/Profile.h"
#include "platform/TickCount.h"
#include "ui/app/CSingleInstance.h"
#include "ui/app/CSplashWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

// A dash followed by e or E is a switch whatever comes after it, so "-edit.cat" opens nothing
// while "-x.cat" does. A slash also starts an absolute path, so only exactly "/e" and "/E" are
// switches and "/ex" is a file. An empty argument opens nothing.
TEST(CommandLine, ArgumentRule)
{
    struct Case {
        const char* argument;
        bool opens;
    };
    const Case cases[] = {
        {"letter.cat", true},   {"/etc/vx380/letter.cat", true}, {"/export/a.cat", true},
        {"/e/x.cat", true},     {"/E", false},                   {"/e", false},
        {"-e", false},          {"-E", false},                   {"-Embedding", false},
        {"-edit.cat", false},   {"-x.cat", true},                {"", false},
        {"/ex", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVx380App::ArgumentOpensFile(QString::fromUtf8(c.argument)), c.opens)
            << c.argument;
}

// Runs with the fake document kinds, so letter.cat needs no real content and is never created on
// disk.
TEST(Startup, CommandLineFileIsOpenedAndSwitchesOpenNothing)
{
    CTempDir dir;
    CMessageRecorder messages;
    QString file = QString::fromStdString(dir.File("letter.cat"));
    {
        CStartedApp started(dir.File("VX380.INI"), {file}, true);
        ASSERT_TRUE(started.started);
        auto* doc = dynamic_cast<CFakeDoc*>(started.Frame()->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->openedFrom, file);
        EXPECT_EQ(doc->GetPathName(), file);
        EXPECT_EQ(doc->GetTitle(), "letter.cat");
        EXPECT_EQ(started.app->SplashWindow(), nullptr); // not with a command line
        EXPECT_EQ(started.app->RecentFiles(), QStringList{file});
        // Opening it again brings the same document.
        EXPECT_EQ(started.app->OpenDocumentFile(file), doc);
        EXPECT_EQ(started.app->CatalogTemplate()->Documents().size(), 1u);
    }
    // Read only after the scope above has closed the program, so that whatever it writes on exit
    // is in the file.
    CProfile ini(dir.File("VX380.INI"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetString("Recent File List", "File1", ""), file.toStdString());

    // These starts reuse the settings file that now lists letter.cat as recent; even so, no
    // document may appear.
    for (const char* argument : {"/e", "-e", "-Embedding"}) {
        CStartedApp started(dir.File("VX380.INI"), {argument}, true);
        ASSERT_TRUE(started.started);
        EXPECT_TRUE(started.app->CatalogTemplate()->Documents().empty()) << argument;
        EXPECT_EQ(started.app->SplashWindow(), nullptr) << argument;
    }
    EXPECT_TRUE(messages.Records().empty());
}

// Without the fake kinds the real catalog template tries to open a file that was never created.
// The start must still succeed, with message 6000 given exactly once.
TEST(Startup, AMissingFileIsReportedOnce)
{
    CTempDir dir;
    CMessageRecorder messages;
    CStartedApp started(dir.File("VX380.INI"), {"letter.cat"});
    ASSERT_TRUE(started.started);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6000});
}

TEST(Startup, ExtensionsChooseTheTemplate)
{
    CTempDir dir;
    CMessageRecorder messages;
    CStartedApp started(dir.File("VX380.INI"), {"-e"}, true);
    CVx380App& app = *started.app;
    // None of the three files exists, but the fake kinds open them all the same, so only the
    // choice of template is tested. The capital .BMP shows that case does not matter.
    CRkDocument* picture = app.OpenDocumentFile(QString::fromStdString(dir.File("shot.BMP")));
    CRkDocument* raw = app.OpenDocumentFile(QString::fromStdString(dir.File("dump.tlv")));
    CRkDocument* other = app.OpenDocumentFile(QString::fromStdString(dir.File("x.bmp/notes")));
    ASSERT_TRUE(picture && raw && other);
    EXPECT_EQ(picture->GetDocTemplate(), app.ImageTemplate());
    EXPECT_EQ(raw->GetDocTemplate(), app.CatalogTemplate()); // an extension of its filter
    EXPECT_EQ(other->GetDocTemplate(), app.CatalogTemplate()); // a dot of a directory
    EXPECT_EQ(app.CatalogTemplate()->GetDocString(CRkMultiDocTemplate::regFileTypeId),
              "TELVA.object.file");
    EXPECT_EQ(app.ImageTemplate()->GetDocString(CRkMultiDocTemplate::filterExt), ".bmp");
}

TEST(Startup, GarbageSettingsFileStartsWithDefaults)
{
    CTempDir dir;
    std::string garbage = "\x01\x02[View]]]\n=\nCalculator=0,1,10,10\nToolBar\n";
    // 31 is odd, so i * 31 runs through all 256 byte values, zero and line ends included, before
    // it repeats; 2000 turns make seven full rounds and part of an eighth.
    for (int i = 0; i < 2000; ++i)
        garbage += static_cast<char>(i * 31);
    WriteFileBytes(dir.File("VX380.INI"), garbage);
    CMessageRecorder messages;
    CStartedApp started(dir.File("VX380.INI"));
    ASSERT_TRUE(started.started);
    EXPECT_EQ(started.Frame()->GetModelLine(), ModelLine::Symbola);
    EXPECT_FALSE(started.Frame()->ToolBar()->isHidden());
    // Called here rather than left to the destructor, so that what the exit reports and writes can
    // be checked. The destructor's second call returns at once because app is null by then.
    started.Exit();
    EXPECT_TRUE(messages.Records().empty());
    // The exit must have replaced the garbage with a file that loads and holds the default model
    // line, stored as 3.
    CAppSettings back;
    EXPECT_TRUE(back.Load(dir.File("VX380.INI")));
    EXPECT_EQ(back.modelLine, 3);
}

TEST(Startup, SettingsAreReadOnceAndAFifoGivesTheDefaults)
{
    CTempDir dir;
    // Nobody writes this FIFO: the program must neither wait for it nor
    // replace it.
    const std::string path = dir.File("VX380.INI");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CMessageRecorder messages;
    // The counter runs on across starts in this process, so only its growth from here is compared.
    // The one attempt on the FIFO counts as a read.
    const uint64_t reads = CProfile::FileReads();
    CStartedApp started(path);
    ASSERT_TRUE(started.started);
    EXPECT_EQ(CProfile::FileReads() - reads, 1u);
    EXPECT_EQ(started.Frame()->GetModelLine(), ModelLine::Symbola);
    started.Exit();
    // Must be an ASSERT, since the next check indexes the first record. Its text is Czech because
    // this test sets no language.
    ASSERT_EQ(messages.Ids(), std::vector<long>{6050});
    EXPECT_EQ(messages.Records()[0].text,
              "Nastavení nelze uložit do souboru " + path + "\nDůvod: není to obyčejný soubor");
    struct stat st {};
    // A save that wrote a new file and renamed it over the path would pass unnoticed without this
    // look at the file type.
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Startup, UnwritableSettingsAtExitReportedOnceAndExitCompletes)
{
    CTempDir dir;
    // A plain file stands where the path needs a directory, so saving fails even for root, whom
    // permission bits would not stop.
    WriteFileBytes(dir.File("plain"), "x");
    CMessageRecorder messages;
    CStartedApp started(dir.File("plain/VX380.INI"));
    ASSERT_TRUE(started.started);
    started.Exit();
    EXPECT_EQ(messages.Ids(), std::vector<long>{6050});
    // The failed save must not cut the exit short: the application object is gone as well.
    EXPECT_EQ(CVx380App::Instance(), nullptr);
}

// Each way of dismissing the picture needs a start of its own, because the picture is gone after
// the first one works.
TEST(Startup, StartupPictureGoesAtFirstKeyOrMouseOrAfterTime)
{
    CTempDir dir;
    CMessageRecorder messages;
    {
        CStartedApp started(dir.File("VX380.INI"));
        CSplashWindow* splash = started.app->SplashWindow();
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_EQ(splash->Timer()->interval(), 500);
        EXPECT_TRUE(splash->Timer()->isActive());
        // A modifier key alone, which triggers no command, is enough to count as a key press.
        QTest::keyClick(started.Frame(), Qt::Key_Shift);
        EXPECT_EQ(started.app->SplashWindow(), nullptr);
    }
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_NE(started.app->SplashWindow(), nullptr);
        QTest::mouseClick(started.Frame()->MdiArea()->viewport(), Qt::RightButton);
        EXPECT_EQ(started.app->SplashWindow(), nullptr);
    }
    {
        CStartedApp started(dir.File("VX380.INI"));
        ASSERT_NE(started.app->SplashWindow(), nullptr);
        // The tick handler is called directly instead of waiting for the 500 ms timer; a tick by
        // itself must not remove the picture, only the time passed.
        started.app->OnSplashTimer(); // well before 2500 ms
        ASSERT_NE(started.app->SplashWindow(), nullptr);
        // Moves the program's clock 2600 ms ahead, past the 2500 ms limit, without waiting. The
        // offset outlives this test unless it is set back to 0, which would disturb later tests in
        // the same process.
        SetTickCountOffset(2600);
        started.app->OnSplashTimer();
        SetTickCountOffset(0);
        EXPECT_EQ(started.app->SplashWindow(), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Single running copy

TEST(SingleInstance, SecondCopyHandsOverItsArguments)
{
    QString name = UniqueServerName();
    // Two objects on one server name play two running copies inside a single process. As in a real
    // start, handing over is tried first, and listening follows when nobody answers.
    CSingleInstance first(name);
    EXPECT_FALSE(first.HandToRunningCopy({"x"}, 2000)); // nobody there yet
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &CSingleInstance::argumentsReceived);

    CSingleInstance second(name);
    // The space and the non-ASCII letter show that arguments arrive as separate, intact strings
    // and are not joined and split again.
    QString withSpace = QString::fromUtf8("/tmp/dopis č. 2.cat");
    EXPECT_TRUE(second.HandToRunningCopy({withSpace, "-e"}, 5000));
    // The signal may have come already during the hand-over. QSignalSpy::wait looks only for a
    // further emission, so the count is tested first or the wait could run out in vain.
    ASSERT_TRUE(received.count() == 1 || received.wait(10000));
    EXPECT_EQ(received.at(0).at(0).toStringList(), (QStringList{withSpace, "-e"}));

    // A start without arguments still reaches the first copy.
    EXPECT_TRUE(second.HandToRunningCopy({}, 5000));
    ASSERT_TRUE(received.count() == 2 || received.wait(10000));
    EXPECT_TRUE(received.at(1).at(0).toStringList().isEmpty());
}

// After a crash the socket file stays on disk though no process serves it. Such a file must
// neither pass for a running copy nor keep a new one from listening.
TEST(SingleInstance, SocketLeftByDeadCopyIsReplaced)
{
    CTempDir dir;
    QString path = QString::fromStdString(dir.File("vx380.socket"));
    // A bound socket that nobody listens on any more.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string bytes = path.toStdString();
    // Strictly less, so at least one zero byte of the cleared address remains after the path as
    // its terminator.
    ASSERT_LT(bytes.size(), sizeof address.sun_path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    // bind creates the socket file and close does not remove it. As listen was never called, a
    // connection attempt is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    CSingleInstance copy(path);
    EXPECT_FALSE(copy.HandToRunningCopy({}, 2000));
    // The leftover file still occupies the name, so Listen has to get it out of the way; the
    // hand-over from a third object below proves that the new socket really works.
    EXPECT_TRUE(copy.Listen());
    QSignalSpy received(&copy, &CSingleInstance::argumentsReceived);
    CSingleInstance later(path);
    EXPECT_TRUE(later.HandToRunningCopy({"a.cat"}, 5000));
    ASSERT_TRUE(received.count() == 1 || received.wait(10000));
}

TEST(SingleInstance, ForeignMessagesAreIgnored)
{
    QString name = UniqueServerName();
    CSingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &CSingleInstance::argumentsReceived);
    {
        // This message lacks the VX380-ARGS first line that the next one carries.
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(QByteArray("OPEN /etc/passwd\n"));
        socket.waitForBytesWritten(5000);
        socket.disconnectFromServer();
    }
    {
        QLocalSocket socket; // endless talk is cut off
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(5000));
        // The right first line, followed by 204800 bytes without any end to the message.
        socket.write(QByteArray("VX380-ARGS\n") + QByteArray(200 * 1024, 'a'));
        socket.waitForBytesWritten(5000);
        socket.disconnectFromServer();
    }
    // A valid message sent last shows when to look: had either earlier one been accepted, the
    // count would exceed one or the first list would not be "last".
    CSingleInstance marker(name);
    ASSERT_TRUE(marker.HandToRunningCopy({"last"}, 5000));
    ASSERT_TRUE(received.wait(10000) || received.count() > 0);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"last"});
}

TEST(SingleInstance, SecondApplicationBringsFirstForwardAndOpensItsFile)
{
    CTempDir dir;
    CMessageRecorder messages;
    QString name = UniqueServerName();
    // Started with "-e" so that it has no document of its own; the one found later can only come
    // from the second copy.
    CStartedApp first(dir.File("VX380.INI"), {"-e"}, true, name);
    ASSERT_TRUE(first.started);
    first.Frame()->showMinimized();

    // The second start runs in another directory and names a relative file.
    QString oldDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.Path()));
    // Attached before the second start, because the arguments can arrive before the wait below
    // begins.
    QSignalSpy received(first.app->SingleInstance(), &CSingleInstance::argumentsReceived);
    {
        CStartedApp second(dir.File("other.ini"), {"letter.cat"}, true, name);
        EXPECT_FALSE(second.started); // handed over and ended
        EXPECT_EQ(second.app->MainFrame(), nullptr);
    }
    QDir::setCurrent(oldDir);
    ASSERT_TRUE(received.count() == 1 || received.wait(10000));
    Settle();

    EXPECT_FALSE(first.Frame()->isMinimized());
    auto* doc = dynamic_cast<CFakeDoc*>(first.Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // The name was given as plain "letter.cat", yet the first copy must have opened it by its full
    // path in the second copy's directory.
    EXPECT_EQ(doc->openedFrom, QString::fromStdString(dir.File("letter.cat")));
    // The second copy wrote no settings of its own.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("other.ini"))));

    // "/e" from a second copy opens nothing but still brings the first forward.
    {
        CStartedApp second(dir.File("other.ini"), {"/e"}, true, name);
        EXPECT_FALSE(second.started);
    }
    ASSERT_TRUE(received.count() == 2 || received.wait(10000));
    // Still the one letter.cat document from the first hand-over.
    EXPECT_EQ(first.app->CatalogTemplate()->Documents().size(), 1u);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(Startup, FailedOpenLeavesNoWindowAndLeavesRecentList)
{
    CTempDir dir;
    CMessageRecorder messages;
    CStartedApp started(dir.File("VX380.INI"), {"-e"}, true);
    CVx380App& app = *started.app;
    QString good = QString::fromStdString(dir.File("good.cat"));
    QString gone = QString::fromStdString(dir.File("gone.cat"));
    // The latest file comes first in the recent list, so opening gone.cat and then good.cat makes
    // gone.cat the second entry, reached by kCmdRecentFileFirst + 1.
    ASSERT_NE(app.OpenDocumentFile(gone), nullptr);
    ASSERT_NE(app.OpenDocumentFile(good), nullptr);
    // With gone.cat still open, choosing it again would just return the existing document and
    // never reach the failing load.
    app.CloseAllDocuments();
    Settle();
    ASSERT_EQ(app.RecentFiles(), (QStringList{good, gone}));
    QAction* second = started.Frame()->Action(kCmdRecentFileFirst + 1);
    ASSERT_NE(second, nullptr);
    // Brings the menu item's state and text up to date before they are compared.
    started.Frame()->UpdateCommandUI();
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(second->text(), "&2 " + gone);

    // The fake opened gone.cat before although no such file exists, so the failure has to be asked
    // for explicitly.
    CFakeDoc::s_failNextOpen = true;
    second->trigger();
    Settle();
    EXPECT_TRUE(app.CatalogTemplate()->Documents().empty());
    // The window made for the failed document must be gone too, not just the document in the
    // template's list.
    EXPECT_TRUE(started.Frame()->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(app.RecentFiles(), QStringList{good});
    EXPECT_EQ(started.Frame()->CurrentMenuId(), 1000);
}
