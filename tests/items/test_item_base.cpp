// Item base: storage, record arithmetic, merging, item lists, byte helpers.

#include "items/CTelvaObject.h"

#include "platform/EditBuffer.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Header i's first byte and block i's first byte as characters, so a whole
// item's layout reads as two short strings.
std::string HeaderTags(const CTelvaObject& item)
{
    std::string tags;
    for (int i = 0; i < item.GetHeaderCount(); ++i) {
        const uint8_t* h = item.GetHeader(i);
        // A header of size zero has no buffer, so it shows as a dash and still keeps its place in
        // the string.
        tags += h ? static_cast<char>(h[0]) : '-';
    }
    return tags;
}

std::string BlockTags(const CTelvaObject& item)
{
    std::string tags;
    for (int i = 0; i < item.GetDataBlockCount(); ++i) {
        const uint8_t* b = item.GetDataBlock(i);
        tags += b ? static_cast<char>(b[0]) : '-';
    }
    return tags;
}

// The bytes may be binary, but a plain literal ends at its first zero byte when it becomes a
// string, so a header with a zero in it needs an explicit length. A failed ASSERT leaves only this
// helper; the calling test runs on.
void AddHeader(CTelvaObject& item, const std::string& bytes)
{
    ASSERT_GE(item.AppendHeader(reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint16_t>(bytes.size()), false), 0);
}

void AddBlock(CTelvaObject& item, const std::string& bytes)
{
    ASSERT_GE(item.AppendDataBlock(reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size())), 0);
}

// Header i with one block each, tagged by the letters of `tags`.
void Fill(CTelvaObject& item, const std::string& tags)
{
    for (char c : tags) {
        AddHeader(item, std::string(1, c));
        // Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97), so the
        // tags have to be capitals.
        AddBlock(item, std::string(1, static_cast<char>(c + 32)));
    }
}

// A record layout from the header: byte 0 = records, byte 1 = blocks per
// record (a class whose records span several blocks, like memory parts).
class CCountingItem : public CTelvaObject {
public:
    const char* GetClassName() const override { return "CCountingItem"; }
    // Duplicate has to yield an item of the same class, because the copy's blocks are counted by
    // the same header bytes later.
    CTelvaObject* NewInstance() const override { return new CCountingItem; }
    int GetRecordCount(int h) override { return h >= 0 && h < GetHeaderCount() ? GetHeader(h)[0] : 0; }
    // Reads the header without a range check, so the index must be valid; GetRecordCount is the
    // one that answers 0 for a bad index.
    int GetRecordBlockCount(int h, int) override { return GetHeader(h)[1]; }
    int GetHeaderBlockCount(int h) override
    {
        // Asking for the records first keeps a bad index away from the header access below: it
        // counts as no records and returns 0.
        int records = GetRecordCount(h);
        return records ? records * GetHeader(h)[1] : 0;
    }
};

// Headers are 8-byte names padded with 0xFF followed by free bytes; two
// headers are equal when their names are.
class CNamedItem : public CTelvaObject {
public:
    const char* GetClassName() const override { return "CNamedItem"; }
    CTelvaObject* NewInstance() const override { return new CNamedItem; }
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override
    {
        // Zero means equal and anything else different. A stored header may be null when it is
        // empty, and a query under eight bytes cannot hold the name. The stored header's length is
        // not passed in, so it must have at least eight bytes.
        if (!header || size < 8)
            return -1;
        int a = TrimmedLength(header, 8, 0xFF);
        int b = TrimmedLength(bytes, 8, 0xFF);
        // The lengths are compared first: "A" and "AB" agree in the one byte that memcmp would
        // look at. Bytes from the ninth on play no part, so two headers of one name with different
        // extra bytes are equal.
        return a == b && std::memcmp(header, bytes, static_cast<size_t>(a)) == 0 ? 0 : 1;
    }
};

