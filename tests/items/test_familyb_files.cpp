// Catalog files and raw item files of family B items, on real files.
#include "FamilyBTestItems.h"

#include "items/CTlv4Memory.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"
#include "items/FamilyBFiles.h"
#include "items/ItemCompare.h"
#include "catalog/ItemFiles.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Every text, function and memory class, in catalog order.
CItemList* AllTextFunctionMemoryItems()
{
    // The list holds no backup, so a raw file written from it closes with the end packet. The
    // truncation test of the raw reader relies on this. Backups need their own list, as the raw
    // writer refuses a second one and their file can end without that packet.
    auto* list = new CItemList;
    // Literals are split after a hex escape wherever a hex digit follows: "\x89" "1" is two
    // characters, while "\x891" would be read as one oversized escape.
    AddToList(list, MakeText("TXT", "PG", "PROG1", "", Program("\"HI\"\x0D?\x0EX\x0DX\x89" "1\x0E" "X")));
    AddToList(list, MakeText("TXT", "PG", "LOOP", "GRP", Program("\xF7\x04" "1\x0D\xF7\x0E")));
    AddToList(list, MakeText("TXT", "FM", "f1", "", Program("X^2")));
    AddToList(list, MakeText("TXT", "ZZ", "TEXT", "", Program("ABC")));
    AddToList(list, MakeFunction("GF", "Y1", '=', "", Program("X\xA8" "2")));
    // 0xFF in the mark's place stands for no mark; the catalog then shows "Mark:" with nothing
    // after it.
    AddToList(list, MakeFunction("GF", "r2", 0xFF, "", Program("3")));  // no mark
    AddToList(list, MakeFunction("RF", "an+1", '=', "", Program("A")));
    AddToList(list, MakeFunction("QQ", "F", '=', "", Program("1")));
    AddToList(list, MakeMemory("GM", "GMEM1", 700, 3));
    AddToList(list, MakeMemory("DM", "DYN", 40, 5));
    // 66000 bytes, 1000 more than one full part of 65000, so this round trip also covers data that
    // runs past a single part.
    AddToList(list, MakeMemory("ZZ", "OTHER", 65000 + 1000, 7));
    return list;
}

CItemList* BackupOnly()
{
    auto* list = new CItemList;
    // 130077 bytes: two parts of 65000 and one of 77. The checksum test below counts on exactly
    // these three parts, so a change of this size must be carried over there.
    AddToList(list, MakeMemory("BU", "BACKUP", 2 * 65000 + 77, 11));
    return list;
}

// Puts CR LF after each line, the last one included, so two results can be joined and still form
// whole records. An empty list gives an empty string.
std::string Crlf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// Tests copy this record and replace lines by index: 4 is the capacity, 5 the file name, 6 the
// group, 7 the password, 13 the data. Inserting a line shifts them all, and the line numbers
// expected in messages too, which are index + 1. Capacity 6 is the four bytes X, 0x0E, A and 0xFF
// plus 2.
const std::vector<std::string> kProgramRecord = {
    "%Header Record", "Format:TXT", "Communication SW:0", "Data Type:PG", "Capacity:6",
    "File Name:AB", "Group Name:", "Password:", "Option1:", "Option2:", "Option3:", "Option4:",
    "%Data Record", "X\\->A", "%End",
};

} // namespace

TEST(FamilyBFiles, EveryClassRoundTripsThroughBothFileKinds)
{
    CTempDir dir;
    CMessageRecorder rec;
    // One recorder spans both rounds, so the check at the end covers every read and write of both
    // lists.
    for (auto make : {AllTextFunctionMemoryItems, BackupOnly}) {
        ListOwner items(make());
        // Catalog file: read back the same, write back byte-identical.
        std::string cat = dir.File("a.cat"), cat2 = dir.File("b.cat");
        ASSERT_TRUE(WriteCatalogFile(cat, items.list));
        ListOwner back(ReadCatalogFile(cat));
        ASSERT_NE(back.list, nullptr);
        EXPECT_TRUE(SameItemLists(back.list, items.list));
        ASSERT_TRUE(WriteCatalogFile(cat2, back.list));
        // The item comparison alone would miss a difference that shows only in the written text;
        // comparing the two files byte for byte catches it.
        EXPECT_EQ(ReadFileBytes(cat), ReadFileBytes(cat2));

        std::string raw = dir.File("a.tlv"), raw2 = dir.File("b.tlv");
        ASSERT_TRUE(WriteRawItemFile(raw, items.list));
        ListOwner rawBack(ReadRawItemFile(raw));
        ASSERT_NE(rawBack.list, nullptr);
        EXPECT_TRUE(SameItemLists(rawBack.list, items.list));
        // Written from the items just read, not from the originals, so anything the raw reader
        // loses or alters can show up as a difference in the bytes.
        ASSERT_TRUE(WriteRawItemFile(raw2, rawBack.list));
        EXPECT_EQ(ReadFileBytes(raw), ReadFileBytes(raw2));
    }
    EXPECT_TRUE(rec.Records().empty());
}

