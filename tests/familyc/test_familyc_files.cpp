// SYMBOLA RK catalog and raw item files through the file-level readers and
// writers: the fixtures read, write back byte for byte, convert into each
// other and read again to the same items.

#include "FamilyCTestSupport.h"

#include "items/ItemCompare.h"
#include "catalog/ItemFiles.h"
#include "items/familyc/CTelvaObject5.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Returns the path only; the readers open the file themselves, and tests that need its bytes pass
// the path to ReadFileBytes.
std::string Fixture(const std::string& name)
{
    return std::string(VX380_TEST_DATA) + "/familyc/" + name;
}

// Describes a list as text that can be compared in one step: an item with members becomes "DynaMem
// { DynaMem DynaMemG }", one without is just its name. Only one level is shown, so the lists
// inside "File 2" do not appear.
std::vector<std::string> Names(const CItemList* list)
{
    std::vector<std::string> names;
    for (CTelvaObject* item : *list) {
        std::string name = item->GetDisplayName();
        if (item->GetChildCount() > 0) {
            name += " {";
            for (CTelvaObject* member : *item->GetChildren())
                name += " " + member->GetDisplayName();
            name += " }";
        }
        names.push_back(name);
    }
    return names;
}

} // namespace

// The parameter is a file name without extension; both the .cat and the .tlv of that name must
// exist and hold the same items.
class FamilyCFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(FamilyCFixtures, CatalogAndRawFormsAgreeAndRoundTrip)
{
    CMessageRecorder messages;
    CTempDir dir;
    std::string stem = GetParam();
    ListPtr fromCat(ReadCatalogFile(Fixture(stem + ".cat")));
    ListPtr fromRaw(ReadRawItemFile(Fixture(stem + ".tlv")));
    ASSERT_TRUE(fromCat);
    ASSERT_TRUE(fromRaw);
    EXPECT_TRUE(SameItemLists(fromCat.get(), fromRaw.get()));

    // Each form writes back byte for byte, and each writes the other.
    ASSERT_TRUE(WriteCatalogFile(dir.File("a.cat"), fromCat.get()));
    // Files named a come from the catalog and files named b from the raw file, so the four writes
    // cover both sources in both forms.
    ASSERT_TRUE(WriteRawItemFile(dir.File("a.tlv"), fromCat.get()));
    ASSERT_TRUE(WriteCatalogFile(dir.File("b.cat"), fromRaw.get()));
    ASSERT_TRUE(WriteRawItemFile(dir.File("b.tlv"), fromRaw.get()));
    std::string cat = ReadFileBytes(Fixture(stem + ".cat"));
    std::string raw = ReadFileBytes(Fixture(stem + ".tlv"));
    // Byte equality holds only while the fixtures are spelt exactly as the writers spell them. A
    // change to the writers' output means that the fixtures must change too.
    EXPECT_EQ(ReadFileBytes(dir.File("a.cat")), cat);
    EXPECT_EQ(ReadFileBytes(dir.File("b.cat")), cat);
    EXPECT_EQ(ReadFileBytes(dir.File("a.tlv")), raw);
    EXPECT_EQ(ReadFileBytes(dir.File("b.tlv")), raw);

