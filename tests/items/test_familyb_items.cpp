// Family B items: type table, groups and their merge rules, texts,
// functions and memories.
#include "FamilyBTestItems.h"

#include "items/CTlv4BackUp.h"
#include "items/CTlv4Collection.h"
#include "items/CTlv4Memory.h"
#include "items/CTlv4ProgramFile.h"
#include "items/ItemCompare.h"
#include "platform/EditBuffer.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Builds Family B items from 48-byte headers and data blocks and checks how they are created,
// merged, copied and edited. CreateFamilyBItem picks the class from the header's format and type;
// AddToList and TakeContents then merge an item into a matching one, either replacing a header of
// the same identity in its old place or adding a new one. The big-endian number in header bytes 6
// to 9 is the data length plus 2, so data and header must change together. Programs also pass
// through an edit buffer and back, and a refused store must leave both as they were.
TEST(FamilyBTypes, FactoryFollowsTheTypeTable)
{
    // Each format has a fallback class for types without one of their own: TXT with ZZ gives
    // CTlv4Text, VAL with xx gives CTlv4Value. A type counts only together with its format, so LT
    // is a list under VAL but a plain CTlv4Memory under MEM.
    struct Case {
        const char* format;
        const char* type;
        const char* cls;
    } cases[] = {
        {"TXT", "PG", "CTlv4ProgramFile"},   {"TXT", "FM", "CTlv4FunctionMemory"},
        {"TXT", "ZZ", "CTlv4Text"},          {"FNC", "GF", "CTlv4GraphFunction"},
        {"FNC", "RF", "CTlv4RecursionFunction"}, {"FNC", "PG", "CTlv4Function"},
        {"VAL", "MT", "CTlv4Matrix"},        {"VAL", "LT", "CTlv4List"},
        {"VAL", "WD", "CTlv4ViewWindow"},    {"VAL", "FT", "CTlv4GraphFactor"},
        {"VAL", "TR", "CTlv4TableRange"},    {"VAL", "RR", "CTlv4RecursionRange"},
        {"VAL", "SE", "CTlv4SimultaneousEquation"}, {"VAL", "PE", "CTlv4PolynomialEquation"},
        {"VAL", "VM", "CTlv4VariableMemory"}, {"VAL", "xx", "CTlv4Value"},
        {"IMG", "PC", "CTlv4Picture"},       {"IMG", "DD", "CTlv4Image"},
        {"MEM", "GM", "CTlv4GraphMemory"},   {"MEM", "DM", "CTlv4DynamicMemory"},
        {"MEM", "BU", "CTlv4BackUp"},        {"MEM", "LT", "CTlv4Memory"},
    };
    for (const auto& c : cases) {
        Bytes h = FamilyBHeader(c.format, c.type);
        std::unique_ptr<CTelvaObject4> item(CreateFamilyBItem(h.data(), 48));
        ASSERT_NE(item, nullptr) << c.format << c.type;
        EXPECT_STREQ(item->GetClassName(), c.cls);
        EXPECT_EQ(item->GetFamily(), 4);
        std::unique_ptr<CTelvaObject> fresh(item->NewInstance());
        EXPECT_STREQ(fresh->GetClassName(), c.cls);
    }
    // END is a known format, with index 6 below, but makes no item, and txt fails because the
    // comparison is case-sensitive. An unknown format gives null, unlike an unknown type, which
    // gets the fallback class.
    for (const char* none : {"END", "txt", "XYZ"}) {
        Bytes h = FamilyBHeader(none, "PG");
        EXPECT_EQ(CreateFamilyBItem(h.data(), 48), nullptr) << none;
    }
    Bytes h = FamilyBHeader("TXT", "PG");
    // Five bytes stop short of the type's second letter at offset 5, so no class can be chosen.
    EXPECT_EQ(CreateFamilyBItem(h.data(), 5), nullptr);
    EXPECT_EQ(FamilyBFormatIndex(h.data()), 1);
    EXPECT_EQ(FamilyBFormatIndex(reinterpret_cast<const uint8_t*>("END")), 6);
}

