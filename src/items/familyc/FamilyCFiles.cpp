/*
 * Reads and writes item lists in two forms, as catalog text and as raw packets. Both readers run
 * the same loop: get a header into a fixed block, let CreateFamilyCItem choose the item from it,
 * append the header, read the data, wrap the item and merge it into the list. Until the merge
 * succeeds the loop owns the item, so each failure path deletes it together with the list. The
 * writers pass the list to WriteLeafItems with a callback that writes one item.
 */
#include "items/familyc/FamilyCFiles.h"

#include "items/CRawItemFile.h"
#include "items/CTextFile.h"
#include "items/WriteLeafItems.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/CTlv5ClassSet.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/CTlv5Mcs.h"
#include "items/familyc/FamilyCRecords.h"
#include "items/familyc/FamilyCTypes.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {


constexpr uint16_t kHeader = CTelvaObject5::kHeaderSize;

// Reads one line; `end` is set at the end of the file. False on a read
// error (the reader has shown its message).
bool ReadOne(CTextFile* reader, std::string& line, bool& end)
{
    if (!reader->ReadLine(line))
        return false;
    // A blank line still carries its line end characters, so an empty string can stand for the end
    // of the file.
    end = line.empty();
    return true;
}

// Result of the first look at a header record.
enum class Start { found, endOfFile, readError };

Start SkipToHeaderRecord(CTextFile* reader)
{
    std::string line;
    bool end = false;
    for (;;) {
        if (!ReadOne(reader, line, end))
            return Start::readError;
        if (end)
            return Start::endOfFile;
        if (MatchesKeyword(line, kHeaderRecord))
            return Start::found;
    }
}

// The fields every header record has: Format for all tags; type number,
// file name and option name at their MCS1 places for MCS1 headers only
// (other tags keep 0xFF there). False for a missing field or a bad value;
// `formatLine` gets the line of the Format field.
bool ReadCommonFields(CTextFile* reader, uint8_t* block, int& formatLine)
{
    std::string line;
    int at = 0;
    if (!SkipToKeyword(reader, "Format", line, &at))
        return false;
    formatLine = reader->GetLineNumber();
    std::string format;
    if (!EscapeToTokens(WordValue(line, at), format) || format.empty())
        return false;
    // At most four bytes are copied. A three-byte format leaves the fourth byte at the 0xFF the
    // caller filled in.
    std::memcpy(block, format.data(), format.size() < 4 ? format.size() : 4);
    bool mcs = std::memcmp(block, "MCS1", 4) == 0;

    if (!SkipToKeyword(reader, "Type Number", line, &at))
        return false;
    std::string value = WordValue(line, at);
    // The line must be there for other tags too, but its value is then ignored. An empty value is
    // accepted and leaves the byte at 0xFF; the limit of 255 keeps the cast to one byte lossless.
    if (mcs && !value.empty()) {
        uint32_t type = 0;
        if (!ParseDecimal(value, 255, type))
            return false;
        block[CTlv5Mcs::kTypeNumber] = static_cast<uint8_t>(type);
    }
    if (!SkipToKeyword(reader, "File Name", line, &at))
        return false;
    value = WholeValue(line, at);
    // Only the name's own bytes are stored, so the 0xFF fill behind a shorter name marks its end.
    if (mcs && !value.empty() && !StoreName(block + CTlv5Mcs::kFileName, CTlv5Mcs::kNameWidth, value))
        return false;
    if (!SkipToKeyword(reader, "Option Name", line, &at))
        return false;
    value = WholeValue(line, at);
    if (mcs && !value.empty() && !StoreName(block + CTlv5Mcs::kOptionName, CTlv5Mcs::kNameWidth, value))
        return false;
    return true;
}

// Takes over both the item and the list and returns null, so a caller can return its result
// directly. A message of 0 shows nothing and is used where the failure was already reported or is
// reported by the callee.
CItemList* FailRead(CItemList* list, CTelvaObject* item, long message, int line)
{
    if (message)
        ShowError(message, line);
    delete item;
    DestroyList(list);
    return nullptr;
}

// Message 6006 for the line, naming the file.
CItemList* FailLine(CTextFile* reader, CItemList* list, CTelvaObject* item, int line)
{
    reader->ShowLineError(line);
    return FailRead(list, item, 0, 0);
}

} // namespace

bool HoldsClassSetItems(const CItemList* list)
{
    if (!list)
        return false;
    for (CTelvaObject* item : *list) {
        if (!item)
            continue;
        // A class set without headers does not count. The search goes on into its children, and a
        // null child list simply gives false.
        if (dynamic_cast<CTlv5ClassSet*>(item) && item->GetHeaderCount() > 0)
            return true;
        if (HoldsClassSetItems(item->GetChildren()))
            return true;
    }
    return false;
}

void MakeFamilyCEndPacket(uint8_t packet[40])
{
    packet[0] = ':';
    MakeFamilyCEndBlock(packet + 1);
    uint8_t sum = 0;
    // The sum leaves out the ':' and covers the 38 bytes after it; its negation makes bytes 1 to
    // 39 add up to 0 modulo 256. "END1" adds up to 0x108 and 34 bytes of 0xFF take away 0x22,
    // which leaves 0xE6 in one byte and gives the checksum 0x1A.
    for (int i = 1; i <= 38; ++i)
        sum = static_cast<uint8_t>(sum + packet[i]);
    packet[39] = static_cast<uint8_t>(-sum);
}

// ---------------------------------------------------------------------------
// Catalog files

