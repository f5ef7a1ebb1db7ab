// The tag table, the main-memory type table and what every class answers
// about itself.

#include "FamilyCTestSupport.h"

#include "items/familyc/FamilyCFiles.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives "none" where the factory returns null, so that refused headers can stand in the same
// tables as accepted ones. The 38 passed is the full header size, and the name is in the returned
// string before the item is destroyed.
std::string ClassFor(const Bytes& header)
{
    std::unique_ptr<CTelvaObject5> item(CreateFamilyCItem(header.data(), 38));
    return item ? item->GetClassName() : "none";
}

} // namespace

// The lookup returns the position in the table counted from 1, which leaves 0 free for "not a
// tag": MCS1 at index 1 gives 2. Moving an entry therefore changes the numbers that callers get.
TEST(FamilyCTags, TableOrderAndLookup)
{
    const char* expected[] = {"MDL1", "MCS1", "BKU1", "ADD1", "BKU2", "ADD2", "SET1", "END1"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(g_familyCTags[i], expected[i]);
        EXPECT_EQ(FindFamilyCTag(TagHeader(expected[i]).data()), i + 1);
    }
    // The fourth character counts too: MCS2 shares three letters with MCS1 and is still no tag.
    EXPECT_EQ(FindFamilyCTag(TagHeader("MCS2").data()), 0);
    EXPECT_EQ(FindFamilyCTag(TagHeader("TXT\xff").data()), 0);
    EXPECT_EQ(FindFamilyCTag(nullptr), 0);
    // The file readers ask with what they have: four bytes of a raw file,
    // the Format value of a catalog.
    EXPECT_TRUE(IsFamilyCPacketTag(reinterpret_cast<const uint8_t*>("SET1"), 4));
    // The length has to be exactly 4. Three bytes are too few, and "MCS1X" is refused although it
    // begins with a valid tag.
    EXPECT_FALSE(IsFamilyCPacketTag(reinterpret_cast<const uint8_t*>("TXT"), 3));
    EXPECT_FALSE(IsFamilyCPacketTag(reinterpret_cast<const uint8_t*>("MCS1X"), 5));
}

// The type byte picks a group and the start of the name picks the class within it. Types 2, 5 and
// 6 have a class for names that match nothing special (graph function, list, matrix); type 254 has
// none, so an unknown name there gives no item.
TEST(FamilyCFactory, MainMemoryTypeTable)
{
    // The names include some with a digit added, such as "BN1" or "VMEM1", and some cut short,
    // such as "VWI". The first kind must match by its beginning, and the second must fall through
    // to the general class of its type.
    struct Case {
        int type;
        const char* name;
        const char* cls;
    } cases[] = {
        {0, "A", "CTlv5VariableMemory"},
        {1, "PROG", "CTlv5ProgramFile"},
        {2, "AN", "CTlv5RecursionFunction"},
        {2, "BN1", "CTlv5RecursionFunction"},
        {2, "CN", "CTlv5RecursionFunction"},
        {2, "Y1", "CTlv5GraphFunction"},
        {2, "A", "CTlv5GraphFunction"},  // "AN" needs both letters
        {3, "X", "none"},
        {4, "FMEM", "CTlv5FunctionMemory"},
        {5, "VWIN", "CTlv5ViewWindow"},
        {5, "VMEM1", "CTlv5ViewWindow"},
        {5, "FACTOR", "CTlv5GraphFactor"},
        {5, "1LIST1", "CTlv5List"},
        {5, "VWI", "CTlv5List"},
        {6, "POLYCOEF", "CTlv5Equation"},
        {6, "SIMLRSLT", "CTlv5Equation"},
        {6, "MAT_A", "CTlv5Matrix"},
        {7, "PICT1", "CTlv5Picture"},
        {8, "X", "none"},
        {254, "RANGE", "CTlv5TableRange"},
        {254, "RECRG", "CTlv5RecursionRange"},
        {254, "varX", "CTlv5CasVarMemory"},
        {254, "VARX", "none"},  // the names are compared exactly
        {254, "ANS", "CTlv5AlgebraAns"},
        {254, "eqn1", "CTlv5AlgebraEqn"},
        {254, "REPLAYI", "CTlv5AlgebraInputReplay"},
        {254, "REPLAYO", "CTlv5AlgebraOutputReplay"},
        {254, "GMEM1", "CTlv5GraphMemory"},
        {254, "D_MEMG1", "CTlv5DynaGraphMemory"},
        {254, "D_MEM1", "CTlv5DynaMemory"},
        {254, "OTHER", "none"},
        {253, "RANGE", "none"},
    };
    // The size is 0 in each header, so the choice of class cannot depend on the data. Type and
    // name are added to the message, since the class name alone would not tell the rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(ClassFor(McsHeader(c.type, c.name, "", 0)), c.cls) << c.type << " " << c.name;
}