TEST(FamilyBGroups, FunctionsMergeIntoOneDrawDataGroup)
{
    ListOwner owner;
    AddToList(owner.list, MakeFunction("GF", "Y1", '=', "", Program("X")));
    AddToList(owner.list, MakeFunction("GF", "Y2", '>', "", Program("X+1")));
    AddToList(owner.list, MakeFunction("RF", "an", '=', "", Program("A")));
    // The same name, mark and group replaces the first function.
    AddToList(owner.list, MakeFunction("GF", "Y1", '=', "", Program("2X")));
    // The same name with another mark is another function.
    AddToList(owner.list, MakeFunction("GF", "Y1", '<', "", Program("3")));

    // Five functions went in, but the list holds just their group. Inside it they gather by class:
    // three headers under the graph function (Y1=, Y2> and Y1<) and the rest under the recursion
    // function.
    ASSERT_EQ(owner.list->size(), 1u);
    CTelvaObject* group = owner.list->front();
    EXPECT_STREQ(group->GetClassName(), "CTlv4DrawData");
    EXPECT_EQ(group->GetDisplayName(), "Y=Data");
    EXPECT_EQ(group->GetEntryCount(), 0);
    EXPECT_EQ(group->GetHeaderCount(), 0);
    ASSERT_EQ(group->GetChildCount(), 2);
    CTelvaObject* graph = group->GetChildren()->at(0);
    EXPECT_STREQ(graph->GetClassName(), "CTlv4GraphFunction");
    EXPECT_EQ(graph->GetParent(), group);
    ASSERT_EQ(graph->GetHeaderCount(), 3);
    uint32_t size = 0;
    const uint8_t* block = graph->GetDataBlock(0, &size);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(0, std::memcmp(block, "2X\xFF", 3));
    EXPECT_EQ(graph->GetDataBlockCount(), 3);
    EXPECT_STREQ(group->GetChildren()->at(1)->GetClassName(), "CTlv4RecursionFunction");
    EXPECT_EQ(group->GetChildren()->at(1)->GetParent(), group);
}

TEST(FamilyBGroups, GroupTakesGroupsWithAndWithoutConsuming)
{
    ListOwner a, b;
    AddToList(a.list, MakeFunction("GF", "Y1", '=', "", Program("X")));
    AddToList(b.list, MakeFunction("GF", "Y2", '=', "", Program("Y")));
    AddToList(b.list, MakeFunction("GF", "Y1", '=', "", Program("Z")));
    CTelvaObject* target = a.list->front();
    CTelvaObject* source = b.list->front();

    // A copy of a group is a group of the same class with copied children.
    std::unique_ptr<CTelvaObject> copy(source->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SameItemContents(copy.get(), source));
    // The copied child must point to the copy. A parent pointer carried over from the source would
    // dangle once the source is deleted.
    EXPECT_EQ(copy->GetChildren()->front()->GetParent(), copy.get());

    ASSERT_TRUE(target->TakeContents(source, false));
    EXPECT_EQ(source->GetChildCount(), 1);  // the source is untouched
    ASSERT_EQ(target->GetChildCount(), 1);
    CTelvaObject* graph = target->GetChildren()->front();
    ASSERT_EQ(graph->GetHeaderCount(), 2);  // Y1 replaced, Y2 added
    uint32_t size = 0;
    EXPECT_EQ(0, std::memcmp(graph->GetDataBlock(0, &size), "Z\xFF", 2));

    b.list->clear();  // the group is consumed below
    // With true the target takes the source over, so the list had to give up its pointer first.
    // Both functions are already present, which is why no child is added, and the remaining child
    // must not name the consumed group as its parent.
    ASSERT_TRUE(target->TakeContents(source, true));
    EXPECT_EQ(target->GetChildCount(), 1);
    EXPECT_EQ(target->GetChildren()->front()->GetParent(), target);
}

