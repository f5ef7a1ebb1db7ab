// The settings file: every key read with its fallbacks, written back, and
// damaged or unwritable files that never stop the program.

#include "platform/AppSettings.h"
#include "platform/Profile.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "ui/docview/CommandIds.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Feeds small settings files to CAppSettings and checks the fields that result. ReadFrom writes a
// text to a fresh folder and loads it, so a test can state one key and see what the others fall
// back to; ExpectDefaults holds the full set of fallbacks. The tests go from missing and damaged
// files, through the limits of single keys, to a save and load of every value. The round trip also
// looks at the stored text through CProfile, and the failing save is watched through a message
// recorder.
CAppSettings ReadFrom(const std::string& text)
{
    CTempDir dir;
    WriteFileBytes(dir.File("VX380.INI"), text);
    CAppSettings settings;
    settings.Load(dir.File("VX380.INI"));
    return settings;
}

// The fallbacks that damaged or absent input has to end in. A changed default has to be changed
// here and also in the tables of FallbackValues, which repeat some of these numbers.
void ExpectDefaults(const CAppSettings& s)
{
    EXPECT_EQ(s.portName, "COM1");
    EXPECT_EQ(s.baudText, "38400");
    EXPECT_EQ(s.parity, 2);
    EXPECT_EQ(s.fontHeight, -16);
    EXPECT_EQ(s.imageNumerator, 1);
    EXPECT_EQ(s.imageDenominator, 1);
    EXPECT_EQ(s.toolBar, 1);
    EXPECT_EQ(s.statusBar, 1);
    EXPECT_EQ(s.modelLine, 3);
    EXPECT_EQ(s.keypadShown, 0);
    EXPECT_EQ(s.keypadLeft, -1);
    EXPECT_EQ(s.keypadTop, -1);
    EXPECT_FALSE(s.hasFrameRect);
    EXPECT_EQ(s.frameType, 0);
    EXPECT_EQ(s.windowArrange, kCmdWindowCascade);
    EXPECT_TRUE(s.recentFiles.empty());
}

} // namespace

TEST(AppSettings, MissingEmptyAndDirectoryGiveDefaults)
{
    CTempDir dir;
    CAppSettings missing;
    // The folder "none" does not exist either. Load reports the missing file by returning false
    // and still leaves usable values.
    EXPECT_FALSE(missing.Load(dir.File("none/VX380.INI")));
    ExpectDefaults(missing);

    ExpectDefaults(ReadFrom(""));

    CAppSettings directory; // a directory where the file should be
    directory.Load(dir.Path());
    ExpectDefaults(directory);
}

TEST(AppSettings, GarbageGivesDefaultsAndKeepsGoodLines)
{
    std::string garbage;
    // Since 7919 is odd, its multiples run through all 256 byte values before they repeat, so 4096
    // steps give each value 16 times, among them zero bytes, line breaks, brackets and equals
    // signs. The sequence starts 0, 239, 222 and is the same in every run.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) & 0xFF);
    ExpectDefaults(ReadFrom(garbage));
    ExpectDefaults(ReadFrom(std::string(3 << 20, 'x'))); // one endless line
    // The first header lacks its closing bracket, so Font=-20 below it belongs to no Option
    // section and the height stays -16. The other lines have an empty key and a key without an
    // equals sign.
    ExpectDefaults(ReadFrom("[Option\nFont=-20\n=5\n[View]]\nCalculator\n"));

    // Good lines between damaged ones still count.
    CAppSettings mixed = ReadFrom(garbage + "\n[View]\nCalculator=2,1,5,6\n" + garbage);
    EXPECT_EQ(mixed.modelLine, 2);
    EXPECT_EQ(mixed.keypadLeft, 5);
}

