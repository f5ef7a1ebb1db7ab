#pragma once
// The root of every calculator data item. An item stores what the
// calculator exchanges over the link: header blocks (16-bit sizes), each
// followed by its data blocks (32-bit sizes, zero-filled, may exceed 64 KB),
// grouped per header into data records, plus child items for groups.
//
// Indices are signed; -1 means "the end" for insertions and "all entries"
// for removals. Failures are return values: null, -1 or 0/false.

#include "platform/ByteOrder.h"
#include "platform/DibBlock.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTelvaObject;
class CLinkChannel;
class CRawItemFile;
class CTextFile;
class IEditBuffer;

// A plain list of item pointers. Whoever holds the list owns its items.
using CItemList = std::vector<CTelvaObject*>;

// The bytes that tell the headers of a class apart (a name and a group
// name, say): two headers compare equal exactly when their keys are.
struct CHeaderKey {
    uint8_t size = 0;
    uint8_t bytes[16] = {};

    bool operator==(const CHeaderKey& other) const;
    // The fields (offset, width) of `header` one after the other, at most
    // 16 bytes in all.
    void Assign(const uint8_t* header, std::initializer_list<std::pair<int, int>> fields);
};

class CTelvaObject {
public:
    CTelvaObject();
    virtual ~CTelvaObject();
    CTelvaObject(const CTelvaObject&) = delete;
    CTelvaObject& operator=(const CTelvaObject&) = delete;

    // Run-time class name ("CTelvaObject", "CTlv4List", ...). Every class
    // returns its own; IsSameItem compares these.
    virtual const char* GetClassName() const;

    // Instances, catalog placement and names.
    virtual CTelvaObject* NewInstance() const;
    virtual CTelvaObject* Duplicate(const int16_t* headers = nullptr, int count = 0);
    virtual CTelvaObject* WrapForCatalog();
    virtual int GetEntryCount();
    virtual std::string GetDisplayName();
    virtual std::string GetEntryName(int entry);
    virtual std::string GetGroupName(int header);
    virtual int16_t CreateNew(const std::string& name, const std::string& groupName);

    // Headers.
    virtual int RemoveHeadersWithData(int first, int count);
    virtual int GetHeaderCount() const;
    virtual uint8_t* GetHeader(int index, uint16_t* size = nullptr) const;
    virtual int SetHeader(int index, const uint8_t* bytes, uint16_t size);
    virtual int AppendHeader(const uint8_t* bytes, uint16_t size, bool replace);
    virtual int InsertHeader(int position, const uint8_t* bytes, uint16_t size, bool replace);
    virtual int RemoveHeaders(int first, int count);

    // Data blocks and record arithmetic.
    virtual int GetDataBlockCount() const;
    virtual int GetRecordCount(int header);
    virtual int GetFirstBlock(int header, int record);
    virtual int GetHeaderBlockCount(int header);
    virtual int GetRecordBlockCount(int header, int record);
    virtual uint8_t* GetDataBlock(int index, uint32_t* size = nullptr) const;
    virtual int SetDataBlock(int index, const uint8_t* bytes, uint32_t size);
    virtual int AppendDataBlock(const uint8_t* bytes, uint32_t size);
    virtual int InsertDataBlock(int position, const uint8_t* bytes, uint32_t size);
    virtual int RemoveDataBlocks(int first, int count);
    // The sizes of all data blocks added up.
    uint64_t GetDataBytes() const;

    // Children, contents, parent.
    virtual int GetChildCount() const;
    virtual CItemList* GetChildren() const;
    virtual bool TakeContents(CTelvaObject* source, bool consume);
    virtual CTelvaObject* GetParent() const;
    virtual void SetParent(CTelvaObject* parent);

    // Classification.
    virtual int GetCompatibilityGroup();
    virtual unsigned GetCapabilities();
    virtual int GetFamily();
    virtual bool IsSameItem(CTelvaObject* other);
    virtual bool HasCapabilities(unsigned mask);
    virtual bool CanOpenEntry(int reserved1, int reserved2, int entry);
    virtual bool IsProgramText();
    virtual bool IsCountedWhenLast();

