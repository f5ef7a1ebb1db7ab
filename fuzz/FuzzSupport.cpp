#include "FuzzSupport.h"

#include "platform/Messages.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

class CQuietMessages : public IMessageHandler {
public:
    int Show(MessageKind, long id, const std::string&, int buttons) override
    {
        if (verbose)
            std::fprintf(stderr, "message %ld\n", id);
        bool agree = answers == FuzzAnswers::Agree;
        switch (buttons) {
        case MB_OKCANCEL:
            return agree ? IDOK : IDCANCEL;
        case MB_YESNOCANCEL:
            return agree ? IDYES : IDCANCEL;
        case MB_YESNO:
            return agree ? IDYES : IDNO;
        default:
            return IDOK;
        }
    }
    FuzzAnswers answers = FuzzAnswers::Safest;
    bool verbose = false;
};

bool IsDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls `visit(folderFd, name)` for each entry but "." and "..". Only
// system calls: the watcher runs this in a child of a threaded process,
// where malloc may be locked for ever.
template <typename Visit>
void ForEachEntry(const char* dir, Visit visit)
{
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    alignas(dirent64) char buffer[4096];
    for (;;) {
        ssize_t n = getdents64(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            if (!IsDotName(entry->d_name))
                visit(fd, entry->d_name);
            at += entry->d_reclen;
        }
    }
    close(fd);
}

// The folder holds files only (the targets' outputs and the temporary
// files of the program's save routine).
void RemoveFolder(const char* dir)
{
    // Entries removed while the folder is being read may hide others from
    // that pass; a second pass finds them.
    for (int pass = 0; pass < 3; ++pass) {
        bool removed = false;
        ForEachEntry(dir, [&](int fd, const char* name) { removed = unlinkat(fd, name, 0) == 0 || removed; });
        if (!removed)
            break;
    }
    rmdir(dir);
}

// Removes the folder once this process has ended, however it ended: a
// child waits for the end of a pipe whose only writer is this process.
// The destructor below does it at a normal exit; this covers the rest
// (a sanitizer's report, libFuzzer's time-out and memory limits, a kill).
void WatchFolder(const char* dir)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        // Ctrl+C and a kill of the whole group reach this child too: it
        // must outlive the fuzzer, and ends right after it anyway.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
            sigaction(s, &ignore, nullptr);
        // Keep nothing of the parent's open, its output pipe least of all.
        int keep = fds[0];
        if (keep > 0)
            close_range(0, static_cast<unsigned>(keep) - 1, 0);
        close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
        char c;
        while (read(keep, &c, 1) < 0 && errno == EINTR) {
        }
        RemoveFolder(dir);
        _exit(0);
    }
    close(fds[0]);
    // fds[1] stays open, and is closed on exec, so that programs this
    // process starts (libFuzzer's -fork jobs) do not keep the child waiting.
}

class CScratch {
public:
    CScratch()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx380-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data()))
            return;
        m_dir = name.data();
        WatchFolder(m_dir.c_str());
    }
    ~CScratch()
    {
        if (!m_dir.empty())
            RemoveFolder(m_dir.c_str());
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
};

CScratch& Scratch()
{
    static CScratch scratch;
    return scratch;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    if (ftruncate(fd, 0) != 0)
        return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void InstallQuietMessages(FuzzAnswers answers, bool verbose)
{
    static CQuietMessages quiet;
    quiet.answers = answers;
    quiet.verbose = verbose;
    SetMessageHandler(&quiet);
}

std::string InputFile(const uint8_t* data, size_t size, const char* suffix)
{
    static const int fd = memfd_create("vx380-fuzz-input", MFD_CLOEXEC);
    if (fd < 0 || !WriteAll(fd, data, size))
        return {};
    static const std::string procName = "/proc/self/fd/" + std::to_string(fd);
    if (!suffix || !*suffix)
        return procName;
    // One link per suffix, made on first use; it resolves in the process
    // that opens it, which is this one.
    static std::vector<std::pair<std::string, std::string>> links;
    for (const auto& [known, path] : links)
        if (known == suffix)
            return path;
    std::string path = ScratchPath((std::string("input") + suffix).c_str());
    if (path.empty() || symlink(procName.c_str(), path.c_str()) != 0)
        return {};
    links.emplace_back(suffix, path);
    return path;
}

std::string ScratchPath(const char* name)
{
    const std::string& dir = Scratch().Dir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

void CheckScratchClean()
{
    const std::string& dir = Scratch().Dir();
    if (dir.empty())
        return;
    bool clean = true;
    ForEachEntry(dir.c_str(), [&](int, const char* name) {
        if (std::strncmp(name, "input.", 6) == 0)
            return;
        std::fprintf(stderr, "fuzz: %s was left in the scratch folder\n", name);
        clean = false;
    });
    if (!clean)
        std::abort();
}