TEST(FamilyBMemory, PartsOf65000Bytes)
{
    // The header's length counts 2 bytes beyond the data, and the data is cut into parts of at
    // most 65000. So 65003 means 65001 data bytes, as 65000 and 1, while 65002 fills one part
    // exactly and must not add an empty second one.
    struct Case {
        uint32_t capacity;
        std::vector<uint32_t> parts;
    } cases[] = {
        {3, {1}},
        {65000 + 2, {65000}},
        {65000 + 3, {65000, 1}},
        {2 * 65000 + 2, {65000, 65000}},
        {2, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        Bytes h = FamilyBHeader("MEM", "GM");
        PutBig(h, 6, 4, c.capacity);
        std::unique_ptr<CTelvaObject4> item(MakeItem(h, {}));
        ASSERT_EQ(item->GetRecordBlockCount(0, 0), static_cast<int>(c.parts.size())) << c.capacity;
        EXPECT_EQ(item->GetHeaderBlockCount(0), static_cast<int>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(item->DataSize(0, 0, static_cast<int>(i)), c.parts[i]) << c.capacity;
        // One index past the last part gives 0, also when there are no parts at all.
        EXPECT_EQ(item->DataSize(0, 0, static_cast<int>(c.parts.size())), 0u);
        EXPECT_EQ(item->CheckHeader(h.data(), 48), c.capacity >= 3);
    }
    Bytes huge = FamilyBHeader("MEM", "BU");
    PutBig(huge, 6, 4, 0xFFFFFFFFu);
    // The item is still created, because creation goes by format and type; it is CheckHeader that
    // has to refuse the largest 32-bit length.
    std::unique_ptr<CTelvaObject4> item(CreateFamilyBItem(huge.data(), 48));
    EXPECT_FALSE(item->CheckHeader(huge.data(), 48));
}

TEST(FamilyBMemory, CopyAndMergeKeepEveryPart)
{
    ListOwner owner;
    // 140000 bytes make parts of 65000, 65000 and 10000, hence three blocks. The pointer stays
    // usable after AddToList because the list keeps this very item when nothing in it matches.
    CTelvaObject4* big = MakeMemory("GM", "GMEM1", 140000, 7);
    ASSERT_EQ(big->GetDataBlockCount(), 3);
    AddToList(owner.list, big);
    AddToList(owner.list, MakeMemory("GM", "GMEM2", 10, 3));
    ASSERT_EQ(owner.list->size(), 2u);  // another data name: another item
    EXPECT_EQ(big->GetDisplayName(), "GMEM1");
    EXPECT_EQ(big->GetEntryCount(), 0);
    EXPECT_FALSE(big->CanOpenEntry(0, 0, 0));

    std::unique_ptr<CTelvaObject> copy(big->Duplicate());
    EXPECT_TRUE(SameItemContents(copy.get(), big));

    // A header with the same data and group name replaces all old parts.
    AddToList(owner.list, MakeMemory("GM", "GMEM1", 70000, 5));
    // The new data went into the existing item, so big is still valid. 70000 bytes make 65000 and
    // 5000, and the third old part must be gone and not linger as a stray block.
    ASSERT_EQ(owner.list->size(), 2u);
    EXPECT_EQ(big->GetHeaderCount(), 1);
    EXPECT_EQ(big->GetDataBlockCount(), 2);
    uint32_t size = 0;
    big->GetDataBlock(1, &size);
    EXPECT_EQ(size, 5000u);

    std::unique_ptr<CTelvaObject4> backup(MakeMemory("BU", "BACKUP", 100, 1));
    EXPECT_EQ(backup->GetCompatibilityGroup(), 3);
    EXPECT_FALSE(backup->NeedsEndPacket());
    EXPECT_TRUE(big->NeedsEndPacket());
}

TEST(FamilyBText, NamesAndIdentity)
{
    std::unique_ptr<CTelvaObject4> prog(MakeText("TXT", "PG", "PROG1", "GRP", Program("A")));
    EXPECT_EQ(prog->GetDisplayName(), "Program");
    EXPECT_TRUE(prog->IsProgramText());
    EXPECT_EQ(prog->GetEntryCount(), 1);
    EXPECT_EQ(prog->GetEntryName(0), "PROG1");
    EXPECT_EQ(prog->PromptName(0), "PROG1");
    // With one header of one block, 0 gives block 0 and -1 gives 1, the number of blocks. An index
    // beyond the headers gives -1, which callers must not use as a block number.
    EXPECT_EQ(prog->GetFirstBlock(0, 0), 0);
    EXPECT_EQ(prog->GetFirstBlock(-1, 0), 1);
    EXPECT_EQ(prog->GetFirstBlock(2, 0), -1);
    EXPECT_EQ(prog->DataSize(0, 0, 0), 2u);

    // Same file name, other group: another header of the same item.
    std::unique_ptr<CTelvaObject4> other(MakeText("TXT", "PG", "PROG1", "OTHER", Program("B")));
    ASSERT_TRUE(prog->TakeContents(other.get(), false));
    EXPECT_EQ(prog->GetHeaderCount(), 2);
    std::unique_ptr<CTelvaObject4> same(MakeText("TXT", "PG", "PROG1", "GRP", Program("CC")));
    // File name and group both match the first header, so its block is replaced in place and the
    // count stays at 2.
    ASSERT_TRUE(prog->TakeContents(same.get(), false));
    EXPECT_EQ(prog->GetHeaderCount(), 2);
    uint32_t size = 0;
    EXPECT_EQ(0, std::memcmp(prog->GetDataBlock(0, &size), "CC\xFF", 3));

    std::unique_ptr<CTelvaObject4> fm(MakeText("TXT", "FM", "f1", "", Program("X")));
    EXPECT_EQ(fm->GetDisplayName(), "F-mem");
    EXPECT_EQ(fm->GetEntryCount(), 0);
    CStringEditBuffer edit;
    fm->ShowInEditor(&edit, 0);
    EXPECT_EQ(edit.Text(), "Function Memory:\r\nf1:X \r\n");

    std::unique_ptr<CTelvaObject4> gf(MakeFunction("GF", "Y1", '=', "", Program("X")));
    CStringEditBuffer edit2;
    gf->ShowInEditor(&edit2, 0);
    EXPECT_EQ(edit2.Text(), "Graph Function:\r\nY1=X\r\n");
    EXPECT_EQ(gf->GetDisplayName(), "Graph Function");
    // ZZ has no function class of its own, and unlike the function memory above the plain function
    // offers an entry, named after its header.
    std::unique_ptr<CTelvaObject4> plain(MakeFunction("ZZ", "F", ' ', "", Program("1")));
    EXPECT_EQ(plain->GetEntryCount(), 1);
    EXPECT_EQ(plain->GetEntryName(0), "F");
}

TEST(FamilyBProgram, CreateNewShowAndStore)
{
    CTlv4ProgramFile prog;
    ASSERT_EQ(prog.CreateNew("NEWPROG9", "GROUPNAME"), 0);  // both cut to 8
    uint16_t hs = 0;
    const uint8_t* h = prog.GetHeader(0, &hs);
    ASSERT_EQ(hs, 48);
    // By offset: format in 0 to 3, type in 4 and 5, length in 6 to 9, name in 10 to 17, group in
    // 18 to 25. The length is 3 because an empty program still has its end byte FF, plus 2. The
    // zero bytes rule out a string comparison.
    EXPECT_EQ(0, std::memcmp(h, "TXT\0PG\0\0\0\3NEWPROG9GROUPNAM", 26));
    for (int i = 26; i < 48; ++i)
        EXPECT_EQ(h[i], 0xFF) << i;
    uint32_t size = 0;
    const uint8_t* block = prog.GetDataBlock(0, &size);
    ASSERT_EQ(size, 1u);
    EXPECT_EQ(block[0], 0xFF);

    CStringEditBuffer edit;
    prog.ShowInEditor(&edit, 0);
    EXPECT_EQ(edit.Text(), "Filename:NEWPROG9\r\n");

    // A line longer than 256 characters stays whole.
    std::string longLine(600, 'A');
    std::string text = "Filename:NEWPROG9\r\n" + longLine + "\xB7\r\nB";
    // B7 with CR LF ends a program line in the editor, and these three characters are stored as
    // the single byte 0D. 600 letters, 0D, B and the end byte FF make 603 data bytes; the Filename
    // line is not among them. The header then says 605.
    edit.SetText(text);
    EXPECT_TRUE(prog.StoreFromEditor(&edit, 0));
    block = prog.GetDataBlock(0, &size);
    ASSERT_EQ(size, 600u + 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 600), longLine);
    EXPECT_EQ(block[600], 0x0D);
    EXPECT_EQ(block[601], 'B');
    EXPECT_EQ(block[602], 0xFF);
    h = prog.GetHeader(0);
    EXPECT_EQ((h[6] << 24) | (h[7] << 16) | (h[8] << 8) | h[9], 605);

    // The shown text stores back to the same bytes.
    std::string before(reinterpret_cast<const char*>(block), size);
    CStringEditBuffer shown;
    prog.ShowInEditor(&shown, 0);
    // The old bytes were copied to a string beforehand, so the comparison does not rest on a block
    // pointer taken before this store.
    EXPECT_TRUE(prog.StoreFromEditor(&shown, 0));
    block = prog.GetDataBlock(0, &size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), size), before);
}

