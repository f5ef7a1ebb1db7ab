#pragma once
// Programs run as users run them, one process each, measured by the spawn
// helper (wall time, CPU time, peak memory of the program alone); and a
// program kept running beside them (a simulated calculator).

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The programs of this build.
std::string CliPath();

struct CRunOptions {
    std::vector<std::string> env;  // "NAME=value", added or replacing
    std::string out = "/dev/null"; // standard output goes here
    std::string err = "/dev/null"; // standard error goes here
    int interruptMs = 0;           // Ctrl+C that long after the start (0: none)
    int timeoutMs = 600000;        // killed after this
};

struct CRun {
    bool started = false;
    int status = -1;       // exit status, or 128 + signal
    int64_t startNs = 0;   // monotonic clock, just before the program's fork
    double wallMs = 0;
    double cpuMs = 0;      // user + system
    long maxRssKb = 0;
};

// Runs the program (argv[0] by path or searched in PATH) to its end.
CRun RunMeasured(const std::vector<std::string>& argv, const CRunOptions& options = {});

// A program running beside the benchmark; killed when it is still running
// at the end.
class CBackground {
public:
    CBackground() = default;
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    bool Start(const std::vector<std::string>& argv, const CRunOptions& options);
    // The next line of its standard output; "" after timeoutMs or its end.
    std::string ReadLine(int timeoutMs);
    // Its exit status (128 + signal); -1 when it did not end in time (it
    // is killed then).
    int Wait(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

// The environment of this process with these settings added or replaced.
std::vector<std::string> Environment(const std::vector<std::string>& changes);
