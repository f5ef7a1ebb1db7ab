#pragma once
// Family B images (Format "IMG"): monochrome bitmap planes, one per colour
// and sheet. Header: 6-7 height, 8-9 width (pixels, big-endian), 10-17
// data name, 18-25 group name, 26-27 start position, 28 direction, 29 byte
// direction, 30 bit weight (characters, kept as they are), 31-32 colours,
// 33-34 sheets, 35-42 four options, the rest 0xFF.
// A header has colours x sheets records of one block each:
//   0-1 sheet number, 2-3 colour number, then (height x width) / 8 bytes.
//
// Catalog data lines per record: "Sheet:%d", "Color:%d", then the plane in
// capital hexadecimal digits, 16 bytes per line.

#include "items/CTelvaObject4.h"

class CTlv4Image : public CTelvaObject4 {
public:
    // Bytes of plane data per hexadecimal line.
    static constexpr uint32_t kHexBytesPerLine = 16;

    const char* GetClassName() const override { return "CTlv4Image"; }
    CTelvaObject* NewInstance() const override;

    // colours x sheets, capped at kMaxEntries (the readers refuse more).
    int GetRecordCount(int header) override;
    // One block per record, so the first block is a plain sum.
    int GetFirstBlock(int header, int record) override;
    // 4 + (height x width) / 8.
    uint32_t DataSize(int header, int record, int part) override;
    // The data name of header 0 as escape text.
    std::string GetDisplayName() override;
    int GetEntryCount() override { return 0; }
    // The data name (bytes 10-17 without trailing 0xFF).
    std::string PromptName(int header) override;
    // Same class and equal data names of header 0.
    bool IsSameItem(CTelvaObject* other) override;
    // Data names, then group names (8 bytes each); 0 when equal.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;
    bool CanOpenEntry(int, int, int) override { return false; }
    // colours x sheets within kMaxEntries and all planes within
    // kMaxDataBytes.
    bool CheckHeader(const uint8_t* header, uint16_t length) override;

    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    // "Sheet" and "Color" lines in turn, each "Sheet" starting a new
    // zero-filled plane, hexadecimal lines filling it. Fails on lines out
    // of turn, blank lines, bad digits and when the number of planes is
    // not colours x sheets.
    bool ReadDataRecords(CTextFile* reader, int* count) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool WriteDataRecord(CTextFile* writer, int header, int record) override;

    // Plane size of a header's records (0 for a header shorter than 10).
    static uint32_t PlaneSize(const uint8_t* header, uint16_t length);
};