TEST(FamilyBFiles, CatalogLinesAsWritten)
{
    CTempDir dir;
    ListOwner items;
    // The same content as kProgramRecord, which serves as the first part of the expected text:
    // 0x0E is written as "\->" and the capacity comes out as 6.
    AddToList(items.list, MakeText("TXT", "PG", "AB", "", Program("X\x0E" "A")));
    AddToList(items.list, MakeFunction("GF", "Y1", 0xFF, "", Program("X")));
    AddToList(items.list, MakeMemory("BU", "BK", 17, 1));
    std::string path = dir.File("x.cat");
    ASSERT_TRUE(WriteCatalogFile(path, items.list));
    // Each capacity is the data size plus 2: the function has X and 0xFF, so 2 + 2 = 4, and the
    // backup has 17 + 2 = 19. Memory data is written as hex with 16 bytes to a line, which leaves
    // the seventeenth byte, "10", on a line of its own.
    std::string expected = Crlf(kProgramRecord) +
        Crlf({"%Header Record", "Format:FNC", "Communication SW:0", "Data Type:GF", "Capacity:4",
              "Function Name:Y1", "Mark:", "Group Name:", "Option1:", "Option2:", "Option3:",
              "%Data Record", "X", "%End",
              "%Header Record", "Format:MEM", "Communication SW:0", "Data Type:BU", "Capacity:19",
              "Data Name:BK", "Group Name:", "Model:RK3100", "Option:00112233445566778899AABBCCDD",
              "%Data Record", "000102030405060708090A0B0C0D0E0F", "10", "%End"});
    // The program's data ends with CR LF from the write itself.
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(FamilyBFiles, RawFileEndsWithEndPacketUnlessBackupIsLast)
{
    CTempDir dir;
    ListOwner items;
    AddToList(items.list, MakeText("TXT", "PG", "AB", "", Program("X")));
    ASSERT_TRUE(WriteRawItemFile(dir.File("p.tlv"), items.list));
    std::string raw = ReadFileBytes(dir.File("p.tlv"));
    // A header packet is a colon, 48 header bytes and a checksum, 50 in all. The data packet is a
    // colon, X, 0xFF and a checksum, which makes 4. The end packet takes the last 50 bytes and so
    // starts at offset 54.
    ASSERT_EQ(raw.size(), 50u + 4 + 50);
    EXPECT_EQ(raw.substr(54), std::string(reinterpret_cast<const char*>(kFamilyBEndPacket), 50));

    ListOwner backup(BackupOnly());
    ASSERT_TRUE(WriteRawItemFile(dir.File("b.tlv"), backup.list));
    raw = ReadFileBytes(dir.File("b.tlv"));
    // One colon and one checksum enclose all three parts together: 50 + 1 + 130077 + 1 = 130129
    // bytes. No room is left for an end packet, which is what a backup in last place means for the
    // file.
    EXPECT_EQ(raw.size(), 50u + 1 + 2 * 65000 + 77 + 1);
    // Two long parts and a short one: sum, sum, minus sum, not negated.
    CTelvaObject* b = backup.list->front();
    uint8_t check = 0;
    // The loop bound is the number of parts that BackupOnly yields, and the order matters because
    // each part changes the running checksum in turn.
    for (int i = 0; i < 3; ++i) {
        uint32_t size = 0;
        const uint8_t* block = b->GetDataBlock(i, &size);
        // Sums are kept in eight bits and wrap at 256, as the checksum in the file is a single
        // byte.
        uint8_t sum = 0;
        for (uint32_t k = 0; k < size; ++k)
            sum = static_cast<uint8_t>(sum + block[k]);
        // The size of the part decides the sign: 65000 is at least 32767 and is added, 77 is below
        // it and is subtracted. The result is sum 0 + sum 1 - sum 2, whereas an ordinary packet
        // ends with the negated sum of its bytes.
        check = static_cast<uint8_t>(size >= 32767 ? check + sum : check - sum);
    }
    // The cast is needed because char may be signed: a checksum of 0x80 or more would otherwise
    // compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(raw.back()), check);
}

TEST(FamilyBFiles, MoreThanOneBackupIsNotWrittenAsRawFile)
{
    CTempDir dir;
    CMessageRecorder rec;
    ListOwner two;
    AddToList(two.list, MakeMemory("BU", "BACKUP", 10, 1));
    AddToList(two.list, MakeMemory("BU", "BACKUP2", 10, 2));
    // The refusal is a plain message with no question, and it must leave no file behind, not even
    // an empty one.
    EXPECT_FALSE(WriteRawItemFile(dir.File("two.tlv"), two.list));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6952});
    EXPECT_FALSE(std::filesystem::exists(dir.File("two.tlv")));
    // In a catalog file both are kept.
    rec.Clear();
    // The limit belongs to the raw format, so the very same list has to pass here without a
    // message, once the earlier one is cleared from the recorder.
    ASSERT_TRUE(WriteCatalogFile(dir.File("two.cat"), two.list));
    ListOwner back(ReadCatalogFile(dir.File("two.cat")));
    ASSERT_NE(back.list, nullptr);
    EXPECT_TRUE(SameItemLists(back.list, two.list));
    EXPECT_TRUE(rec.Records().empty());
}

