// How SYMBOLA RK items merge when they are read, received or pasted.

#include "FamilyCTestSupport.h"

#include "items/familyc/CTelvaObject5.h"
#include "platform/EditBuffer.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds items the way the readers do: wrapped, merged, owned by the list.
void Add(CItemList* list, CTelvaObject* item)
{
    // A failed ASSERT leaves only this function; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(item);
    // The true hands the item to the list. When it is merged into an item already there, the
    // pointer passed in may no longer be used.
    ASSERT_TRUE(AddOrMerge(list, item->WrapForCatalog(), true));
}

// Eight name bytes, the count 1, four bytes of fill and one element make 23 bytes, the size given
// in the headers below. `first` marks the data, so a comparison shows which of two blocks was
// kept.
Bytes ListData(uint8_t first)
{
    Bytes data = {'L', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes e = Element({0x10, first});
    data.insert(data.end(), e.begin(), e.end());
    return data;
}

} // namespace

TEST(FamilyCMerge, BackupsByMemoryType)
{
    ListPtr list(new CItemList);
    Add(list.get(), MakeItem(BackUpHeader("MAIN", 2), {1, 2}));
    // A second MAIN takes the place of the first, header as well as data, although its memory type
    // differs.
    Add(list.get(), MakeItem(BackUpHeader("MAIN", 3), {7, 8, 9}));
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* backup = list->front();
    EXPECT_EQ(backup->GetHeaderCount(), 1);
    EXPECT_EQ(BlockOf(backup), (Bytes{7, 8, 9}));
    EXPECT_EQ(HeaderOf(backup), BackUpHeader("MAIN", 3));

    // SETU is a new name and is added as a second header. The merge works on the item in place, so
    // `backup` stays valid.
    Add(list.get(), MakeItem(BackUpHeader("SETU", 1), {5}));
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(backup->GetHeaderCount(), 2);
    EXPECT_EQ(BlockOf(backup, 0), (Bytes{7, 8, 9}));
    EXPECT_EQ(BlockOf(backup, 1), (Bytes{5}));
}

TEST(FamilyCMerge, OneYDataCollectionWithThreeMembers)
{
    ListPtr list(new CItemList);
    Add(list.get(), MakeItem(McsHeader(5, "VWIN", "Y=Data", 99), Bytes(99, 0)));
    Add(list.get(), MakeItem(McsHeader(5, "FACTOR", "", 18), Bytes(18, 0)));
    // Window, factor and range arrive as separate items, and each finds the collection started by
    // the first.
    Add(list.get(), MakeItem(McsHeader(254, "RANGE", "", 27), Bytes(27, 0)));
    // A view window of another option name stays outside.
    Add(list.get(), MakeItem(McsHeader(5, "VWIN", "OTHER", 99), Bytes(99, 0)));
    ASSERT_EQ(list->size(), 2u);
    CTelvaObject* drawData = list->front();
    EXPECT_EQ(drawData->GetDisplayName(), "Y=Data");
    ASSERT_EQ(drawData->GetChildCount(), 3);
    const char* classes[] = {"CTlv5ViewWindow", "CTlv5GraphFactor", "CTlv5TableRange"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ((*drawData->GetChildren())[i]->GetClassName(), classes[i]);
        EXPECT_EQ((*drawData->GetChildren())[i]->GetParent(), drawData);
    }
    EXPECT_EQ(list->back()->GetDisplayName(), "V-Window");
    // The collection has no entries of its own; the data belongs to its members.
    EXPECT_EQ(drawData->GetEntryCount(), 0);
}

TEST(FamilyCMerge, ListsByOptionAndFileName)
{
    ListPtr list(new CItemList);
    // Three levels result: one List File collection, a file for each option name, and within it a
    // header for each list name.
    Add(list.get(), MakeItem(McsHeader(5, "2LIST1", "FILE02", 23), ListData(1)));
    Add(list.get(), MakeItem(McsHeader(5, "2LIST2", "FILE02", 23), ListData(2)));
    Add(list.get(), MakeItem(McsHeader(5, "3LIST1", "FILE03", 23), ListData(3)));
    // The same list again replaces its data.
    Add(list.get(), MakeItem(McsHeader(5, "2LIST1", "FILE02", 23), ListData(9)));
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* listFile = list->front();
    EXPECT_EQ(listFile->GetDisplayName(), "List File");
    ASSERT_EQ(listFile->GetChildCount(), 2);
    CTelvaObject* file2 = (*listFile->GetChildren())[0];
    CTelvaObject* file3 = (*listFile->GetChildren())[1];
    EXPECT_EQ(file2->GetDisplayName(), "File 2");
    EXPECT_EQ(file3->GetDisplayName(), "File 3");
    ASSERT_EQ(file2->GetHeaderCount(), 2);
    // The new data stands at the old position 0, so replacing a list does not move it behind
    // 2LIST2.
    EXPECT_EQ(BlockOf(file2, 0), ListData(9));
    EXPECT_EQ(BlockOf(file2, 1), ListData(2));
}

