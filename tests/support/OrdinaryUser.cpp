/*
 * Runs code in a forked child that first gives up root and sends its result back through a pipe;
 * the parent reads it, reaps the child and judges its exit status. A separate class keeps a small
 * tmpfs mounted for as long as it lives.
 */
#include "support/OrdinaryUser.h"

#include <cerrno>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<std::string> RunAsOrdinaryUser(const std::function<std::string()>& code)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        // Groups and gid go before the uid, because after setuid the process may no longer change
        // them. Exit status 126 tells the parent that switching failed.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
            ::_exit(126);
        std::string result = code();
        size_t done = 0;
        while (done < result.size()) {
            ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0)
                ::_exit(1);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waitpid, since a result larger than the pipe holds would block the
    // child. End of file arrives only because the parent closed its own write end.
    for (;;) {
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 126)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<the child process ended abnormally>" + result;
    return result;
}

CSmallFilesystem::CSmallFilesystem(const std::string& path, const char* size) : m_path(path)
{
    ::mkdir(path.c_str(), 0777);
    std::string options = std::string("size=") + size + ",mode=0777";
    m_mounted = ::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

CSmallFilesystem::~CSmallFilesystem()
{
    if (m_mounted)
        ::umount2(m_path.c_str(), MNT_DETACH);
}