std::string Named(const std::string& name, char extra)
{
    std::string h = name;
    // Pads a short name with 0xFF, and would cut one over eight bytes, so the extra byte lands at
    // index 8, just outside the compared name.
    h.resize(8, '\xFF');
    return h + extra;
}

class CBackupLike : public CTelvaObject {
public:
    const char* GetClassName() const override { return "CBackupLike"; }
    CTelvaObject* NewInstance() const override { return new CBackupLike; }
    // Differs from the base answer of 2, which keeps these items apart from ordinary ones in the
    // group checks.
    int GetCompatibilityGroup() override { return 3; }
};

class CNotCountedLast : public CTelvaObject {
public:
    const char* GetClassName() const override { return "CNotCountedLast"; }
    CTelvaObject* NewInstance() const override { return new CNotCountedLast; }
    // Makes CountHeaders leave the item out when it ends its list; in any other position its
    // headers count.
    bool IsCountedWhenLast() override { return false; }
};

// Buffers above `bytes` fail for the lifetime of the guard.
struct AllocationLimit {
    // The limit is static and holds for all items. The destructor lifts it altogether instead of
    // restoring an earlier value, so guards must not be nested.
    explicit AllocationLimit(size_t bytes) { CTelvaObject::SetAllocationLimitForTesting(bytes); }
    ~AllocationLimit() { CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX); }
};

// The group takes over its children: deleting or clearing it destroys them, so they must come from
// new. Each child's parent is set along with its place in the list, to keep both directions in
// step.
CTelvaObject* Group(std::initializer_list<CTelvaObject*> children)
{
    auto* group = new CTelvaObject;
    for (CTelvaObject* child : children) {
        group->GetChildren()->push_back(child);
        child->SetParent(group);
    }
    return group;
}

} // namespace

TEST(ItemBase, NewItemIsEmptyAndEndsAtZero)
{
    CTelvaObject item;
    EXPECT_EQ(item.GetHeaderCount(), 0);
    EXPECT_EQ(item.GetDataBlockCount(), 0);
    EXPECT_EQ(item.GetChildCount(), 0);
    EXPECT_EQ(item.GetParent(), nullptr);
    EXPECT_EQ(item.GetFirstBlock(0, 0), 0);
    // Header -1 means the end, the place behind the last block, which is 0 in an empty item. The
    // index equal to the header count means the same, and anything further out gives -1.
    EXPECT_EQ(item.GetFirstBlock(-1, 0), 0);
    EXPECT_EQ(item.GetFirstBlock(1, 0), -1);
    EXPECT_EQ(item.GetDataBlockLimit(), 16000);
    // Starts with a wrong value to prove that a failed lookup resets the size to zero and does not
    // leave it alone.
    uint16_t size = 7;
    EXPECT_EQ(item.GetHeader(0, &size), nullptr);
    EXPECT_EQ(size, 0);
    uint32_t blockSize = 7;
    EXPECT_EQ(item.GetDataBlock(-1, &blockSize), nullptr);
    EXPECT_EQ(blockSize, 0u);
}

TEST(ItemBase, BaseAnswers)
{
    CTelvaObject item;
    CNamedItem named, named2;
    EXPECT_EQ(item.GetFamily(), 0);
    EXPECT_EQ(item.GetCompatibilityGroup(), 2);
    EXPECT_TRUE(item.HasCapabilities(3));
    EXPECT_FALSE(item.HasCapabilities(4));
    EXPECT_EQ(item.CreateNew("A", ""), -1);
    EXPECT_EQ(item.GetEntryName(3), "Item3");
    EXPECT_EQ(named.GetDisplayName(), "CNamedItem");
    // Neither item has a header, so for the base rule two of the same class are enough to be the
    // same item.
    EXPECT_TRUE(named.IsSameItem(&named2));
    EXPECT_FALSE(named.IsSameItem(&item));
    EXPECT_TRUE(item.NeedsEndPacket());
    EXPECT_EQ(item.ConvertToCatalogItem(), nullptr);
    CStringEditBuffer edit("x");
    named.ShowInEditor(&edit, 0);
    // The class name stands in as text for an item without its own display, and it goes behind
    // what the buffer already held.
    EXPECT_EQ(edit.Text(), "xCNamedItem\r\n");
}