TEST(FamilyBFiles, CatalogThatCannotHoldTheBytesAsksBeforeSaving)
{
    CTempDir dir;
    std::string path = dir.File("g.cat");
    // An existing file with known content makes it visible whether a refused save has touched the
    // target.
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    ListOwner items;
    // "\Graph Y>" followed by "=" reads back as "\Graph Y>=".
    AddToList(items.list, MakeText("TXT", "PG", "G", "", Program("\xF0=")));
    {
        CMessageRecorder rec;
        // The answer has to be in place before the write, which asks its question while it runs.
        // Each block has its own recorder, so neither the answer nor the recorded ids carry over
        // to the next.
        rec.Answer(IDNO);
        EXPECT_FALSE(WriteCatalogFile(path, items.list));
        EXPECT_EQ(rec.Ids(), std::vector<long>{6951});
        EXPECT_EQ(ReadFileBytes(path), "old");
        // Only g.cat may be in the directory, so a refused save must not leave a temporary file
        // beside the target either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
    {
        CMessageRecorder rec;
        rec.Answer(IDYES);
        EXPECT_TRUE(WriteCatalogFile(path, items.list));
        // After a yes the file is replaced although its text will not read back to the same bytes;
        // the caller gets true as for any other save.
        EXPECT_NE(ReadFileBytes(path), "old");
    }
    // The raw item file holds them exactly.
    CMessageRecorder rec;
    ASSERT_TRUE(WriteRawItemFile(dir.File("g.tlv"), items.list));
    ListOwner back(ReadRawItemFile(dir.File("g.tlv")));
    EXPECT_TRUE(SameItemLists(back.list, items.list));
    EXPECT_TRUE(rec.Records().empty());
}

TEST(FamilyBFiles, ItemsWhoseBlocksDoNotMatchTheirHeadersAreNotSaved)
{
    // Either file would fail to open again (or lose items after the
    // faulty one), so nothing is written and the old file stays.
    auto text = [](uint32_t capacity, const Bytes& block) {
        Bytes h = FamilyBHeader("TXT", "PG");
        PutBig(h, 6, 4, capacity);
        PutField(h, 10, 8, "BAD");
        return MakeItem(h, {block});
    };
    // The two numbers at offsets 6 and 8 make a matrix of 1 by 2, so its header calls for two
    // element blocks.
    auto matrix = [](std::vector<Bytes> blocks) {
        Bytes h = FamilyBHeader("VAL", "MT");
        PutBig(h, 6, 2, 1);
        PutBig(h, 8, 2, 2);
        PutField(h, 10, 8, "Mat A");
        h[26] = 'R';
        h[27] = 8;
        return MakeItem(h, blocks);
    };
    // Capacity 70002 means 70000 bytes: a full part of 65000 and a rest of 5000. With a last part
    // of 4000 the item is 1000 bytes short, though its first part is right.
    auto memory = [](uint32_t last) {
        Bytes h = FamilyBHeader("MEM", "GM");
        PutBig(h, 6, 4, 70002);
        PutField(h, 10, 8, "GMEM1");
        PutField(h, 26, 7, "RK3100");
        return MakeItem(h, {Bytes(65000, 1), Bytes(last, 2)});
    };
    auto picture = [](uint32_t size) {
        Bytes h = FamilyBHeader("IMG", "PC");
        PutBig(h, 6, 2, 8);
        PutBig(h, 8, 2, 16);
        PutField(h, 10, 8, "Pict1");
        PutBig(h, 31, 2, 1);
        PutBig(h, 33, 2, 1);
        return MakeItem(h, {Bytes(size, 0)});
    };
    // The program X takes two bytes with its 0xFF, which calls for capacity 4. Passing 9 announces
    // seven bytes instead. The writer has to find this inside the group that holds the function.
    auto function = [](uint32_t capacity) {
        Bytes h = FamilyBHeader("FNC", "GF");
        PutBig(h, 6, 4, capacity);
        PutField(h, 10, 7, "Y1");
        return MakeItem(h, {Program("X")});
    };
    // Twelve bytes is the right size for an element of this matrix; the case with 14 bytes differs
    // from the row before it only in the size of its second block.
    Bytes element(12, 0);
    element[1] = element[3] = 1;
    struct Case {
        const char* what;
        CTelvaObject4* item;
        const char* name;
    } cases[] = {
        {"text block shorter than its capacity", text(10, Program("AB")), "Program BAD"},
        {"text capacity the reader refuses", text(1, Bytes{}), "Program BAD"},
        {"a block left over", text(5, Program("AB")), "Program BAD"},
        {"matrix element missing", matrix({element}), "Matrix Mat A"},
        {"matrix element of another size", matrix({element, Bytes(14, 0)}), "Matrix Mat A"},
        {"memory part short", memory(4000), "GMEM1"},
        {"picture plane short", picture(19), "Pict1"},
        {"function in a group", function(9), "Graph Function Y1"},
    };
    // Refers to the third row, so the order of the table matters. Capacity 5 matches the three
    // bytes of its first block, and only this extra block makes the item wrong.
    cases[2].item->AppendDataBlock(element.data(), 4);
    CTempDir dir;
    for (const Case& c : cases) {
        ListOwner items;
        // A sound item first (of a class the faulty one does not merge into).
        AddToList(items.list, MakeMemory("DM", "GOOD", 10, 1));
        AddToList(items.list, c.item);
        for (const char* file : {"old.tlv", "old.cat"}) {
            std::string path = dir.File(file);
            ASSERT_TRUE(WriteFileBytes(path, "old"));
            CMessageRecorder rec;
            // Index 4 is the character after the dot: 't' in "old.tlv" and 'c' in "old.cat". It
            // selects the writer to call.
            bool raw = file[4] == 't';
            EXPECT_FALSE(raw ? WriteRawItemFile(path, items.list) : WriteCatalogFile(path, items.list))
                << c.what << " " << file;
            // An ASSERT, since the next line reads the first record and needs one to exist. The
            // recorder is new for each file, so this also proves that exactly one message came.
            ASSERT_EQ(rec.Ids(), std::vector<long>{6953}) << c.what << " " << file;
            EXPECT_NE(rec.Records()[0].text.find(c.name), std::string::npos) << rec.Records()[0].text;
            EXPECT_EQ(ReadFileBytes(path), "old") << c.what;
        }
        // Two entries are the two old files themselves. Both writers must therefore clean up or
        // check before they create anything.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << c.what;
    }
}

TEST(FamilyBCatalogReader, TolerantReading)
{
    // Small letters, longer keywords, blank and foreign lines, a value
    // with spaces ending at a tab, "12abc", a Format with trailing text,
    // and the file ending right after "%End".
    std::string text = Crlf({"%header record", "FORMAT:TXT more", "", "Communication SWITCH:12abc",
                             "some foreign line", "data type:PG", "Capacity:12\tx",
                             "File Name:MY PROG\tcomment", "Group Names:G1", "Password:", "Option1:",
                             "Option2:", "Option3:", "Option4:", "", "%Data Record", "A", "B"}) +
                       "%End";
    // The text is written without a final CR LF, so the reader has to accept "%End" that is closed
    // by the end of the file alone.
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("t.cat"), text));
    CMessageRecorder rec;
    ListOwner back(ReadCatalogFile(dir.File("t.cat")));
    ASSERT_NE(back.list, nullptr);
    EXPECT_TRUE(rec.Records().empty());
    ASSERT_EQ(back.list->size(), 1u);
    CTelvaObject* prog = back.list->front();
    EXPECT_STREQ(prog->GetClassName(), "CTlv4ProgramFile");
    uint16_t hs = 0;
    const uint8_t* h = prog->GetHeader(0, &hs);
    // Checked before the header bytes are compared, as the lines below read up to offset 26.
    ASSERT_EQ(hs, 48);
    // The first 0x0C is the 12 taken from "12abc", the second is the low byte of the big-endian
    // capacity 12. The name stops before the tab, and name and group each end with 0xFF where they
    // are shorter than their fields.
    EXPECT_EQ(0, std::memcmp(h, "TXT\x0CPG\0\0\0\x0CMY PROG\xFFG1\xFF", 21));
    EXPECT_EQ(h[26], 0xFF);  // empty password
    // Capacity 12: a block of 10 bytes, the two lines and their newlines,
    // the last newline cut, then 0xFF; the rest stays zero.
    uint32_t size = 0;
    const uint8_t* block = prog->GetDataBlock(0, &size);
    ASSERT_EQ(size, 10u);
    const uint8_t expected[10] = {'A', 0x0D, 'B', 0x0D, 0xFF, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(block, expected, 10));
}

