/*
 * Runs the command line program as a child process with pipes on its standard streams and collects
 * its output and exit status. Start forks, hands over the input and leaves the output pipes
 * non-blocking. ReadLine and Wait both fetch output through Pump into the same two buffers, so
 * lines already read still appear in the final result. Wait reaps the child and keeps the result
 * for later calls; a child nobody waited for is killed and reaped by the destructor.
 */
#include "CliProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as no limit.
int MsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::vector<std::string> BuildEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    // The tests compare the reference (Czech) texts unless they pick a language.
    std::vector<std::string> add = {"VX380_INI=" + TestSettingsFile(), "LC_ALL=C.UTF-8",
                                    "VX380_LANG=cs"};
    // The caller's entries come last and so win over the three defaults.
    add.insert(add.end(), extra.begin(), extra.end());
    for (const std::string& var : add) {
        // The "=" belongs to the compared name, so "LC_ALL=" does not match a longer name with the
        // same start.
        std::string name = var.substr(0, var.find('=') + 1);
        bool replaced = false;
        for (std::string& existing : env)
            if (existing.compare(0, name.size(), name) == 0) {
                existing = var;
                replaced = true;
            }
        if (!replaced)
            env.push_back(var);
    }
    return env;
}

} // namespace

std::string TestSettingsFile()
{
    // The settings file ctest names for this program, else one beside it
    // that no test writes: every process sees the defaults.
    const char* ini = std::getenv("VX380_INI");
    return ini && *ini ? ini : "/nonexistent/vx380-cli-test.ini";
}

CCliProcess::~CCliProcess()
{
    if (m_pid > 0 && !m_done) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_out >= 0)
        ::close(m_out);
    if (m_err >= 0)
        ::close(m_err);
}

bool CCliProcess::Start(const std::vector<std::string>& args, const CliOptions& options)
{
    // Close-on-exec drops the original ends in the started program while the dup2 copies stay.
    // Otherwise it would hold a write end of its own input pipe and never see the end of that
    // input.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> env = BuildEnvironment(options.env);
    std::vector<std::string> argStrings = {VX380CLI_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // The arrays point into the strings, so neither string vector may change from here to execve.
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    m_pid = ::fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        ::dup2(options.stdinFd >= 0 ? options.stdinFd : in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(options.stderrFd >= 0 ? options.stderrFd : err[1], STDERR_FILENO);
        // The test program's signal state is not the child's.
        signal(SIGINT, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        // A blocked signal stays blocked across execve, so the mask is emptied here too.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Groups go first, since after setuid the process may no longer have the right to change
        // them. Exit code 126 stands for a failed preparation, 127 for a failed execve.
        if (options.gid != static_cast<gid_t>(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0))
            ::_exit(126);
        if (options.uid != static_cast<uid_t>(-1) && ::setuid(options.uid) != 0)
            ::_exit(126);
        if (options.memoryLimit) {
            rlimit limit{options.memoryLimit, options.memoryLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Small inputs only: the pipe takes them whole.
    size_t done = 0;
    while (done < options.input.size()) {
        ssize_t n = ::write(in[1], options.input.data() + done, options.input.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(in[1]);
    m_out = out[0];
    m_err = err[0];
    ::fcntl(m_out, F_SETFL, O_NONBLOCK);
    ::fcntl(m_err, F_SETFL, O_NONBLOCK);
    return true;
}

// Waits up to ms for output, then reads what both pipes hold; true means that at least one is
// still open. A pipe at its end is closed and marked -1, so later calls skip it.
bool CCliProcess::Pump(int ms)
{
    pollfd fds[2];
    int n = 0;
    if (m_out >= 0)
        fds[n++] = {m_out, POLLIN, 0};
    if (m_err >= 0)
        fds[n++] = {m_err, POLLIN, 0};
    if (n == 0)
        return false;
    if (::poll(fds, static_cast<nfds_t>(n), ms) < 0 && errno != EINTR)
        return false;
    for (int* fd : {&m_out, &m_err}) {
        if (*fd < 0)
            continue;
        char buffer[4096];
        for (;;) {
            ssize_t got = ::read(*fd, buffer, sizeof buffer);
            if (got > 0) {
                (fd == &m_out ? m_outText : m_errText).append(buffer, static_cast<size_t>(got));
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                ::close(*fd);
                *fd = -1;
            }
            break;
        }
    }
    return m_out >= 0 || m_err >= 0;
}

// An empty string can mean timeout, ended output or an empty line. m_lineStart moves past each
// returned line, while the text itself stays for Wait.
std::string CCliProcess::ReadLine(int timeoutMs)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t end = m_outText.find('\n', m_lineStart);
        if (end != std::string::npos) {
            std::string line = m_outText.substr(m_lineStart, end - m_lineStart);
            m_lineStart = end + 1;
            return line;
        }
        int left = MsLeft(deadline);
        if (left == 0 || !Pump(left))
            return std::string();
    }
}

CliResult CCliProcess::Wait(int timeoutMs)
{
    if (m_done)
        return m_result;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    bool exited = false;
    while (!exited) {
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            exited = true;
            break;
        }
        int left = MsLeft(deadline);
        if (left == 0) {
            m_result.timedOut = true;
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            exited = true;
            break;
        }
        // Output keeps the pipes from filling; with both ended, wait for
        // the exit in short steps.
        if (!Pump(left < 50 ? left : 50))
            ::poll(nullptr, 0, left < 20 ? left : 20);
    }
    // What the process wrote before it ended; its pipes close with it.
    for (int i = 0; i < 1000 && Pump(0); ++i) {
    }
    m_done = true;
    // An exit code is passed on as it is; death by a signal gives 128 plus its number, so SIGKILL
    // (9) gives 137.
    m_result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_result.out = m_outText;
    m_result.err = m_errText;
    return m_result;
}

void CCliProcess::Signal(int sig)
{
    // Once reaped, the process number may belong to another process, so nothing is sent after
    // Wait.
    if (m_pid > 0 && !m_done)
        ::kill(m_pid, sig);
}

CliResult RunCli(const std::vector<std::string>& args, const CliOptions& options)
{
    CCliProcess process;
    if (!process.Start(args, options))
        return CliResult {};
    return process.Wait(options.timeoutMs);
}
