/*
 * Runs a save as Begin, any number of writes, then Commit, with the state between them in the
 * CSaveFile. Begin settles the real target and opens a temporary file in the same directory,
 * because a rename cannot cross file systems. The first failure is kept in m_stage and m_error
 * until the next Begin; it stops later writes and turns Commit into a cleanup. A filled m_tempName
 * means that there is a temporary file left to remove.
 */
#include "platform/SaveFile.h"

#include "platform/FileErrors.h"
#include "platform/TempFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Shared by all saves. Write and Commit take it with exchange(0), so one fault fails a single
// step.
std::atomic<int> g_fault{0};

constexpr int kMaxLinks = 40;
// Room for the dot and the suffix within a name of at most 255 bytes.
constexpr size_t kMaxTempBase = 200;

// Follows symbolic links from path to the name they end at, which need not
// exist yet. False (error set) for a loop of links.
bool ResolveLinks(const std::string& path, std::string& target, int& error)
{
    std::string current = path;
    // A loop is recognised by its length alone: with a pointing to b and b to a, the 40 steps run
    // out and ELOOP is reported.
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        // Any lstat failure ends the walk as well, not just a missing name; Begin's own stat of
        // the target then reports errors other than ENOENT.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        // Some file systems give a link's size as 0, so the buffer has at least PATH_MAX + 1
        // bytes. readlink adds no terminating zero, hence the string built from n.
        std::vector<char> text(static_cast<size_t>(st.st_size > PATH_MAX ? st.st_size : PATH_MAX) + 1);
        ssize_t n = ::readlink(current.c_str(), text.data(), text.size());
        if (n <= 0) {
            error = n < 0 ? errno : ENOENT;
            return false;
        }
        std::string next(text.data(), static_cast<size_t>(n));
        // A relative link counts from the directory the link is in.
        size_t slash = current.rfind('/');
        // With "/a/x" pointing to "../b/y" this gives "/a/../b/y"; the system resolves the dots.
        if (next[0] != '/' && slash != std::string::npos)
            next = current.substr(0, slash + 1) + next;
        current = next;
    }
    error = ELOOP;
    return false;
}

std::string TempSuffix()
{
    static std::atomic<unsigned> counter{0};
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The counter sets apart calls that fall on the same clock reading. A clash does no harm, as
    // Begin then tries another suffix.
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ull ^
                             static_cast<unsigned long long>(::getpid()) << 20 ^
                             static_cast<unsigned long long>(counter.fetch_add(1)) * 40503ull;
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += digits[mix % 36];
        mix /= 36;
    }
    return suffix;
}

// A rename is only lasting once the directory is on the disk too.
void SyncDirectory(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures are not reported: the rename has already happened and the new file is in place.
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CSaveFile::~CSaveFile()
{
    Abandon();
}

bool CSaveFile::Fail(Stage stage, int error)
{
    // Later errors are often consequences of the first, so the first one stays. An error of 0
    // becomes EIO, and the result is false so that callers can return or assign it directly.
    if (m_stage == stageNone) {
        m_stage = stage;
        m_error = error != 0 ? error : EIO;
    }
    return false;
}

long CSaveFile::MessageFor(long cannotOpen, long cannotSave) const
{
    return m_stage == stageCreate ? cannotOpen : cannotSave;
}

bool CSaveFile::Begin(const std::string& path)
{
    // The object may be used again, so a save still under way is dropped first.
    Abandon();
    m_stage = stageNone;
    m_error = 0;
    m_exists = false;
    m_target.clear();
    int error = 0;
    if (path.empty())
        return Fail(stageCreate, ENOENT);
    if (!ResolveLinks(path, m_target, error))
        return Fail(stageCreate, error);

    size_t slash = m_target.rfind('/');
    // Keeps its slash, so it can be put before a name as it is: "/a/b.cat" gives "/a/" and
    // "b.cat", while plain "b.cat" gives an empty directory.
    std::string dir = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    if (base.empty())
        return Fail(stageRefused, EISDIR);

    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0) {
        m_exists = true;
        if (S_ISDIR(old.st_mode))
            return Fail(stageRefused, EISDIR);
        if (!S_ISREG(old.st_mode))
            return Fail(stageRefused, kErrorNotRegularFile);
        // Replacing goes through the directory, which may allow what the
        // file itself forbids: a file the user may not write stays.
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(stageRefused, errno);
        // The permission bits with set-id and sticky, which Commit puts on the new file.
        m_mode = old.st_mode & 07777;
        m_owner = old.st_uid;
        m_group = old.st_gid;
    } else if (errno != ENOENT) {
        return Fail(stageCreate, errno);
    }

    // Private while it is written when it replaces a file; a new file gets
    // what the umask leaves of 0666 right away.
    std::string hidden = "." + base.substr(0, kMaxTempBase) + ".";
    int fd = -1;
    std::string name;
    // Only a name already taken leads to another try; other errors end the save. For "b.cat" a try
    // looks like ".b.cat.k3x9qa".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = dir + hidden + TempSuffix();
        fd = CreateTempFileAt(AT_FDCWD, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, m_exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(stageCreate, errno);
    }
    if (fd < 0)
        return Fail(stageCreate, EEXIST);
    m_file = ::fdopen(fd, "w+b");
    if (!m_file) {
        // Kept before close and the removal, which may change errno.
        int e = errno;
        ::close(fd);
        RemoveTempFile(name.c_str());
        return Fail(stageCreate, e);
    }
    // Set only now: the failures above have removed the file themselves or never made one.
    m_tempName = name;
    return true;
}

