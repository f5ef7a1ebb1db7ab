#pragma once
// Runs vx380cli as a process of its own, the way users and scripts run it:
// arguments, environment (its own settings file), standard input given
// up front, standard output and error collected, a generous time limit
// after which the process is killed.

#include <string>
#include <sys/types.h>
#include <vector>

struct CliResult {
    int status = -1;        // exit status, or 128 + signal
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct CliOptions {
    std::string input;                 // standard input (then closed)
    std::vector<std::string> env;      // "NAME=value", added or replacing
    int timeoutMs = 60000;
    uid_t uid = static_cast<uid_t>(-1); // run as this user (root only)
    gid_t gid = static_cast<gid_t>(-1);
    int stderrFd = -1;                 // standard error goes here instead (a terminal)
    int stdinFd = -1;                  // standard input comes from here instead of `input`
    unsigned long long memoryLimit = 0; // address space of the process in bytes (0: none)
};

class CCliProcess {
public:
    CCliProcess() = default;
    ~CCliProcess();
    CCliProcess(const CCliProcess&) = delete;
    CCliProcess& operator=(const CCliProcess&) = delete;

    // Starts vx380cli with the arguments; false when it could not start.
    bool Start(const std::vector<std::string>& args, const CliOptions& options = {});
    // The next line of standard output (without "\n"); "" when the output
    // ended or timeoutMs passed first.
    std::string ReadLine(int timeoutMs = 30000);
    // Waits for the end (killing the process after timeoutMs) and collects
    // the rest of the output.
    CliResult Wait(int timeoutMs = 60000);
    void Signal(int sig);
    pid_t Pid() const { return m_pid; }

private:
    // Reads what the pipes hold, waiting up to ms; false when both ended.
    bool Pump(int ms);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_outText;
    size_t m_lineStart = 0;
    std::string m_errText;
    bool m_done = false;
    CliResult m_result;
};

// Runs vx380cli to its end.
CliResult RunCli(const std::vector<std::string>& args, const CliOptions& options = {});

// The settings file the processes of this test program use unless a test
// names another ("VX380_INI=...").
std::string TestSettingsFile();