TEST(FamilyBProgram, TwoByteCodesSurviveTheEditor)
{
    CTlv4ProgramFile prog;
    ASSERT_EQ(prog.CreateNew("P", ""), 0);
    // "If " is the two-byte code F7 00: its prefix must not be taken for
    // a dangling one.
    const uint8_t bytes[] = {'A', 0xF7, 0x00, 0xFF};
    // The code's 00 lies in the middle of the block, so the size must bound the data and not a
    // terminator.
    ASSERT_EQ(prog.SetDataBlock(0, bytes, sizeof bytes), 0);
    CStringEditBuffer edit;
    prog.ShowInEditor(&edit, 0);
    EXPECT_TRUE(prog.StoreFromEditor(&edit, 0));
    uint32_t size = 0;
    const uint8_t* block = prog.GetDataBlock(0, &size);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(0, std::memcmp(block, bytes, 4));
}

TEST(FamilyBProgram, StoreFromEditorSaysWhenNothingWasStored)
{
    CTlv4ProgramFile prog;
    ASSERT_EQ(prog.CreateNew("P", ""), 0);
    CStringEditBuffer stored("Filename:P\r\nAB");
    ASSERT_TRUE(prog.StoreFromEditor(&stored, 0));
    // Checks block and header together, because a store that fails half-way could change one and
    // leave the other. The ASSERT leaves just this lambda, not the test.
    auto unchanged = [&prog](const char* what) {
        uint32_t size = 0;
        const uint8_t* block = prog.GetDataBlock(0, &size);
        ASSERT_EQ(size, 3u) << what;
        EXPECT_EQ(0, std::memcmp(block, "AB\xFF", 3)) << what;
        const uint8_t* h = prog.GetHeader(0);
        EXPECT_EQ((h[6] << 24) | (h[7] << 16) | (h[8] << 8) | h[9], 5) << what;
    };

    // One byte more than a block may hold, with the end byte.
    CStringEditBuffer huge("Filename:P\r\n" + std::string(CTelvaObject4::kMaxDataBytes, 'A'));
    EXPECT_FALSE(prog.StoreFromEditor(&huge, 0));
    unchanged("beyond the limit");

    // ABCD with its end byte needs 5 bytes, over this limit of 3.
    CTelvaObject::SetAllocationLimitForTesting(3);
    CStringEditBuffer longer("Filename:P\r\nABCD");
    bool storedWithoutMemory = prog.StoreFromEditor(&longer, 0);
    // The limit is static and would follow into later code, so it is lifted before the result is
    // checked.
    CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX);
    EXPECT_FALSE(storedWithoutMemory);
    unchanged("no memory");

    // A kind without editable text stores nothing.
    CTlv4Text text;
    // A program accepted this same buffer above, so the refusal comes from the class and not from
    // the text.
    EXPECT_FALSE(text.StoreFromEditor(&stored, 0));
}
