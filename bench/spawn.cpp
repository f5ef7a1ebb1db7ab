// Runs one program and reports what it cost. The benchmarks start the
// programs they measure through this small process: the peak memory the
// system reports for a program counts the process it was forked from as
// well, and a benchmark holding documents of many megabytes would hide
// the program's own figure.
//
//   vx380_bench_spawn RESULT STDOUT INTERRUPT_MS TIMEOUT_MS PROGRAM [ARGS...]
//
// STDOUT "-" keeps this process's standard output. INTERRUPT_MS > 0 sends
// SIGINT (Ctrl+C) that long after the start; past TIMEOUT_MS the program
// is killed. RESULT gets one line: exit status (128 + signal), start
// (monotonic ns), wall time (ns), user and system time (us), peak RSS (KB).

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int64_t NowNs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void OnAlarm(int) {}

void Arm(long ms)
{
    itimerval timer {};
    timer.it_value.tv_sec = ms / 1000;
    timer.it_value.tv_usec = (ms % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s RESULT STDOUT INTERRUPT_MS TIMEOUT_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const char* result = argv[1];
    const char* out = argv[2];
    const long interruptMs = std::strtol(argv[3], nullptr, 10);
    const long timeoutMs = std::strtol(argv[4], nullptr, 10);

    struct sigaction action {};
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);  // no SA_RESTART: wait4 returns

    const int64_t start = NowNs();
    pid_t pid = ::fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        if (out[0] != '-' || out[1] != 0) {
            int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
                ::_exit(127);
        }
        ::execvp(argv[5], argv + 5);
        ::_exit(127);
    }
    bool interrupted = interruptMs <= 0;
    Arm(interrupted ? timeoutMs : interruptMs);
    int status = 0;
    rusage usage {};
    for (;;) {
        pid_t r = ::wait4(pid, &status, 0, &usage);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return 1;
        if (!interrupted) {
            interrupted = true;
            ::kill(pid, SIGINT);
            Arm(timeoutMs > interruptMs ? timeoutMs - interruptMs : 1000);
        } else {
            ::kill(pid, SIGKILL);
        }
    }
    const int64_t wall = NowNs() - start;
    Arm(0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    FILE* file = std::fopen(result, "w");
    if (!file)
        return 1;
    auto us = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    std::fprintf(file, "%d %lld %lld %lld %lld %ld\n", code, static_cast<long long>(start),
                 static_cast<long long>(wall), us(usage.ru_utime), us(usage.ru_stime), usage.ru_maxrss);
    return std::fclose(file) == 0 ? 0 : 1;
}
