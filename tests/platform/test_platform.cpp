#include "platform/EditBuffer.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TickCount.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
