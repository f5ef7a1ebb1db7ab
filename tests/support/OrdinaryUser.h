#pragma once
// Runs test code as an ordinary user, so that permissions count: root may
// write any file. As root the code runs in a child process switched to the
// unprivileged user 65534; otherwise in a child process as we are. What
// the code returns comes back to the test (gtest assertions belong in the
// test, not in the code).

#include <functional>
#include <optional>
#include <string>

constexpr unsigned kOrdinaryUser = 65534;

// The code's result; none when no child could switch to that user here.
std::optional<std::string> RunAsOrdinaryUser(const std::function<std::string()>& code);

// A small tmpfs mounted at `path` for the lifetime of the object, where the
// system lets us (root with the right to mount); Mounted() tells.
class CSmallFilesystem {
public:
    CSmallFilesystem(const std::string& path, const char* size);
    ~CSmallFilesystem();
    CSmallFilesystem(const CSmallFilesystem&) = delete;
    CSmallFilesystem& operator=(const CSmallFilesystem&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    std::string m_path;
    bool m_mounted = false;
};
