#pragma once
// The text reader/writer of catalog files: line reading of any length,
// CR LF line output, a line counter for messages, and a logical read
// position that can be remembered and restored.
// Every operation returns true on success; on failure it has already shown
// its message (6000-6002, 6006, 6008) with the file name given to Open.
// A line longer than any record can need is refused (6006 with its number)
// before it is stored, so no input (a device without end, a FIFO fed
// forever, a huge file of one line) makes a line of unbounded size. After
// a failure has been shown, every further read fails.

#include "items/CItemFileBase.h"

#include <cstdint>
#include <string>

class CTextFile final : public CItemFileBase {
public:
    enum OpenMode { modeRead = 0, modeWrite = 1 };

    CTextFile() = default;

    bool Open(const std::string& fileName, OpenMode mode);
    void Close();
    // Saving: writes go to a temporary file beside `fileName` until
    // CommitSave or AbandonSave. Messages name `fileName`.
    bool CreateForSave(const std::string& fileName);
    // Size of the open file in bytes; for an input whose size is not known
    // (a FIFO, a device) the bytes read from it so far.
    uint64_t GetFileSize();
    // Bytes left after the read position; for an input whose size is not
    // known at most about `window`, read ahead to know it.
    uint64_t GetBytesLeft(uint64_t window);
    // Writes pending output to the file; 6002 on failure.
    bool Flush();
    // The next line with its line end; empty at the end of the file.
    bool ReadLine(std::string& line);
    bool WriteLine(const std::string& text);
    // Plain bytes (ReadExact, Write and WriteExact are CItemFileBase's).
    bool Read(void* buffer, uint32_t n, uint32_t* count) override;
    bool Rewind();
    bool GetReadPosition(uint32_t* position, int* lineNumber);
    bool SetReadPosition(uint32_t position, int lineNumber);

    int GetLineNumber() const { return m_lineCounter; }
    // "Oprav chybu v řádku %d" (6006) for the line, naming the file; nothing
    // when a failure of this file has been shown already.
    void ShowLineError(int lineNumber);

    // The longest line a record can need: a data block of the largest size
    // (16 MiB) as escape text, at most 16 characters a byte, and its CR LF.
    static constexpr uint64_t kMaxLineBytes = 16ull * (16u << 20) + 2;

    // Data blocks read from a catalog may be larger than their lines (the
    // rest stays zero), so a small file could ask for any amount of memory.
    // Every item's blocks are charged here; false once they come to more
    // than a file of this size can stand for (8 bytes per byte of the file
    // and 4 MB; of the bytes read so far when the size is not known), and
    // the reader then refuses the file.
    bool ChargeBlockBytes(uint64_t bytes);

private:
    static constexpr uint16_t kBufferSize = 4096;
    static constexpr uint64_t kBlockBytesPerFileByte = 8;
    static constexpr uint64_t kBlockBytesSlack = 4u * 1024u * 1024u;

    // Shows 6006 for a line longer than kMaxLineBytes and returns false.
    bool LineTooLong();

    uint64_t m_blockBytes = 0;

    int m_lineCounter = 0;
    char m_buffer[kBufferSize];
    uint16_t m_readPos = kBufferSize;
    uint16_t m_fill = kBufferSize;
};

// Field parsing of catalog lines.
// Next token of `line` from `start` up to the first character of
// `delimiter`, CR or the end; leading spaces and tabs skipped. Returns the
// position after the delimiter (or of the CR / end), or -1.
int GetToken(const std::string& line, int start, const char* delimiter, std::string& token);
// True when the token at `position` begins with `keyword` (A-Z without
// regard to case); `position` moves past the delimiter.
bool MatchKeyword(const std::string& line, int& position, const char* delimiter, const char* keyword);
