#include "items/CTelvaObject4.h"

#include "calctext/CatalogEscapeText.h"
#include "calctext/TokenConvert.h"
#include "items/CRawItemFile.h"
#include "items/CTelvaObject4Link.h"
#include "items/CTextFile.h"
#include "items/CTlv4Collection.h"
#include "items/FamilyBHeaderLines.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kLine = 4;

// Wrap rules: which group a newly read or received item goes into.
enum class Wrap { DrawData, Equation, ViewWindow, ListFile };
struct WrapRule {
    const char* className;
    Wrap wrap;
};
const WrapRule kWrapRules[] = {
    {"CTlv4Function", Wrap::DrawData},
    {"CTlv4GraphFunction", Wrap::DrawData},
    {"CTlv4RecursionFunction", Wrap::DrawData},
    {"CTlv4GraphFactor", Wrap::DrawData},
    {"CTlv4TableRange", Wrap::DrawData},
    {"CTlv4RecursionRange", Wrap::DrawData},
    {"CTlv4ViewWindow", Wrap::ViewWindow},
    {"CTlv4PolynomialEquation", Wrap::Equation},
    {"CTlv4SimultaneousEquation", Wrap::Equation},
    {"CTlv4List", Wrap::ListFile},
};

} // namespace

std::string CTelvaObject4::GetEntryName(int entry)
{
    return PromptName(entry);
}

CTelvaObject* CTelvaObject4::WrapForCatalog()
{
    const WrapRule* rule = nullptr;
    for (const WrapRule& r : kWrapRules)
        if (std::strcmp(r.className, GetClassName()) == 0)
            rule = &r;
    if (!rule)
        return this;

    const uint8_t* group = HeaderField(0, 18, 8);
    CTelvaObject* wrapper = nullptr;
    switch (rule->wrap) {
    case Wrap::DrawData:
        wrapper = new CTlv4DrawData;
        break;
    case Wrap::Equation:
        wrapper = new CTlv4Equation;
        break;
    case Wrap::ViewWindow:
        if (group && std::memcmp(group, "Y=Data", 6) == 0)
            wrapper = new CTlv4DrawData;
        else
            wrapper = new CTlv4ViewWindowAll;
        break;
    case Wrap::ListFile:
        if (!group || Trimmed(group, 8, 0xFF) == 0)
            return this;
        wrapper = new CTlv4ListFile;
        break;
    }
    if (!wrapper->TakeContents(this, true)) {
        // The item stays with the caller; the empty group goes.
        if (!wrapper->GetChildren()->empty() && wrapper->GetChildren()->front() == this)
            wrapper->GetChildren()->clear();
        SetParent(nullptr);
        delete wrapper;
        return nullptr;
    }
    return wrapper;
}

// Link transfer: CTelvaObject4Link.cpp.

// Raw item files -----------------------------------------------------------

bool CTelvaObject4::ReadRawItemData(CRawItemFile* file)
{
    // The data block limit is what a receive takes from the calculator; a
    // file holds what this program saved, and a catalog file takes up to
    // 32767 elements per header, so the raw file must read them back too.
    // CheckHeader has bounded the record count and the sizes already.
    m_currentHeader = GetHeaderCount() - 1;
    m_recordCount = GetRecordCount(m_currentHeader);
    for (m_currentRecord = 0; m_currentRecord < m_recordCount; ++m_currentRecord) {
        uint32_t size = 0;
        if (!ReadRawData(file, &size))
            return false;
    }
    return true;
}

bool CTelvaObject4::ReadRawData(CRawItemFile* file, uint32_t* size)
{
    int header = GetHeaderCount() - 1;
    int record = m_currentRecord;
    if (size)
        *size = 0;
    // Parts of size 0 travel as no packet at all, so the framing goes
    // around the first and the last part that has bytes.
    RecordPartSpan span = FindRecordPartSpan(this, header, record);
    // The packet must be in the file before its memory is taken.
    if (span.first >= 0 && span.total + 2 > file->Remaining()) {
        ShowError(kMsgCannotLoad, file->GetFileName().c_str());
        return false;
    }
    RecordPartsRead read = ReadRecordParts(this, header, record, span, size,
                                           [file](uint8_t* block, uint32_t n, bool first, bool last) {
                                               int flags = (first ? CRawItemFile::partFirst : 0) |
                                                           (last ? CRawItemFile::partLast : 0);
                                               return file->ReadPart(block, n, flags);
                                           });
    if (read == RecordPartsRead::noMemory)
        ShowError(kMsgOutOfMemory);
    return read == RecordPartsRead::read;
}

