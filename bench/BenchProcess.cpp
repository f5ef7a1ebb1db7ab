/*
 * Starts programs in two ways that share Spawn. RunMeasured goes through the helper program, waits
 * for it and reads the measurements back from a small result file. CBackground starts a program
 * directly, reads its output through a pipe and owns both the process and the pipe's read end
 * until it is destroyed. Start comes first, then ReadLine as often as needed, and Wait or the
 * destructor collects the process.
 */
#include "BenchProcess.h"

#include "BenchSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int64_t NowMs()
{
    return MonotonicNs() / 1000000;
}

// The pointers lead into the strings, which must outlive them and stay unchanged while they are
// used. The null at the end is the terminator that argv and envp need.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn does not copy the parent's memory: starting a program from
// a benchmark that holds large documents stays cheap.
pid_t Spawn(std::vector<std::string> argv, const CRunOptions& options, int outFd)
{
    std::vector<std::string> env = Environment(options.env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 stays open in the new program, while the pipe's own descriptors close
    // there because of O_CLOEXEC.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Opened for appending, so several runs can share one error file.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.err.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    pid_t pid = -1;
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int StatusOf(int status)
{
    // Exit code 3 stays 3; an end by SIGKILL (9) becomes 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

std::string CliPath()
{
    return VX380_CLI;
}

std::vector<std::string> Environment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // The '=' is compared as well, so a change to "PATH=" does not replace a variable whose
        // name only begins with PATH.
        for (const std::string& change : changes)
            replaced = replaced || change.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

CRun RunMeasured(const std::vector<std::string>& argv, const CRunOptions& options)
{
    CRun run;
    static int counter = 0;
    const std::string result = BenchDir() + "/run-" + std::to_string(++counter) + ".txt";
    // The helper expects its own arguments first, then the program's. It receives options.out as
    // an argument because its own standard output goes to /dev/null.
    std::vector<std::string> helper = {VX380_BENCH_SPAWN, result, options.out, std::to_string(options.interruptMs),
                                       std::to_string(options.timeoutMs)};
    helper.insert(helper.end(), argv.begin(), argv.end());
    pid_t pid = Spawn(helper, options, -1);
    if (pid < 0)
        return run;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    FILE* file = std::fopen(result.c_str(), "r");
    if (!file)
        return run;
    long long start = 0, wall = 0, user = 0, system = 0;
    long rss = 0;
    int code = -1;
    // All six numbers must be there, or the run stays marked as not started. Wall time is divided
    // by 1e6 and CPU time by 1e3 to get milliseconds: a wall of 93000000 is 93 ms, user 20000 plus
    // system 5000 is 25 ms.
    if (std::fscanf(file, "%d %lld %lld %lld %lld %ld", &code, &start, &wall, &user, &system, &rss) == 6) {
        run.started = StatusOf(status) == 0;
        run.status = code;
        run.startNs = start;
        run.wallMs = static_cast<double>(wall) / 1e6;
        run.cpuMs = static_cast<double>(user + system) / 1e3;
        run.maxRssKb = rss;
    }
    std::fclose(file);
    std::remove(result.c_str());
    return run;
}

CBackground::~CBackground()
{
    // With no time to wait, this collects a program that has already ended and kills one that has
    // not.
    if (m_pid > 0)
        Wait(0);
    if (m_out >= 0)
        ::close(m_out);
}

bool CBackground::Start(const std::vector<std::string>& argv, const CRunOptions& options)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return false;
    // The parent closes its write end right after the spawn; while it stayed open, ReadLine would
    // not see the end of the output.
    m_pid = Spawn(argv, options, pipe[1]);
    ::close(pipe[1]);
    m_out = pipe[0];
    return m_pid > 0;
}

std::string CBackground::ReadLine(int timeoutMs)
{
    const int64_t end = NowMs() + timeoutMs;
    for (;;) {
        // The buffer is searched before the clock is checked, so a complete line already read is
        // returned even when the time is up. Text without a line break stays in m_buffer for the
        // next call.
        size_t at = m_buffer.find('\n');
        if (at != std::string::npos) {
            std::string line = m_buffer.substr(0, at);
            m_buffer.erase(0, at + 1);
            return line;
        }
        int left = static_cast<int>(end - NowMs());
        pollfd p {m_out, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            return {};
        char chunk[256];
        ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

int CBackground::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    const int64_t end = NowMs() + timeoutMs;
    int status = 0;
    for (;;) {
        // Checks without blocking about every 20 ms, and at least once even when timeoutMs is 0.
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            // Forgetting the collected process keeps a later Wait or the destructor from
            // signalling a pid that may have been reused.
            m_pid = -1;
            return StatusOf(status);
        }
        if (r < 0 || NowMs() >= end)
            break;
        ::poll(nullptr, 0, 20);
    }
    ::kill(m_pid, SIGKILL);
    // A killed process must still be collected, or it would remain as a zombie.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return -1;
}