TEST(FamilyBCatalogReader, TextLongerThanItsCapacityGrowsTheBlock)
{
    // Capacity c gives a block of c - 2 bytes ending with 0xFF; a text
    // edited by hand beyond it grows the block and the Capacity, so that
    // nothing is cut and the file saves as the longer text.
    std::vector<std::string> function = {"%Header Record", "Format:FNC", "Communication SW:0",
        "Data Type:GF", "Capacity:3", "Function Name:Y1", "Mark:=", "Group Name:", "Option1:",
        "Option2:", "Option3:", "%Data Record", "X\\->A", "%End"};
    // The text may itself contain CR LF; one entry then becomes two lines of the file, and the
    // same entry still matches when the saved file is compared.
    auto program = [](const char* capacity, const char* text) {
        std::vector<std::string> lines = kProgramRecord;
        lines[4] = capacity;
        lines[13] = text;
        return lines;
    };
    // In the fourth row capacity 3 gives a block of one byte, while AB, 0x0D, CD and 0xFF need
    // six, so the saved capacity is 6 + 2 = 8. The third row grows from a block of no bytes at
    // all. Lengths are given explicitly for the expected blocks.
    struct Case {
        std::vector<std::string> lines;
        std::string block;
        const char* savedCapacity;
        int capacityLine;
    } cases[] = {
        {program("Capacity:6", "X\\->A"), std::string("X\x0E" "A\xFF", 4), "Capacity:6", 4},  // fits exactly
        {program("Capacity:4", "X\\->A"), std::string("X\x0E" "A\xFF", 4), "Capacity:6", 4},
        {program("Capacity:2", "X\\->A"), std::string("X\x0E" "A\xFF", 4), "Capacity:6", 4},  // was empty
        {program("Capacity:3", "AB\r\nCD"), std::string("AB\x0D" "CD\xFF", 6), "Capacity:8", 4},
        {function, std::string("X\x0E" "A\xFF", 4), "Capacity:6", 4},
    };
    CTempDir dir;
    CMessageRecorder rec;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.File("c.cat"), Crlf(c.lines)));
        ListOwner back(ReadCatalogFile(dir.File("c.cat")));
        ASSERT_NE(back.list, nullptr) << c.lines[4];
        CTelvaObject* item = back.list->front();
        // A function comes back inside a group, which has children and not the data itself, so the
        // test goes down one level before it asks for the block.
        if (item->GetChildCount() > 0)
            item = item->GetChildren()->front();  // the function's "Y=Data" group
        uint32_t size = 0;
        const uint8_t* block = item->GetDataBlock(0, &size);
        ASSERT_NE(block, nullptr) << c.lines[4];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), size), c.block) << c.lines[4];
        ASSERT_TRUE(WriteCatalogFile(dir.File("saved.cat"), back.list));
        // Only the capacity line may differ between the file read and the file saved; starting
        // from the input makes any other change fail the comparison.
        std::vector<std::string> saved = c.lines;
        saved[static_cast<size_t>(c.capacityLine)] = c.savedCapacity;
        EXPECT_EQ(ReadFileBytes(dir.File("saved.cat")), Crlf(saved)) << c.lines[4];
    }
    EXPECT_TRUE(rec.Records().empty());
}

