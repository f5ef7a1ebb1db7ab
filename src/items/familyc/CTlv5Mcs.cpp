/*
 * Carries the header and record handling that the main-memory items share. A header is written as
 * a fixed sequence of named lines and read back in the same sequence. ReadDataRecord works on the
 * last header, so that header must be in place first; it allocates a block from the header's
 * capacity, lets the virtual ReadRecordLines fill it, and inserts the result. For the catalog,
 * items are matched by option name and file name, brought to a normal form, and wrapped into
 * collections.
 */
#include "items/familyc/CTlv5Mcs.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"
#include "platform/EditBuffer.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

CTelvaObject* CTlv5Mcs::NewInstance() const
{
    return new (std::nothrow) CTlv5Mcs;
}

std::string CTlv5Mcs::FileNameBytes(int header) const
{
    return NameBytes(HeaderField(header, kFileName, kNameWidth), kNameWidth);
}

std::string CTlv5Mcs::OptionNameBytes(int header) const
{
    return NameBytes(HeaderField(header, kOptionName, kNameWidth), kNameWidth);
}

bool CTlv5Mcs::OptionNameBeginsWith(int header, const char* prefix) const
{
    // Starting rfind at position 0 allows a match only at the very beginning, so the rest of the
    // name is not searched.
    return OptionNameBytes(header).rfind(prefix, 0) == 0;
}

std::string CTlv5Mcs::GetEntryName(int entry)
{
    return FileNameBytes(entry);
}

std::string CTlv5Mcs::PromptName(int header)
{
    return OptionNameBytes(header);
}

uint32_t CTlv5Mcs::DataSize(int header, int, int)
{
    return Capacity(header);
}

bool CTlv5Mcs::IsSameItem(CTelvaObject* other)
{
    // The base comparison has to come first, because the static_cast below depends on it having
    // turned away items of another class.
    if (!CTelvaObject::IsSameItem(other))
        return false;
    // A class that returns false here, as pictures do, has all its items count as the same one
    // once the base comparison agrees.
    if (!IdentityByOptionName())
        return true;
    auto* mcs = static_cast<CTlv5Mcs*>(other);
    // An item without an option name field compares as eight 0xFF bytes, so two such items match
    // each other.
    static const uint8_t kNoName[kNameWidth] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t* mine = HeaderField(0, kOptionName, kNameWidth);
    const uint8_t* theirs = mcs->HeaderField(0, kOptionName, kNameWidth);
    return std::memcmp(mine ? mine : kNoName, theirs ? theirs : kNoName, kNameWidth) == 0;
}

// Orders by option name, then by file name. No length comes with the first header, so the loop
// finds it by pointer among the item's own headers before memcmp reads the name fields. The -1 for
// a short or null header means "not equal" and says nothing about order.
int CTlv5Mcs::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    constexpr uint16_t kNeeded = kOptionName + kNameWidth;
    if (!header || !bytes || size < kNeeded)
        return -1;
    // `header` is one of ours; a short one never equals anything.
    for (int i = 0; i < GetHeaderCount(); ++i) {
        uint16_t own = 0;
        if (GetHeader(i, &own) == header && own < kNeeded)
            return -1;
    }
    int c = std::memcmp(header + kOptionName, bytes + kOptionName, kNameWidth);
    if (c != 0)
        return c;
    return std::memcmp(header + kFileName, bytes + kFileName, kNameWidth);
}

// The key is built from the same two fields that CompareHeader compares, and a header too short
// for them gets keyNever, just as CompareHeader never reports it equal. A change to one has to be
// made in the other.
CTelvaObject::HeaderKeyKind CTlv5Mcs::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    if (!header || size < kOptionName + kNameWidth)
        return keyNever;
    key.Assign(header, {{kOptionName, kNameWidth}, {kFileName, kNameWidth}});
    return keyMade;
}

