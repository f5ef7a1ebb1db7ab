/*
 * Gives an item that is a row of header blocks, each owning at most one data block, its default
 * behaviour and its catalog text and raw packet forms. DataSize steers everything: GetRecordCount
 * turns it into 0 or 1, the write loops run that many times, and the readers take exactly that
 * many bytes. The loops count in members, and ReadRawData finds its header and position there, so
 * ReadRawItemData has to set them first. Both data readers serve the last header, which must
 * therefore be appended before its data is read.
 */
#include "items/familyc/CTelvaObject5.h"

#include "items/CRawItemFile.h"
#include "items/CTextFile.h"
#include "items/familyc/FamilyCRecords.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <new>
#include <vector>

CTelvaObject* CTelvaObject5::NewInstance() const
{
    return new (std::nothrow) CTelvaObject5;
}

int CTelvaObject5::GetRecordCount(int header)
{
    // An index out of range counts as no records, so DataSize is asked from here only about
    // headers that exist.
    if (header < 0 || header >= GetHeaderCount())
        return 0;
    return DataSize(header, 0, 0) > 0 ? 1 : 0;
}

uint8_t* CTelvaObject5::HeaderField(int header, int offset, int width) const
{
    uint16_t size = 0;
    uint8_t* bytes = GetHeader(header, &size);
    // The field may end exactly at the header's end: in 38 bytes, offset 34 with width 4 passes
    // (38), offset 35 is refused (39).
    if (!bytes || offset < 0 || width < 0 || offset + width > size)
        return nullptr;
    return bytes + offset;
}

uint32_t CTelvaObject5::HeaderNumber(int header, int offset, int width) const
{
    const uint8_t* field = HeaderField(header, offset, width);
    // A missing field and a stored zero both give 0; a caller that must tell them apart has to use
    // HeaderField.
    return field ? GetBig(field, width) : 0;
}

uint8_t* CTelvaObject5::HeaderBlock(int header, uint32_t* size) const
{
    if (size)
        *size = 0;
    // GetRecordCount is not declared const, so the cast is needed to call it from a const method.
    auto* self = const_cast<CTelvaObject5*>(this);
    if (self->GetRecordCount(header) < 1)
        return nullptr;
    // A record count of 1 only says that the header announces data. The block itself may not have
    // been added yet, so its index is checked against the blocks held.
    int first = self->GetFirstBlock(header, 0);
    if (first < 0 || first >= GetDataBlockCount())
        return nullptr;
    return GetDataBlock(first, size);
}

void CTelvaObject5::CatalogNormalForm(int, std::vector<uint8_t>&, std::vector<uint8_t>&)
{
}

void CTelvaObject5::EndName(std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    // Once the first 0xFF is met the flag stays set: 41 42 FF 43 becomes 41 42 FF FF. A name that
    // fills its field has no 0xFF and stays unchanged.
    bool ended = false;
    for (size_t i = offset; i < offset + width && i < bytes.size(); ++i) {
        ended = ended || bytes[i] == 0xFF;
        if (ended)
            bytes[i] = 0xFF;
    }
}

void CTelvaObject5::FillFrom(std::vector<uint8_t>& bytes, size_t from, size_t to, uint8_t value)
{
    // `to` is exclusive, and a range reaching past the copy is cut at its end.
    for (size_t i = from; i < to && i < bytes.size(); ++i)
        bytes[i] = value;
}

// ---------------------------------------------------------------------------
// Defaults of the line's operations

uint32_t CTelvaObject5::DataSize(int, int, int)
{
    // Zero means no data block, so a kind that does not override this consists of headers alone.
    return 0;
}

std::string CTelvaObject5::PromptName(int)
{
    return std::string();
}

std::string CTelvaObject5::SecondaryName(int)
{
    return std::string();
}

bool CTelvaObject5::AcceptRawData(int, int, int, uint8_t*, uint32_t)
{
    // An override that returns false makes the raw file or link read of the block fail.
    return true;
}

bool CTelvaObject5::ReadHeaderRecord(CTextFile*, uint8_t*, uint16_t)
{
    return true;
}

bool CTelvaObject5::ReadDataRecord(CTextFile*, uint32_t* size)
{
    if (size)
        *size = 0;
    return true;
}

bool CTelvaObject5::WriteHeaderRecord(CTextFile*, int)
{
    return true;
}

bool CTelvaObject5::WriteDataRecord(CTextFile*, int, int)
{
    return true;
}

// ---------------------------------------------------------------------------
// Catalog entries

bool CTelvaObject5::WriteRawField(CTextFile* writer, const char* keyword, int header, int offset, int width)
{
    const uint8_t* field = HeaderField(header, offset, width);
    if (!field)
        return false;
    // The field has no terminating zero, so the string is built from its width; zero bytes inside
    // it are kept.
    return FamilyCRecords::WriteLine(writer,
                                     keyword + std::string(reinterpret_cast<const char*>(field), width));
}

bool CTelvaObject5::WriteHexDataRecord(CTextFile* writer, int header)
{
    uint32_t size = 0;
    const uint8_t* data = HeaderBlock(header, &size);
    if (!data)
        return false;
    return FamilyCRecords::WriteHexLines(writer, data, size);
}

