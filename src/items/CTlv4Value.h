#pragma once
// Family B values (Format "VAL"): single variables, lists, matrices,
// equation coefficients, view-window settings, zoom factors and table
// ranges, all tables of numbers of the rk-3100/RKC-5600 line.
//
// Header: 6-7 rows, 8-9 columns (big-endian), 10-17 variable name, 18-25
// group name, 26 variable type ('R' real, 'C' complex), 27 variable length
// (8 short or 10 long bytes per part), 28-35 four options, the rest 0xFF.
// A header has rows x columns records of one block each:
//   0-1 row (from 1), 2-3 column (from 1), then the value (one number, or
//   the real part followed by the imaginary part).
//
// Catalog data lines: "Value : ", "Error : " or "String: ", "%d %d " with
// the block's row and column, the value as number text; the whole line in
// escape text.

#include "items/CTelvaObject4.h"

class CTlv4Value : public CTelvaObject4 {
public:
    const char* GetClassName() const override { return "CTlv4Value"; }
    CTelvaObject* NewInstance() const override;

    // rows x columns, capped at kMaxEntries: an item never holds more
    // blocks than that, and the readers refuse larger headers.
    int GetRecordCount(int header) override;
    // One block per record, so the first block is a plain sum.
    int GetFirstBlock(int header, int record) override;
    // The group name (bytes 18-25 without trailing 0xFF).
    std::string GetGroupName(int header) override;
    // The variable name (bytes 10-17 without trailing 0xFF).
    std::string PromptName(int header) override;
    // Progress in elements (packets); CTelvaObject4Link.cpp.
    void PrepareTransfer(CLinkChannel* link) override;
    // Same class and equal group names of header 0.
    bool IsSameItem(CTelvaObject* other) override;
    // Variable names, then group names (8 bytes each); 0 when equal.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;
    // 4 + length, or 4 + 2 x length for complex values.
    uint32_t DataSize(int header, int record, int part) override;
    // rows x columns within kMaxEntries and all elements within
    // kMaxDataBytes.
    bool CheckHeader(const uint8_t* header, uint16_t length) override;

    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    // The value lines of the last header up to "%End". Fails on a line of
    // another kind, a value the header's number type cannot hold, an error
    // or string in a header of 8-byte parts, and when the number of lines
    // is not rows x columns.
    bool ReadDataRecords(CTextFile* reader, int* count) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool WriteDataRecord(CTextFile* writer, int header, int record) override;

    // Matrices and lists: dimensions, elements, number type and the
    // element as text.
    // rows x columns (0 when the header is missing).
    virtual int GetDimensions(int header, int* rows, int* columns);
    // Data block `block` with its row and column; null when missing or
    // shorter than its row and column.
    virtual uint8_t* GetElement(int block, uint32_t* size, int* row, int* column);
    // 1 short real, 2 long real, 3 short complex, 4 long complex, 0 none.
    virtual int GetNumberType(int header);
    // The value of an element block of `size` bytes as a token string.
    virtual std::string FormatValue(int type, const uint8_t* block, uint32_t size);
    // The same as display text of the line.
    virtual std::string FormatValueForDisplay(int type, const uint8_t* block, uint32_t size);
    // "Value : ", "Error : ", "String: " or "szDummyData". Values with parts
    // of 8 bytes are always numbers: their first byte holds a mantissa
    // digit in the high nibble, and errors and strings take 10 bytes.
    virtual std::string GetValueLabel(const uint8_t* block, uint32_t size, int variableLength);

    // Element size of a header's records (0 for a header shorter than 28).
    static uint32_t ElementSize(const uint8_t* header, uint16_t length);
    // Number type from the type and length bytes.
    static int NumberTypeOf(uint8_t variableType, uint8_t variableLength);

protected:
    // The variable length byte of a header (0 when missing).
    int VariableLength(int header) const;
    // Element `record` of `header` as display text, or false when the
    // block is missing.
    bool DisplayElement(int header, int record, std::string* value, int* row, int* column);
    // "<title>" on a line (when not null), then per header (all of them)
    // the variable name, `separator` and the value of its first element.
    // With `skipEmpty` headers of 0 rows and 0 columns are left out.
    void ShowNamedValues(IEditBuffer* edit, const char* title, const char* separator, bool skipEmpty);
};