TEST(FamilyCMerge, OneItemPerClassForFunctionMemoriesAndPictures)
{
    ListPtr list(new CItemList);
    Bytes f1 = McsHeader(4, "FMEM", "", 2), f2 = McsHeader(4, "FMEM", "X", 2);
    // Both memories are called FMEM; byte 14 and the option name set them apart, and both headers
    // are kept in one item.
    f1[14] = 1;
    f2[14] = 2;
    Add(list.get(), MakeItem(f1, {'A', 0}));
    Add(list.get(), MakeItem(f2, {'B', 0}));
    Add(list.get(), MakeItem(McsHeader(7, "PICT1", "", 4), Bytes(4, 1)));
    Add(list.get(), MakeItem(McsHeader(7, "PICT2", "G", 4), Bytes(4, 2)));
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->GetHeaderCount(), 2);
    EXPECT_EQ((*list)[1]->GetHeaderCount(), 2);
}

TEST(FamilyCMerge, SpecialsReplaceAddinsAndClassSetsAppend)
{
    ListPtr list(new CItemList);
    Add(list.get(), MakeItem(SpecialHeader(1, 0, "Y=Data")));
    Add(list.get(), MakeItem(SpecialHeader(2, 5, "Y=Data")));
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* special = FirstLeaf(list.get());
    // The later special wins, unlike the tags below, which are all kept.
    ASSERT_EQ(special->GetHeaderCount(), 1);
    EXPECT_EQ(HeaderOf(special), SpecialHeader(2, 5, "Y=Data"));

    ListPtr others(new CItemList);
    Add(others.get(), MakeItem(TagHeader("ADD1")));
    Add(others.get(), MakeItem(TagHeader("ADD1")));
    Add(others.get(), MakeItem(TagHeader("BKU2")));
    Add(others.get(), MakeItem(TagHeader("ADD2")));
    // Even the second, identical ADD1 is added. ADD2 joins the item started by BKU2 and not that
    // of ADD1, which would otherwise count three headers.
    ASSERT_EQ(others->size(), 2u);
    EXPECT_EQ((*others)[0]->GetHeaderCount(), 2);
    EXPECT_EQ((*others)[1]->GetHeaderCount(), 2);
}

TEST(FamilyCMerge, CopiesOfCollectionsAreDeep)
{
    ListPtr list(new CItemList);
    Add(list.get(), MakeItem(McsHeader(254, "D_MEM1", "", 2), {1, 2}));
    Add(list.get(), MakeItem(McsHeader(254, "D_MEMG1", "", 2), {3, 4}));
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* collection = list->front();
    EXPECT_FALSE(collection->CanOpenEntry(0, 0, 0));
    // Duplicate() gives the copy to the caller, so the unique_ptr frees it.
    std::unique_ptr<CTelvaObject> copy(collection->Duplicate());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetChildCount(), 2);
    for (CTelvaObject* member : *copy->GetChildren()) {
        EXPECT_EQ(member->GetParent(), copy.get());
        // Compares with all originals, since a copy sharing a member would free it twice.
        for (CTelvaObject* original : *collection->GetChildren())
            EXPECT_NE(member, original);
    }
    // Pasting the copy into the list merges member by member.
    ASSERT_TRUE(AddOrMerge(list.get(), copy.get(), false));
    // With false the copy stays with its unique_ptr. Both members meet their equals and replace
    // them, so there are still two headers and not four.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(collection->GetChildCount(), 2);
    EXPECT_EQ(CountHeaders(list.get()), 2);
}

TEST(FamilyCMerge, AlgebraCollectionShowsEveryMember)
{
    ListPtr list(new CItemList);
    Add(list.get(), MakeItem(McsHeader(254, "ANS", "", 2), {'1', 0}));
    Add(list.get(), MakeItem(McsHeader(254, "eqn", "", 2), {'2', 0}));
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* algebra = list->front();
    EXPECT_EQ(algebra->GetDisplayName(), "Algebra");
    EXPECT_FALSE(algebra->CanOpenEntry(0, 0, 0));
    CStringEditBuffer edit;
    algebra->ShowInEditor(&edit, 0);
    // Each member gets its own heading and a blank line after it; the 0 that ends the data is not
    // shown.
    EXPECT_EQ(edit.Text(), "Algebra ANS:\r\nANS:1\r\n\r\nAlgebra Equation:\r\neqn:2\r\n\r\n");
    // Algebra memories last in a list are not counted.
    EXPECT_EQ(CountHeaders(list.get()), 1);
}
