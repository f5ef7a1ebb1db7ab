#include "platform/EditBuffer.h"
#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/QuietMessages.h"
#include "platform/StringTable.h"
#include "platform/TickCount.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(StringTable, NumberedAndMissing)
{
    EXPECT_STREQ(LoadString(1000), "TELVA VX-380");
    EXPECT_TRUE(HasString(1000));
    EXPECT_STREQ(LoadString(999999), "");
    EXPECT_FALSE(HasString(999999));
    EXPECT_STREQ(LoadText("no.such.key"), "");
    EXPECT_STREQ(LoadText(nullptr), "");
}

TEST(StringTable, SortedAndUnique)
{
    for (unsigned i = 1; i < g_numberedStringCount; ++i)
        EXPECT_LT(g_numberedStrings[i - 1].id, g_numberedStrings[i].id);
    for (unsigned i = 0; i < g_numberedStringCount; ++i)
        EXPECT_STREQ(LoadString(g_numberedStrings[i].id), g_numberedStrings[i].text);
    for (unsigned i = 0; i < g_namedStringCount; ++i)
        EXPECT_STREQ(LoadText(g_namedStrings[i].key), g_namedStrings[i].text);
}

TEST(Messages, FormatsAndRecordsAndAnswers)
{
    CMessageRecorder rec;
    rec.Answer(IDNO);
    EXPECT_EQ(AskQuestion(1000, MB_YESNO), IDNO);
    EXPECT_EQ(AskQuestion(1000, MB_YESNOCANCEL), IDYES); // script used up
    ASSERT_EQ(rec.Records().size(), 2u);
    EXPECT_EQ(rec.Records()[0].kind, MessageKind::Question);
    EXPECT_EQ(rec.Records()[0].text, "TELVA VX-380");
}

TEST(Messages, TextIsCutAt1024Bytes)
{
    CMessageRecorder rec;
    // A message built from a long argument never exceeds the limit.
    std::string longArg(5000, 'x');
    std::string text = FormatMessage(1000);
    EXPECT_EQ(text, "TELVA VX-380");
    ShowError(1000, longArg.c_str());
    EXPECT_LE(rec.Records().back().text.size(), 1024u);
}

TEST(Messages, CutNeverSplitsACharacter)
{
    CMessageRecorder rec;
    // Two-byte letters after the prefix: one of the two lengths puts the
    // 1024-byte limit inside a letter.
    std::string letters;
    for (int i = 0; i < 700; ++i)
        letters += "\xC4\x8D"; // č
    for (const std::string& arg : {letters, "x" + letters}) {
        std::string text = FormatMessage(6000, arg.c_str());
        EXPECT_LE(text.size(), 1024u);
        EXPECT_GE(text.size(), 1023u);
        // Ends with a whole letter.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\xC4\x8D") << arg.size();
    }
}

TEST(Messages, QuietHandlersAnswerByTheirRuleAndGiveTheRecorderBack)
{
    using A = CQuietMessages::Answer;
    struct Case {
        A answer;
        int buttons;
        int expected;
    } cases[] = {
        {A::Yes, MB_OK, IDOK},
        {A::Yes, MB_OKCANCEL, IDOK},
        {A::Yes, MB_YESNO, IDYES},
        {A::Yes, MB_YESNOCANCEL, IDYES},
        {A::No, MB_OK, IDOK},
        {A::No, MB_YESNO, IDNO},
        {A::No, MB_YESNOCANCEL, IDNO},
        {A::Careful, MB_OK, IDOK},
        {A::Careful, MB_OKCANCEL, IDCANCEL},
        {A::Careful, MB_YESNO, IDNO},
        {A::Careful, MB_YESNOCANCEL, IDCANCEL},
    };
    CMessageRecorder rec;
    for (const Case& c : cases) {
        CQuietMessages quiet(c.answer);
        EXPECT_EQ(AskQuestion(6101, c.buttons, "X"), c.expected) << c.buttons;
        ShowError(6000, "f");
        EXPECT_EQ(quiet.Count(), 2);
        EXPECT_EQ(quiet.LastId(), 6000);
    }
    // Each quiet handler gave the recorder its place back; nothing reached it.
    EXPECT_TRUE(rec.Records().empty());
    ShowError(6000, "f");
    EXPECT_EQ(rec.Ids(), std::vector<long>{6000});
}