TEST(ItemBase, RecordArithmeticFollowsTheCountingOperations)
{
    CCountingItem item;
    // 2 records x 3 blocks, 1 x 2, 3 x 1: blocks a-f, g-h, i-k.
    AddHeader(item, "\x02\x03");
    AddHeader(item, "\x01\x02");
    AddHeader(item, "\x03\x01");
    // The headers ask for 2 x 3 + 1 x 2 + 3 x 1 = 11 blocks, one for each letter from a to k.
    for (char c = 'a'; c <= 'k'; ++c)
        AddBlock(item, std::string(1, c));

    struct Case { int header, record, first; };
    // Record 2 of header 2 starts at 6 + 2 + 2 = 10. Headers 3 and -1 both mean the end, 11, and
    // with -1 the record number is ignored.
    for (Case c : {Case{0, 0, 0}, {0, 1, 3}, {1, 0, 6}, {2, 0, 8}, {2, 2, 10},
                   {3, 0, 11}, {-1, 5, 11}, {4, 0, -1}, {-2, 0, -1}}) {
        EXPECT_EQ(item.GetFirstBlock(c.header, c.record), c.first) << c.header << "," << c.record;
    }

    // A copy takes every block of a multi-block record.
    CTelvaObject* copy = item.Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(BlockTags(*copy), "abcdefghijk");
    // The array lists header indexes; header 1 owns blocks 6 and 7, which are g and h.
    const int16_t second[] = {1};
    CTelvaObject* part = item.Duplicate(second, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(BlockTags(*part), "gh");
    // There are only headers 0 to 2, and one bad index makes the whole copy fail.
    const int16_t bad[] = {3};
    EXPECT_EQ(item.Duplicate(bad, 1), nullptr);
    delete part;

    // Removing the middle header takes exactly its blocks.
    EXPECT_EQ(item.RemoveHeadersWithData(1, 1), 1);
    // How many blocks a header owns is stored in the header itself, so they must be worked out
    // while it is still there.
    EXPECT_EQ(BlockTags(item), "abcdefijk");
    EXPECT_EQ(copy->RemoveHeadersWithData(0, 2), 2);
    EXPECT_EQ(BlockTags(*copy), "ijk");
    // -1 selects all headers whatever the count, and the result is the number of headers removed,
    // not of blocks.
    EXPECT_EQ(copy->RemoveHeadersWithData(-1, 0), 1);
    EXPECT_EQ(copy->GetDataBlockCount(), 0);
    delete copy;
}

TEST(ItemBase, RangeRuleOfRemovals)
{
    struct Case { int first, count, removed; const char* left; };
    // A start of -1 removes everything and ignores the count. Otherwise a count that runs past the
    // end is cut, so 10 from index 2 removes two. A start past the end or below -1, or a count of
    // zero or less, removes nothing and returns 0.
    const Case cases[] = {
        {-1, 0, 4, ""}, {-1, 99, 4, ""}, {2, 10, 2, "AB"}, {1, 2, 2, "AD"},
        {0, 4, 4, ""}, {4, 1, 0, "ABCD"}, {-2, 1, 0, "ABCD"}, {1, 0, 0, "ABCD"}, {1, -1, 0, "ABCD"},
    };
    for (const Case& c : cases) {
        CTelvaObject item;
        Fill(item, "ABCD");
        EXPECT_EQ(item.RemoveHeaders(c.first, c.count), c.removed) << c.first << "," << c.count;
        EXPECT_EQ(HeaderTags(item), c.left);
        EXPECT_EQ(BlockTags(item), "abcd");  // headers only

        // Fill tags each block with the small letter of its header, so the expected blocks follow
        // from the expected headers.
        std::string lower = c.left;
        for (char& ch : lower)
            ch = static_cast<char>(ch + 32);
        CTelvaObject blocks;
        Fill(blocks, "ABCD");
        EXPECT_EQ(blocks.RemoveDataBlocks(c.first, c.count), c.removed);
        EXPECT_EQ(BlockTags(blocks), lower);

        // The base class counts one block for each header, so both lists must shrink by the same
        // places.
        CTelvaObject both;
        Fill(both, "ABCD");
        EXPECT_EQ(both.RemoveHeadersWithData(c.first, c.count), c.removed);
        EXPECT_EQ(HeaderTags(both), c.left);
        EXPECT_EQ(BlockTags(both), lower);
    }
}

TEST(ItemBase, InsertAndSetHeaders)
{
    CTelvaObject item;
    Fill(item, "AB");
    const uint8_t c[] = {'C', 1, 2};
    // With two headers the valid positions are 0 to 2, and -1 stands for the end; 3 and -2 are
    // refused and change nothing.
    EXPECT_EQ(item.InsertHeader(3, c, 3, false), -1);
    EXPECT_EQ(item.InsertHeader(-2, c, 3, false), -1);
    EXPECT_EQ(item.InsertHeader(0, c, 3, false), 0);
    EXPECT_EQ(item.InsertHeader(-1, c, 3, true), 3);  // base headers never equal: appends
    EXPECT_EQ(HeaderTags(item), "CABC");

    EXPECT_EQ(item.AppendHeader(nullptr, 0, false), 4);  // an empty header has no buffer
    uint16_t size = 9;
    EXPECT_EQ(item.GetHeader(4, &size), nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_EQ(item.SetHeader(1, nullptr, 5), 1);  // resized, old content gone
    uint8_t* h = item.GetHeader(1, &size);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(Bytes(h, h + 5), Bytes(5, 0));
    EXPECT_EQ(item.SetHeader(1, item.GetHeader(0) + 1, 2), 1);  // bytes from another header
    EXPECT_EQ(Bytes(item.GetHeader(1), item.GetHeader(1) + 2), (Bytes{1, 2}));
    // The source lies inside the buffer being replaced, so the new bytes must be copied before the
    // old buffer goes. The header holds 1, 2, and from its second byte only the 2 remains.
    EXPECT_EQ(item.SetHeader(1, item.GetHeader(1) + 1, 1), 1);  // bytes from itself
    EXPECT_EQ(item.GetHeader(1)[0], 2);
    // Five headers exist, 0 to 4. Setting replaces a header that is there and does not append at
    // the end as an insert does.
    EXPECT_EQ(item.SetHeader(5, c, 3), -1);
}

TEST(ItemBase, DataBlocksAreZeroFilledAndPositionChecked)
{
    CTelvaObject item;
    EXPECT_EQ(item.InsertDataBlock(1, nullptr, 4), -1);
    EXPECT_EQ(item.InsertDataBlock(-2, nullptr, 4), -1);
    // 70000 does not fit in 16 bits, so a size cut on the way would show up as 4464.
    EXPECT_EQ(item.AppendDataBlock(nullptr, 70000), 0);
    uint32_t size = 0;
    uint8_t* block = item.GetDataBlock(0, &size);
    ASSERT_EQ(size, 70000u);
    EXPECT_EQ(Bytes(block, block + size), Bytes(70000, 0));
    // An empty block takes an index like any other, although its pointer is null and its size 0.
    EXPECT_EQ(item.AppendDataBlock(nullptr, 0), 1);
    EXPECT_EQ(item.GetDataBlock(1, &size), nullptr);
    EXPECT_EQ(size, 0u);

    // Marks the first byte of the range that is then copied onto its own block, so a buffer
    // released too early would be noticed.
    block[10] = 0x55;
    EXPECT_EQ(item.SetDataBlock(0, block + 10, 3), 0);  // bytes from the block itself
    // The block was replaced, so the old pointer is no longer valid and has to be fetched again.
    block = item.GetDataBlock(0, &size);
    EXPECT_EQ(Bytes(block, block + size), (Bytes{0x55, 0, 0}));
    EXPECT_EQ(item.SetDataBlock(2, block, 1), -1);
}

TEST(ItemBase, BlockOverSixtyFourKilobytesIsCopiedCompletely)
{
    // 3 pieces of 32767 and a remainder.
    Bytes pattern(3 * 32767 + 5);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i * 7 + i / 251);

    CTelvaObject item;
    // Two spare bytes behind the target show whether the copy runs past its length.
    Bytes target(pattern.size() + 2, 0xEE);
    EXPECT_EQ(item.CopyBytes(target.data(), pattern.data(), static_cast<uint32_t>(pattern.size())), target.data());
    EXPECT_EQ(Bytes(target.begin(), target.end() - 2), pattern);
    EXPECT_EQ(target[pattern.size()], 0xEE);  // nothing beyond the length

    // Duplicate goes by headers, so the block needs one to belong to.
    AddHeader(item, "H");
    ASSERT_EQ(item.AppendDataBlock(pattern.data(), static_cast<uint32_t>(pattern.size())), 0);
    CTelvaObject* copy = item.Duplicate();
    ASSERT_NE(copy, nullptr);
    uint32_t size = 0;
    uint8_t* block = copy->GetDataBlock(0, &size);
    ASSERT_EQ(size, pattern.size());
    EXPECT_EQ(Bytes(block, block + size), pattern);
    // Different addresses prove that the copy has its own buffer, which must outlive changes to
    // the original.
    EXPECT_NE(block, item.GetDataBlock(0));
    delete copy;
}

TEST(ItemBase, TakeContentsReplacesEqualHeadersInPlace)
{
    CMessageRecorder messages;
    CNamedItem target;
    AddHeader(target, Named("A", '1'));
    AddBlock(target, "a");
    AddHeader(target, Named("B", '1'));
    AddBlock(target, "b");
    AddHeader(target, Named("C", '1'));
    AddBlock(target, "c");

    // Comes from new because the second merge below frees it; it must not be touched after that.
    auto* source = new CNamedItem;
    AddHeader(*source, Named("D", '2'));
    AddBlock(*source, "d");
    AddHeader(*source, Named("B", '2'));
    AddBlock(*source, "x");

    // D is unknown and goes to the end with its block. B matches index 1, where header and block
    // are replaced, so "abc" becomes "axcd" and the order of the target stays.
    ASSERT_TRUE(target.TakeContents(source, false));
    EXPECT_EQ(HeaderTags(target), "ABCD");
    EXPECT_EQ(BlockTags(target), "axcd");
    // Byte 8 lies outside the compared name, so this shows that the header's bytes were taken too
    // and not just the block.
    EXPECT_EQ(target.GetHeader(1)[8], '2');
    EXPECT_EQ(HeaderTags(*source), "DB");  // not consumed

    // A second merge of the same data changes nothing; consuming frees the source.
    ASSERT_TRUE(target.TakeContents(source, true));
    EXPECT_EQ(BlockTags(target), "axcd");
    // The target stands on the stack, so a merge with itself must return before it gets to freeing
    // the source.
    EXPECT_TRUE(target.TakeContents(&target, true));  // itself: nothing to do
    EXPECT_EQ(target.GetHeaderCount(), 4);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(ItemBase, TakeContentsOutOfMemoryKeepsWhatItHadAndSays6036)
{
    CMessageRecorder messages;
    CNamedItem target;
    AddHeader(target, Named("A", '1'));
    AddBlock(target, "a");

    CNamedItem source;
    AddHeader(source, Named("B", '2'));
    AddBlock(source, "b");
    AddHeader(source, Named("A", '2'));
    // This block has 1000 bytes, twice the limit set below, while everything belonging to B fits.
    // The merge therefore fails at the second header, after the first has gone in.
    AddBlock(source, "y" + std::string(999, 'y'));
    {
        AllocationLimit limit(500);
        EXPECT_FALSE(target.TakeContents(&source, false));
        EXPECT_EQ(messages.Ids(), std::vector<long>{6036});
        EXPECT_EQ(source.Duplicate(), nullptr);
        EXPECT_EQ(messages.Ids(), (std::vector<long>{6036, 6036}));
        EXPECT_EQ(target.AppendDataBlock(nullptr, 501), -1);
        EXPECT_EQ(target.SetDataBlock(0, nullptr, 501), -1);
    }
    // B was taken; A keeps its own header and block.
    EXPECT_EQ(HeaderTags(target), "AB");
    // The old header and block must survive together: a new header beside an old block would
    // describe data that is not there.
    EXPECT_EQ(target.GetHeader(0)[8], '1');
    EXPECT_EQ(BlockTags(target), "ab");
}

TEST(ItemList, AddOrMergeWithAndWithoutOwnership)
{
    CMessageRecorder messages;
    CItemList list;
    auto* plain = new CTelvaObject;
    Fill(*plain, "P");
    list.push_back(plain);

    // Not yet there, without ownership: a full copy goes in.
    CNamedItem mine;
    AddHeader(mine, Named("A", '1'));
    AddBlock(mine, "a");
    // The caller keeps its own item, which is on the stack here, so the list must hold a separate
    // copy, and the result points to that copy.
    CTelvaObject* added = AddOrMerge(&list, &mine, false);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, &mine);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], added);
    EXPECT_EQ(BlockTags(*added), "a");

    // Same item without ownership: merged, the caller's item untouched.
    CNamedItem other;
    AddHeader(other, Named("A", '2'));
    AddBlock(other, "z");
    // Without ownership a merge hands back the caller's item and not the one in the list; the
    // list's item is reached through the earlier pointer.
    EXPECT_EQ(AddOrMerge(&list, &other, false), &other);
    EXPECT_EQ(BlockTags(other), "z");
    EXPECT_EQ(BlockTags(*added), "z");

    // With ownership: merged and the item freed (the sanitizer build checks).
    auto* given = new CNamedItem;
    AddHeader(*given, Named("B", '1'));
    AddBlock(*given, "b");
    // The given item is gone after the merge, so the result is the list's item and callers must go
    // on with that pointer.
    EXPECT_EQ(AddOrMerge(&list, given, true), added);
    EXPECT_EQ(BlockTags(*added), "zb");
    EXPECT_EQ(list.size(), 2u);

    // A new kind with ownership goes in itself; adding it again is a no-op.
    auto* backup = new CBackupLike;
    EXPECT_EQ(AddOrMerge(&list, backup, true), backup);
    // The same pointer must be recognised before any merge, or the item would be freed while the
    // list still holds it.
    EXPECT_EQ(AddOrMerge(&list, backup, true), backup);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(BlockTags(*backup), "");

    // With no list there is nothing to join, and the item comes back as it was.
    EXPECT_EQ(AddOrMerge(nullptr, &mine, false), &mine);
    EXPECT_TRUE(messages.Records().empty());
    DestroyItems(&list);
    EXPECT_TRUE(list.empty());
}