bool CSaveFile::Write(const void* data, size_t size)
{
    if (m_stage != stageNone)
        return false;
    if (!m_file)
        return Fail(stageWrite, EBADF);
    if (int fault = g_fault.exchange(0))
        return Fail(stageWrite, fault);
    // fwrite may fail without setting errno, and an old value must not be reported as the reason.
    errno = 0;
    if (size > 0 && std::fwrite(data, 1, size, m_file) != size)
        return Fail(stageWrite, errno);
    return true;
}

bool CSaveFile::Commit()
{
    if (!m_file) {
        // After a failed Begin this keeps Begin's reason; EBADF is recorded only when nothing had
        // failed before.
        Fail(stageWrite, EBADF);
        Abandon();
        return false;
    }
    bool ok = m_stage == stageNone;
    if (ok)
        if (int fault = g_fault.exchange(0))
            ok = Fail(stageWrite, fault);
    int fd = ::fileno(m_file);
    // The buffer is emptied before the mode is set, since writing can clear set-id bits, and
    // before fsync, which sees only what has left the buffer.
    if (ok && std::fflush(m_file) != 0)
        ok = Fail(stageWrite, errno);
    if (ok && m_exists) {
        // Owner first: a change of owner clears the set-id bits.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && (now.st_uid != m_owner || now.st_gid != m_group) &&
            ::fchown(fd, m_owner, m_group) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), m_group);
        if (::fchmod(fd, m_mode) != 0)
            ok = Fail(stageWrite, errno);
    }
    // Synced before the rename, or a crash could leave the target's name on a file whose contents
    // never reached the disk.
    if (ok && ::fsync(fd) != 0)
        ok = Fail(stageWrite, errno);
    // Closes even after a failure, and the close itself can still report a write error.
    if (std::fclose(m_file) != 0 && ok)
        ok = Fail(stageWrite, errno);
    m_file = nullptr;
    if (ok && RenameTempFile(m_tempName.c_str(), m_target.c_str()) != 0)
        ok = Fail(stageWrite, errno);
    if (!ok) {
        RemoveTempFile(m_tempName.c_str());
        m_tempName.clear();
        return false;
    }
    // The temporary name is now the target, so a later Abandon has nothing to remove.
    m_tempName.clear();
    size_t slash = m_target.rfind('/');
    SyncDirectory(slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1));
    return true;
}

void CSaveFile::Abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempName.empty()) {
        RemoveTempFile(m_tempName.c_str());
        m_tempName.clear();
    }
}

bool SaveWholeFile(CSaveFile& save, const std::string& path, const void* data, size_t size)
{
    if (!save.Begin(path))
        return false;
    if (!save.Write(data, size)) {
        // Commit cleans up after itself, but a failed Write leaves the temporary file open.
        save.Abandon();
        return false;
    }
    return save.Commit();
}

std::string ProposeFileName(const std::string& pathName, const std::string& title, const std::string& extension)
{
    if (!pathName.empty())
        return pathName;
    // "My report" is cut to "My repor", then at the space to "My", and with ".cat" becomes
    // "My.cat".
    std::string name = title.substr(0, 8);
    name = name.substr(0, name.find_first_of(" #%;/\\"));
    return name + extension;
}

void SetSaveFault(int error)
{
    g_fault = error;
}
