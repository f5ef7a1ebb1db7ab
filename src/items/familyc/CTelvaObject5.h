#pragma once
// Base of the items of the SYMBOLA RK line (family C). Every header block
// is 38 bytes and stands for one calculator file; its first four bytes are
// the packet tag ("MCS1", "BKU1", ...). A header owns at most one data
// block, of DataSize bytes; a header whose DataSize is 0 has none, and then
// travels as a header packet alone (link and raw files alike).
//
// Catalog entries: per header "%Header Record", the kind's header lines
// (WriteHeaderRecord), "%Data Record", the data lines (WriteDataRecord) and
// "%End". The catalog reader reads the common fields first, makes the item
// and lets it read the record again with ReadHeaderRecord and
// ReadDataRecord.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CTelvaObject5 : public CTelvaObject {
public:
    static constexpr uint16_t kHeaderSize = 38;
    // No calculator of this line holds more data in one file than this;
    // larger sizes in a file are refused before anything is allocated.
    static constexpr uint32_t kMaxDataBytes = 16u * 1024u * 1024u;

    const char* GetClassName() const override { return "CTelvaObject5"; }
    CTelvaObject* NewInstance() const override;

    int GetFamily() override { return 5; }
    bool NeedsEndPacket() override { return true; }

    // One record (and block) per header whose DataSize is not 0.
    int GetRecordCount(int header) override;

    bool ReadRawItemData(CRawItemFile* file) override;
    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;

    // Link transfer (CTelvaObject5Link.cpp).
    void PrepareTransfer(CLinkChannel* link) override;
    bool ReceiveAllData(CLinkChannel* link) override;

    // The records of the line: read from catalog and raw files and the
    // link, written to them and sent, and the sizes and names the headers
    // give them.
    virtual bool ReadDataRecord(CTextFile* reader, uint32_t* size);
    virtual bool ReadRawData(CRawItemFile* file, uint32_t* size);
    virtual bool ReceiveData(CLinkChannel* link, uint32_t* size);
    virtual bool WriteCatalogEntry(CTextFile* writer);
    virtual bool WriteRawItem(CRawItemFile* file);
    virtual bool SendItem(CLinkChannel* link);
    virtual bool WriteHeaderRecord(CTextFile* writer, int header);
    virtual bool WriteRawHeader(CRawItemFile* file, int header);
    virtual bool SendHeader(CLinkChannel* link, int header);
    virtual bool WriteDataRecord(CTextFile* writer, int header, int position);
    virtual bool WriteRawData(CRawItemFile* file, int header, int position);
    virtual bool SendData(CLinkChannel* link, int header, int position);
    virtual uint16_t HeaderSize() { return kHeaderSize; }
    virtual uint32_t DataSize(int header, int position, int part);
    virtual std::string PromptName(int header);
    // A second name of a header; nothing of this line asks for it.
    virtual std::string SecondaryName(int header);
    virtual bool AcceptRawData(int header, int position, int part, uint8_t* block, uint32_t size);

    // The data block of (header, 0) and its size; null when the header has
    // no block.
    uint8_t* HeaderBlock(int header, uint32_t* size = nullptr) const;

    // Evens out, in copies of a header and its data block, the differences
    // a catalog entry cannot show and that carry no meaning: name bytes
    // after the name's end, the 0xFF fill of a header, the spelling of a
    // zero, bytes the line leaves uninterpreted. What is left differs only
    // when a catalog file would change the data (FamilyCCompare.h).
    virtual void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block);

protected:
    // A header field of the given offset and width; null when the header is
    // missing or too short.
    uint8_t* HeaderField(int header, int offset, int width) const;
    // A big-endian number field of a header (0 when missing).
    uint32_t HeaderNumber(int header, int offset, int width) const;

    // Records of opaque data: the block of (header, 0) as hex lines, and
    // read back for the last header (DataSize bytes; more is refused).
    bool WriteHexDataRecord(CTextFile* writer, int header);
    bool ReadHexDataRecord(CTextFile* reader, uint32_t* size);
    // For CatalogNormalForm: the bytes of a name field from its first 0xFF
    // on become 0xFF; the bytes from `from` up to `to` become `value`.
    static void EndName(std::vector<uint8_t>& bytes, size_t offset, size_t width);
    static void FillFrom(std::vector<uint8_t>& bytes, size_t from, size_t to, uint8_t value);

    // A raw four-character field written as "<keyword><bytes>".
    bool WriteRawField(CTextFile* writer, const char* keyword, int header, int offset, int width);

    // Working state of the write, read and transfer loops.
    int16_t m_currentHeader = 0;
    int16_t m_currentData = 0;
    int16_t m_dataCount = 0;
    int16_t m_currentPosition = 0;
};