// Both tags ending in 2 share one class. MDL1 and END1 are in the tag table but stand for no item,
// so a tag that the lookup finds may still give null here.
TEST(FamilyCFactory, OtherTags)
{
    EXPECT_EQ(ClassFor(TagHeader("BKU1")), "CTlv5BackUp");
    EXPECT_EQ(ClassFor(TagHeader("ADD1")), "CTlv5Addin");
    EXPECT_EQ(ClassFor(TagHeader("BKU2")), "CTlv5ClassSet");
    EXPECT_EQ(ClassFor(TagHeader("ADD2")), "CTlv5ClassSet");
    EXPECT_EQ(ClassFor(TagHeader("SET1")), "CTlv5Special");
    EXPECT_EQ(ClassFor(TagHeader("MDL1")), "none");
    EXPECT_EQ(ClassFor(TagHeader("END1")), "none");
    EXPECT_EQ(ClassFor(TagHeader("XYZ1")), "none");
    // The tag is intact, but 20 bytes are less than the 38 of a header, and the factory has to
    // refuse instead of reading past the end.
    EXPECT_EQ(CreateFamilyCItem(TagHeader("BKU1").data(), 20), nullptr);  // too short
}

TEST(FamilyCItems, WhatEachClassAnswers)
{
    // One row is one header with the answers expected from its item. The answers may depend on the
    // name as well as the class: POLYCOEF and POLYRSLT are both equations, but just the first can
    // be opened.
    struct Case {
        Bytes header;
        const char* display;
        int group;
        bool canOpen;
        // False in four rows: the answer, the equations and the two replays, all of type 254.
        bool countedWhenLast;
        // True for the program alone. Functions and function memories hold text in codes too, but
        // do not count as program text.
        bool programText;
    } cases[] = {
        {McsHeader(1, "P", "", 11), "Program", 2, true, true, true},
        {McsHeader(0, "A", "", 9), "Alpha-Mem", 2, true, true, false},
        {McsHeader(6, "MAT_A", "", 16), "Matrix", 2, true, true, false},
        {McsHeader(5, "VWIN", "", 99), "V-Window", 2, true, true, false},
        {McsHeader(5, "FACTOR", "", 18), "GraphFactor", 2, true, true, false},
        {McsHeader(254, "RANGE", "", 27), "TableRange", 2, true, true, false},
        {McsHeader(254, "RECRG", "", 126), "RecursionRange", 2, true, true, false},
        {McsHeader(2, "Y1", "", 5), "Graph Function", 2, true, true, false},
        {McsHeader(2, "AN", "", 5), "Recursion Function", 2, true, true, false},
        {McsHeader(4, "FMEM", "", 2), "F-Mem", 2, true, true, false},
        {McsHeader(254, "var", "", 2), "CAS Var mem", 2, false, true, false},
        {McsHeader(254, "ANS", "", 2), "ANS", 2, true, false, false},
        {McsHeader(254, "eqn", "", 2), "Equation", 2, true, false, false},
        {McsHeader(254, "REPLAYI", "", 2), "InputReplay", 2, true, false, false},
        {McsHeader(254, "REPLAYO", "", 2), "OutputReplay", 2, true, false, false},
        {McsHeader(7, "PICT1", "", 2048), "Picture", 2, false, true, false},
        {McsHeader(254, "GMEM", "", 4), "G-Mem", 2, false, true, false},
        {McsHeader(254, "D_MEM", "", 4), "DynaMem", 2, false, true, false},
        {McsHeader(254, "D_MEMG", "", 4), "DynaMemG", 2, false, true, false},
        {McsHeader(6, "POLYCOEF", "", 16), "Equation", 2, true, true, false},
        {McsHeader(6, "POLYRSLT", "", 16), "Equation", 2, false, true, false},
        {BackUpHeader("MAIN", 4), "Backup", 3, false, true, false},
        {TagHeader("ADD1"), "ADD-IN", 4, false, true, false},
        {TagHeader("BKU2"), "Class-Set", 3, true, true, false},
        {TagHeader("SET1"), "Special", 1, false, true, false},
    };
    for (const Case& c : cases) {
        // MakeItem gets a header and no data, so these answers must come from the header and the
        // class.
        std::unique_ptr<CTelvaObject5> item(MakeItem(c.header));
        // Has to come before the trace below, which already uses the item. A null item ends the
        // whole test, not just this row.
        ASSERT_TRUE(item);
        // Adds the class name to each failure in this round of the loop; the expectations
        // themselves do not say which row they belong to.
        SCOPED_TRACE(item->GetClassName());
        EXPECT_EQ(item->GetDisplayName(), c.display);
        EXPECT_EQ(item->GetCompatibilityGroup(), c.group);
        EXPECT_EQ(item->CanOpenEntry(0, 0, 0), c.canOpen);
        EXPECT_EQ(item->IsCountedWhenLast(), c.countedWhenLast);
        EXPECT_EQ(item->IsProgramText(), c.programText);
        // From here on the answers are the same for every class in the table, so they have no
        // column.
        EXPECT_EQ(item->GetFamily(), 5);
        EXPECT_TRUE(item->NeedsEndPacket());
        EXPECT_EQ(item->HeaderSize(), 38);
    }
}