TEST(ItemList, MergeListsTakesEverythingOrStopsAtTheFailure)
{
    CMessageRecorder messages;
    auto* list = new CItemList;
    auto* first = new CNamedItem;
    AddHeader(*first, Named("A", '1'));
    AddBlock(*first, "a");
    list->push_back(first);

    auto* source = new CItemList;
    auto* same = new CNamedItem;
    AddHeader(*same, Named("B", '1'));
    AddBlock(*same, "b");
    auto* plain = new CTelvaObject;
    source->push_back(same);
    source->push_back(plain);
    // B joins the named item already there; the plain item finds no partner and moves over itself.
    // The source list is deleted as well, which is why it was made with new.
    ASSERT_TRUE(MergeLists(list, source, true));  // source list destroyed
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(BlockTags(*first), "ab");
    EXPECT_EQ((*list)[1], plain);

    // Without ownership the source stays as it was.
    CItemList kept;
    auto* big = new CNamedItem;
    AddHeader(*big, Named("C", '1'));
    AddBlock(*big, std::string(600, 'c'));
    kept.push_back(big);
    ASSERT_TRUE(MergeLists(list, &kept, false));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(BlockTags(*first), "abc");

    // Failure: the failed item and the rest stay in the source.
    auto* failing = new CItemList{big, new CTelvaObject};
    // Clearing drops only the pointer. The item now belongs to the other list and must not have
    // two owners.
    kept.clear();
    {
        AllocationLimit limit(500);
        // The 600-byte block is above the limit even though a header C already exists, since
        // replacing its data needs a new buffer.
        EXPECT_FALSE(MergeLists(list, failing, true));
    }
    EXPECT_EQ(messages.Ids(), std::vector<long>{6036});
    EXPECT_EQ(failing->size(), 2u);
    EXPECT_EQ(failing->front(), big);
    // After a failure the source list still exists with all it held, so the caller has to destroy
    // it.
    DestroyList(failing);
    DestroyList(list);
}

