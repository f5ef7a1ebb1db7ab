// Ctrl+C and SIGTERM end a command at once with nothing written: while it
// reads its input, while it writes its output (the temporary file beside
// OUT goes too, and an OUT that was there stays as it was).

#include "CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace {

// A catalog of `programs` programs of about 20 KB each.
std::string BigCatalog(int programs)
{
    std::string body;
    for (int line = 0; line < 1250; ++line)
        body += "A+1\\->A\\Disp\r\n";
    std::string text;
    for (int p = 0; p < programs; ++p) {
        char name[16];
        std::snprintf(name, sizeof name, "P%04d", p);
        text += "%Header Record\r\nFormat:MCS1\r\nType Number:1\r\nFile Name:";
        text += name;
        text += "\r\nOption Name:\r\nCommunication SW:0\r\nCapacity:22\r\nData Type:PG\r\n"
                "%Data Record\r\nPassword:\r\nBaseN:0\r\n";
        text += body;
        text += "%End\r\n";
    }
    return text;
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

// The files the process has open: descriptor and path.
std::vector<std::pair<int, std::string>> OpenFiles(pid_t pid)
{
    std::vector<std::pair<int, std::string>> files;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            char target[PATH_MAX];
            ssize_t n = ::readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (n > 0)
                files.emplace_back(std::atoi(e->d_name), std::string(target, static_cast<size_t>(n)));
        }
        ::closedir(d);
    }
    return files;
}

// How far the process has read descriptor fd; -1 when unknown.
long long ReadOffset(pid_t pid, int fd)
{
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
    std::string key;
    long long value = -1;
    while (info >> key)
        if (key == "pos:" && info >> value)
            return value;
    return -1;
}

// Whether the process has read some of `input`.
bool HasRead(pid_t pid, const std::string& input)
{
    for (const auto& [fd, path] : OpenFiles(pid))
        if (path == input && ReadOffset(pid, fd) > 0)
            return true;
    return false;
}

// Whether the process has a file open in `dir` other than those named.
bool HasNewFileIn(pid_t pid, const std::string& dir, const std::vector<std::string>& known)
{
    for (const auto& file : OpenFiles(pid)) {
        const std::string& path = file.second;
        if (path.compare(0, dir.size() + 1, dir + "/") != 0)
            continue;
        bool isKnown = false;
        for (const std::string& k : known)
            isKnown = isKnown || path == k;
        if (!isKnown)
            return true;
    }
    return false;
}

// Polls until the condition holds; false once the process has no files
// open any more (it ended) or the time is up.
template <class Condition>
bool WaitFor(pid_t pid, Condition condition, int timeoutMs = 60000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        if (OpenFiles(pid).empty())
            return false;
        ::poll(nullptr, 0, 1);
    }
    return false;
}

struct Fixture {
    CTempDir dir;
    std::string catalog, raw;  // the same items as a catalog and a raw file
    explicit Fixture(int programs)
    {
        catalog = RealPath(dir.Path()) + "/big.cat";
        raw = RealPath(dir.Path()) + "/big.tlv";
        EXPECT_TRUE(WriteFileBytes(catalog, BigCatalog(programs)));
        CliResult made = RunCli({"convert", catalog, raw});
        EXPECT_EQ(made.status, 0) << made.err;
    }
};

TEST(CliSignals, ASignalEndsALongCommandWithNothingWritten)
{
    struct Case {
        const char* what;
        int signal;
        bool readingPhase;  // else while the output is being written
        bool raw;           // input: the raw file (writing a catalog takes long)
        const char* command;
        const char* out;    // "" for a command that writes to stdout only
    };
    const Case cases[] = {
        {"convert reading, Ctrl+C", SIGINT, true, false, "convert", "out.tlv"},
        {"convert reading, SIGTERM", SIGTERM, true, false, "convert", "out.tlv"},
        {"convert writing, Ctrl+C", SIGINT, false, true, "convert", "out.cat"},
        {"convert writing, SIGTERM", SIGTERM, false, true, "convert", "out.cat"},
        {"list reading, SIGTERM", SIGTERM, true, false, "list", ""},
    };
    const std::string old = "the file that was there\n";
    for (const Case& c : cases) {
        // A command quicker than the signal finishes instead; then it must
        // have written everything. A bigger input makes the next try slower.
        bool interrupted = false;
        for (int programs = 300; !interrupted && programs <= 2400; programs *= 2) {
            Fixture files(programs);
            const std::string dir = RealPath(files.dir.Path());
            const std::string input = c.raw ? files.raw : files.catalog;
            const std::string out = *c.out ? dir + "/" + c.out : "";
            std::vector<std::string> args = {c.command, input};
            if (!out.empty()) {
                ASSERT_TRUE(WriteFileBytes(out, old));
                args = Args(args, {out, "--overwrite", "yes"});
            }
            CCliProcess cli;
            ASSERT_TRUE(cli.Start(args));
            bool reached = c.readingPhase
                               ? WaitFor(cli.Pid(), [&] { return HasRead(cli.Pid(), input); })
                               : WaitFor(cli.Pid(), [&] {
                                     return HasNewFileIn(cli.Pid(), dir, {files.catalog, files.raw, out});
                                 });
            cli.Signal(c.signal);
            CliResult r = cli.Wait();
            // Never a temporary file left behind.
            std::vector<std::string> expected = {"big.cat", "big.tlv"};
            if (!out.empty())
                expected.push_back(c.out);
            std::vector<std::string> entries = DirectoryEntries(dir);
            std::sort(entries.begin(), entries.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(entries, expected) << c.what;
            if (reached && r.status == 128 + c.signal) {
                interrupted = true;
                EXPECT_EQ(r.out, "") << c.what;
                EXPECT_EQ(r.err, "vx380cli: zrušeno\n") << c.what;
                if (!out.empty()) {
                    EXPECT_EQ(ReadFileBytes(out), old) << c.what;
                }
            } else {
                ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
                if (!out.empty()) {
                    EXPECT_NE(ReadFileBytes(out), old) << c.what;
                }
            }
        }
        EXPECT_TRUE(interrupted) << c.what << ": the command was never caught in the act";
    }
}

} // namespace