TEST(FamilyCItems, DataSizesAndRecords)
{
    // MCS1: Capacity (bytes 5-8); BKU1: bytes 8-11; ADD1: bytes 16-19;
    // specials and class sets have no data, so no record and no block.
    std::unique_ptr<CTelvaObject5> program(MakeItem(McsHeader(1, "P", "", 0x01020304)));
    EXPECT_EQ(program->DataSize(0, 0, 0), 0x01020304u);
    std::unique_ptr<CTelvaObject5> backup(MakeItem(BackUpHeader("MAIN", 300)));
    EXPECT_EQ(backup->DataSize(0, 0, 0), 300u);
    Bytes addin = TagHeader("ADD1");
    addin[16] = 0;
    addin[17] = 0;
    // 1 * 256 + 2 = 258, with the high byte first.
    addin[18] = 1;
    addin[19] = 2;
    std::unique_ptr<CTelvaObject5> add(MakeItem(addin));
    EXPECT_EQ(add->DataSize(0, 0, 0), 258u);
    EXPECT_EQ(add->GetRecordCount(0), 1);
    std::unique_ptr<CTelvaObject5> special(MakeItem(SpecialHeader(1, 0, "Y=Data")));
    EXPECT_EQ(special->DataSize(0, 0, 0), 0u);
    EXPECT_EQ(special->GetRecordCount(0), 0);
    EXPECT_EQ(special->GetEntryCount(), 0);
    // The option name can be asked for even though there is no entry 0; it comes from the header.
    EXPECT_EQ(special->PromptName(0), "Y=Data");
    // A size of 0 means no record, also for a class that normally has one.
    std::unique_ptr<CTelvaObject5> empty(MakeItem(McsHeader(5, "1LIST1", "", 0)));
    EXPECT_EQ(empty->GetRecordCount(0), 0);
}

TEST(FamilyCItems, Names)
{
    // The first digit of the name is the list file and the digits after LIST are the list: file 2,
    // list 13. The prompt shows the option name as it stands.
    std::unique_ptr<CTelvaObject5> list(MakeItem(McsHeader(5, "2LIST13", "FILE02", 14)));
    EXPECT_EQ(list->GetDisplayName(), "File 2");
    EXPECT_EQ(list->GetEntryName(0), "List 13");
    EXPECT_EQ(list->PromptName(0), "FILE02");
    std::unique_ptr<CTelvaObject5> plain(MakeItem(McsHeader(5, "1LIST3", "", 14)));
    EXPECT_EQ(plain->GetDisplayName(), "List");
    EXPECT_EQ(plain->GetEntryName(0), "List 3");

    Bytes fmem = McsHeader(4, "FMEM", "", 2);
    // The number is stored as a value right after the four letters, and the entry name shows it as
    // the digit 3.
    fmem[14] = 3;
    std::unique_ptr<CTelvaObject5> function(MakeItem(fmem));
    EXPECT_EQ(function->GetEntryName(0), "FMEM3");

    std::unique_ptr<CTelvaObject5> backup(MakeItem(BackUpHeader("SETU", 4)));
    EXPECT_EQ(backup->GetEntryName(0), "SETU");
    // An add-in header built from the tag alone gives no name to show, so the entry gets a made-up
    // one with its number, counted from 0.
    std::unique_ptr<CTelvaObject5> addin(MakeItem(TagHeader("ADD1")));
    EXPECT_EQ(addin->GetEntryName(0), "Item0");
    // A matrix name is shown as it is stored, while a list name is rebuilt from its digits.
    std::unique_ptr<CTelvaObject5> matrix(MakeItem(McsHeader(6, "MAT_B", "", 16)));
    EXPECT_EQ(matrix->GetEntryName(0), "MAT_B");
}