TEST(FamilyBCatalogReader, TextBeyondTheBlockLimitIsRefused)
{
    // 17 lines of 1 MiB: more than a block may hold, however the header
    // counts it.
    std::string text = Crlf({kProgramRecord.begin(), kProgramRecord.begin() + 13});
    for (int i = 0; i < 17; ++i)
        text += std::string(1u << 20, 'A') + "\r\n";
    text += "%End\r\n";
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("big.cat"), text));
    CMessageRecorder rec;
    ListOwner back(ReadCatalogFile(dir.File("big.cat")));
    EXPECT_EQ(back.list, nullptr);
    ASSERT_EQ(rec.Ids(), std::vector<long>{6006});
    EXPECT_EQ(rec.Records()[0].text, FormatMessage(6006, 13 + 16) + "\nSoubor: " + dir.File("big.cat"));
}

TEST(FamilyBCatalogReader, UnicodeTypedForCalculatorCharactersReadsAsThem)
{
    // "→" typed where "\->" belongs, in the data and in a name, and the
    // exponent glyph "ᴱ" in a number: read as the characters they show.
    std::vector<std::string> typed = kProgramRecord;
    typed[5] = "File Name:\xE2\x86\x92" "B";
    typed[13] = "X\xE2\x86\x92" "A";
    std::vector<std::string> list = {"%Header Record", "Format:VAL", "Communication SW:0", "Data Type:LT",
        "Rows:1", "Columns:1", "Variable Name:List 1", "Group Name:", "Variable Type:R",
        "Variable Length:10", "Option1:", "Option2:", "Option3:", "Option4:", "%Data Record",
        "Value : 1 1 2\xE1\xB4\xB1" "3", "%End"};
    CTempDir dir;
    CMessageRecorder rec;
    ASSERT_TRUE(WriteFileBytes(dir.File("u.cat"), Crlf(typed) + Crlf(list)));
    ListOwner back(ReadCatalogFile(dir.File("u.cat")));
    ASSERT_NE(back.list, nullptr);
    EXPECT_TRUE(rec.Records().empty());
    ASSERT_TRUE(WriteCatalogFile(dir.File("saved.cat"), back.list));
    std::vector<std::string> escaped = kProgramRecord;
    escaped[5] = "File Name:\\->B";
    // Saving writes the escape and an explicit plus sign, even though the number was typed without
    // one. The saved file is therefore compared with this form and not with the typed text.
    list[15] = "Value : 1 1 2\\EE+3";
    EXPECT_EQ(ReadFileBytes(dir.File("saved.cat")), Crlf(escaped) + Crlf(list));
}