TEST(Profile, RoundTripAndDefaults)
{
    CTempDir dir;
    std::string path = dir.File("sub/VX380.INI");
    {
        CProfile p(path);
        EXPECT_FALSE(p.Load()); // missing file
        EXPECT_EQ(p.GetString("Option", "CommOption", "COM1,38400,2"), "COM1,38400,2");
        p.WriteString("Option", "CommOption", "COM2,9600,0");
        p.WriteInt("View", "ToolBar", 0);
        ASSERT_TRUE(p.Save());
    }
    CProfile q(path);
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(q.GetString("option", "commoption", ""), "COM2,9600,0");
    EXPECT_EQ(q.GetInt("View", "ToolBar", 1), 0);
    EXPECT_EQ(q.GetInt("View", "Missing", 7), 7);
}

TEST(Profile, GarbageGivesDefaults)
{
    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    WriteFileBytes(path, "\x01\x02garbage\n[View\nFont=abc\n=x\n[View]\nFont=abc\nToolBar= 12x\n");
    CProfile p(path);
    p.Load();
    EXPECT_EQ(p.GetInt("View", "Font", -16), -16);
    EXPECT_EQ(p.GetInt("View", "ToolBar", 1), 12);
}

TEST(Profile, UnwritableLocationFailsQuietly)
{
    // A plain file where the settings folder should be: not writable even for root.
    CTempDir dir;
    WriteFileBytes(dir.File("blocker"), "x");
    CProfile p(dir.File("blocker/VX380.INI"));
    p.WriteInt("View", "ToolBar", 1);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.GetInt("View", "ToolBar", 0), 1); // nothing lost in memory
}

TEST(TickCount, DifferencesSurviveTheWrap)
{
    SetTickCountOffset(0);
    uint32_t base = GetTickCount();
    SetTickCountOffset(0xFFFFFFF0u - base); // just before the wrap
    uint32_t before = GetTickCount();
    SetTickCountOffset(0xFFFFFFF0u - base + 0x30u); // 0x30 ms later, past the wrap
    uint32_t after = GetTickCount();
    SetTickCountOffset(0);
    EXPECT_LT(after, before);
    EXPECT_GE(static_cast<uint32_t>(after - before), 0x30u);
    EXPECT_LT(static_cast<uint32_t>(after - before), 0x30u + 1000u);
}

TEST(EditBuffer, LinesAndCaret)
{
    CStringEditBuffer b;
    b.InsertAtCaret("ab\r\ncd\ref\ngh");
    EXPECT_EQ(b.GetLineCount(), 4);
    EXPECT_EQ(b.GetLine(1, 256), "cd");
    EXPECT_EQ(b.GetLine(3, 1), "g");
    EXPECT_EQ(b.GetLine(9, 256), "");
    b.SetCaret(0);
    b.InsertAtCaret("X");
    EXPECT_EQ(b.GetLine(0, 256), "Xab");
}

TEST(Profile, EntriesStayOneLineEach)
{
    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    CProfile p(path);
    ASSERT_TRUE(p.WriteString("Recent File List", "File1", "/home/a/b.cat"));
    // A file name may hold a line break; written as it is it would add keys.
    EXPECT_FALSE(p.WriteString("Recent File List", "File1", "/x\n[Option]\nCommOption=COM9:XON,1,1"));
    EXPECT_FALSE(p.WriteString("Option", "Font\r", "1"));
    EXPECT_FALSE(p.WriteString("Option", "A=B", "1"));
    EXPECT_FALSE(p.WriteString("Option", "", "1"));
    EXPECT_FALSE(p.WriteString("Op]tion", "Font", "1"));
    ASSERT_TRUE(p.Save());
    CProfile q(path);
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(q.GetString("Recent File List", "File1", ""), "/home/a/b.cat");
    EXPECT_FALSE(q.HasKey("Option", "CommOption"));
    EXPECT_FALSE(q.HasKey("Option", "Font"));
}