uint8_t* CTlv5Mcs::GetHeaderData(int header, uint32_t* size)
{
    return HeaderBlock(header, size);
}

// ---------------------------------------------------------------------------
// Header record

bool CTlv5Mcs::WriteFileNameField(CTextFile* writer, int header)
{
    return WriteLine(writer, "File Name:" + NameText(HeaderField(header, kFileName, kNameWidth), kNameWidth));
}

bool CTlv5Mcs::WriteMcsFields(CTextFile* writer, int header)
{
    // Asking for the whole header once covers the fixed offsets used below, so they need no checks
    // of their own.
    const uint8_t* h = HeaderField(header, 0, kHeaderSize);
    if (!h)
        return false;
    // These lines have to stay in the order in which ReadHeaderRecord looks for them; the chain
    // stops at the first one that fails.
    return WriteLine(writer, "Format:" + std::string(reinterpret_cast<const char*>(h), 4)) &&
           WriteFormatted(writer, "Type Number:%u", static_cast<unsigned>(h[kTypeNumber])) &&
           WriteFileNameField(writer, header) &&
           WriteLine(writer, "Option Name:" + NameText(h + kOptionName, kNameWidth)) &&
           WriteFormatted(writer, "Communication SW:%u", static_cast<unsigned>(h[kCommSwitch])) &&
           WriteFormatted(writer, "Capacity:%lu", static_cast<unsigned long>(GetBig(h + kCapacity, 4)));
}

bool CTlv5Mcs::WriteDataType(CTextFile* writer, int)
{
    return WriteLine(writer, std::string("Data Type:") + GetDataType());
}

bool CTlv5Mcs::WriteHeaderRecord(CTextFile* writer, int header)
{
    return WriteMcsFields(writer, header) && WriteDataType(writer, header);
}

bool CTlv5Mcs::ReadFileNameField(const std::string& value, uint8_t* header)
{
    // The field is set to 0xFF first, so bytes that StoreName does not write hold padding and not
    // old content.
    std::memset(header + kFileName, 0xFF, kNameWidth);
    return StoreName(header + kFileName, kNameWidth, value);
}

// Fills the header field by field as the lines arrive, so a false return can leave it partly
// written; for instance, the type number is already stored when the file name turns out to be
// empty.
bool CTlv5Mcs::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    std::string line;
    int at = 0;
    uint32_t number = 0;
    if (!ReadRecordFormat(reader, header))
        return false;

    // The limit of 255 is there because the number is stored in a single byte.
    if (!ReadDecimalField(reader, "Type Number", 255, number))
        return false;
    header[kTypeNumber] = static_cast<uint8_t>(number);

    if (!SkipToKeyword(reader, "File Name", line, &at))
        return false;
    std::string name = WholeValue(line, at);
    if (name.empty() || !ReadFileNameField(name, header))
        return false;

    if (!ReadNameField(reader, "Option Name", header + kOptionName, kNameWidth))
        return false;

    if (!ReadDecimalField(reader, "Communication SW", 255, number))
        return false;
    header[kCommSwitch] = static_cast<uint8_t>(number);

    if (!ReadDecimalField(reader, "Capacity", 0xFFFFFFFFu, number))
        return false;
    // PutBig has to pair with the GetBig in WriteMcsFields; the LE16 helpers used inside list and
    // matrix blocks have a different byte order.
    PutBig(number, header + kCapacity, 4);

    // Read and not used: the type number already chose the class.
    if (!SkipToKeyword(reader, "Data Type", line, &at) ||
        WordValue(line, at).empty())
        return false;
    return true;
}

// Touches the header bytes only. Overrides for lists, matrices and labelled values call this first
// and then normalise their own block.
void CTlv5Mcs::CatalogNormalForm(int, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>&)
{
    EndName(headerBytes, kFileName, kNameWidth);
    EndName(headerBytes, kOptionName, kNameWidth);
    FillFrom(headerBytes, kOptionName + kNameWidth, kHeaderSize, 0xFF);
}

