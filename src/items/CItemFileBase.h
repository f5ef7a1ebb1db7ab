#pragma once
// What the two item file channels (CTextFile, CRawItemFile) share: the open
// file, its name for messages, reading it, and saving through the
// program's save routine. Failures show 6000 (open), 6001 (read), 6002
// (write, commit, a file that may not be replaced) with the file name given
// to Open / CreateForSave and the reason the system gave.
//
// An input that is not a regular file (a FIFO, a pipe, a device) has no
// size and cannot seek. Its bytes are read as they come; only those a seek
// may still return to are kept (from the start until the first seek back
// there, then from the position last marked), so memory stays within what
// has been read and an endless input costs no more than the part in use.
// Beyond kMaxStreamBytes (FileErrors.h) it is refused as too large (6001).

#include "platform/SaveFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CItemFileBase {
public:
    CItemFileBase(const CItemFileBase&) = delete;
    CItemFileBase& operator=(const CItemFileBase&) = delete;

    // Saving: writes go to a temporary file beside the target, which
    // CommitSave puts in its place (message 6002 when that fails) and
    // AbandonSave (or the destructor) throws away.
    bool CommitSave();
    void AbandonSave();
    // The temporary file of a save in progress ("" otherwise).
    const std::string& GetTempName() const { return m_tempName; }
    const std::string& GetFileName() const { return m_fileName; }

    // Writes all n bytes at the current position; 6002 on failure.
    bool Write(const void* buffer, uint32_t n);
    bool WriteExact(const void* buffer, uint32_t n) { return Write(buffer, n); }
    // Up to n bytes at the read position (each channel has its own: the
    // text file reads through its line buffer); false on a read error.
    virtual bool Read(void* buffer, uint32_t n, uint32_t* count) = 0;
    // All n bytes, or 6001 when the input ends before.
    bool ReadExact(void* buffer, uint32_t n);

    // True when the input is not a regular file (its size is not known).
    bool IsStream() const { return m_stream; }
    // True once a failure of this file has been shown (read error, a line
    // too long ...): later messages about it would only repeat it.
    bool FailureShown() const { return m_failureShown; }

protected:
    CItemFileBase() = default;
    ~CItemFileBase();

    bool OpenFile(const std::string& fileName, bool forRead);
    bool CreateFileForSave(const std::string& fileName);
    void CloseFile();
    // Shows 6001 for the file (with the reason of the last failed read)
    // and returns false.
    bool ReadFailed();

    // Reading. Up to n bytes at the read position (fewer only at the end
    // of the input); false on a read error.
    bool ReadInput(void* buffer, size_t n, size_t* got);
    // The read position (bytes from the start); false when unknown.
    bool TellInput(uint64_t* position);
    // False when the position cannot be reached (a stream that kept no
    // bytes from there).
    bool SeekInput(uint64_t position);
    // A stream keeps its bytes from `position` on, for a later SeekInput
    // there; with none, only the bytes not yet read are kept.
    void KeepInputFrom(uint64_t position);
    void KeepNoInput();
    // A stream keeps this many bytes behind the read position as well (a
    // reader that buffers ahead seeks back by that much).
    void SetInputLookBehind(size_t bytes) { m_lookBehind = bytes; }
    // A regular file's size when it was opened (taken once: no system call
    // per record); for a stream the bytes read from it so far.
    uint64_t InputSize();
    // Bytes left after the read position; for a stream at most about
    // `window`, read ahead (and kept) to know it.
    uint64_t InputRemaining(uint64_t window);

    FILE* m_file = nullptr;
    std::string m_fileName;
    std::string m_tempName;
    bool m_failureShown = false;

private:
    // Pulls up to n more bytes from a stream into the kept bytes.
    size_t PullStream(size_t n);
    void DropKeptBefore(uint64_t position);

    CSaveFile m_save;
    bool m_saving = false;
    int m_readError = 0;

    bool m_stream = false;
    std::vector<uint8_t> m_kept; // stream bytes [m_keptStart, m_streamRead)
    uint64_t m_keptStart = 0;
    uint64_t m_streamRead = 0;   // bytes taken from the stream
    uint64_t m_position = 0;     // read position (counted, not asked of the system)
    uint64_t m_fileSize = 0;     // a regular file's size at open
    uint64_t m_mark = 0;         // kept from here on (kNoMark: none)
    size_t m_lookBehind = 0;
    bool m_streamEnd = false;
};
