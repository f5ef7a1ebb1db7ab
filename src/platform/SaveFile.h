#pragma once
// The one way the program saves a file. The new contents go to a temporary
// file beside the target, which is flushed to the disk (fsync) and renamed
// over the target only once everything was written: a failed save leaves
// the previous file as it was, byte for byte, and no temporary file.
//
// - A symbolic link stays a link: the file it points to is replaced (and
//   made where the link points, when it points to nothing yet).
// - The previous file's permissions are kept (its owner and group too, as
//   far as the user may set them); a new file gets 0666 less the umask.
// - A file the user may not write is refused, and so is anything that is
//   not a regular file (a directory, a device, a FIFO): nothing is opened
//   there.

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

class CSaveFile {
public:
    // Where a save stopped.
    enum Stage {
        stageNone,    // nothing failed
        stageRefused, // the file there may not be replaced
        stageCreate,  // no temporary file could be made beside it
        stageWrite,   // writing, flushing or renaming failed
    };

    CSaveFile() = default;
    ~CSaveFile(); // an unfinished save is abandoned
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Starts saving `path`. False (FailedStage, Error) when the file there
    // may not be replaced or no temporary file can be made.
    bool Begin(const std::string& path);
    // The temporary file, open for writing and reading; null when no save
    // is under way.
    FILE* File() const { return m_file; }
    const std::string& TempName() const { return m_tempName; }
    // The file the save replaces (the link's target for a link).
    const std::string& Target() const { return m_target; }
    // Whether there was a file to replace when the save began.
    bool Replaces() const { return m_exists; }

    bool Write(const void* data, size_t size);
    // Flushes, syncs and closes the temporary file and renames it over the
    // target. False when any step fails (or an earlier Write failed); the
    // temporary file is gone then.
    bool Commit();
    // Closes and removes the temporary file; Error stays for the message.
    void Abandon();

    Stage FailedStage() const { return m_stage; }
    // The error of the step that failed: errno or one of FileErrors.h.
    int Error() const { return m_error; }
    // The message of a failure: `cannotOpen` when no temporary file could
    // be made, `cannotSave` otherwise (a refused file included).
    long MessageFor(long cannotOpen, long cannotSave) const;

private:
    bool Fail(Stage stage, int error);

    FILE* m_file = nullptr;
    std::string m_tempName;
    std::string m_target;
    bool m_exists = false;
    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    Stage m_stage = stageNone;
    int m_error = 0;
};

// Saves `size` bytes as the whole contents of `path` through `save`, which
// tells after a failure where and why it stopped.
bool SaveWholeFile(CSaveFile& save, const std::string& path, const void* data, size_t size);

// The name a save dialog proposes for a document: its path name, or
// without one its title cut to 8 characters and before the first of space
// # % ; / \, followed by `extension` (".cat", ".bmp").
std::string ProposeFileName(const std::string& pathName, const std::string& title, const std::string& extension);

// For tests: the next write of any save fails with this error (ENOSPC: as
// on a full disk), once. 0 clears it.
void SetSaveFault(int error);