// ---------------------------------------------------------------------------
// Data record

bool CTlv5Mcs::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    // The default record is the whole block as one escaped text, which ReadRecordLines below turns
    // back into bytes from offset 0.
    return WriteLine(writer, EscapeText(data, size));
}

bool CTlv5Mcs::WriteDataRecord(CTextFile* writer, int header, int)
{
    uint32_t size = 0;
    const uint8_t* data = GetHeaderData(header, &size);
    if (!data)
        return false;
    return WriteRecordLines(writer, header, data, size);
}

bool CTlv5Mcs::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    std::string tokens;
    if (!ReadTokenText(reader, tokens))
        return false;
    return PutTokens(block, 0, tokens, 0);
}

// Places the tokens at offset and keeps reserve bytes free after them. The block grows when needed
// but never shrinks: offset 4 with 10 tokens and reserve 1 needs 15 bytes, so a block of 12
// becomes 15 with zeros added, while one of 20 keeps its size.
bool CTlv5Mcs::PutTokens(std::vector<uint8_t>& block, size_t offset, const std::string& tokens, size_t reserve)
{
    size_t needed = offset + tokens.size() + reserve;
    if (needed > kMaxDataBytes)
        return false;
    if (needed > block.size()) {
        try {
            block.resize(needed, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // With no tokens there is nothing to copy, and data() of an empty vector may be null.
    if (!tokens.empty())
        std::memcpy(block.data() + offset, tokens.data(), tokens.size());
    return true;
}

bool CTlv5Mcs::ReadDataRecord(CTextFile* reader, uint32_t* size)
{
    // Cleared at once so that the early failure returns report a size of 0.
    if (size)
        *size = 0;
    int h = GetHeaderCount() - 1;
    uint8_t* header = HeaderField(h, 0, kHeaderSize);
    std::string line;
    if (!header || !SkipToKeyword(reader, kDataRecord, line))
        return false;
    uint32_t capacity = Capacity(h);
    if (capacity == 0)
        return ExpectEnd(reader);  // no data block, so no data lines
    // The capacity comes from the text and may be as large as 0xFFFFFFFF, so it is checked before
    // any memory is requested.
    if (capacity > kMaxDataBytes)
        return false;
    std::vector<uint8_t> block;
    try {
        // Zero filling gives a defined value to bytes that no record line sets.
        block.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ReadRecordLines(reader, h, block))
        return false;
    // A text longer than the header said grew the block; the header follows.
    if (block.size() != capacity) {
        PutBig(static_cast<uint32_t>(block.size()), header + kCapacity, 4);
        HeadersChanged(h);
    }
    // If the header has no usable block position, the new block goes at the end.
    int at = GetFirstBlock(h, 0);
    if (at < 0 || at > GetDataBlockCount())
        at = GetDataBlockCount();
    if (InsertDataBlock(at, block.data(), static_cast<uint32_t>(block.size())) < 0)
        return false;
    if (size)
        *size = static_cast<uint32_t>(block.size());
    return true;
}

// ---------------------------------------------------------------------------
// Catalog placement and views

CTelvaObject* CTlv5Mcs::WrapInto(CTlv5Collection* collection)
{
    // Callers pass the result of a nothrow allocation straight in, so null means it failed and the
    // item stays on its own.
    if (!collection)
        return this;
    if (!collection->TakeContents(this, true)) {
        // The item outlives the collection here, so its parent is cleared before the delete; a
        // parent pointer to the collection would otherwise dangle.
        SetParent(nullptr);
        delete collection;
        return this;
    }
    // The caller has to carry on with the returned pointer, which is now the collection and not
    // the item.
    return collection;
}

void CTlv5Mcs::Show(IEditBuffer* edit, const std::string& text)
{
    // The list, matrix and labelled views already return early on a null buffer; this test covers
    // callers that do not.
    if (edit)
        edit->InsertAtCaret(text);
}
