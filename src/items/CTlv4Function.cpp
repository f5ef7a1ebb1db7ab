/*
 * Stores formulas as one token block per header, whose length comes from the capacity field in
 * header bytes 6-9. Catalog reading and writing go through shared header-line and token helpers,
 * and ShowFunctions lists the stored formulas for derived classes.
 */
#include "items/CTlv4Function.h"

#include "calctext/TokenConvert.h"
#include "items/CTextFile.h"
#include "items/CTlv4Text.h"
#include "items/FamilyBHeaderLines.h"
#include "platform/EditBuffer.h"

#include <cstring>

int CTlv4Function::GetFirstBlock(int header, int)
{
    return OneBlockPerHeader(this, header);
}

uint32_t CTlv4Function::DataSize(int header, int, int)
{
    const uint8_t* field = HeaderField(header, 6, 4);
    uint32_t capacity = field ? GetBig(field, 4) : 0;
    // A capacity of 10 means 8 data bytes; values up to 2, or a missing field, give 0 instead of
    // wrapping.
    return capacity > 2 ? capacity - 2 : 0;
}

std::string CTlv4Function::PromptName(int header)
{
    return RawName(header, 10, 7);
}

int CTlv4Function::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    // Bytes up to 25 are read below, hence the minimum of 26; input that cannot be compared counts
    // as different.
    if (!header || !bytes || size < 26)
        return -1;
    int c = std::memcmp(header + 10, bytes + 10, 7);
    if (!c)
        c = header[17] - bytes[17];
    return c ? c : std::memcmp(header + 18, bytes + 18, 8);
}

CTelvaObject::HeaderKeyKind CTlv4Function::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    // Name, mark and group name: bytes 10-25, as CompareHeader compares them.
    return NameAndGroupKey(header, size, key);
}

bool CTlv4Function::CheckHeader(const uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    uint32_t capacity = GetBig(header + 6, 4);
    // At least one data byte is required, and that test comes first so that the subtraction cannot
    // wrap.
    return capacity >= 3 && capacity - 2 <= kMaxDataBytes;
}

bool CTlv4Function::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    return ReadHeaderLines(reader, header, length, kFunctionHeaderLines);
}

bool CTlv4Function::WriteHeaderRecord(CTextFile* writer, int header)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return WriteHeaderLines(writer, h, size, kFunctionHeaderLines);
}

bool CTlv4Function::ReadDataRecords(CTextFile* reader, int* count)
{
    return ReadTokenRecord(reader, count);
}

bool CTlv4Function::WriteDataRecord(CTextFile* writer, int header, int)
{
    return WriteTokenBlock(writer, GetFirstBlock(header, 0));
}

void CTlv4Function::ShowFunctions(IEditBuffer* edit, const char* title)
{
    if (!edit)
        return;
    edit->InsertAtCaret(std::string(title) + "\r\n");
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint32_t size = 0;
        const uint8_t* block = GetDataBlock(GetFirstBlock(h, 0), &size);
        // A header without a block still gets its line, made from its name, its mark and empty
        // token data.
        std::string data = block ? std::string(reinterpret_cast<const char*>(block), size) : std::string();
        std::string line = DisplayName(h, 10, 7) + DisplayName(h, 17, 1) + TokenBytesToText(data, 4, true);
        edit->InsertAtCaret(line + "\r\n");
    }
}
