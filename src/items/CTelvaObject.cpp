/*
 * Holds an item as two lists of byte buffers, headers and data blocks, each with a parallel vector
 * of sizes. Nothing stored links a block to its header: a header's blocks start where those of the
 * headers before it end, so blocks and header counts must be kept in step. Changes to the header
 * list pass through HeadersChanged, which cuts the two caches, the block sums in m_blocksBefore
 * and the key index in m_headerIndex. TakeContents and Duplicate build on these methods to merge
 * and copy items, and many of the remaining methods just give fixed answers.
 */
#include "items/CTelvaObject.h"

#include "link/CLinkChannel.h"
#include "platform/EditBuffer.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Copies of 32768 bytes and more go in pieces of this size.
constexpr uint32_t kCopyPiece = 32767;

// Shared by all items. AllocateZeroed treats a request above it like one that ran out of memory;
// SIZE_MAX sets no limit.
size_t g_allocationLimit = SIZE_MAX;

// Range rule of the removals: -1 means all entries; a first index outside
// the entries or a count below 1 removes nothing; a count running past the
// end is cut. Returns the number to remove and sets `first`.
int RemovalRange(int total, int& first, int count)
{
    if (first == -1) {
        first = 0;
        return total;
    }
    if (first < 0 || first >= total || count < 1)
        return 0;
    // Compared by subtraction, since first + count could overflow. With 5 entries, first 3 and
    // count 10, the count becomes 2.
    if (count > total - first)
        count = total - first;
    return count;
}

// True when `p` points into `buffer` (a caller passing bytes of the very
// entry it is replacing).
bool PointsInto(const uint8_t* p, const std::vector<uint8_t>& buffer)
{
    if (!p || buffer.empty())
        return false;
    // Compared as integers, because the order of pointers into different objects is not specified
    // by the language.
    auto address = reinterpret_cast<std::uintptr_t>(p);
    auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    return address >= begin && address < begin + buffer.size();
}

template <typename Sizes, typename Buffers>
void RemoveRange(Sizes& sizes, Buffers& buffers, int first, int n)
{
    // When everything goes, the swap gives the memory back; erase would keep the capacity.
    if (first == 0 && n == static_cast<int>(sizes.size())) {
        Sizes().swap(sizes);
        Buffers().swap(buffers);
        return;
    }
    sizes.erase(sizes.begin() + first, sizes.begin() + first + n);
    buffers.erase(buffers.begin() + first, buffers.begin() + first + n);
}