TEST(FamilyBCatalogReader, CharactersThatCannotBeReadRefuseTheFileAtTheirLine)
{
    // Nothing is dropped silently: a character with no calculator code, a
    // tab in the text, malformed UTF-8, a stray backslash.
    auto with = [](size_t index, const std::string& line) {
        std::vector<std::string> l = kProgramRecord;
        l[index] = line;
        return Crlf(l);
    };
    // Each expected line is the replaced index plus 1. The last case puts a good record of 15
    // lines first, so its error is at 15 + 14 = 29, and the item already read must not come back
    // as a partial list.
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {with(5, "File Name:caf\xC3\xA9"), 6},
        {with(6, "Group Name:\xE9t\xE9"), 7},
        {with(13, "X\tA"), 14},
        {with(13, "X\xE2\x86"), 14},
        {with(13, "\\q"), 14},
        {with(1, "Format:T\xC3\xA9T"), 2},
        {Crlf(kProgramRecord) + with(13, "A\xE2\x82\xAC"), 15 + 14},  // "€": no code
    };
    CTempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.cat"), c.text));
        CMessageRecorder rec;
        ListOwner back(ReadCatalogFile(dir.File("bad.cat")));
        EXPECT_EQ(back.list, nullptr) << c.line;
        ASSERT_EQ(rec.Ids(), std::vector<long>{6006}) << c.line;
        EXPECT_EQ(rec.Records()[0].text, FormatMessage(6006, c.line) + "\nSoubor: " + dir.File("bad.cat"));
    }
}

TEST(FamilyBCatalogReader, MissingKeywordIsTakenFromTheNextRecord)
{
    // The first record lacks "Password": the search runs on into the
    // second record, whose remaining lines and data complete the item.
    std::vector<std::string> first = kProgramRecord;
    // Index 7 is the password line. Entries before it keep their places, so index 5 is still the
    // file name in the next statement.
    first.erase(first.begin() + 7);
    first[5] = "File Name:FIRST";
    std::vector<std::string> second = kProgramRecord;
    second[5] = "File Name:SECOND";
    second[13] = "Y";
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("m.cat"), Crlf(first) + Crlf(second)));
    CMessageRecorder rec;
    {
        ListOwner back(ReadCatalogFile(dir.File("m.cat")));
        ASSERT_NE(back.list, nullptr);
        ASSERT_EQ(back.list->size(), 1u);
        CTelvaObject4* prog = static_cast<CTelvaObject4*>(back.list->front());
        ASSERT_EQ(prog->GetHeaderCount(), 1);
        // The name was read before the missing keyword was searched for, so it stays FIRST.
        // Everything after the password comes from the second record, hence the data Y and a
        // single item instead of two.
        EXPECT_EQ(prog->PromptName(0), "FIRST");
        uint32_t size = 0;
        EXPECT_EQ(prog->GetDataBlock(0, &size)[0], 'Y');
    }
    EXPECT_TRUE(rec.Records().empty());

    // Without a later record the end of the file is an error.
    ASSERT_TRUE(WriteFileBytes(dir.File("m.cat"), Crlf(first)));
    ListOwner back(ReadCatalogFile(dir.File("m.cat")));
    EXPECT_EQ(back.list, nullptr);
    ASSERT_EQ(rec.Ids(), std::vector<long>{6006});
    // The stated text, and the file it is about below it.
    EXPECT_EQ(rec.Records()[0].text, FormatMessage(6006, 15) + "\nSoubor: " + dir.File("m.cat"));
}