bool CTelvaObject4::WriteRawItem(CRawItemFile* file)
{
    for (m_currentHeader = 0; m_currentHeader < GetHeaderCount(); ++m_currentHeader) {
        if (!WriteRawHeader(file, m_currentHeader))
            return false;
        int records = GetRecordCount(m_currentHeader);
        for (int r = 0; r < records; ++r)
            if (!WriteRawData(file, m_currentHeader, r))
                return false;
    }
    return true;
}

bool CTelvaObject4::WriteRawHeader(CRawItemFile* file, int header)
{
    if (header >= GetHeaderCount())
        return true;
    uint16_t size = 0;
    const uint8_t* bytes = GetHeader(header, &size);
    return file->WritePacket(bytes, size);
}

bool CTelvaObject4::WriteRawData(CRawItemFile* file, int header, int record)
{
    return ForEachRecordPart(this, header, record, [file](const uint8_t* block, uint32_t size, bool first, bool last) {
        int flags = (first ? CRawItemFile::partFirst : 0) | (last ? CRawItemFile::partLast : 0);
        return file->WritePart(block, size, flags);
    });
}

uint32_t CTelvaObject4::DataSize(int, int, int)
{
    return 0;
}

std::string CTelvaObject4::PromptName(int)
{
    return std::string();
}

bool CTelvaObject4::AcceptRawData(int, int, int, int, uint32_t)
{
    return true;
}

bool CTelvaObject4::CheckHeader(const uint8_t* header, uint16_t length)
{
    return header && length >= 6;
}

int CTelvaObject4::FindUnsoundHeader()
{
    int headers = GetHeaderCount();
    int block = 0;
    for (int h = 0; h < headers; ++h) {
        uint16_t length = 0;
        const uint8_t* header = GetHeader(h, &length);
        int format = header && length == kHeaderSize ? FamilyBFormatIndex(header) : 0;
        if (format < 1 || format > 5 || !CheckHeader(header, length))
            return h;
        int records = GetRecordCount(h);
        for (int r = 0; r < records; ++r) {
            int parts = GetRecordBlockCount(h, r);
            for (int i = 0; i < parts; ++i, ++block) {
                uint32_t expected = DataSize(h, r, i);
                uint32_t size = 0;
                if (block >= GetDataBlockCount())
                    return h;
                GetDataBlock(block, &size);
                if (size != expected)
                    return h;
            }
        }
    }
    if (block != GetDataBlockCount())
        return headers > 0 ? headers - 1 : 0;
    return -1;
}

// Catalog records ----------------------------------------------------------

bool CTelvaObject4::WriteCommonHeaderLines(CTextFile* writer, int header)
{
    const uint8_t* h = HeaderField(header, 0, 6);
    if (!h)
        return false;
    std::string format(reinterpret_cast<const char*>(h), 3);
    std::string type(reinterpret_cast<const char*>(h + 4), 2);
    return writer->WriteLine("Format:" + TokenBytesToText(format, kLine, false)) &&
           writer->WriteLine("Communication SW:" + std::to_string(h[3])) &&
           writer->WriteLine("Data Type:" + TokenBytesToText(type, kLine, false));
}

bool CTelvaObject4::WriteCatalogEntry(CTextFile* writer)
{
    for (m_currentHeader = 0; m_currentHeader < GetHeaderCount(); ++m_currentHeader) {
        if (!writer->WriteLine("%Header Record") || !WriteCommonHeaderLines(writer, m_currentHeader) ||
            !WriteHeaderRecord(writer, m_currentHeader) || !writer->WriteLine("%Data Record"))
            return false;
        int records = GetRecordCount(m_currentHeader);
        for (int r = 0; r < records; ++r)
            if (!WriteDataRecord(writer, m_currentHeader, r))
                return false;
        if (!writer->WriteLine("%End"))
            return false;
    }
    return true;
}

bool CTelvaObject4::WriteHeaderRecord(CTextFile*, int)
{
    return true;
}

bool CTelvaObject4::WriteDataRecord(CTextFile*, int, int)
{
    return true;
}

bool CTelvaObject4::ReadTokenRecord(CTextFile* reader, int* count)
{
    if (count)
        *count = 0;
    const int header = GetHeaderCount() - 1;
    const uint32_t capacitySize = DataSize(header, 0, 0);
    uint32_t size = capacitySize;
    if (!ReadTokenBlock(reader, size))
        return false;
    // A text longer than its Capacity grew the block; the header follows.
    uint8_t* h = GetHeader(header);
    if (size != capacitySize && h)
        PutBig(size + 2, h + 6, 4);
    if (count)
        *count = 1;
    return true;
}

