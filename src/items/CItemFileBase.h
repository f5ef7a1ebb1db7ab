#pragma once
// What the two item file channels (CTextFile, CRawItemFile) share: the open
// file, its name for messages, and saving through a temporary file beside
// the target. Failures show 6000 (open), 6002 (write, commit) with the file
// name given to Open / CreateForSave.

#include <cstdint>
#include <cstdio>
#include <string>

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

protected:
    CItemFileBase() = default;
    ~CItemFileBase();

    bool OpenFile(const std::string& fileName, bool forRead);
    bool CreateFileForSave(const std::string& fileName);
    void CloseFile();
    // Shows 6001 for the file and returns false.
    bool ReadFailed();

    FILE* m_file = nullptr;
    std::string m_fileName;
    std::string m_tempName;
};