TEST(ItemList, CountHeadersRecursesAndSkipsUncountedLastItems)
{
    auto item = [](CTelvaObject* o, int headers) {
        for (int i = 0; i < headers; ++i)
            o->AppendHeader(nullptr, 4, false);
        // Returning the item lets it be built in place inside the list below.
        return o;
    };
    CItemList list{item(new CTelvaObject, 2),
                   item(new CNotCountedLast, 5),  // not last: counted
                   Group({item(new CTelvaObject, 1), item(new CNotCountedLast, 3)}),
                   item(new CNotCountedLast, 4)};
    // The 4 headers end the top list and the 3 end the group's own list, so both are left out: the
    // rule applies at each level separately.
    EXPECT_EQ(CountHeaders(&list), 2 + 5 + 1);
    list.push_back(item(new CTelvaObject, 7));
    // The former last item now has a successor and its 4 headers count. The 3 inside the group are
    // still last there and stay out.
    EXPECT_EQ(CountHeaders(&list), 2 + 5 + 1 + 4 + 7);
    EXPECT_EQ(CountHeaders(nullptr), 0);
    DestroyItems(&list);
}

TEST(ItemList, RemoveItemSearchesNestedGroups)
{
    auto* deep = new CTelvaObject;
    auto* inner = Group({new CTelvaObject, deep});
    auto* outer = Group({inner});
    auto* top = new CTelvaObject;
    // The tree is top beside outer, outer holds inner, and inner holds a plain item and deep, so
    // deep lies two levels down.
    CItemList list{top, outer};

    CTelvaObject stranger;
    EXPECT_EQ(RemoveItem(&list, &stranger), 0);
    EXPECT_EQ(ContainsItem(&list, deep), nullptr);  // top level only
    EXPECT_EQ(ContainsItem(&list, outer), outer);
    // Removal descends through the groups and returns 1 for a hit and 0 for none. The removed
    // pointer is not used again.
    EXPECT_EQ(RemoveItem(&list, deep), 1);
    EXPECT_EQ(inner->GetChildCount(), 1);
    EXPECT_EQ(RemoveItem(&list, top), 1);
    EXPECT_EQ(list.size(), 1u);
    // Taking out a group takes its remaining child along; only outer is left for DestroyItems.
    EXPECT_EQ(RemoveItem(&list, inner), 1);
    EXPECT_EQ(outer->GetChildCount(), 0);
    DestroyItems(&list);
}

