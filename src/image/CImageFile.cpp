#include "image/CImageFile.h"

#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

mode_t CurrentUmask()
{
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The file a save really replaces: a symbolic link is followed, so the
// link stays and its target gets the new contents.
std::string SaveTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

} // namespace

CImageSize CImageFile::GetSize() const
{
    return {};
}

const CPalette& CImageFile::GetPalette() const
{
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
    const std::string target = SaveTarget(path);
    std::string dir = ".";
    std::string base = target;
    size_t slash = target.rfind('/');
    if (slash != std::string::npos) {
        dir = slash == 0 ? "/" : target.substr(0, slash);
        base = target.substr(slash + 1);
    }

    // An existing file that may not be written stays as it is, as it would
    // if it were opened for writing directly.
    struct stat old;
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (base.empty() || (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))) {
        ShowError(kMsgCannotOpen, path.c_str());
        return false;
    }

    std::string pattern = (dir == "/" ? "/" : dir + "/") + "." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = MakeTempFile(name.data());
    if (fd < 0) {
        ShowError(kMsgCannotOpen, path.c_str());
        return false;
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, bytes.data(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && RenameTempFile(name.data(), target.c_str()) == 0;
    if (!ok) {
        RemoveTempFile(name.data());
        ShowError(kMsgCannotSave, path.c_str());
        return false;
    }
    return true;
}

bool CImageFile::ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ShowError(kMsgCannotOpen, path.c_str());
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              static_cast<unsigned long long>(st.st_size) <= maxSize;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // A file that shrank while being read is as bad as a read error.
        ok = done == bytes.size();
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        ShowError(kMsgCannotLoad, path.c_str());
        return false;
    }
    return true;
}
