/*
 * Turns catalog text or raw packets into a list of items, and writes such a list back in either
 * form. Both readers run the same loop: create an item from its header, check and append that
 * header, let the item read its own data, then wrap it and hand it to the list. A failure discards
 * the whole list and returns null, while the writers count a null list as success with nothing
 * written.
 */
#include "items/FamilyBFiles.h"

#include "items/CRawItemFile.h"
#include "items/CTelvaObject4.h"
#include "items/CTextFile.h"
#include "items/CTlv4Collection.h"
#include "items/FamilyBHeaderLines.h"
#include "items/WriteLeafItems.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <cstring>

namespace {

constexpr uint16_t kHeader = CTelvaObject4::kHeaderSize;

// Takes over item and list, so the caller may not touch either afterwards. The item may be null
// when none exists yet.
CItemList* CatalogFailed(CTextFile* reader, CTelvaObject* item, CItemList* list)
{
    reader->ShowLineError(reader->GetLineNumber());
    delete item;
    DestroyList(list);
    return nullptr;
}

CItemList* RawFailed(CTelvaObject* item, CItemList* list)
{
    delete item;
    DestroyList(list);
    return nullptr;
}

} // namespace

// The last byte brings the sum of the bytes after the colon to 0 modulo 256: 69 + 78 + 68 + 45 x
// 255 = 11690, low byte 0xAA, and 0xAA + 0x56 = 0x100.
const uint8_t kFamilyBEndPacket[50] = {
    ':', 'E', 'N', 'D',
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x56,
};

CItemList* ReadFamilyBCatalog(CTextFile* reader)
{
    auto* list = new CItemList;
    bool started = false;
    for (;;) {
        uint8_t header[kHeader];
        // Refilled for every record, so a field the text leaves empty reads as 0xFF and not as a
        // leftover of the previous record.
        std::memset(header, 0xFF, sizeof header);
        RecordStart start = ReadHeaderRecordStart(reader, header, started);
        if (start == RecordStart::EndOfFile)
            return list;
        if (start == RecordStart::Failed)
            return CatalogFailed(reader, nullptr, list);
        started = true;

        CTelvaObject4* item = CreateFamilyBItem(header, kHeader);
        if (!item)
            return CatalogFailed(reader, nullptr, list);
        if (!item->ReadHeaderRecord(reader, header, kHeader) || !item->CheckHeader(header, kHeader) ||
            item->AppendHeader(header, kHeader, true) < 0)
            return CatalogFailed(reader, item, list);
        int count = 0;
        if (!item->ReadDataRecords(reader, &count) || !reader->ChargeBlockBytes(item->GetDataBytes()))
            return CatalogFailed(reader, item, list);
        // From here on the wrapper stands for the item, so a failed AddOrMerge frees wrapped and
        // no longer item.
        CTelvaObject* wrapped = item->WrapForCatalog();
        if (!wrapped)
            return CatalogFailed(reader, item, list);
        if (!AddOrMerge(list, wrapped, true))
            return CatalogFailed(reader, wrapped, list);
    }
}

bool WriteFamilyBCatalog(CTextFile* writer, CItemList* list)
{
    if (!list)
        return true;
    return WriteLeafItems<CTelvaObject4, CTlv4Collection>(
        list, writer->GetFileName(), [writer](CTelvaObject4* item) { return item->WriteCatalogEntry(writer); });
}

CItemList* ReadFamilyBRaw(CRawItemFile* file, const uint8_t* first, uint16_t length)
{
    auto* list = new CItemList;
    uint8_t header[kHeader];
    std::memset(header, 0xFF, sizeof header);
    if (first)
        std::memcpy(header, first, length < kHeader ? length : kHeader);
    for (;;) {
        CTelvaObject4* item = CreateFamilyBItem(header, kHeader);
        if (!item)
            return list;  // an unknown header ends the items
        if (!item->CheckHeader(header, kHeader)) {
            ShowError(kMsgBadFormat, file->GetFileName().c_str());
            return RawFailed(item, list);
        }
        if (item->AppendHeader(header, kHeader, false) < 0) {
            ShowError(kMsgOutOfMemory);
            return RawFailed(item, list);
        }
        if (!item->ReadRawItemData(file))
            return RawFailed(item, list);
        // Asked before wrapping, because the item may be gone once AddOrMerge has taken it over.
        bool needsEnd = item->NeedsEndPacket();
        CTelvaObject* wrapped = item->WrapForCatalog();
        if (!wrapped)
            return RawFailed(item, list);
        if (!AddOrMerge(list, wrapped, true))
            return RawFailed(wrapped, list);
        if (!needsEnd)
            return list;
        if (!file->ReadPacket(header, kHeader, 0))
            return RawFailed(nullptr, list);
        // Tested before the loop goes round, since the packet would otherwise be taken for an item
        // header.
        if (std::memcmp(header, "END", 3) == 0)
            return list;
    }
}

bool WriteFamilyBRaw(CRawItemFile* file, CItemList* list, bool nested)
{
    if (!list)
        return true;
    if (!WriteLeafItems<CTelvaObject4, CTlv4Collection>(
            list, file->GetFileName(), [file](CTelvaObject4* item) { return item->WriteRawItem(file); }))
        return false;
    if (!nested && !list->empty() && list->back() && list->back()->NeedsEndPacket())
        return file->WriteExact(kFamilyBEndPacket, sizeof kFamilyBEndPacket);
    return true;
}