bool CTelvaObject5::ReadHexDataRecord(CTextFile* reader, uint32_t* size)
{
    using namespace FamilyCRecords;
    if (size)
        *size = 0;
    // The record belongs to the header appended last.
    int h = GetHeaderCount() - 1;
    std::string line;
    if (h < 0 || !SkipToKeyword(reader, kDataRecord, line))
        return false;
    uint32_t bytes = DataSize(h, 0, 0);
    // A header without data still has a data record, but nothing may stand between its keyword and
    // the end line.
    if (bytes == 0)
        return ExpectEnd(reader);
    if (bytes > kMaxDataBytes)
        return false;
    // The lines are decoded into a scratch buffer first, so a malformed record leaves the item
    // without a half-filled block.
    std::vector<uint8_t> block;
    try {
        block.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ReadHexLines(reader, block))
        return false;
    // An index outside the block list is turned into an append.
    int at = GetFirstBlock(h, 0);
    if (at < 0 || at > GetDataBlockCount())
        at = GetDataBlockCount();
    if (InsertDataBlock(at, block.data(), bytes) < 0)
        return false;
    if (size)
        *size = bytes;
    return true;
}

bool CTelvaObject5::WriteCatalogEntry(CTextFile* writer)
{
    using namespace FamilyCRecords;
    // The loop counters are members, so an override called from here must leave them alone or
    // headers would be skipped or repeated.
    for (m_currentHeader = 0; m_currentHeader < GetHeaderCount(); ++m_currentHeader) {
        int h = m_currentHeader;
        if (!WriteLine(writer, kHeaderRecord) || !WriteHeaderRecord(writer, h) || !WriteLine(writer, kDataRecord))
            return false;
        m_dataCount = static_cast<int16_t>(GetRecordCount(h));
        for (m_currentPosition = 0; m_currentPosition < m_dataCount; ++m_currentPosition) {
            if (!HeaderBlock(h)) {
                // The header promises data the item does not hold.
                ShowError(kMsgCannotSave, writer ? writer->GetFileName().c_str() : "");
                return false;
            }
            if (!WriteDataRecord(writer, h, m_currentPosition))
                return false;
        }
        // The end line is written for a header without data too; its data keyword is then followed
        // directly by the end.
        if (!WriteLine(writer, kEnd))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Raw item files

bool CTelvaObject5::WriteRawItem(CRawItemFile* file)
{
    // Each header packet is followed at once by its data part, if it has one. Nothing in the file
    // marks a missing part: the reader works that out from DataSize.
    for (m_currentHeader = 0; m_currentHeader < GetHeaderCount(); ++m_currentHeader) {
        int h = m_currentHeader;
        if (!WriteRawHeader(file, h))
            return false;
        m_dataCount = static_cast<int16_t>(GetRecordCount(h));
        for (m_currentPosition = 0; m_currentPosition < m_dataCount; ++m_currentPosition) {
            if (!WriteRawData(file, h, m_currentPosition))
                return false;
        }
    }
    return true;
}

bool CTelvaObject5::WriteRawHeader(CRawItemFile* file, int header)
{
    if (header >= GetHeaderCount())
        return true;
    uint16_t size = 0;
    const uint8_t* bytes = GetHeader(header, &size);
    if (!file || !bytes)
        return false;
    return file->WritePacket(bytes, size);
}

bool CTelvaObject5::WriteRawData(CRawItemFile* file, int header, int position)
{
    if (!file)
        return false;
    int first = GetFirstBlock(header, position);
    uint32_t size = 0;
    const uint8_t* block = first >= 0 ? GetDataBlock(first, &size) : nullptr;
    // The reader takes DataSize bytes: a block of any other size would make
    // the file unreadable from here on.
    if (!block || size != DataSize(header, position, 0)) {
        ShowError(kMsgCannotSave, file->GetFileName().c_str());
        return false;
    }
    return file->WritePart(block, size, CRawItemFile::partWhole);
}

bool CTelvaObject5::ReadRawItemData(CRawItemFile* file)
{
    // Without headers this gives -1, and there is nothing the data could belong to.
    m_currentHeader = static_cast<int16_t>(GetHeaderCount() - 1);
    if (m_currentHeader < 0)
        return false;
    m_dataCount = static_cast<int16_t>(GetRecordCount(m_currentHeader));
    for (m_currentPosition = 0; m_currentPosition < m_dataCount; ++m_currentPosition) {
        // The limit is tested before each read, so a full item takes no bytes from the file.
        if (GetDataBlockCount() >= m_dataBlockLimit) {
            ShowError(kMsgOutOfMemory);
            return false;
        }
        uint32_t size = 0;
        if (!ReadRawData(file, &size))
            return false;
    }
    return true;
}

bool CTelvaObject5::ReadRawData(CRawItemFile* file, uint32_t* size)
{
    if (size)
        *size = 0;
    int h = m_currentHeader;
    int position = m_currentPosition;
    uint32_t bytes = DataSize(h, position, 0);
    if (bytes == 0)
        return true;  // no packet for an empty part
    if (!file)
        return false;
    // The size comes from the file's header, so it is bounded first; exactly 16777216 bytes still
    // pass.
    if (bytes > kMaxDataBytes) {
        ShowError(kMsgBadFormat, file->GetFileName().c_str());
        return false;
    }
    // A size the rest of the file cannot hold is a truncated file: refused
    // before the block is allocated.
    if (bytes > file->Remaining()) {
        ShowError(kMsgCannotLoad, file->GetFileName().c_str());
        return false;
    }
    int at = GetFirstBlock(h, position);
    if (at < 0 || at > GetDataBlockCount())
        at = GetDataBlockCount();
    // The block is part of the item from here on and is filled in place. A failed read does not
    // take it out again, so the item is not complete after a false result.
    uint8_t* block = AllocDataBlock(at, bytes);
    if (!block) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
    if (!file->ReadPart(block, bytes, CRawItemFile::partWhole))
        return false;
    if (size)
        *size = bytes;
    // The kind has the last word on the bytes; `size` is already set even when it refuses them.
    return AcceptRawData(h, position, 0, block, bytes);
}