    // Clearing, editor bridge, transfer and file hooks.
    virtual void Clear();
    virtual CDibBlock MakeScreenBitmap();
    // True when the edited text was stored; false leaves the item as it was
    // (a kind without editable text, a text beyond the block limit, no
    // memory).
    virtual bool StoreFromEditor(IEditBuffer* edit, int header);
    virtual void ShowInEditor(IEditBuffer* edit, int header);
    virtual void PrepareTransfer(CLinkChannel* link);
    virtual bool ReadRawItemData(CRawItemFile* file);
    virtual bool ReceiveAllData(CLinkChannel* link);
    virtual bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length);
    virtual bool ReadDataRecords(CTextFile* reader, int* count);
    virtual bool NeedsEndPacket();
    virtual CTelvaObject* ConvertToCatalogItem();

    // Header search and raw allocation. Items of many headers find
    // them through an index of their keys (GetHeaderKey), kept up to date
    // by the header operations below; the first header that compares equal
    // is found either way.
    virtual int FindHeader(const uint8_t* bytes, uint16_t size);
    virtual int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size);
    // The key of a header of this class (`size` bytes): keyMade and `key`
    // set; keyNever for a header that compares equal to none; keyNone when
    // the class has no keys (FindHeader then compares header by header).
    enum HeaderKeyKind { keyNone, keyNever, keyMade };
    virtual HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const;
    virtual uint8_t* AllocHeader(int position, uint16_t size);
    virtual uint8_t* ReallocHeader(int index, uint16_t size);
    virtual uint8_t* AllocDataBlock(int position, uint32_t size);
    virtual uint8_t* ReallocDataBlock(int index, uint32_t size);

    // Byte helpers.
    virtual int TrimmedLength(const uint8_t* bytes, int length, uint8_t pad);
    virtual uint8_t* CopyBytes(uint8_t* destination, const uint8_t* source, uint32_t length);
    virtual uint32_t GetBigEndian(const uint8_t* bytes, int n);
    virtual void PutBigEndian(uint32_t value, uint8_t* bytes, int n);

    int GetHeaderLimit() const { return m_headerLimit; }
    int GetDataBlockLimit() const { return m_dataBlockLimit; }

    // Indices are signed 16-bit everywhere in the item code, so an item never
    // holds more headers or data blocks than this; insertions beyond fail.
    static constexpr int kMaxEntries = 32767;

    // Test hook: header and data buffers larger than `bytes` fail as if
    // memory had run out. SIZE_MAX (the default) removes the limit.
    static void SetAllocationLimitForTesting(size_t bytes);

protected:
    // Same helper without an object, for code that has only bytes (the
    // big-endian ones are GetBig and PutBig of platform/ByteOrder.h).
    static int Trimmed(const uint8_t* bytes, int length, uint8_t pad);

    // A zero-filled buffer of `size` bytes in `out`; false (and `out`
    // untouched) when the memory is not there.
    static bool AllocateZeroed(std::vector<uint8_t>& out, size_t size);
    // Drops every header, data block and child, releasing the arrays.
    void ClearAll();
    // Headers from `first` on have moved or changed. The header operations
    // say so themselves; code that writes into a header's bytes where they
    // stand (GetHeader's pointer) must say so too, or FindHeader may go by
    // the key the header had.
    void HeadersChanged(int first);
    // The data blocks of the headers in front of `header` (the sum of their
    // GetHeaderBlockCount), which must follow from the header bytes alone.
    int64_t BlocksBefore(int header);

    std::vector<uint16_t> m_headerSizes;
    std::vector<std::vector<uint8_t>> m_headers;  // entry i empty when size i is 0
    std::vector<uint32_t> m_blockSizes;
    std::vector<std::vector<uint8_t>> m_blocks;   // each its own zero-filled block
    CItemList* m_children;
    CTelvaObject* m_parent = nullptr;
    int16_t m_headerLimit = 16000;
    int16_t m_dataBlockLimit = 16000;

private:
    class CHeaderIndex;
    // Made at the first search of an item of many headers.
    std::unique_ptr<CHeaderIndex> m_headerIndex;
    // BlocksBefore of headers 0 .. size - 1.
    std::vector<int64_t> m_blocksBefore;
    int FindByKey(const CHeaderKey& key);
    bool HasKey(int header, const CHeaderKey& key) const;
};

// Item lists.
// AddOrMerge: merges the item into the first list item that IsSameItem,
// else appends it (a Duplicate when ownership is not taken). Null on
// failure, and then the item stays with the caller whatever the flag. With
// ownership a merged item no longer exists; the list item that took its
// contents is returned instead. An item already in the list is left alone.
// MergeLists with ownership moves each item out of the source once merged
// and destroys the emptied source; on failure the source keeps the rest.
CTelvaObject* AddOrMerge(CItemList* list, CTelvaObject* item, bool takeOwnership);
bool MergeLists(CItemList* list, CItemList* source, bool takeOwnership);
int CountHeaders(const CItemList* list);
int RemoveItem(CItemList* list, CTelvaObject* item);
CTelvaObject* ContainsItem(const CItemList* list, CTelvaObject* item);
void DestroyItems(CItemList* list);
void DestroyList(CItemList* list);
// A list its holder owns: destroyed with its items (DestroyList).
struct ListDeleter {
    void operator()(CItemList* list) const { DestroyList(list); }
};
using ListPtr = std::unique_ptr<CItemList, ListDeleter>;
bool SameCompatibilityGroup(const CItemList* list, const CItemList* other);
bool HasCompatibilityGroup(const CItemList* list, int group);
