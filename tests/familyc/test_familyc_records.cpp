// Catalog records of the SYMBOLA RK leaves: what is written, what reads
// back, and the views.

#include "FamilyCTestSupport.h"

#include "items/ItemCompare.h"
#include "items/familyc/CTlv5Equation.h"
#include "items/familyc/CTlv5List.h"
#include "items/familyc/CTlv5ProgramFile.h"
#include "items/familyc/FamilyCRecords.h"
#include "platform/EditBuffer.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using ItemPtr = std::unique_ptr<CTelvaObject5>;

// An element fills 9 bytes of a block, so three of them after the 14 bytes at the start of a list
// make the 41 stated in the first test's header. The texts expected further down fix the values:
// {0x10, 0x01} is written as 1, {0x10} as 0.
const Bytes kOne = Element({0x10, 0x01});
const Bytes kTwo = Element({0x10, 0x02});
const Bytes kZero = Element({0x10});
// Negative and written with an exponent: "-1\EE1" in the catalog, "-1", the byte 0xBC and "1" in a
// view. One value thus covers both the sign and the exponent mark.
const Bytes kMinusTen = Element({0x60, 0x11});
// Sits between the counts and the first element, so it takes part in the offsets: elements start
// at 8 + 2 + 4 = 14 in a list and at 8 + 4 + 4 = 16 in a matrix.
const Bytes kFF4 = Bytes(4, 0xFF);

// Pads with 0xFF, or cuts, to exactly 8 bytes, so that the count after the name starts at byte 8
// whatever the name is: "L" becomes 'L' and seven 0xFF.
Bytes Name8(const std::string& name)
{
    Bytes b(name.begin(), name.end());
    b.resize(8, 0xFF);
    return b;
}

// Writes the item as a catalog entry and reads it back; the single leaf.
CTelvaObject* ReadBack(CTelvaObject* item, ListPtr& keep)
{
    // The returned leaf belongs to the list held in keep: it must not be used once keep is reset
    // or gone. Callers therefore declare keep beside the leaf and use a fresh one for each item.
    keep.reset(CatalogRoundTrip(item));
    return FirstLeaf(keep.get());
}

// Each call fills a new buffer, so the result is the text of this one item and views can be
// compared whole.
std::string View(CTelvaObject* item, int header = 0)
{
    CStringEditBuffer edit;
    item->ShowInEditor(&edit, header);
    return edit.Text();
}

} // namespace

TEST(FamilyCList, ElementCountIsLittleEndian)
{
    // Block layout of a list: 8 bytes of name, the count in bytes 8 and 9, four 0xFF, then the
    // elements.
    Bytes data = Concat({Name8("L"), {0x03, 0x00}, kFF4, kOne, kTwo, kZero});
    ItemPtr list(MakeItem(McsHeader(5, "1LIST1", "", 41), data));
    auto* leaf = dynamic_cast<CTlv5List*>(list.get());
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->GetElementCount(0), 3);
    std::vector<std::string> lines = DataLines(CatalogText(list.get()));
    // A value line holds the index, counted from 0, and then the value.
    std::vector<std::string> expected = {"File Name:L", "Elements:3", "Value : 0 1", "Value : 1 2",
                                         "Value : 2 0"};
    EXPECT_EQ(lines, expected);

    // Low byte 0 and high byte 1 make 256. Read the other way round, the same bytes would give 1,
    // and a reader using byte 8 alone would give 0.
    data[8] = 0x00;
    data[9] = 0x01;
    // The block has to be as long as its new count says: 14 + 9 * 256 = 2318 bytes. The size in
    // the header is taken from the same vector so that the two agree.
    data.resize(14 + 9 * 256, 0);
    ItemPtr big(MakeItem(McsHeader(5, "1LIST1", "", static_cast<uint32_t>(data.size())), data));
    EXPECT_EQ(dynamic_cast<CTlv5List*>(big.get())->GetElementCount(0), 256);
}