bool CTelvaObject4::ReadTokenBlock(CTextFile* reader, uint32_t& size)
{
    std::string line;
    int pos = 0;
    if (!FindKeywordLine(reader, "%Data Record", line, pos))
        return false;
    std::string bytes;
    for (;;) {
        if (!reader->ReadLine(line) || line.empty())
            return false;
        if (line.compare(0, 4, "%End") == 0)
            break;
        // A line ended by LF alone (edited elsewhere) still ends with the
        // newline token, whose escape name is CR LF.
        if (line.back() == '\n' && (line.size() < 2 || line[line.size() - 2] != '\r'))
            line.insert(line.size() - 1, 1, '\r');
        if (!AppendCatalogTextToBytes(line, kLine, bytes))
            return false;
        // Beyond what any block may hold, even without the final newline.
        if (bytes.size() > kMaxDataBytes)
            return false;
    }
    // The last newline is that of the line end the writer put after the
    // text. A text longer than the block (edited by hand) grows the block
    // to hold it and the end byte.
    size_t text = bytes.size();
    if (text > 0 && bytes.back() == 0x0D)
        --text;
    if (text >= size && text > 0) {
        if (text + 1 > kMaxDataBytes)
            return false;
        size = static_cast<uint32_t>(text + 1);
    }
    // An empty text owns an empty block.
    if (size == 0)
        return AppendDataBlock(nullptr, 0) >= 0;
    uint8_t* block = AllocDataBlock(-1, size);
    if (!block)
        return false;
    size_t n = bytes.size() < size - 1 ? bytes.size() : size - 1;
    std::memcpy(block, bytes.data(), n);
    block[n] = 0xFF;
    return true;
}

bool CTelvaObject4::WriteTokenBlock(CTextFile* writer, int block)
{
    uint32_t size = 0;
    const uint8_t* bytes = GetDataBlock(block, &size);
    // An empty text has no data line (an empty line would end the record).
    if (size == 0)
        return true;
    std::string data(reinterpret_cast<const char*>(bytes ? bytes : reinterpret_cast<const uint8_t*>("")),
                     bytes ? size : 0);
    return writer->WriteLine(TokenBytesToText(data, kLine, false));
}

// Field helpers ------------------------------------------------------------

const uint8_t* CTelvaObject4::HeaderField(int header, int offset, int width) const
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    if (!h || offset + width > size)
        return nullptr;
    return h + offset;
}

std::string CTelvaObject4::RawName(int header, int offset, int width) const
{
    const uint8_t* field = HeaderField(header, offset, width);
    if (!field)
        return std::string();
    return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(Trimmed(field, width, 0xFF)));
}

std::string CTelvaObject4::EscapeName(int header, int offset, int width) const
{
    return TokenBytesToText(RawName(header, offset, width), kLine, false);
}

std::string CTelvaObject4::DisplayName(int header, int offset, int width) const
{
    return TokenBytesToText(RawName(header, offset, width), kLine, true);
}

bool CTelvaObject4::IsSameByHeaderField(CTelvaObject* other, int offset, int width)
{
    if (!CTelvaObject::IsSameItem(other))
        return false;
    // The same class name: `other` is of this item's class.
    auto* item = static_cast<CTelvaObject4*>(other);
    const uint8_t* mine = HeaderField(0, offset, width);
    const uint8_t* theirs = item->HeaderField(0, offset, width);
    if (!mine || !theirs)
        return !mine && !theirs;
    return std::memcmp(mine, theirs, static_cast<size_t>(width)) == 0;
}

int CTelvaObject4::CompareNameAndGroup(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    if (!header || !bytes || size < 26)
        return -1;
    int c = std::memcmp(header + 10, bytes + 10, 8);
    return c ? c : std::memcmp(header + 18, bytes + 18, 8);
}

CTelvaObject::HeaderKeyKind CTelvaObject4::NameAndGroupKey(const uint8_t* header, uint16_t size, CHeaderKey& key)
{
    if (!header || size < 26)
        return keyNever;
    key.Assign(header, {{10, 16}});
    return keyMade;
}

int CTelvaObject4::OneBlockPerRecord(int header, int record)
{
    int headers = GetHeaderCount();
    if (header == -1 || header == headers)
        return GetDataBlockCount();
    if (header < 0 || header > headers || record < 0)
        return -1;
    // These kinds count one block per record: GetHeaderBlockCount is
    // GetRecordCount.
    int64_t first = record + BlocksBefore(header);
    return first > INT_MAX ? INT_MAX : static_cast<int>(first);
}