    ListPtr again(ReadCatalogFile(dir.File("a.cat")));
    ASSERT_TRUE(again);
    EXPECT_TRUE(SameItemLists(again.get(), fromCat.get()));
    // Covers all reads and writes above: none of them may report an error or ask about lost data.
    EXPECT_TRUE(messages.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FamilyCFixtures, ::testing::Values("items", "backup"));

TEST(FamilyCFiles, FixtureItemsAndCollections)
{
    CMessageRecorder messages;
    ListPtr list(ReadCatalogFile(Fixture("items.cat")));
    ASSERT_TRUE(list);
    std::vector<std::string> expected = {
        "Program",
        "List File { File 2 }",
        "List",
        "Matrix",
        "Y=Data { V-Window Graph Function RecursionRange Special }",
        "Picture",
        "DynaMem { DynaMem DynaMemG }",
        "Algebra { ANS }",
    };
    EXPECT_EQ(Names(list.get()), expected);
    // The parent pointers must lead back to the item in this list. The loop also runs for items
    // without members, so it relies on GetChildren() returning a list for those too.
    for (CTelvaObject* item : *list)
        for (CTelvaObject* member : *item->GetChildren())
            EXPECT_EQ(member->GetParent(), item);
    // The algebra answer, last in the file, is not counted.
    EXPECT_EQ(CountHeaders(list.get()), 11);
}

TEST(FamilyCFiles, BackupsAreOneItem)
{
    // MAIN and SETU are two headers in the file but end up in one item, whose entries keep the
    // file's order.
    ListPtr list(ReadRawItemFile(Fixture("backup.tlv")));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* backup = list->front();
    EXPECT_EQ(backup->GetHeaderCount(), 2);
    EXPECT_EQ(backup->GetEntryName(0), "MAIN");
    EXPECT_EQ(backup->GetEntryName(1), "SETU");
    EXPECT_EQ(backup->GetCompatibilityGroup(), 3);
}

TEST(FamilyCFiles, EmptyListWritesNoFile)
{
    CTempDir dir;
    CItemList empty;
    // Saving nothing succeeds, and what is read back is empty: not even the 40-byte end packet is
    // written.
    ASSERT_TRUE(WriteRawItemFile(dir.File("e.tlv"), &empty));
    EXPECT_EQ(ReadFileBytes(dir.File("e.tlv")), "");
}

TEST(FamilyCFiles, EndPacketIsExact)
{
    CTempDir dir;
    ListPtr list(new CItemList);
    list->push_back(MakeItem(McsHeader(0, "A", "", 9), Element({0x10, 0x03})));
    ASSERT_TRUE(WriteRawItemFile(dir.File("v.tlv"), list.get()));
    std::string raw = ReadFileBytes(dir.File("v.tlv"));
    // Guards the subtraction below: size() is unsigned, so a shorter file would make raw.size() -
    // 40 wrap to a huge position.
    ASSERT_GE(raw.size(), 40u);
    // The last byte is the check byte. The characters of END1 add up to 0x108 and 34 times 0xFF
    // takes away 34 modulo 256, which leaves 0xE6; 0xE6 + 0x1A is 0x100, so the sum is 0.
    std::string end = ":END1" + std::string(34, '\xff') + "\x1a";
    EXPECT_EQ(raw.substr(raw.size() - 40), end);
    // Header packet, data packet, end packet.
    EXPECT_EQ(raw.size(), 40u + 11u + 40u);
}

TEST(FamilyCFiles, CatalogWithUnixLineEndsReadsTheSame)
{
    CMessageRecorder messages;
    CTempDir dir;
    std::string text = ReadFileBytes(Fixture("items.cat"));
    // Dropping the \r leaves lines that end in \n alone, as an editor may save them.
    std::string unix;
    for (char c : text)
        if (c != '\r')
            unix += c;
    WriteFileBytes(dir.File("unix.cat"), unix);
    ListPtr original(ReadCatalogFile(Fixture("items.cat")));
    ListPtr edited(ReadCatalogFile(dir.File("unix.cat")));
    ASSERT_TRUE(original);
    ASSERT_TRUE(edited);
    EXPECT_TRUE(SameItemLists(original.get(), edited.get()));
}

namespace {

// The fixture's text with each (from, to) applied once.
std::string Edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    // The edits are applied in order, each to the result of those before it, so a search text must
    // still be present, and still be the first match, after the earlier edits.
    for (const auto& [from, to] : edits) {
        size_t at = text.find(from);
        // An edit that finds nothing would leave the text as it was and let the test pass without
        // testing it.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

TEST(FamilyCFiles, UnicodeTypedForCalculatorCharactersReadsAsThem)
{
    // A program line, a password, a name, numbers and a replay string as
    // someone types them in UTF-8 read as the escape text they stand for.
    const std::string fixture = ReadFileBytes(Fixture("items.cat"));
    // The literals are split after a hex escape where a hex digit follows: in "\x92A" the compiler
    // would take the A as part of the escape. The first edit, the two exponents and the imaginary
    // unit only respell what the fixture already says.
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"1\\->A", "1\xE2\x86\x92" "A"},
        {"Password:AB", "Password:A\xE2\x86\x92"},
        {"File Name:ABC", "File Name:A\xE2\x89\xA4" "C"},
        {"Value : 1 -1\\EE1", "Value : 1 -1\xE1\xB4\xB1" "1"},
        {"Value : 0 1+2\\{i}", "Value : 0 1+2\xE2\x85\x88"},
        {"Xmax 1\\EE1", "Xmax 1\xE1\xB4\xB1" "1"},
        {"2X+1", "2X\xE2\x89\xA4" "1"},
    };
    // Holds only the edits that change the meaning of the fixture; the other typed characters must
    // read as the fixture's own escape text.
    const std::vector<std::pair<std::string, std::string>> escaped = {
        {"Password:AB", "Password:A\\->"},
        {"File Name:ABC", "File Name:A\\<=C"},
        {"2X+1", "2X\\<=1"},
    };
    CMessageRecorder messages;
    CTempDir dir;
    ListPtr unicode(ReadCatalogText(Edited(fixture, typed)));
    ListPtr escape(ReadCatalogText(Edited(fixture, escaped)));
    ASSERT_TRUE(unicode);
    ASSERT_TRUE(escape);
    EXPECT_TRUE(SameItemLists(unicode.get(), escape.get()));
    // The writer has to put out escape text, not the UTF-8 that was typed, so the saved file
    // equals the catalog edited with escapes.
    ASSERT_TRUE(WriteCatalogFile(dir.File("saved.cat"), unicode.get()));
    EXPECT_EQ(ReadFileBytes(dir.File("saved.cat")), Edited(fixture, escaped));
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyCFiles, CharactersThatCannotBeReadRefuseTheFileAtTheirLine)
{
    const std::string fixture = ReadFileBytes(Fixture("items.cat"));
    // Three kinds of failure, spread over the fields of a record: well-formed UTF-8 that is not
    // accepted, a byte 0xE9 without the bytes it calls for after it, and control characters or
    // escapes that are not known, such as a tab or \q.
    const std::pair<std::string, std::string> cases[] = {
        {"Format:MCS1", "Format:MC\xC3\xA9"},
        {"File Name:PROG1", "File Name:PR\xE9G"},
        {"Password:AB", "Password:A\tB"},
        {"1\\->A", "1\tA"},
        {"A+1\\->A", "A+1\xE2\x82\xAC"},  // "€": no calculator code
        {"File Name:ABC", "File Name:A\xC3\xA9"},
        {"Value : 1 -1\\EE1", "Value : 1 -1\xE2\x82\xAC"},
        {"Xmax 1\\EE1", "Xmax 1\xE9"},
        {"2X+1", "2X\\q"},
    };
    for (const auto& edit : cases) {
        // Counts the line breaks in front of the first match, the same place that Edited replaces,
        // and adds 1 because lines are numbered from 1. No edit contains a line break, so the
        // number also holds for the damaged text.
        const int line = 1 + static_cast<int>(std::count(fixture.begin(), fixture.begin() +
                                                         static_cast<long>(fixture.find(edit.first)), '\n'));
        CMessageRecorder messages;
        ListPtr list(ReadCatalogText(Edited(fixture, {edit})));
        EXPECT_FALSE(list) << edit.second;
        // Must be an ASSERT, because the first record is accessed below.
        ASSERT_EQ(messages.Ids(), std::vector<long>{6006}) << edit.second;
        // The stated text first, then the line naming the (temporary) file.
        const std::string first = FormatMessage(6006, line) + "\nSoubor: ";
        EXPECT_EQ(messages.Records()[0].text.substr(0, first.size()), first) << edit.second;
    }
}

namespace {

// The caller owns the returned list and puts it into a ListPtr. The items are neither wrapped nor
// merged and stay in the order given, which the save tests need to build lists that a reader would
// not produce.
CItemList* ListOf(std::initializer_list<CTelvaObject*> items)
{
    auto* list = new CItemList;
    for (CTelvaObject* item : items)
        list->push_back(item);
    return list;
}

} // namespace

TEST(FamilyCSave, SpellingsWithoutMeaningAskNothing)
{
    // Bytes a catalog record does not hold and that mean nothing: a zero
    // spelt 00 or as -0, list bytes 10-13, a password filled with 0xFF,
    // name bytes after the name's end, the header's fill. Items that the
    // reader groups and orders otherwise (a "Y=Data" window and factor not
    // yet in their collection, a program between them) lose nothing either.
    Bytes zeros = Concat({Bytes(9, 0x00), Element({0x50})});
    // Eight name bytes, the count 2 with its low byte first, bytes 10-13 and two 9-byte elements:
    // 14 + 18 = 32 bytes.
    Bytes list = Concat({{'L', 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 2, 0, 0, 0, 0, 0}, zeros});
    Bytes program = McsHeader(1, "P", "", 12);
    program[12] = 0x00;  // after the name's end
    program[30] = 0x00;  // fill
    Bytes window = McsHeader(5, "VWIN", "Y=Data", 99);
    ListPtr items(ListOf({
        MakeItem(McsHeader(5, "1LIST1", "", static_cast<uint32_t>(list.size())), list),
        MakeItem(window, Bytes(99, 0)),
        MakeItem(program, Concat({{'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, {'X', 0}})),
        MakeItem(McsHeader(5, "FACTOR", "", 18), Bytes(18, 0)),
    }));
    CMessageRecorder messages;
    CTempDir dir;
    // A question would be recorded like an error, so the empty record list below proves that the
    // save went through without asking.
    ASSERT_TRUE(WriteCatalogFile(dir.File("s.cat"), items.get()));
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyCSave, DataACatalogWouldChangeIsAskedAbout)
{
    // `make` builds the list only when its case runs, and the ListPtr in the loop then frees it.
    struct Case {
        const char* what;
        std::function<CItemList*()> make;
    } cases[] = {
        {"a program byte 0xFF, which ends the text",
         [] { return ListOf({MakeItem(McsHeader(1, "P", "", 14), Concat({Bytes(10, 0), {'X', 0xFF, 'Y', 0}}))}); }},
        {"a graph function's final byte",
         [] { return ListOf({MakeItem(McsHeader(2, "Y1", "", 6), {0x08, 0x01, 1, 0, 'X', 0x05})}); }},
        {"two specials, of which the reader keeps one",
         [] {
             // ListOf keeps both. When read back, the second special would take the place of the
             // first, as in the merge tests.
             return ListOf({MakeItem(SpecialHeader(1, 0, "Y=Data")), MakeItem(SpecialHeader(2, 0, "Y=Data"))});
         }},
        {"a list of another list file, renamed when read",
         [] { return ListOf({MakeItem(McsHeader(5, "3LIST1", "", 14), Concat({Bytes{'L', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0}, Bytes(4, 0xFF)}))}); }},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        std::string path = dir.File("c.cat");
        WriteFileBytes(path, "old");
        ListPtr items(c.make());
        {
            // Lives in its own scope, so that it is gone before the recorder for the second save
            // is set up.
            CMessageRecorder messages;
            // With no, the save reports failure and must not have touched the file, which still
            // says "old".
            messages.Answer(IDNO);
            EXPECT_FALSE(WriteCatalogFile(path, items.get())) << c.what;
            EXPECT_EQ(messages.Ids(), std::vector<long>{6951}) << c.what;
            EXPECT_EQ(ReadFileBytes(path), "old") << c.what;
        }
        CMessageRecorder messages;
        // The same list is saved again, so the question must come up again; yes then writes the
        // catalog in spite of the loss.
        messages.Answer(IDYES);
        EXPECT_TRUE(WriteCatalogFile(path, items.get())) << c.what;
        EXPECT_EQ(messages.Ids(), std::vector<long>{6951}) << c.what;
        EXPECT_NE(ReadFileBytes(path), "old") << c.what;
        // The raw item file keeps them as they are.
        messages.Clear();
        // Saving the raw form must raise no question; Clear() above makes sure that the check
        // below sees only messages from here on.
        ASSERT_TRUE(WriteRawItemFile(dir.File("c.tlv"), items.get())) << c.what;
        ListPtr back(ReadRawItemFile(dir.File("c.tlv")));
        ASSERT_TRUE(back) << c.what;
        EXPECT_TRUE(messages.Records().empty()) << c.what;
    }
}
