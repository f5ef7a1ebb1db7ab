#pragma once
// The raw item file channel: the link packet stream stored in a file.
// A packet is ':' (0x3A), its bytes and a checksum byte making the 8-bit
// sum of bytes and checksum 0. Every operation returns true on success and
// has already shown its message (6000-6003) when it fails.

#include "items/CItemFileBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CRawItemFile final : public CItemFileBase {
public:
    enum OpenMode { modeRead = 0, modeWrite = 1 };
    // Part flags of ReadPart / WritePart.
    enum { partFirst = 1, partLast = 2, partWhole = 3 };

    CRawItemFile() = default;

    bool Open(const std::string& fileName, OpenMode mode);
    void Close();
    // Saving through a temporary file (CommitSave, AbandonSave), as CTextFile.
    bool CreateForSave(const std::string& fileName);
    // Bytes left to read from the current position, so that sizes taken
    // from the file can be checked before allocating. For an input of
    // unknown size (a FIFO, a device) the bytes that are there, read ahead
    // up to a little more than the largest block.
    uint64_t Remaining();
    // Reads a packet of n bytes of which the first `already` are in the
    // buffer (and ':' was read) when already > 0.
    bool ReadPacket(uint8_t* buffer, uint16_t n, uint16_t already);
    bool WritePacket(const uint8_t* buffer, uint16_t n);
    bool ReadPart(uint8_t* buffer, uint32_t length, int flags, uint32_t unsummed = 0);
    bool WritePart(const uint8_t* buffer, uint32_t length, int flags);
    // Plain bytes (ReadExact, Write and WriteExact are CItemFileBase's).
    bool Read(void* buffer, uint32_t n, uint32_t* count) override;
    // True when nothing is left to read.
    bool AtEnd();

private:
    bool BadFormat();
    void ResetReading();

    uint8_t m_checksum = 0;
};