TEST(Profile, EndlessFileIsReadOnlyInPart)
{
    // A device that never ends is no settings file (defaults, as for an
    // unreadable one); a giant file of one line gives defaults without
    // being read into memory whole.
    CProfile endless("/dev/zero");
    EXPECT_FALSE(endless.Load());
    EXPECT_EQ(endless.GetInt("View", "ToolBar", 1), 1);

    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    WriteFileBytes(path, "[View]\nToolBar=0\n" + std::string(2 << 20, 'x') + "\nStatusBar=0\n");
    CProfile big(path);
    EXPECT_TRUE(big.Load());
    EXPECT_EQ(big.GetInt("View", "ToolBar", 1), 0);
    EXPECT_EQ(big.GetInt("View", "StatusBar", 1), 1); // beyond the first megabyte
}

TEST(Profile, AMegabyteOfKeysLoadsInWorkLinearInItsSize)
{
    // 40 000 lines, each key twice in another letter case: the second one
    // replaces the first.
    CTempDir dir;
    std::string text = "[Many]\n";
    const int keys = 20000;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < keys; ++i)
            text += (pass ? "key" : "KEY") + std::to_string(i) + "=/home/a/value " + std::to_string(pass) + "\n";
    ASSERT_GE(text.size(), 900000u);
    ASSERT_LE(text.size(), 1u << 20);
    WriteFileBytes(dir.File("VX380.INI"), text);

    const uint64_t reads = CProfile::FileReads();
    const uint64_t compared = CProfile::NameComparisons();
    CProfile p(dir.File("VX380.INI"));
    ASSERT_TRUE(p.Load());
    for (int i = 0; i < keys; ++i)
        ASSERT_EQ(p.GetString("many", "Key" + std::to_string(i), ""), "/home/a/value 1");
    EXPECT_EQ(CProfile::FileReads() - reads, 1u);
    // A few comparisons per line and per look-up; a search through the
    // keys would make hundreds of millions.
    EXPECT_LE(CProfile::NameComparisons() - compared, 4u * 3 * keys);
}

TEST(Profile, AFifoOrDeviceIsNoSettingsFileAndIsNotWaitedFor)
{
    CTempDir dir;
    // Nobody writes this FIFO: an ordinary open for reading would wait.
    ASSERT_EQ(::mkfifo(dir.File("VX380.INI").c_str(), 0600), 0);
    CProfile fifo(dir.File("VX380.INI"));
    EXPECT_FALSE(fifo.Load());
    EXPECT_EQ(fifo.GetInt("View", "ToolBar", 1), 1);
    // Nor is it replaced by a save.
    fifo.WriteInt("View", "ToolBar", 0);
    int error = 0;
    EXPECT_FALSE(fifo.Save(&error));
    EXPECT_EQ(error, kErrorNotRegularFile);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("VX380.INI").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Profile, SettingsFileThatIsALinkStaysALink)
{
    CTempDir dir;
    std::string real = dir.File("dotfiles/VX380.INI");
    CProfile first(real);
    first.WriteInt("View", "ToolBar", 1);
    ASSERT_TRUE(first.Save());
    std::string link = dir.File("VX380.INI");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);

    CProfile p(link);
    ASSERT_TRUE(p.Load());
    p.WriteInt("View", "ToolBar", 0);
    ASSERT_TRUE(p.Save());
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    CProfile target(real);
    ASSERT_TRUE(target.Load());
    EXPECT_EQ(target.GetInt("View", "ToolBar", 1), 0);
}