TEST(ItemList, CompatibilityGroups)
{
    CTelvaObject a, b;
    CBackupLike backup;
    // The items are on the stack, so these lists only borrow them and must not be passed to
    // DestroyItems. The mixed list begins with a backup on purpose: a check of first items alone
    // would match it with the backups.
    CItemList empty, data{&a, &b}, backups{&backup}, mixed{&backup, &a};
    EXPECT_TRUE(SameCompatibilityGroup(&empty, &backups));
    EXPECT_TRUE(SameCompatibilityGroup(&data, &empty));
    EXPECT_TRUE(SameCompatibilityGroup(&data, &data));
    EXPECT_FALSE(SameCompatibilityGroup(&data, &backups));
    EXPECT_FALSE(SameCompatibilityGroup(&backups, &mixed));
    EXPECT_TRUE(HasCompatibilityGroup(&empty, 3));
    EXPECT_TRUE(HasCompatibilityGroup(&backups, 3));
    EXPECT_FALSE(HasCompatibilityGroup(&data, 3));
}

TEST(ItemBase, ClearDestroysChildren)
{
    CTelvaObject* group = Group({new CTelvaObject, Group({new CTelvaObject})});
    Fill(*group, "AB");
    group->Clear();
    EXPECT_EQ(group->GetHeaderCount(), 0);
    EXPECT_EQ(group->GetDataBlockCount(), 0);
    EXPECT_EQ(group->GetChildCount(), 0);
    // A cleared item can be filled again, and this child shows that the destructor also frees what
    // was added after Clear.
    group->GetChildren()->push_back(new CTelvaObject);
    delete group;  // children go with it
}