TEST(FamilyCList, ValuesArePlacedByIndex)
{
    // Starts with three zeros, so a value that the edited lines failed to set would show up as
    // kZero in the final comparison.
    ItemPtr list(MakeItem(McsHeader(5, "1LIST1", "", 41), Concat({Name8("L"), {3, 0}, kFF4, kZero, kZero, kZero})));
    std::string text = CatalogText(list.get());
    // Lines out of order, a blank line, and extra blanks before a negative
    // value (which must stay negative).
    size_t at = text.find("Value : 0");
    // Everything from the first value line on is replaced, the end line included, which is why
    // "%End" is written again here.
    text = text.substr(0, at) + "Value : 2   -1\\EE1\r\n\r\nValue : 0 2\r\nValue : 1 1\r\n%End\r\n";
    ListPtr read(ReadCatalogText(text));
    CTelvaObject* leaf = FirstLeaf(read.get());
    ASSERT_TRUE(leaf);
    // Index 0 got 2, index 1 got 1 and index 2 got -10, although the line for index 2 came first.
    EXPECT_EQ(BlockOf(leaf), Concat({Name8("L"), {3, 0}, kFF4, kTwo, kOne, kMinusTen}));
}

TEST(FamilyCList, ComplexValuesStayComplex)
{
    // 1+2i and a complex zero (both parts zero).
    Bytes real1 = kOne, realZero = kZero;
    // Bit 0x80 of the first byte marks an element as complex; it turns 0x10 into 0x90 and leaves
    // the number itself alone.
    real1[0] |= 0x80;
    realZero[0] |= 0x80;
    // The real parts come first, then the imaginary parts in the same order. Element 0 is real1
    // with kTwo, element 1 is realZero with kZero. The count stays 2 although four 9-byte values
    // follow.
    Bytes data = Concat({Name8("C"), {2, 0}, kFF4, real1, realZero, kTwo, kZero});
    ItemPtr list(MakeItem(McsHeader(5, "1LIST2", "", static_cast<uint32_t>(data.size())), data));
    std::vector<std::string> lines = DataLines(CatalogText(list.get()));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Value : 0 1+2\\{i}");
    // The zero imaginary part is written out. With a plain "0" the complex flag would have no
    // trace in the text and the block could not come back equal.
    EXPECT_EQ(lines[3], "Value : 1 0+0\\{i}");
    ListPtr keep;
    CTelvaObject* back = ReadBack(list.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(BlockOf(back), data);
}

TEST(FamilyCValues, ComplexFlagWithoutRoomForTheImaginaryPart)
{
    // A value flagged complex in a block with no room for its imaginary
    // part is written "1+0\{i}"; it must read back as it was, not make the
    // saved file unreadable.
    Bytes flagged = Element({0x90, 0x01});
    struct Case {
        const char* what;
        Bytes header;
        Bytes data;
    } cases[] = {
        {"list", McsHeader(5, "1LIST1", "", 23), Concat({Name8("L"), {1, 0}, kFF4, flagged})},
        {"matrix", McsHeader(6, "MAT_A", "", 25), Concat({Name8("A"), {1, 0, 1, 0}, kFF4, flagged})},
        {"variable", McsHeader(0, "A", "", 9), flagged},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that the ids compared at the end belong to this case
        // alone.
        CMessageRecorder messages;
        ItemPtr item(MakeItem(c.header, c.data));
        std::string text = CatalogText(item.get());
        EXPECT_NE(text.find(" 1+0\\{i}\r\n"), std::string::npos) << c.what;
        ListPtr read(ReadCatalogText(text));
        CTelvaObject* back = FirstLeaf(read.get());
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(BlockOf(back), c.data) << c.what;
        // Accepting the zero imaginary part is silent as well as successful; a message here would
        // also spoil the comparison of ids below.
        EXPECT_TRUE(messages.Records().empty()) << c.what;
        // An imaginary part that is not zero still has no room: refused.
        text.replace(text.find("1+0\\{i}"), 7, "1+2\\{i}");
        // Resetting read drops the list that back points into, so back must not be used from here
        // on.
        read.reset(ReadCatalogText(text));
        EXPECT_FALSE(read) << c.what;
        // One message for the whole refused text, and no list in return: the leaf is not kept with
        // its imaginary part cut off.
        EXPECT_EQ(messages.Ids(), std::vector<long>{6006}) << c.what;
    }
}

TEST(FamilyCList, WrapRules)
{
    CMessageRecorder messages;
    // A list of the current list file is listed as list file 1.
    ItemPtr current(MakeItem(McsHeader(5, "3LIST1", "", 14), Concat({Name8("L"), {0, 0}, kFF4})));
    CTelvaObject* wrapped = current->WrapForCatalog();
    EXPECT_EQ(wrapped, current.get());
    EXPECT_EQ(current->GetEntryName(0), "List 1");
    // Byte 10 is the first character of the name, the list file digit. The wrap rewrites it in the
    // item itself, from '3' to '1'.
    EXPECT_EQ(HeaderOf(current.get())[10], '1');

    // A list of list file 3 keeps its name and goes into a "List File".
    CTelvaObject* inFile = MakeItem(McsHeader(5, "3LIST1", "FILE03", 14), Concat({Name8("L"), {0, 0}, kFF4}));
    CTelvaObject* group = inFile->WrapForCatalog();
    ASSERT_NE(group, inFile);
    EXPECT_EQ(group->GetDisplayName(), "List File");
    ASSERT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(group->GetChildren()->front(), inFile);
    // The link has to run both ways: the group lists the item as its child and the item names the
    // group as its parent.
    EXPECT_EQ(inFile->GetParent(), group);
    EXPECT_EQ(HeaderOf(inFile)[10], '3');
    delete group;
}

// Views count elements from 1, unlike the catalog's value lines. The expected text is split after
// \xBC because a hex escape in C++ takes in every hex digit that follows, so the "1" would become
// part of it.
TEST(FamilyCList, ViewShowsElements)
{
    ItemPtr list(MakeItem(McsHeader(5, "1LIST4", "", 32), Concat({Name8("L"), {2, 0}, kFF4, kOne, kMinusTen})));
    EXPECT_EQ(View(list.get()), "List 4 : 2 data\r\n[1] = 1\r\n[2] = -1\xBC"
                                "1\r\n");
    ItemPtr empty(MakeItem(McsHeader(5, "1LIST5", "", 14), Concat({Name8("L"), {0, 0}, kFF4})));
    // With no elements the view is empty altogether; not even the heading with "0 data" is shown.
    EXPECT_EQ(View(empty.get()), "");
}

TEST(FamilyCMatrix, RecordViewAndIndices)
{
    // A matrix has two counts, rows and then columns, each low byte first, so its elements start
    // at byte 16 and this block has 16 + 18 = 34 bytes.
    Bytes data = Concat({Name8("B"), {1, 0, 2, 0}, kFF4, kOne, kTwo});
    ItemPtr matrix(MakeItem(McsHeader(6, "MAT_B", "", static_cast<uint32_t>(data.size())), data));
    // Row and column precede the value, both from 0: the second element is "0 1" here and "[1,2]"
    // in the view.
    std::vector<std::string> expected = {"File Name:B", "Rows:1", "Columns:2", "Value : 0 0 1", "Value : 0 1 2"};
    EXPECT_EQ(DataLines(CatalogText(matrix.get())), expected);
    EXPECT_EQ(View(matrix.get()), "MAT_B : 1 rows, 2 columns\r\n[1,1] = 1\r\n[1,2] = 2\r\n");
    ListPtr keep;
    CTelvaObject* back = ReadBack(matrix.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(BlockOf(back), data);
}

TEST(FamilyCEquation, ResultHeaderAndViews)
{
    // Polynomial of degree 2: 1 row, 3 columns.
    Bytes data = Concat({Name8("P"), {1, 0, 3, 0}, kFF4, kOne, kTwo, kMinusTen});
    ItemPtr equation(MakeItem(McsHeader(6, "POLYCOEF", "", static_cast<uint32_t>(data.size())), data));
    auto* eq = dynamic_cast<CTlv5Equation*>(equation.get());
    ASSERT_TRUE(eq);
    std::vector<uint8_t> result;
    ASSERT_TRUE(eq->MakeResultHeader(0, result));
    // The result header keeps the type, changes the name from POLYCOEF to POLYRSLT and states a
    // size of 0, as there is no result block yet.
    Bytes expected = McsHeader(6, "POLYRSLT", "", 0);
    EXPECT_EQ(result, expected);
    EXPECT_TRUE(eq->CanOpenEntry(0, 0, 0));
    std::string view = View(eq);
    EXPECT_EQ(view.substr(0, view.find("\r\n")), "Polynomial Equation:Square");
    // The coefficients get their letters in block order: 1, 2 and -10 become a, b and c.
    EXPECT_NE(view.find("\r\na=1\r\nb=2\r\nc=-1\xBC"
                        "1\r\n"),
              std::string::npos);

    // The same block under a result name. The class is the same, so it is the name in the header
    // that turns off opening, the result header and the view.
    ItemPtr results(MakeItem(McsHeader(6, "SIMLRSLT", "", static_cast<uint32_t>(data.size())), data));
    auto* res = dynamic_cast<CTlv5Equation*>(results.get());
    EXPECT_FALSE(res->CanOpenEntry(0, 0, 0));
    EXPECT_FALSE(res->MakeResultHeader(0, result));
    // The vector still held the POLYRSLT header from the call above. A failed call empties it, so
    // a caller cannot take an old header for a new one.
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(View(res), "");

    // Simultaneous equation with 2 unknowns: 2 rows, 3 columns.
    Bytes siml = Concat({Name8("S"), {2, 0, 3, 0}, kFF4, kOne, kTwo, kOne, kTwo, kOne, kTwo});
    ItemPtr simultaneous(MakeItem(McsHeader(6, "SIMLCOEF", "", static_cast<uint32_t>(siml.size())), siml));
    view = View(simultaneous.get());
    // rfind with position 0 can match at the start alone, so this asks whether the view begins
    // with the text.
    EXPECT_EQ(view.rfind("Simultaneous Equation:2 unknown\r\n2 rows, 3 Columns\r\n", 0), 0u);
    EXPECT_NE(view.find("\r\nb2=1\r\n"), std::string::npos);
}

TEST(FamilyCLabelled, ViewWindowRecord)
{
    Bytes data;
    // Eleven values of 9 bytes make the 99 of the header. Just the first differs, which shows that
    // the labels start with the first value and that this block has no name or count before it.
    for (int i = 0; i < 11; ++i)
        data = Concat({data, i == 0 ? kMinusTen : kOne});
    ItemPtr window(MakeItem(McsHeader(5, "VWIN", "", 99), data));
    std::vector<std::string> lines = DataLines(CatalogText(window.get()));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Xmin -1\\EE1");
    EXPECT_EQ(lines[9], "Tthetaptch 1");
    EXPECT_EQ(lines[10], "XdotDual 1");
    ListPtr keep;
    CTelvaObject* back = ReadBack(window.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(BlockOf(back), data);
    // Twenty characters: 7 for the heading line, 11 for the Xmin line and the first two of the
    // next label, which shows that the lines follow each other directly.
    EXPECT_EQ(View(window.get()).substr(0, 20), "VWIN:\r\nXmin -1\xBC"
                                                "1\r\nXm");
}

TEST(FamilyCGraphFunction, RecordAndView)
{
    // Four bytes come before the function text: the graph type, low byte first (0x34, 0x12 is
    // 1234), then one byte each for SelectInfo and ColorInfo. The text is in codes, 0x89 being
    // "+", and ends with a 0 byte.
    Bytes data = {0x34, 0x12, 0x0A, 0x0B, 'X', 0x89, '1', 0x00};
    ItemPtr function(MakeItem(McsHeader(2, "Y1", "", 8), data));
    std::vector<std::string> expected = {"GraphType:1234", "SelectInfo:a", "ColorInfo:b", "X+1"};
    EXPECT_EQ(DataLines(CatalogText(function.get())), expected);
    ListPtr keep;
    CTelvaObject* back = ReadBack(function.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetDisplayName(), "Graph Function");
    EXPECT_EQ(BlockOf(back), data);

    // Graph type 0x01A8 makes the view put the byte 0xC9 where an equation has "=". The recursion
    // function below has the same bytes and still shows "=", so its view does not follow the type.
    data[0] = 0xA8;
    data[1] = 0x01;
    ItemPtr inequality(MakeItem(McsHeader(2, "Y2", "", 8), data));
    EXPECT_EQ(View(inequality.get()), "Graph Function:\r\nYY2\xC9X+1\r\n");
    ItemPtr recursion(MakeItem(McsHeader(2, "AN", "", 8), data));
    EXPECT_EQ(View(recursion.get()), "Recursion Function:\r\nAN=X+1\r\n");
}

TEST(FamilyCGraphFunction, WrapRules)
{
    // The option name names the group; without one the group is called "Function". The smallest
    // block is used: four leading bytes and the end byte. As with lists, deleting the group is the
    // one delete.
    CTelvaObject* drawn = MakeItem(McsHeader(2, "Y1", "Y=Data", 5), Bytes(5, 0));
    CTelvaObject* group = drawn->WrapForCatalog();
    EXPECT_EQ(group->GetDisplayName(), "Y=Data");
    delete group;
    CTelvaObject* other = MakeItem(McsHeader(2, "Y1", "", 5), Bytes(5, 0));
    group = other->WrapForCatalog();
    EXPECT_EQ(group->GetDisplayName(), "Function");
    delete group;
}

TEST(FamilyCProgram, CreateNewViewAndStore)
{
    auto program = std::make_unique<CTlv5ProgramFile>();
    // 0 means success. The new block has 11 bytes: 10 for password and base-n flag, and the end
    // byte of an empty program.
    ASSERT_EQ(program->CreateNew("ABC", "GRP"), 0);
    Bytes header = HeaderOf(program.get());
    EXPECT_EQ(header, McsHeader(1, "ABC", "GRP", 11));
    EXPECT_EQ(BlockOf(program.get()), Bytes(11, 0));
    EXPECT_EQ(View(program.get()), "Filename:ABC\r\n");

    // The editor's text: the name line, then the program; a dangling
    // prefix byte at the end goes, a code byte 0xF7 of a pair stays.
    CStringEditBuffer edit("Filename:ABC\r\n1\xE3" "A\xD9\r\nA@7FF7@7F");
    EXPECT_TRUE(program->StoreFromEditor(&edit, 0));
    // Traced through: 0xE3 becomes 0x0E, 0xD9 with its CR LF becomes the single code 0x0D, "@7FF7"
    // becomes the pair 0x7F 0xF7, and the lone "@7F" is dropped. The end byte is added by the
    // store.
    Bytes expected = Concat({Bytes(10, 0), {'1', 0x0E, 'A', 0x0D, 'A', 0x7F, 0xF7, 0x00}});
    EXPECT_EQ(BlockOf(program.get()), expected);
    // The header follows the block: 7 code bytes and the 11 that every program has.
    EXPECT_EQ(program->Capacity(0), 7u + 11u);
    EXPECT_EQ(View(program.get()), "Filename:ABC\r\n1\xE3" "A\xD9\r\nA@7FF7");
}

TEST(FamilyCProgram, StoreKeepsPasswordAndBaseN)
{
    // Password in bytes 0 to 7, base-n flag in byte 9, program codes from byte 10. The editor text
    // contains neither, so a store has to carry these 10 bytes over from the old block.
    Bytes data = Concat({{'P', 'W', 0, 0, 0, 0, 0, 0, 0, 1}, {'X', 0x00}});
    ItemPtr program(MakeItem(McsHeader(1, "P", "", 12), data));
    CStringEditBuffer edit("Filename:P\r\nYZ");
    EXPECT_TRUE(program->StoreFromEditor(&edit, 0));
    EXPECT_EQ(BlockOf(program.get()), Concat({{'P', 'W', 0, 0, 0, 0, 0, 0, 0, 1}, {'Y', 'Z', 0x00}}));
    std::vector<std::string> expected = {"Password:PW", "BaseN:1", "YZ\\@00"};
    EXPECT_EQ(DataLines(CatalogText(program.get())), expected);
}

TEST(FamilyCProgram, StoreFromEditorSaysWhenNothingWasStored)
{
    ItemPtr program(MakeItem(McsHeader(1, "P", "", 12), Concat({Bytes(10, 0), {'X', 0}})));
    const Bytes before = BlockOf(program.get());

    // Beyond the block limit with the 11 bytes of password, base-n flag
    // and end byte.
    CStringEditBuffer huge("Filename:P\r\n" + std::string(CTelvaObject5::kMaxDataBytes - 10, 'A'));
    EXPECT_FALSE(program->StoreFromEditor(&huge, 0));
    EXPECT_EQ(BlockOf(program.get()), before);
    EXPECT_EQ(HeaderOf(program.get()), McsHeader(1, "P", "", 12));

    // The old block has 12 bytes and the new one needs 10 + 2 + 1 = 13, so the limit of 12 makes
    // exactly this allocation fail.
    CTelvaObject::SetAllocationLimitForTesting(12);
    CStringEditBuffer longer("Filename:P\r\nYZ");
    bool storedWithoutMemory = program->StoreFromEditor(&longer, 0);
    // The limit is set on the class, not on the item. It is lifted before the first expectation,
    // so that neither the comparisons below nor later tests run under it.
    CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX);
    EXPECT_FALSE(storedWithoutMemory);
    // Block and header are both as before. A header already changed to 13 beside the old block of
    // 12 would be the harm of a store that stops halfway.
    EXPECT_EQ(BlockOf(program.get()), before);
    EXPECT_EQ(HeaderOf(program.get()), McsHeader(1, "P", "", 12));
}

TEST(FamilyCProgram, LongerTextGrowsTheBlock)
{
    // A program text edited in the catalog file beyond its Capacity keeps
    // all of it; a text that lost its final "\@00" gets the 0 byte back.
    ItemPtr program(MakeItem(McsHeader(1, "P", "", 12), Concat({Bytes(10, 0), {'X', 0}})));
    std::string text = CatalogText(program.get());
    size_t at = text.find("X\\@00");
    ASSERT_NE(at, std::string::npos);
    // Five characters, the X and its "\@00", are replaced, while the header record of the text
    // still states the old size of 12.
    text.replace(at, 5, "X+1\r\nY");
    ListPtr read(ReadCatalogText(text));
    CTelvaObject* back = FirstLeaf(read.get());
    ASSERT_TRUE(back);
    // The break between the lines becomes 0x0D, but the one after the last line does not: it ends
    // the record's line and is no part of the program.
    EXPECT_EQ(BlockOf(back), Concat({Bytes(10, 0), {'X', 0x89, '1', 0x0D, 'Y', 0}}));
    // 10 + 5 codes + the end byte. The size is taken from the text that was read, not from the 12
    // in the header record.
    EXPECT_EQ(dynamic_cast<CTlv5Mcs*>(back)->Capacity(0), 16u);
}

TEST(FamilyCProgram, LinesEndedByLineFeedsAloneKeepTheirNewlines)
{
    // A catalog file edited elsewhere may end its lines with LF alone: the
    // newline codes stay, beside lines that end in CR LF too.
    const Bytes tokens = {'A', 0x0D, 'B', 0x0D, 'C', 0};
    ItemPtr program(MakeItem(McsHeader(1, "P", "", 16), Concat({Bytes(10, 0), tokens})));
    const std::string text = CatalogText(program.get());
    const std::string written = "A\r\nB\r\nC\\@00";
    const size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos);
    struct {
        const char* lines;
        Bytes tokens;
    } cases[] = {
        {"A\r\nB\r\nC\\@00", tokens},
        {"A\nB\nC\\@00", tokens},
        {"A\nB\r\nC\\@00", tokens},
        {"\nA\nB\nC\\@00", Concat({{0x0D}, tokens})},
    };
    for (const auto& c : cases) {
        // Each case edits its own copy, because the offset found above holds for the unedited
        // text.
        std::string edited = text;
        edited.replace(at, written.size(), c.lines);
        ListPtr read(ReadCatalogText(edited));
        CTelvaObject* back = FirstLeaf(read.get());
        ASSERT_TRUE(back) << c.lines;
        EXPECT_EQ(BlockOf(back), Concat({Bytes(10, 0), c.tokens})) << c.lines;
    }
}

// Blanks and tabs before the word are skipped, case does not matter and the word may go on, as in
// "%ENDING". Anything else in front, or a blank after the percent sign, makes it an ordinary line.
TEST(FamilyCRecords, EndLineIsTheFirstWordBeginningWithEnd)
{
    struct {
        const char* line;
        bool end;
    } cases[] = {
        {"%End\r\n", true}, {"  %End\r\n", true}, {"\t%end", true}, {"%ENDING x", true},
        {"X%End\r\n", false}, {"% End\r\n", false}, {"\r\n", false}, {"", false}, {"A+B\r\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FamilyCRecords::IsEndLine(c.line), c.end) << c.line;
}

TEST(FamilyCTokenMemories, RecordsAndViews)
{
    Bytes fmem = McsHeader(4, "FMEM", "", 4);
    // Byte 14 follows the four letters of FMEM and holds the number as a value, 3 and not '3'. The
    // catalog writes it as a digit of the name, and reading must turn it back into the value for
    // the headers to match.
    fmem[14] = 3;
    ItemPtr function(MakeItem(fmem, {'X', 0x89, '1', 0}));
    std::string text = CatalogText(function.get());
    EXPECT_NE(text.find("\r\nFile Name:FMEM3\r\n"), std::string::npos);
    EXPECT_EQ(DataLines(text), std::vector<std::string>{"X+1"});
    EXPECT_EQ(View(function.get()), "Function Memory:\r\nFMEM3:X+1 \r\n");
    ListPtr keep;
    CTelvaObject* back = ReadBack(function.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(HeaderOf(back), fmem);

    // The block is the bare text with its end byte; unlike a program it has no password bytes in
    // front.
    ItemPtr answer(MakeItem(McsHeader(254, "ANS", "", 3), {'4', '2', 0}));
    EXPECT_EQ(View(answer.get()), "Algebra ANS:\r\nANS:42\r\n\r\n");
    ItemPtr cas(MakeItem(McsHeader(254, "varX", "", 2), {'5', 0}));
    EXPECT_EQ(View(cas.get()), "CAS Variable:\r\nvarX:5\r\n");
}

TEST(FamilyCReplay, RecordsAndViews)
{
    // Two entries, each ended by a 0 byte, and two more 0 bytes up to the stated size of 10. The
    // spare bytes make no entry, yet they must survive the round trip.
    Bytes data = {'1', 0x89, '1', 0, 'X', '1', '2', 0, 0, 0};
    ItemPtr input(MakeItem(McsHeader(254, "REPLAYI", "", 10), data));
    EXPECT_EQ(DataLines(CatalogText(input.get())), (std::vector<std::string>{"1+1", "X12"}));
    // Entries are numbered downwards: the first in the block is 2/2, the last 1/2.
    EXPECT_EQ(View(input.get()), "Algebra InputReplay:\r\n2/2:1+1\r\n1/2:X12\r\n");
    ListPtr keep;
    CTelvaObject* back = ReadBack(input.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(BlockOf(back), data);

    // The same bytes under the other name: the numbering is the same, but the entries are laid out
    // differently.
    ItemPtr output(MakeItem(McsHeader(254, "REPLAYO", "", 10), data));
    EXPECT_EQ(View(output.get()), "Algebra OutputReplay:\r\n2/2:1\r\n1/2:X [12]\r\n\r\n");
}

TEST(FamilyCHex, PictureAndMemoryRecords)
{
    Bytes picture(2048);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i);
    ItemPtr item(MakeItem(McsHeader(7, "PICT1", "", 2048), picture));
    std::vector<std::string> lines = DataLines(CatalogText(item.get()));
    // 16 bytes to a line give 128 lines, and an empty line after the first 64, that is after 1024
    // bytes, makes 129.
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines[0], "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(lines[64], "");
    EXPECT_EQ(lines[128].size(), 32u);

    Bytes memory(20, 0xAB);
    ItemPtr backup(MakeItem(BackUpHeader("MAIN", 20), memory));
    lines = DataLines(CatalogText(backup.get()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 32u);
    // 20 bytes are one full line and 4 over; the short last line is not padded.
    EXPECT_EQ(lines[1], "ABABABAB");
}

TEST(FamilyCHex, DigitsAsStated)
{
    CMessageRecorder messages;
    ItemPtr memory(MakeItem(McsHeader(254, "GMEM", "", 4), {0xAB, 0xCD, 0x00, 0x00}));
    std::string text = CatalogText(memory.get());
    // ':' to '?' count as 10 to 15, as the digits were once written.
    std::string colon = text;
    // These characters follow '9' directly, so their distance from '0' gives the value: ':' is 10,
    // ';' 11, '<' 12 and '=' 13, which makes AB CD.
    colon.replace(colon.find("ABCD0000"), 8, ":;<=0000");
    ListPtr read(ReadCatalogText(colon));
    ASSERT_TRUE(read);
    EXPECT_EQ(BlockOf(FirstLeaf(read.get())), (Bytes{0xAB, 0xCD, 0x00, 0x00}));
    // Lower case is no digit: the line is refused, not misread.
    for (const char* bad : {"abcd0000", "ABCD000", "ABCD 0000", "ABCDG000"}) {
        std::string wrong = text;
        wrong.replace(wrong.find("ABCD0000"), 8, bad);
        // The recorder lives for the whole test, so it is emptied before each read; otherwise the
        // ids of earlier lines would add up.
        messages.Clear();
        EXPECT_EQ(ReadCatalogText(wrong), nullptr) << bad;
        EXPECT_EQ(messages.Ids(), std::vector<long>{6006}) << bad;
    }
}

TEST(FamilyCVariable, RecordAndView)
{
    // With room for both parts, 18 bytes, the flagged value keeps its imaginary part: real part
    // first, then the 2.
    Bytes complex = Concat({Element({0x90, 0x01}), kTwo});
    ItemPtr variable(MakeItem(McsHeader(0, "A", "", 18), complex));
    EXPECT_EQ(DataLines(CatalogText(variable.get())), std::vector<std::string>{"Value : 1 1+2\\{i}"});
    // The view has the single byte 0xBD where the catalog writes "\{i}".
    EXPECT_EQ(View(variable.get()), "Alpha Memory:\r\nA=1+2\xBD\r\n");
    ListPtr keep;
    CTelvaObject* back = ReadBack(variable.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(BlockOf(back), complex);
}

TEST(FamilyCSpecial, HeaderKeepsUnusedBytes)
{
    // A special consists of its header alone, so its data record is empty and "%End" follows at
    // once.
    ItemPtr special(MakeItem(SpecialHeader(7, 2, "Y=Data")));
    std::string text = CatalogText(special.get());
    EXPECT_EQ(text, "%Header Record\r\nFormat:SET1\r\nType Number:\r\nFile Name:\r\nOption Name:Y=Data\r\n"
                    "Number:7\r\nRecrTypeData:2\r\n%Data Record\r\n%End\r\n");
    ListPtr keep;
    CTelvaObject* back = ReadBack(special.get(), keep);
    ASSERT_TRUE(back);
    // Bytes 14-37, where an MCS1 header has its option name, stay 0xFF.
    EXPECT_EQ(HeaderOf(back), SpecialHeader(7, 2, "Y=Data"));
}

TEST(FamilyCAddin, HeaderRecordRoundTrip)
{
    Bytes header = TagHeader("ADD1");
    std::memcpy(header.data() + 4, "PROC", 4);
    // High byte first, unlike the counts inside list and matrix blocks. 0x80000001 is 2147483649;
    // taken as a signed 32-bit number it would be written as negative.
    Bytes count = {0x80, 0x00, 0x00, 0x01};  // beyond the signed range
    std::copy(count.begin(), count.end(), header.begin() + 8);
    header[12] = 0;
    header[13] = 0;
    header[14] = 0;
    header[15] = 9;
    // Bytes 16 to 19 are the data size, also high byte first. They must say 3, the length of the
    // block given below.
    header[16] = 0;
    header[17] = 0;
    header[18] = 0;
    header[19] = 3;
    std::memcpy(header.data() + 20, "FLS ", 4);
    ItemPtr addin(MakeItem(header, {1, 2, 3}));
    std::string text = CatalogText(addin.get());
    EXPECT_NE(text.find("DataCount:2147483649\r\n"), std::string::npos);
    ListPtr keep;
    CTelvaObject* back = ReadBack(addin.get(), keep);
    ASSERT_TRUE(back);
    EXPECT_EQ(HeaderOf(back), header);
    EXPECT_EQ(BlockOf(back), (Bytes{1, 2, 3}));
}