CItemList* ReadFamilyCCatalog(CTextFile* reader)
{
    if (!reader)
        return nullptr;
    auto* list = new (std::nothrow) CItemList;
    if (!list) {
        ShowError(kMsgOutOfMemory);
        return nullptr;
    }
    for (bool first = true;; first = false) {
        uint32_t position = 0;
        int lineNumber = 0;
        // Remembered before the search because each header record is read twice: once for the
        // fields that decide the item's class, then in full by the item itself.
        if (!reader->GetReadPosition(&position, &lineNumber))
            return FailRead(list, nullptr, 0, 0);
        switch (SkipToHeaderRecord(reader)) {
        case Start::readError:
            return FailRead(list, nullptr, 0, 0);
        case Start::endOfFile:
            // A file without a single header record is an error. After at least one complete item,
            // the end of the file is the normal end of the list.
            if (first)
                return FailLine(reader, list, nullptr, reader->GetLineNumber());
            return list;
        case Start::found:
            break;
        }

        uint8_t block[kHeader];
        // Fields that the record does not give keep this fill, and name fields rely on it for
        // their end.
        std::memset(block, 0xFF, sizeof block);
        int formatLine = 0;
        if (!ReadCommonFields(reader, block, formatLine))
            return FailLine(reader, list, nullptr, reader->GetLineNumber());
        // Goes back to before the "%Header Record" line. The line number is restored too, so later
        // messages still name the right line.
        if (!reader->SetReadPosition(position, lineNumber))
            return FailRead(list, nullptr, 0, 0);

        CTelvaObject5* item = CreateFamilyCItem(block, kHeader);
        // Uses the line of the Format field, not the reader's current line, which now lies at the
        // start of the search.
        if (!item)
            return FailLine(reader, list, nullptr, formatLine);
        if (!item->ReadHeaderRecord(reader, block, kHeader))
            return FailLine(reader, list, item, reader->GetLineNumber());
        if (item->AppendHeader(block, kHeader, true) < 0)
            return FailRead(list, item, kMsgOutOfMemory, 0);
        uint32_t size = 0;
        // The item's data bytes are also charged to the reader, and a refused charge ends the read
        // like a bad line.
        if (!item->ReadDataRecord(reader, &size) || !reader->ChargeBlockBytes(item->GetDataBytes()))
            return FailLine(reader, list, item, reader->GetLineNumber());

        // From here on the loop handles only `wrapped`: it either goes into the list or is
        // deleted.
        CTelvaObject* wrapped = item->WrapForCatalog();
        if (!AddOrMerge(list, wrapped, true)) {
            // The merge has shown its message; the item is still ours.
            delete wrapped;
            DestroyList(list);
            return nullptr;
        }
    }
}

bool WriteFamilyCCatalog(CTextFile* writer, CItemList* list)
{
    if (!writer || !list)
        return false;
    // Refused before anything is written: the saved file would silently
    // lack them.
    if (HoldsClassSetItems(list)) {
        ShowError(kMsgClassSetInCatalog, writer->GetFileName().c_str());
        return false;
    }
    // An item of the other line fails: the caller converts lists first.
    return WriteLeafItems<CTelvaObject5, CTlv5Collection>(
        list, writer->GetFileName(), [writer](CTelvaObject5* item) { return item->WriteCatalogEntry(writer); });
}

// ---------------------------------------------------------------------------
// Raw item files

CItemList* ReadFamilyCRaw(CRawItemFile* file, const uint8_t* header, uint16_t length)
{
    // The length must match exactly, since kHeader bytes are copied from `header` below.
    if (!file || !header || length != kHeader) {
        ShowError(kMsgBadAttributes);
        return nullptr;
    }
    auto* list = new (std::nothrow) CItemList;
    if (!list) {
        ShowError(kMsgOutOfMemory);
        return nullptr;
    }
    uint8_t block[kHeader];
    std::memcpy(block, header, kHeader);
    for (bool first = true;; first = false) {
        CTelvaObject5* item = CreateFamilyCItem(block, kHeader);
        if (!item) {
            // A tag or type outside the tables ends the list. Nothing at all
            // readable is an unknown file, not an empty one.
            if (first && FindFamilyCTag(block) != kTagEnd)
                return FailRead(list, nullptr, kMsgBadAttributes, 0);
            // Reached with an empty list when the first header is already the end tag, and with
            // the items read so far when a later header gives no item.
            return list;
        }
        if (item->AppendHeader(block, kHeader, false) < 0)
            return FailRead(list, item, kMsgOutOfMemory, 0);
        if (!item->ReadRawItemData(file))
            return FailRead(list, item, 0, 0);
        CTelvaObject* wrapped = item->WrapForCatalog();
        if (!AddOrMerge(list, wrapped, true)) {
            delete wrapped;
            DestroyList(list);
            return nullptr;
        }
        // The next header replaces the old one in the same block. If it cannot be read, the items
        // already collected are destroyed too, so a cut-off file gives no partial list.
        if (!file->ReadPacket(block, kHeader, 0))
            return FailRead(list, nullptr, 0, 0);
        if (FindFamilyCTag(block) == kTagEnd)
            return list;
    }
}

bool WriteFamilyCRawList(CRawItemFile* file, CItemList* list, bool nested)
{
    if (!file || !list)
        return false;
    if (!WriteLeafItems<CTelvaObject5, CTlv5Collection>(
            list, file->GetFileName(), [file](CTelvaObject5* item) { return item->WriteRawItem(file); }))
        return false;
    // The reader stops at the first end tag, so an end block after the members of a collection
    // would hide whatever follows them in the file.
    if (nested)
        return true;
    uint8_t end[40];
    MakeFamilyCEndPacket(end);
    return file->WriteExact(end, sizeof end);
}

bool WriteFamilyCRaw(CRawItemFile* file, CItemList* list)
{
    return WriteFamilyCRawList(file, list, false);
}