// Puts an entry's bytes and size at `position` of the parallel vectors;
// when memory runs out neither changes and the result is null. Otherwise
// the entry's bytes (null for size 0).
template <typename Sizes, typename Buffers, typename Size>
uint8_t* InsertEntry(Sizes& sizes, Buffers& buffers, int position, Size size, std::vector<uint8_t>& buffer)
{
    try {
        sizes.insert(sizes.begin() + position, size);
        try {
            buffers.insert(buffers.begin() + position, std::move(buffer));
        } catch (...) {
            // Both vectors must stay equally long, so the size is taken out again when its buffer
            // cannot be stored.
            sizes.erase(sizes.begin() + position);
            throw;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return size ? buffers[position].data() : nullptr;
}

// Items with fewer headers than this are searched header by header.
constexpr int kIndexedFrom = 16;

// The size is mixed into the start value, so it takes part in the hash as it does in the
// comparison of keys.
uint32_t HashOf(const CHeaderKey& key)
{
    // FNV-1a over the key's bytes.
    uint32_t h = 2166136261u ^ key.size;
    for (int i = 0; i < key.size; ++i)
        h = (h ^ key.bytes[i]) * 16777619u;
    return h;
}

} // namespace

bool CHeaderKey::operator==(const CHeaderKey& other) const
{
    // The size is compared first, so memcmp looks only at bytes that both keys have set.
    return size == other.size && std::memcmp(bytes, other.bytes, size) == 0;
}

// Strings the (offset, width) fields together: {0, 2} and {5, 3} give header bytes 0, 1, 5, 6, 7
// and size 5. What does not fit into the key is cut off. The caller must make sure that the header
// reaches the end of every field.
void CHeaderKey::Assign(const uint8_t* header, std::initializer_list<std::pair<int, int>> fields)
{
    size = 0;
    for (const auto& [offset, width] : fields) {
        int n = std::min(width, static_cast<int>(sizeof bytes) - size);
        std::memcpy(bytes + size, header + offset, static_cast<size_t>(n));
        size = static_cast<uint8_t>(size + n);
    }
}

// The first header of each key among headers 0 .. covered - 1, in a table
// of (hash, header) slots with open addressing. Headers appended later are
// taken in at the next search, so reading an item entry by entry costs a
// constant per entry; a change among the covered headers throws the index
// away (it is made again at the next search). The keys themselves stay in
// the headers: a slot whose hash fits is checked against its header.
class CTelvaObject::CHeaderIndex {
public:
    // The whole hash is kept, so growing the table needs no header, and most slots of other keys
    // are passed over without reading theirs.
    struct Slot {
        uint32_t hash = 0;
        int32_t header = -1;  // -1: empty
    };
    std::vector<Slot> slots;  // a power of two, at most half used
    int used = 0;
    // Counts headers looked at, including those without a key or with a repeated one, so `used`
    // may be smaller.
    int covered = 0;
};

void CTelvaObject::SetAllocationLimitForTesting(size_t bytes)
{
    g_allocationLimit = bytes;
}

bool CTelvaObject::AllocateZeroed(std::vector<uint8_t>& out, size_t size)
{
    if (size > g_allocationLimit)
        return false;
    try {
        // Filled aside and swapped in, so `out` keeps its contents when the allocation fails.
        std::vector<uint8_t> buffer(size);
        out.swap(buffer);
        return true;
    } catch (const std::bad_alloc&) {
        // Thrown for a size above what a vector can ever hold; to the caller it is the same as no
        // memory.
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

CTelvaObject::CTelvaObject() : m_children(new CItemList) {}

CTelvaObject::~CTelvaObject()
{
    // The children are destroyed through the list, so this has to come before the list itself is
    // deleted.
    ClearAll();
    delete m_children;
}

void CTelvaObject::ClearAll()
{
    // The index and the sums describe the headers and must go with them. The swaps below release
    // the memory, which clear would not.
    m_headerIndex.reset();
    std::vector<int64_t>().swap(m_blocksBefore);
    std::vector<uint16_t>().swap(m_headerSizes);
    std::vector<std::vector<uint8_t>>().swap(m_headers);
    std::vector<uint32_t>().swap(m_blockSizes);
    std::vector<std::vector<uint8_t>>().swap(m_blocks);
    if (m_children)
        DestroyItems(m_children);
}

const char* CTelvaObject::GetClassName() const
{
    return "CTelvaObject";
}

// ---------------------------------------------------------------------------
// Instances, catalog placement and names

CTelvaObject* CTelvaObject::NewInstance() const
{
    return new (std::nothrow) CTelvaObject;
}

// Without a header list the whole item is copied and count is ignored; otherwise the listed
// headers are copied in the given order, each with its blocks. The caller owns the result. Null
// means failure, and no copy is left behind.
CTelvaObject* CTelvaObject::Duplicate(const int16_t* headers, int count)
{
    CTelvaObject* copy = NewInstance();
    if (!copy) {
        ShowError(kMsgOutOfMemory);
        return nullptr;
    }
    if (!headers) {
        // TakeContents has already shown the message when it fails.
        if (!copy->TakeContents(this, false)) {
            delete copy;
            return nullptr;
        }
        return copy;
    }
    for (int i = 0; i < count; ++i) {
        int h = headers[i];
        // An index outside the headers gives null without a message.
        if (h < 0 || h >= GetHeaderCount()) {
            delete copy;
            return nullptr;
        }
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        // Added without a search for an equal header, so a header listed twice is copied twice.
        if (copy->AppendHeader(bytes, size, false) < 0) {
            ShowError(kMsgOutOfMemory);
            delete copy;
            return nullptr;
        }
        int first = GetFirstBlock(h, 0);
        int n = GetHeaderBlockCount(h);
        // The headers may count more blocks than the item holds, hence the second bound.
        for (int b = first; first >= 0 && b < first + n && b < GetDataBlockCount(); ++b) {
            uint32_t blockSize = 0;
            const uint8_t* block = GetDataBlock(b, &blockSize);
            if (copy->AppendDataBlock(block, blockSize) < 0) {
                ShowError(kMsgOutOfMemory);
                delete copy;
                return nullptr;
            }
        }
    }
    return copy;
}

CTelvaObject* CTelvaObject::WrapForCatalog()
{
    return this;
}

int CTelvaObject::GetEntryCount()
{
    return GetHeaderCount();
}

std::string CTelvaObject::GetDisplayName()
{
    return GetClassName();
}

std::string CTelvaObject::GetEntryName(int entry)
{
    return "Item" + std::to_string(entry);
}

std::string CTelvaObject::GetGroupName(int)
{
    return std::string();
}

int16_t CTelvaObject::CreateNew(const std::string&, const std::string&)
{
    return -1;
}

// ---------------------------------------------------------------------------
// Headers

int CTelvaObject::RemoveHeadersWithData(int first, int count)
{
    int n = RemovalRange(GetHeaderCount(), first, count);
    if (n == 0)
        return 0;
    if (n == GetHeaderCount()) {
        // Every header goes, so every block goes, whatever the counting says.
        RemoveDataBlocks(-1, 0);
    } else {
        // Worked out while the headers are still there, since the place of the blocks follows from
        // them. With one block per header, removing headers 2 and 3 takes out blocks 2 and 3.
        int firstBlock = GetFirstBlock(first, 0);
        int blocks = 0;
        for (int h = first; h < first + n; ++h)
            blocks += GetHeaderBlockCount(h);
        if (firstBlock >= 0 && blocks > 0)
            RemoveDataBlocks(firstBlock, blocks);
    }
    return RemoveHeaders(first, n);
}

int CTelvaObject::GetHeaderCount() const
{
    return static_cast<int>(m_headerSizes.size());
}

// Null stands for an index outside the headers as well as for a header of size 0. The pointer
// leads into the stored entry and ends when that header is replaced or removed; writing through it
// does not pass HeadersChanged.
uint8_t* CTelvaObject::GetHeader(int index, uint16_t* size) const
{
    if (index < 0 || index >= GetHeaderCount()) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (size)
        *size = m_headerSizes[index];
    auto& buffer = const_cast<std::vector<uint8_t>&>(m_headers[index]);
    return buffer.empty() ? nullptr : buffer.data();
}

int CTelvaObject::SetHeader(int index, const uint8_t* bytes, uint16_t size)
{
    if (index < 0 || index >= GetHeaderCount())
        return -1;
    std::vector<uint8_t> saved;
    // ReallocHeader frees the old buffer, so bytes that lie in it are copied out first.
    if (bytes && size && PointsInto(bytes, m_headers[index])) {
        saved.assign(bytes, bytes + size);
        bytes = saved.data();
    }
    // A header that keeps its key (the merge of an entry of the same name)
    // keeps the index as it is.
    std::unique_ptr<CHeaderIndex> kept;
    if (m_headerIndex && index < m_headerIndex->covered) {
        CHeaderKey before, after;
        uint16_t oldSize = 0;
        const uint8_t* old = GetHeader(index, &oldSize);
        // Moving the index out of the member hides it from HeadersChanged, which ReallocHeader
        // calls and which would throw it away. It is put back below even if the reallocation
        // failed, since the header is then unchanged.
        if (GetHeaderKey(old, oldSize, before) == keyMade && GetHeaderKey(bytes, size, after) == keyMade &&
            before == after)
            kept = std::move(m_headerIndex);
    }
    uint8_t* buffer = ReallocHeader(index, size);
    if (kept)
        m_headerIndex = std::move(kept);  // the block sums were cut all the same
    // Null is also the normal result for size 0, which counts as success.
    if (!buffer)
        return size ? -1 : index;
    // Without bytes the header stays filled with zeros.
    if (bytes)
        std::memcpy(buffer, bytes, size);
    return index;
}

int CTelvaObject::AppendHeader(const uint8_t* bytes, uint16_t size, bool replace)
{
    return InsertHeader(-1, bytes, size, replace);
}

int CTelvaObject::InsertHeader(int position, const uint8_t* bytes, uint16_t size, bool replace)
{
    if (position == -1)
        position = GetHeaderCount();
    if (position < 0 || position > GetHeaderCount())
        return -1;
    if (replace) {
        // With `replace`, a header that matches is overwritten where it stands; position is then
        // ignored and the index of the match is returned.
        int found = FindHeader(bytes, size);
        if (found >= 0)
            return SetHeader(found, bytes, size);
    }
    int before = GetHeaderCount();
    uint8_t* buffer = AllocHeader(position, size);
    // The count tells whether an entry was added, as a null buffer may just mean size 0.
    if (GetHeaderCount() == before || (size && !buffer))
        return -1;
    if (bytes && size)
        std::memcpy(buffer, bytes, size);
    return position;
}

// Leaves the data blocks alone; RemoveHeadersWithData takes them out before it calls this.
int CTelvaObject::RemoveHeaders(int first, int count)
{
    int n = RemovalRange(GetHeaderCount(), first, count);
    if (n > 0) {
        HeadersChanged(first);
        RemoveRange(m_headerSizes, m_headers, first, n);
    }
    return n;
}

// ---------------------------------------------------------------------------
// Data blocks and record arithmetic

int CTelvaObject::GetDataBlockCount() const
{
    return static_cast<int>(m_blockSizes.size());
}

uint64_t CTelvaObject::GetDataBytes() const
{
    // Added up in 64 bits, since the blocks together may exceed what one 32-bit size can hold.
    uint64_t total = 0;
    for (uint32_t size : m_blockSizes)
        total += size;
    return total;
}

// One record per header and, further down, one block per record: by these rules header h owns
// block h.
int CTelvaObject::GetRecordCount(int header)
{
    return header >= 0 && header < GetHeaderCount() ? 1 : 0;
}

// Gives the index of the first block of a record. Header -1 or the header count means the place
// behind the last block; other headers outside the range, or a negative record, give -1.
int CTelvaObject::GetFirstBlock(int header, int record)
{
    int headers = GetHeaderCount();
    if (header == -1 || header == headers)
        return GetDataBlockCount();
    if (header < 0 || header > headers || record < 0)
        return -1;
    int64_t first = BlocksBefore(header);
    for (int r = 0; r < record; ++r)
        first += GetRecordBlockCount(header, r);
    // The sum is made in 64 bits and capped, so a huge count cannot wrap to a small, wrong index.
    return first > INT_MAX ? INT_MAX : static_cast<int>(first);
}

int64_t CTelvaObject::BlocksBefore(int header)
{
    // The sums are kept from the first header on, so walking the headers
    // in order costs a constant per header.
    if (header <= 0)
        return 0;
    if (m_blocksBefore.empty())
        m_blocksBefore.push_back(0);
    try {
        // Entry i holds the number of blocks in front of header i. Block counts of 2, 0 and 3 give
        // the entries 0, 2, 2, 5, and only missing entries are added.
        while (static_cast<int>(m_blocksBefore.size()) <= header) {
            const int h = static_cast<int>(m_blocksBefore.size()) - 1;
            m_blocksBefore.push_back(m_blocksBefore.back() + GetHeaderBlockCount(h));
        }
    } catch (const std::bad_alloc&) {
        // Without memory for more entries the rest is added up without being stored. A failed
        // push_back leaves the vector as it was, so the last entry is still right.
        int64_t first = m_blocksBefore.back();
        for (int h = static_cast<int>(m_blocksBefore.size()) - 1; h < header; ++h)
            first += GetHeaderBlockCount(h);
        return first;
    }
    return m_blocksBefore[static_cast<size_t>(header)];
}

int CTelvaObject::GetHeaderBlockCount(int header)
{
    return GetRecordCount(header);
}

int CTelvaObject::GetRecordBlockCount(int, int)
{
    return 1;
}

uint8_t* CTelvaObject::GetDataBlock(int index, uint32_t* size) const
{
    if (index < 0 || index >= GetDataBlockCount()) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (size)
        *size = m_blockSizes[index];
    auto& buffer = const_cast<std::vector<uint8_t>&>(m_blocks[index]);
    return buffer.empty() ? nullptr : buffer.data();
}

int CTelvaObject::SetDataBlock(int index, const uint8_t* bytes, uint32_t size)
{
    if (index < 0 || index >= GetDataBlockCount())
        return -1;
    std::vector<uint8_t> saved;
    if (bytes && size && PointsInto(bytes, m_blocks[index])) {
        // The copy goes through AllocateZeroed, so running out of memory here gives -1 instead of
        // an exception, with the block untouched.
        if (!AllocateZeroed(saved, size))
            return -1;
        CopyBytes(saved.data(), bytes, size);
        bytes = saved.data();
    }
    uint8_t* buffer = ReallocDataBlock(index, size);
    if (!buffer)
        return size ? -1 : index;
    if (bytes)
        CopyBytes(buffer, bytes, size);
    return index;
}

int CTelvaObject::AppendDataBlock(const uint8_t* bytes, uint32_t size)
{
    return InsertDataBlock(-1, bytes, size);
}

// Position alone decides which header a new block belongs to, so the caller has to choose it from
// GetFirstBlock and adjust the header counts.
int CTelvaObject::InsertDataBlock(int position, const uint8_t* bytes, uint32_t size)
{
    if (position == -1)
        position = GetDataBlockCount();
    if (position < 0 || position > GetDataBlockCount())
        return -1;
    int before = GetDataBlockCount();
    uint8_t* buffer = AllocDataBlock(position, size);
    // As with headers, a changed count proves the insertion, because size 0 gives a null buffer.
    if (GetDataBlockCount() == before || (size && !buffer))
        return -1;
    if (bytes && size)
        CopyBytes(buffer, bytes, size);
    return position;
}

// The headers are not told, so a caller has to remove or change the header that counted these
// blocks too.
int CTelvaObject::RemoveDataBlocks(int first, int count)
{
    int n = RemovalRange(GetDataBlockCount(), first, count);
    if (n > 0)
        RemoveRange(m_blockSizes, m_blocks, first, n);
    return n;
}

// ---------------------------------------------------------------------------
// Children, contents, parent

int CTelvaObject::GetChildCount() const
{
    return m_children ? static_cast<int>(m_children->size()) : 0;
}

CItemList* CTelvaObject::GetChildren() const
{
    return m_children;
}

// Merges the source header by header: one that FindHeader knows replaces the header and blocks
// here, any other is appended. On failure the headers merged so far stay and the source is not
// deleted, even with consume.
bool CTelvaObject::TakeContents(CTelvaObject* source, bool consume)
{
    if (!source)
        return false;
    // Merging an item into itself changes nothing, and consume must not delete it.
    if (source == this)
        return true;
    for (int i = 0; i < source->GetHeaderCount(); ++i) {
        uint16_t headerSize = 0;
        const uint8_t* header = source->GetHeader(i, &headerSize);
        if (!header && headerSize) {
            ShowError(kMsgOutOfMemory);
            return false;
        }

        int k = FindHeader(header, headerSize);
        int oldBlocks = 0;
        int at;
        if (k >= 0) {
            // Read before SetHeader, as the new header may count a different number of blocks.
            oldBlocks = GetHeaderBlockCount(k);
            at = GetFirstBlock(k, 0);
        } else {
            at = GetDataBlockCount();
        }
        if (at < 0 || at > GetDataBlockCount())
            at = GetDataBlockCount();

        // The new blocks go in front of the old ones first, and the old
        // ones go only once the copy is complete: running out of memory
        // half-way leaves this header as it was instead of empty.
        int from = source->GetFirstBlock(i, 0);
        int n = source->GetHeaderBlockCount(i);
        int inserted = 0;
        bool ok = true;
        for (int b = from; from >= 0 && b < from + n && b < source->GetDataBlockCount(); ++b) {
            uint32_t blockSize = 0;
            const uint8_t* block = source->GetDataBlock(b, &blockSize);
            if (InsertDataBlock(at + inserted, block, blockSize) < 0) {
                ok = false;
                break;
            }
            ++inserted;
        }
        // The header changes only after its blocks are in, so up to this point removing the
        // inserted blocks is enough to undo the step.
        if (ok)
            ok = k >= 0 ? SetHeader(k, header, headerSize) >= 0
                        : (k = AppendHeader(header, headerSize, false)) >= 0;
        if (!ok) {
            if (inserted > 0)
                RemoveDataBlocks(at, inserted);
            ShowError(kMsgOutOfMemory);
            return false;
        }
        // With 2 old blocks at 5 and 3 new ones, the new blocks take 5 to 7, the old ones have
        // moved to 8 and 9, and those two go here.
        if (oldBlocks > 0)
            RemoveDataBlocks(at + inserted, oldBlocks);
    }
    if (consume)
        delete source;
    return true;
}

CTelvaObject* CTelvaObject::GetParent() const
{
    return m_parent;
}

// The parent is only noted, not owned: the destructor does not touch it.
void CTelvaObject::SetParent(CTelvaObject* parent)
{
    m_parent = parent;
}

// ---------------------------------------------------------------------------
// Classification

int CTelvaObject::GetCompatibilityGroup()
{
    return 2;
}

unsigned CTelvaObject::GetCapabilities()
{
    return 3;
}

int CTelvaObject::GetFamily()
{
    return 0;
}

// Compares class names only, not contents; null is never the same item.
bool CTelvaObject::IsSameItem(CTelvaObject* other)
{
    return other && std::strcmp(GetClassName(), other->GetClassName()) == 0;
}

bool CTelvaObject::HasCapabilities(unsigned mask)
{
    // Every bit of the mask must be present. With capabilities 3, mask 2 passes and mask 4 does
    // not; mask 0 passes in any case.
    return (GetCapabilities() & mask) == mask;
}

bool CTelvaObject::CanOpenEntry(int, int, int)
{
    return true;
}

bool CTelvaObject::IsProgramText()
{
    return false;
}

bool CTelvaObject::IsCountedWhenLast()
{
    return true;
}

// ---------------------------------------------------------------------------
// Clearing, editor bridge, transfer and file hooks

void CTelvaObject::Clear()
{
    ClearAll();
}

CDibBlock CTelvaObject::MakeScreenBitmap()
{
    return CDibBlock();
}

bool CTelvaObject::StoreFromEditor(IEditBuffer*, int)
{
    return false;
}

void CTelvaObject::ShowInEditor(IEditBuffer* edit, int)
{
    if (edit)
        edit->InsertAtCaret(std::string(GetClassName()) + "\r\n");
}

void CTelvaObject::PrepareTransfer(CLinkChannel* link)
{
    // A plain item counts its packets and shows no range; the families set
    // up their own progress display.
    if (!link)
        return;
    link->StartItemCount(static_cast<uint16_t>(m_dataBlockLimit));
    link->SetProgressRange(0, 0, true);
}

// Like the two hooks that follow, this reads nothing and leaves its arguments alone; true means no
// failure, not that data arrived.
bool CTelvaObject::ReadRawItemData(CRawItemFile*)
{
    return true;
}

bool CTelvaObject::ReceiveAllData(CLinkChannel*)
{
    return true;
}

bool CTelvaObject::ReadHeaderRecord(CTextFile*, uint8_t*, uint16_t)
{
    return true;
}

bool CTelvaObject::ReadDataRecords(CTextFile*, int* count)
{
    if (count)
        *count = 0;
    return true;
}

bool CTelvaObject::NeedsEndPacket()
{
    return true;
}

CTelvaObject* CTelvaObject::ConvertToCatalogItem()
{
    return nullptr;
}

// ---------------------------------------------------------------------------
// Header search and raw allocation

int CTelvaObject::FindHeader(const uint8_t* bytes, uint16_t size)
{
    if (!bytes || size == 0)
        return -1;
    if (GetHeaderCount() >= kIndexedFrom) {
        CHeaderKey key;
        // A header of kind keyNever matches nothing, and keyNone falls through to the comparison
        // below. Equal keys must mean the same as CompareHeader giving 0, or the result would
        // change once an item reaches 16 headers.
        switch (GetHeaderKey(bytes, size, key)) {
        case keyNever:
            return -1;
        case keyMade:
            return FindByKey(key);
        case keyNone:
            break;
        }
    }
    for (int i = 0; i < GetHeaderCount(); ++i) {
        // The lowest matching index wins, as it does in the key index.
        if (CompareHeader(GetHeader(i), bytes, size) == 0)
            return i;
    }
    return -1;
}

// Makes the header's key anew, which settles the case of two different keys with the same hash.
bool CTelvaObject::HasKey(int header, const CHeaderKey& key) const
{
    CHeaderKey own;
    uint16_t size = 0;
    const uint8_t* bytes = GetHeader(header, &size);
    return GetHeaderKey(bytes, size, own) == keyMade && own == key;
}

int CTelvaObject::FindByKey(const CHeaderKey& key)
{
    try {
        if (!m_headerIndex)
            m_headerIndex = std::make_unique<CHeaderIndex>();
        CHeaderIndex& index = *m_headerIndex;
        // Takes in only the headers added since the last search; covered moves on for headers
        // without a key as well.
        for (const int count = GetHeaderCount(); index.covered < count; ++index.covered) {
            CHeaderKey own;
            uint16_t size = 0;
            const uint8_t* header = GetHeader(index.covered, &size);
            if (GetHeaderKey(header, size, own) != keyMade)
                continue;
            // Grows before more than half of the slots are used. The first key makes 64 slots, and
            // the 33rd doubles them to 128, as 2 * 33 exceeds 64.
            if (2 * (index.used + 1) > static_cast<int>(index.slots.size())) {
                std::vector<CHeaderIndex::Slot> larger(std::max<size_t>(64, 2 * index.slots.size()));
                for (const CHeaderIndex::Slot& slot : index.slots) {
                    if (slot.header < 0)
                        continue;
                    size_t at = slot.hash & (larger.size() - 1);
                    // Takes the next free slot, wrapping at the end. Since the table is at most
                    // half full, a free slot exists and the loop ends.
                    while (larger[at].header >= 0)
                        at = (at + 1) & (larger.size() - 1);
                    larger[at] = slot;
                }
                index.slots.swap(larger);
            }
            const uint32_t hash = HashOf(own);
            const size_t mask = index.slots.size() - 1;
            size_t at = hash & mask;
            bool known = false;
            for (; index.slots[at].header >= 0; at = (at + 1) & mask) {
                if (index.slots[at].hash == hash && HasKey(index.slots[at].header, own)) {
                    known = true;  // the first header of the key stays
                    break;
                }
            }
            if (!known) {
                index.slots[at] = {hash, index.covered};
                ++index.used;
            }
        }
        const uint32_t hash = HashOf(key);
        const size_t mask = index.slots.size() - 1;
        // The table is empty when no header has a key; the mask is then meaningless, so emptiness
        // is tested before any slot is read. A free slot ends the search, because single slots are
        // never taken out.
        for (size_t at = hash & mask; !index.slots.empty() && index.slots[at].header >= 0; at = (at + 1) & mask) {
            if (index.slots[at].hash == hash && HasKey(index.slots[at].header, key))
                return index.slots[at].header;
        }
        return -1;
    } catch (const std::bad_alloc&) {
        // The index may be half built, so it is thrown away whole and the next search starts
        // afresh.
        m_headerIndex.reset();
    }
    // No memory for the index: header by header, as small items are.
    for (int i = 0; i < GetHeaderCount(); ++i)
        if (HasKey(i, key))
            return i;
    return -1;
}

// A result other than 0 means no match, so with this comparison a header is always added, never
// replaced.
int CTelvaObject::CompareHeader(const uint8_t*, const uint8_t*, uint16_t)
{
    return -1;
}

// keyNone sends FindHeader to CompareHeader, whatever the number of headers.
CTelvaObject::HeaderKeyKind CTelvaObject::GetHeaderKey(const uint8_t*, uint16_t, CHeaderKey&) const
{
    return keyNone;
}

void CTelvaObject::HeadersChanged(int first)
{
    // A header added right behind the covered ones leaves the index valid; the next search takes
    // it in.
    if (m_headerIndex && first < m_headerIndex->covered)
        m_headerIndex.reset();
    // Sums up to header `first` count only the headers in front of it.
    if (first < 0)
        first = 0;
    // A change at header 2 keeps entries 0 to 2, as entry 2 counts only headers 0 and 1.
    if (static_cast<int>(m_blocksBefore.size()) > first + 1)
        m_blocksBefore.resize(static_cast<size_t>(first) + 1);
}

uint8_t* CTelvaObject::AllocHeader(int position, uint16_t size)
{
    if (position == -1)
        position = GetHeaderCount();
    if (position < 0 || position > GetHeaderCount() || GetHeaderCount() >= kMaxEntries)
        return nullptr;
    std::vector<uint8_t> buffer;
    // Obtained before HeadersChanged, so a failed allocation costs neither of the caches.
    if (!AllocateZeroed(buffer, size))
        return nullptr;
    // Headers behind the new one move up a place.
    HeadersChanged(position);
    return InsertEntry(m_headerSizes, m_headers, position, size, buffer);
}

uint8_t* CTelvaObject::ReallocHeader(int index, uint16_t size)
{
    if (index < 0 || index >= GetHeaderCount())
        return nullptr;
    // The new buffer is obtained before the old one goes, so a failure
    // leaves the header as it was.
    std::vector<uint8_t> buffer;
    if (!AllocateZeroed(buffer, size))
        return nullptr;
    // A new header may bring another key or block count, so the caches are cut even though no
    // header moves.
    HeadersChanged(index);
    m_headers[index].swap(buffer);
    m_headerSizes[index] = size;
    return size ? m_headers[index].data() : nullptr;
}

uint8_t* CTelvaObject::AllocDataBlock(int position, uint32_t size)
{
    if (position == -1)
        position = GetDataBlockCount();
    if (position < 0 || position > GetDataBlockCount() || GetDataBlockCount() >= kMaxEntries)
        return nullptr;
    std::vector<uint8_t> buffer;
    if (!AllocateZeroed(buffer, size))
        return nullptr;
    return InsertEntry(m_blockSizes, m_blocks, position, size, buffer);
}

uint8_t* CTelvaObject::ReallocDataBlock(int index, uint32_t size)
{
    if (index < 0 || index >= GetDataBlockCount())
        return nullptr;
    std::vector<uint8_t> buffer;
    if (!AllocateZeroed(buffer, size))
        return nullptr;
    // The old bytes pass to the local buffer and are freed on return, which ends any pointer
    // GetDataBlock gave for this block.
    m_blocks[index].swap(buffer);
    m_blockSizes[index] = size;
    return size ? m_blocks[index].data() : nullptr;
}

// ---------------------------------------------------------------------------
// Byte helpers

int CTelvaObject::Trimmed(const uint8_t* bytes, int length, uint8_t pad)
{
    if (!bytes || length < 1)
        return 0;
    // Only padding at the end is cut: "A B" and two blanks, length 5 with a blank as pad, give 3;
    // padding alone gives 0.
    while (length > 0 && bytes[length - 1] == pad)
        --length;
    return length;
}

int CTelvaObject::TrimmedLength(const uint8_t* bytes, int length, uint8_t pad)
{
    return Trimmed(bytes, length, pad);
}

uint8_t* CTelvaObject::CopyBytes(uint8_t* destination, const uint8_t* source, uint32_t length)
{
    if (!destination || !source || length == 0)
        return destination;
    uint8_t* to = destination;
    while (length > 0) {
        // 70000 bytes go as 32767, 32767 and 4466. Pieces run front to back, so overlapping ranges
        // longer than one piece need the destination in front of the source.
        uint32_t piece = length >= 32768 ? kCopyPiece : length;
        std::memmove(to, source, piece);
        to += piece;
        source += piece;
        length -= piece;
    }
    return destination;
}

uint32_t CTelvaObject::GetBigEndian(const uint8_t* bytes, int n)
{
    return GetBig(bytes, n);
}

void CTelvaObject::PutBigEndian(uint32_t value, uint8_t* bytes, int n)
{
    PutBig(value, bytes, n);
}