TEST(ByteHelpers, BigEndian)
{
    CTelvaObject item;
    uint8_t bytes[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // 0x0102 is 258. Spread over four bytes it gets leading zeros, and the two bytes behind must
    // keep their 0xAA.
    item.PutBigEndian(0x0102, bytes, 4);
    EXPECT_EQ(Bytes(bytes, bytes + 6), (Bytes{0, 0, 1, 2, 0xAA, 0xAA}));
    EXPECT_EQ(item.GetBigEndian(bytes, 4), 258u);
    // Only 0x5678 fits into two bytes. Writing starts at index 1, so the bytes at 0 and 3 must not
    // change.
    item.PutBigEndian(0x12345678, bytes + 1, 2);  // too wide: the low bytes
    EXPECT_EQ(Bytes(bytes, bytes + 6), (Bytes{0, 0x56, 0x78, 2, 0xAA, 0xAA}));
    item.PutBigEndian(0, bytes, 3);
    EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes{0, 0, 0}));
    const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // The result is unsigned, so all ones give the largest value and not a negative one; a length
    // of zero reads nothing and gives 0.
    EXPECT_EQ(item.GetBigEndian(ones, 4), 0xFFFFFFFFu);
    EXPECT_EQ(item.GetBigEndian(ones, 2), 0xFFFFu);
    EXPECT_EQ(item.GetBigEndian(ones, 0), 0u);
}

TEST(ByteHelpers, TrimmedLength)
{
    CTelvaObject item;
    const uint8_t allPad[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The length is counted from the end, so padding between A and B is part of the name and gives
    // 3 where a search from the front would stop at 1.
    const uint8_t name[8] = {'A', 0xFF, 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t full[3] = {'A', 'B', 'C'};
    EXPECT_EQ(item.TrimmedLength(allPad, 8, 0xFF), 0);
    EXPECT_EQ(item.TrimmedLength(name, 8, 0xFF), 3);
    EXPECT_EQ(item.TrimmedLength(full, 3, 0xFF), 3);
    EXPECT_EQ(item.TrimmedLength(nullptr, 8, 0xFF), 0);
    EXPECT_EQ(item.TrimmedLength(full, 0, 0xFF), 0);
}