TEST(AppSettings, UnreadableFileGivesDefaults)
{
    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    WriteFileBytes(path, "[Option]\nFont=-20\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The child below runs as another user and has to get through the folder, so that the mode of
    // the file itself is what stops it.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    auto loadsDefaults = [&path] {
        CAppSettings s;
        return !s.Load(path) && s.fontHeight == -16 && s.modelLine == 3 && s.portName == "COM1";
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(loadsDefaults());
        return;
    }
    // Root reads every file: the check runs in a child that gave up root.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The group is given up first, because after setuid the process may no longer change it. The
    // exit code carries the result: 0 for defaults, 1 for anything else, 2 when root could not be
    // given up. _exit ends the child without running destructors or exit handlers, so it neither
    // cleans up what the parent still uses nor goes on with the tests.
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(loadsDefaults() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only after a normal end; a child killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(AppSettings, RecentFileWithLineBreakIsLeftOut)
{
    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    CAppSettings s;
    // Written as it stands, the second name would open an Option section of its own and set COM2
    // on the next load. Saving still succeeds, the names around it keep their order, and the port
    // checks below show that nothing leaked.
    s.recentFiles = {"/a/one.cat", "/b/x\n[Option]\nCommOption=COM2:XON,9600,1", "/c/two.cat"};
    ASSERT_TRUE(s.Save(path));
    CAppSettings back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.recentFiles, (std::vector<std::string>{"/a/one.cat", "/c/two.cat"}));
    EXPECT_EQ(back.portName, "COM1");
    EXPECT_EQ(back.baudText, "38400");
}

TEST(AppSettings, FallbackValues)
{
    struct Case {
        const char* ini;
        std::string port, baud;
        int parity;
    };
    // A bad port or speed drops the whole value, a bad parity only itself: "COM3,4800,7" keeps
    // COM3 and 4800 with parity 2, while "COM2,,1" gives COM1, 38400 and 2, although its parity
    // was usable.
    const Case comm[] = {
        {"CommOption=COM2,9600,1", "COM2", "9600", 1},
        {"CommOption=COM3,4800", "COM3", "4800", 2}, // no parity: none
        {"CommOption=COM3,4800,7", "COM3", "4800", 2}, // no such choice
        {"CommOption=/dev/ttyACM0,9600,0", "/dev/ttyACM0", "9600", 0},
        {"CommOption=COM2", "COM1", "38400", 2}, // no comma
        {"CommOption=,9600,1", "COM1", "38400", 2}, // nothing before the comma
        {"CommOption=", "COM1", "38400", 2},
        {"CommOption=COM2,,1", "COM1", "38400", 2}, // no speed
        {"CommOption=COM2,fast,1", "COM1", "38400", 2},
        {"CommOption=COM2:XON,9600,1", "COM1", "38400", 2}, // would add a line keyword
    };
    for (const Case& c : comm) {
        CAppSettings s = ReadFrom(std::string("[Option]\n") + c.ini + "\n");
        EXPECT_EQ(s.portName, c.port) << c.ini;
        EXPECT_EQ(s.baudText, c.baud) << c.ini;
        EXPECT_EQ(s.parity, c.parity) << c.ini;
    }

    struct Calc {
        const char* value;
        int line, shown, left, top;
    };
    // The numbers are model line, shown, left and top. An unusable model line discards the rest,
    // so "7,1,10,10" does not show the keypad; a good line standing alone, as in "2", is kept and
    // the others take their defaults.
    const Calc calc[] = {
        {"0,1,10,10", 3, 0, -1, -1}, // first number 0: default as a whole
        {"2,1,10,20", 2, 1, 10, 20},
        {"1,0,-1,-1", 1, 0, -1, -1},
        {"2", 2, 0, -1, -1},
        {"abc", 3, 0, -1, -1},
        {"7,1,10,10", 3, 0, -1, -1}, // no such model line
    };
    for (const Calc& c : calc) {
        CAppSettings s = ReadFrom(std::string("[View]\nCalculator=") + c.value + "\n");
        EXPECT_EQ(s.modelLine, c.line) << c.value;
        EXPECT_EQ(s.keypadShown, c.shown) << c.value;
        EXPECT_EQ(s.keypadLeft, c.left) << c.value;
        EXPECT_EQ(s.keypadTop, c.top) << c.value;
    }

    struct Font {
        const char* value;
        int height;
    };
    for (Font f : {Font{"0", -16}, Font{"-20", -20}, Font{"abc", -16}, Font{"-99999", -16}}) {
        CAppSettings s = ReadFrom(std::string("[Option]\nFont=") + f.value + "\n");
        EXPECT_EQ(s.fontHeight, f.height) << f.value;
    }

    struct Image {
        const char* value;
        int n, d;
    };
    // Both numbers must be above zero and count only as a pair: "4,0" gives 1 and 1, not 4 and 1.
    for (Image i : {Image{"2,3", 2, 3}, Image{"0,5", 1, 1}, Image{"4,0", 1, 1}, Image{"4", 1, 1},
                    Image{"-1,2", 1, 1}}) {
        CAppSettings s = ReadFrom(std::string("[Option]\nImage=") + i.value + "\n");
        EXPECT_EQ(s.imageNumerator, i.n) << i.value;
        EXPECT_EQ(s.imageDenominator, i.d) << i.value;
    }

    EXPECT_EQ(ReadFrom("[View]\nWindowArrange=0\n").windowArrange, kCmdWindowCascade);
    // The arrangement is stored as the number of its command, here 57652 for vertical tiling.
    // Numbers that are no arrangement fall back to cascade.
    EXPECT_EQ(ReadFrom("[View]\nWindowArrange=57652\n").windowArrange, kCmdWindowTileVert);
    EXPECT_EQ(ReadFrom("[View]\nWindowArrange=1234\n").windowArrange, kCmdWindowCascade);
    EXPECT_EQ(ReadFrom("[View]\nMainFrameType=2\n").frameType, 2);
    EXPECT_EQ(ReadFrom("[View]\nMainFrameType=9\n").frameType, 0);
    EXPECT_EQ(ReadFrom("[View]\nToolBar=0\nStatusBar=0\n").toolBar, 0);
    EXPECT_FALSE(ReadFrom("[View]\nMainFrameRect=\n").hasFrameRect);
    // A placement needs all four numbers and a width other than 0. A negative left edge, as in the
    // -4 below, is accepted.
    EXPECT_FALSE(ReadFrom("[View]\nMainFrameRect=10,20,0,100\n").hasFrameRect);
    EXPECT_FALSE(ReadFrom("[View]\nMainFrameRect=10,20,300\n").hasFrameRect);
    CAppSettings rect = ReadFrom("[View]\nMainFrameRect=-4,20,300,200\n");
    ASSERT_TRUE(rect.hasFrameRect);
    EXPECT_EQ(rect.frameLeft, -4);
    EXPECT_EQ(rect.frameHeight, 200);
}

TEST(AppSettings, RoundTripKeepsEveryValueAndOtherKeys)
{
    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    WriteFileBytes(path, "[Serial]\nCOM1=/dev/ttyUSB7\n[Recent File List]\nFile4=/old/d.cat\n");

    CAppSettings s;
    // Each value that ExpectDefaults checks is set to something other than its default, so a field
    // lost in Save or Load shows up as a difference.
    s.portName = "COM2";
    s.baudText = "9600";
    s.parity = 0;
    s.fontHeight = -28;
    s.imageNumerator = 4;
    s.imageDenominator = 3;
    s.toolBar = 0;
    s.statusBar = 0;
    s.modelLine = 2;
    s.keypadShown = 1;
    s.keypadLeft = 30;
    s.keypadTop = 40;
    s.hasFrameRect = true;
    s.frameLeft = 10;
    s.frameTop = 20;
    s.frameWidth = 640;
    s.frameHeight = 480;
    s.frameType = 2;
    s.windowArrange = kCmdWindowTileHorz;
    s.recentFiles = {"/a/b.cat", "/c/d e.cat"};
    CMessageRecorder messages;
    ASSERT_TRUE(s.Save(path));
    EXPECT_TRUE(messages.Records().empty());

    // Reading the raw keys fixes the stored order, for instance model line, shown, left, top as
    // "2,1,30,40". A swap made alike in Save and Load would pass the comparison further down.
    CProfile raw(path);
    ASSERT_TRUE(raw.Load());
    EXPECT_EQ(raw.GetString("Option", "CommOption", ""), "COM2,9600,0");
    EXPECT_EQ(raw.GetString("View", "Calculator", ""), "2,1,30,40");
    EXPECT_EQ(raw.GetString("View", "MainFrameRect", ""), "10,20,640,480");
    EXPECT_EQ(raw.GetString("Option", "Image", ""), "4,3");
    EXPECT_EQ(raw.GetString("Serial", "COM1", ""), "/dev/ttyUSB7"); // not ours, kept
    // The result is empty rather than the fallback "x", so the surplus entry is present with an
    // empty value, not removed.
    EXPECT_EQ(raw.GetString("Recent File List", "File4", "x"), ""); // list has two now

    CAppSettings back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.portName, "COM2");
    EXPECT_EQ(back.baudText, "9600");
    EXPECT_EQ(back.parity, 0);
    EXPECT_EQ(back.fontHeight, -28);
    EXPECT_EQ(back.imageNumerator, 4);
    EXPECT_EQ(back.imageDenominator, 3);
    EXPECT_EQ(back.toolBar, 0);
    EXPECT_EQ(back.statusBar, 0);
    EXPECT_EQ(back.modelLine, 2);
    EXPECT_EQ(back.keypadShown, 1);
    EXPECT_EQ(back.keypadLeft, 30);
    EXPECT_EQ(back.keypadTop, 40);
    EXPECT_TRUE(back.hasFrameRect);
    EXPECT_EQ(back.frameLeft, 10);
    EXPECT_EQ(back.frameTop, 20);
    EXPECT_EQ(back.frameWidth, 640);
    EXPECT_EQ(back.frameHeight, 480);
    EXPECT_EQ(back.frameType, 2);
    EXPECT_EQ(back.windowArrange, kCmdWindowTileHorz);
    EXPECT_EQ(back.recentFiles, (std::vector<std::string>{"/a/b.cat", "/c/d e.cat"}));

    // No placement stored: the key is written empty and read back as none.
    back.hasFrameRect = false;
    ASSERT_TRUE(back.Save(path));
    CAppSettings again;
    again.Load(path);
    EXPECT_FALSE(again.hasFrameRect);
}

TEST(AppSettings, UnwritableLocationIsReportedOnce)
{
    CTempDir dir;
    WriteFileBytes(dir.File("plain"), "a file, not a directory");
    // The parent of this path is a plain file, so creating the settings file fails for root as
    // well.
    std::string path = dir.File("plain/VX380.INI");
    CAppSettings s;
    s.fontHeight = -20;
    CMessageRecorder messages;
    EXPECT_FALSE(s.Save(path));
    ASSERT_EQ(messages.Ids(), std::vector<long>{6050});
    EXPECT_NE(messages.Records()[0].text.find(path), std::string::npos);
    EXPECT_EQ(s.fontHeight, -20); // the values stay for a later try
    EXPECT_EQ(ReadFileBytes(dir.File("plain")), "a file, not a directory");
}