TEST(FamilyBCatalogReader, FamilyIsDecidedByTheSecondLine)
{
    // A SYMBOLA RK item written and read back goes through that line's
    // reader and comes back as an item of its family.
    CTempDir dir;
    CMessageRecorder rec;
    uint8_t header[38];
    // The whole header is filled first and the four letters are put over it, so each byte after
    // them is 0xFF.
    std::memset(header, 0xFF, sizeof header);
    std::memcpy(header, "SET1", 4);
    ListOwner items;
    CTelvaObject* special = CreateFamilyCItem(header, 38);
    ASSERT_NE(special, nullptr);
    // The item goes into the list before the next ASSERT, which can leave the test early; by then
    // the list already holds it.
    items.list->push_back(special);
    ASSERT_GE(special->AppendHeader(header, 38, false), 0);
    ASSERT_TRUE(WriteCatalogFile(dir.File("c.cat"), items.list));
    ListOwner back(ReadCatalogFile(dir.File("c.cat")));
    ASSERT_NE(back.list, nullptr);
    ASSERT_EQ(back.list->size(), 1u);
    EXPECT_EQ(back.list->front()->GetFamily(), 5);
    EXPECT_TRUE(rec.Records().empty());
}

TEST(FamilyBCatalogReader, MalformedFilesGiveOneMessageAndNoList)
{
    auto with = [](int index, const std::string& line) {
        std::vector<std::string> l = kProgramRecord;
        l[static_cast<size_t>(index)] = line;
        return Crlf(l);
    };
    // Capacity 6 stands for four data bytes, which "01020304" supplies as eight hex digits. Three
    // or five bytes must both be refused, so the count has to match exactly, unlike text, which
    // may be shorter or longer.
    std::vector<std::string> memory = {"%Header Record", "Format:MEM", "Communication SW:0",
        "Data Type:GM", "Capacity:6", "Data Name:M", "Group Name:", "Model:X", "Option1:",
        "Option2:", "Option3:", "Option4:", "%Data Record", "01020304", "%End"};
    auto mem = [&](int index, const std::string& line) {
        std::vector<std::string> l = memory;
        l[static_cast<size_t>(index)] = line;
        return Crlf(l);
    };
    // Capacity 2 leaves no byte for the data. A function is refused for it, while a program with
    // the same capacity is accepted and grown.
    std::vector<std::string> function = {"%Header Record", "Format:FNC", "Communication SW:0",
        "Data Type:GF", "Capacity:2", "Function Name:Y1", "Mark:=", "Group Name:", "Option1:",
        "Option2:", "Option3:", "%Data Record", "X", "%End"};
    std::string good = Crlf(kProgramRecord);
    // An id of 0 marks a case that must succeed: "memory fine" proves that the unchanged memory
    // record is readable, so the other memory cases fail because of their altered line. Files not
    // recognised by their second line give 6003, later errors 6006. Cutting after 80 bytes ends in
    // the middle of the file name keyword.
    struct Case {
        const char* what;
        std::string text;
        long id;
    } cases[] = {
        {"empty file", "", 6003},
        {"no colon on line 2", "%Header Record\r\nFormat TXT\r\n", 6003},
        {"truncated in header", good.substr(0, 80), 6006},
        {"truncated in data", good.substr(0, good.size() - 7), 6006},
        {"unknown Format", with(1, "Format:XYZ"), 6006},
        {"capacity 4294967295", with(4, "Capacity:4294967295"), 6006},
        {"capacity beyond 32 bits", with(4, "Capacity:99999999999"), 6006},
        {"capacity 1", with(4, "Capacity:1"), 6006},
        {"capacity 0", with(4, "Capacity:0"), 6006},
        {"capacity far beyond the file", with(4, "Capacity:16000000"), 6006},
        {"no file name", with(5, "File Name:"), 6006},
        {"function capacity 2", Crlf(function), 6006},
        {"memory fine", mem(0, "%Header Record"), 0},
        {"memory odd hex digits", mem(13, "0102030"), 6006},
        {"memory not hex", mem(13, "01020G04"), 6006},
        {"memory ends early", mem(13, "010203"), 6006},
        {"memory too long", mem(13, "0102030405"), 6006},
        {"memory capacity 1", mem(4, "Capacity:1"), 6006},
        {"memory capacity huge", mem(4, "Capacity:4294967295"), 6006},
        {"memory capacity beyond file", mem(4, "Capacity:1000000"), 6006},
        {"memory no %End", Crlf({memory.begin(), memory.end() - 1}), 6006},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.cat"), c.text));
        CMessageRecorder rec;
        ListOwner back(ReadCatalogFile(dir.File("bad.cat")));
        if (c.id == 0) {
            EXPECT_NE(back.list, nullptr) << c.what;
            EXPECT_TRUE(rec.Records().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(back.list, nullptr) << c.what;
        EXPECT_EQ(rec.Ids(), std::vector<long>{c.id}) << c.what;
    }
}

TEST(FamilyBRawReader, MalformedFilesGiveOneMessageAndNoList)
{
    CTempDir dir;
    ListOwner items(AllTextFunctionMemoryItems());
    std::string path = dir.File("ok.tlv");
    ASSERT_TRUE(WriteRawItemFile(path, items.list));
    std::string good = ReadFileBytes(path);

    // Every truncation of a good file fails with one message, wherever
    // the cut falls (every byte of the first items, then samples).
    for (size_t cut = 0; cut < good.size(); cut += (cut < 300 ? 1 : 331)) {
        ASSERT_TRUE(WriteFileBytes(dir.File("cut.tlv"), good.substr(0, cut)));
        CMessageRecorder rec;
        ListOwner back(ReadRawItemFile(dir.File("cut.tlv")));
        EXPECT_EQ(back.list, nullptr) << cut;
        EXPECT_EQ(rec.Records().size(), 1u) << cut;
    }

    // Random bytes, with and without a plausible start.
    std::mt19937 random(4711);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(random() % 400), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        // Odd rounds get a valid start, so that the random bytes reach the header reading instead
        // of being turned away at the first character.
        if (round % 2)
            bytes = ":TXT" + bytes;
        ASSERT_TRUE(WriteFileBytes(dir.File("rnd.tlv"), bytes));
        CMessageRecorder rec;
        ListOwner back(ReadRawItemFile(dir.File("rnd.tlv")));
        if (back.list)
            EXPECT_TRUE(back.list->empty()) << round;  // at most an unknown header at once
        else
            EXPECT_EQ(rec.Records().size(), 1u) << round;
    }

    // Headers with sizes that must not be allocated, framed correctly.
    auto packet = [](Bytes header) {
        uint8_t sum = 0;
        for (uint8_t b : header)
            sum = static_cast<uint8_t>(sum + b);
        std::string s = ":" + std::string(header.begin(), header.end());
        s.push_back(static_cast<char>(-sum));
        return s;
    };
    Bytes text = FamilyBHeader("TXT", "PG");
    PutBig(text, 6, 4, 0xFFFFFFFFu);
    Bytes memory = FamilyBHeader("MEM", "BU");
    PutBig(memory, 6, 4, 1);
    Bytes function = FamilyBHeader("FNC", "GF");
    PutBig(function, 6, 4, 2);
    Bytes bigText = FamilyBHeader("TXT", "PG");
    PutBig(bigText, 6, 4, 1000000);  // fine size, but not in the file
    // The capacity of 1000000 passes the header check, so that case fails later, with 6001, when
    // the data runs out. In the last case the first 49 bytes are the colon and the 48 header
    // bytes; the "x" then takes the place of the checksum.
    struct Case {
        const char* what;
        std::string bytes;
        long id;
    } cases[] = {
        {"no colon", "#TXT" + std::string(60, 'x'), 6003},
        {"unknown family", ":ABCD" + std::string(60, 'x'), 6024},
        {"capacity 4294967295", packet(text), 6003},
        {"memory capacity 1", packet(memory), 6003},
        {"function capacity 2", packet(function), 6003},
        {"data beyond the file", packet(bigText) + ":abc", 6001},
        {"bad header checksum", packet(text).substr(0, 49) + "x", 6003},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.tlv"), c.bytes));
        CMessageRecorder rec;
        ListOwner back(ReadRawItemFile(dir.File("bad.tlv")));
        EXPECT_EQ(back.list, nullptr) << c.what;
        EXPECT_EQ(rec.Ids(), std::vector<long>{c.id}) << c.what;
    }
}
