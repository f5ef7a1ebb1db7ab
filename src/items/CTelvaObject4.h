#pragma once
// Base of the items of the rk-3100/RKC-5600 line (family B). Every header
// is 48 bytes: Format code (0-2: "TXT", "FNC", "VAL", "IMG", "MEM"),
// communication switch (3), data type (4-5, e.g. "PG", "LT"), then fields
// of the kind; unset bytes are 0xFF.
//
// Catalog records: WriteCatalogEntry writes, per header, "%Header Record",
// the three common lines (Format, Communication SW, Data Type), the kind's
// lines (WriteHeaderRecord), "%Data Record", the data lines of each record
// (WriteDataRecord) and "%End". The catalog reader reads the common lines
// itself and hands the rest to ReadHeaderRecord and ReadDataRecords.
//
// Raw item files: per header one packet, per record one packet made of the
// record's blocks (WritePart with first/last flags). A part whose DataSize
// is 0 has no packet at all; it owns an empty block all the same.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <string>

class CTelvaObject4 : public CTelvaObject {
public:
    static constexpr uint16_t kHeaderSize = 48;
    // No header of this line holds more data than this; larger sizes in a
    // file or on the link are refused before anything is allocated.
    static constexpr uint32_t kMaxDataBytes = 16u * 1024u * 1024u;

    const char* GetClassName() const override { return "CTelvaObject4"; }
    CTelvaObject* NewInstance() const override { return new CTelvaObject4; }

    int GetFamily() override { return 4; }
    std::string GetEntryName(int entry) override;
    // The wrap rules of the line (a table by class name): functions, graph
    // factors and table ranges go into a new "Y=Data" group, equations into
    // "Equation", view windows into "Y=Data" or "V-Window" by their group
    // name, lists with a group name into "List File". Null when memory ran
    // out; the item then stays with the caller.
    CTelvaObject* WrapForCatalog() override;

    bool ReadRawItemData(CRawItemFile* file) override;

    // Link transfer (CTelvaObject4Link.cpp).
    void PrepareTransfer(CLinkChannel* link) override;
    bool ReceiveAllData(CLinkChannel* link) override;

    // The records of the line: read from raw files and the link, written
    // to catalog and raw files and sent, and the sizes and names the
    // headers give them.
    virtual bool ReadRawData(CRawItemFile* file, uint32_t* size);
    virtual bool ReceiveData(CLinkChannel* link, uint32_t* size);
    virtual bool WriteCatalogEntry(CTextFile* writer);
    virtual bool WriteRawItem(CRawItemFile* file);
    virtual bool SendItem(CLinkChannel* link);
    virtual bool WriteHeaderRecord(CTextFile* writer, int header);
    virtual bool WriteRawHeader(CRawItemFile* file, int header);
    virtual bool SendHeader(CLinkChannel* link, int header);
    virtual bool WriteDataRecord(CTextFile* writer, int header, int record);
    virtual bool WriteRawData(CRawItemFile* file, int header, int record);
    virtual bool SendData(CLinkChannel* link, int header, int record);
    virtual uint16_t HeaderSize() { return kHeaderSize; }
    virtual uint32_t DataSize(int header, int record, int part);
    virtual std::string PromptName(int header);
    virtual bool AcceptRawData(int header, int record, int part, int block, uint32_t size);

    // True when a header (already read into `header`) describes data this
    // class can hold consistently: sizes within bounds, record counts
    // within what an item holds (kMaxEntries). Readers refuse the file
    // otherwise; only the link also holds receives to the data block limit.
    virtual bool CheckHeader(const uint8_t* header, uint16_t length);
    // The first header that would not read back from a file as it stands:
    // not 48 bytes, no Format of this line, refused by CheckHeader, or a
    // record whose blocks are missing or of another size than DataSize
    // (a part of size 0 owns an empty block). Blocks left over after the
    // last record count against the last header. -1 when all is sound.
    // The file writers refuse such an item instead of writing a file that
    // cannot be opened again.
    int FindUnsoundHeader();

    // The three common header lines ("Format:", "Communication SW:",
    // "Data Type:") of header `header`.
    bool WriteCommonHeaderLines(CTextFile* writer, int header);

protected:
    // A header field of the given offset and width, or null when the
    // header is missing or shorter.
    const uint8_t* HeaderField(int header, int offset, int width) const;
    // The field's bytes without trailing 0xFF.
    std::string RawName(int header, int offset, int width) const;
    // The field's bytes as escape text of this line (stops at 0xFF).
    std::string EscapeName(int header, int offset, int width) const;
    // Same, as display text.
    std::string DisplayName(int header, int offset, int width) const;

    // IsSameItem of the kinds told apart by one field of their first
    // header: the same class and the same bytes there (or both missing).
    bool IsSameByHeaderField(CTelvaObject* other, int offset, int width);
    // CompareHeader of the kinds whose headers are named by the 8-byte
    // fields at 10 (name) and 18 (group name).
    static int CompareNameAndGroup(const uint8_t* header, const uint8_t* bytes, uint16_t size);
    // Their key: the 16 bytes of both fields.
    static HeaderKeyKind NameAndGroupKey(const uint8_t* header, uint16_t size, CHeaderKey& key);
    // GetFirstBlock of the kinds that keep every record in one block.
    int OneBlockPerRecord(int header, int record);

    // Text and function data: one block of `size` bytes read from the
    // catalog data section (the lines up to "%End" as escape text, lines
    // ended by LF alone read as ended by CR LF), ended by 0xFF after at
    // most size - 1 bytes. A longer text grows `size` to hold it (up to
    // kMaxDataBytes); a character that cannot be read fails.
    bool ReadTokenBlock(CTextFile* reader, uint32_t& size);
    // ReadDataRecords of text and function data: the one record of the
    // last header as such a block of its DataSize; a grown block sets the
    // Capacity to its size + 2.
    bool ReadTokenRecord(CTextFile* reader, int* count);
    // The block as escape text in one write (it ends with CR LF).
    bool WriteTokenBlock(CTextFile* writer, int block);

    // Working state of the write, read and transfer loops.
    int m_currentHeader = 0;
    int m_currentBlock = 0;
    int m_recordCount = 0;
    int m_currentRecord = 0;
};

// The Format code's position in "TXT", "FNC", "VAL", "IMG", "MEM", "END"
// (1-based), 0 when the first 3 bytes are none of them.
int FamilyBFormatIndex(const uint8_t* header);
// A new empty item of the class the header's Format and data type select,
// or null ("END", unknown Format, a header shorter than 6 bytes).
CTelvaObject4* CreateFamilyBItem(const uint8_t* header, uint16_t length);
