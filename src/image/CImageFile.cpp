/*
 * Supplies the empty defaults of an image object and the file access the image kinds share.
 * WriteWholeFile and ReadWholeFile show their own message before they return false, so callers
 * just pass the failure on. ReadWholeFile opens, checks the kind and size, reads and closes,
 * keeping the failure code in one variable until the descriptor is closed.
 */
#include "image/CImageFile.h"

#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/ReadAll.h"
#include "platform/SaveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CImageSize CImageFile::GetSize() const
{
    return {};
}

const CPalette& CImageFile::GetPalette() const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const CPalette none;
    return none;
}

const CDibBlock& CImageFile::GetBitmap() const
{
    static const CDibBlock none;
    return none;
}

bool CImageFile::ReadFromFile(const std::string&)
{
    return false;
}

bool CImageFile::WriteToFile(const std::string&)
{
    return false;
}

bool CImageFile::Refresh()
{
    return false;
}

bool CImageFile::ReplaceBitmap(CDibBlock)
{
    return false;
}

bool CImageFile::WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    CSaveFile save;
    if (!SaveWholeFile(save, path, bytes.data(), bytes.size())) {
        ShowFileError(save.MessageFor(kMsgCannotOpen, kMsgCannotSave), path, save.Error());
        return false;
    }
    return true;
}

bool CImageFile::ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // O_NOCTTY keeps a terminal named by path from becoming the controlling terminal.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ShowFileError(kMsgCannotOpen, path, errno);
        return false;
    }
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxSize)
        error = kErrorTooLarge;
    if (error == 0) {
        // A regular file is read at its size; anything else (a FIFO, a
        // device) as far as it goes, but never beyond the limit.
        const bool regular = S_ISREG(st.st_mode);
        const size_t size = static_cast<size_t>(st.st_size);
        // Asking for one byte above the limit tells a full stream from an oversized one: with
        // maxSize 4096, 4096 bytes pass and 4097 are refused.
        bool ok = ReadAll(fd, regular ? size : maxSize + 1, bytes, &error);
        if (ok && !regular && bytes.size() > maxSize)
            error = kErrorTooLarge;
        // A file that shrank while being read is as bad as a read error.
        if (ok && regular && bytes.size() != size)
            error = EIO;
    }
    ::close(fd);
    if (error != 0) {
        // Partial data is dropped, so a failed read leaves bytes empty.
        bytes.clear();
        ShowFileError(kMsgCannotLoad, path, error);
        return false;
    }
    return true;
}
