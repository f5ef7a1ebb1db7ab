#include "support/FifoFeeder.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CFifoFeeder::CFifoFeeder(const std::string& path, std::string start, const std::string& repeat) : m_path(path)
{
    std::signal(SIGPIPE, SIG_IGN); // a reader that stops early is no failure here
    m_made = ::mkfifo(path.c_str(), 0600) == 0;
    if (!m_made)
        return;
    std::string block;
    while (!repeat.empty() && block.size() < (1u << 20))
        block += repeat;
    m_writer = std::thread([this, start = std::move(start), block = std::move(block)] {
        // Without end, a write fails only once the reader has gone, and the
        // next reader may come; a finite input goes to one reader (opening
        // again at once would go on writing to that same reader).
        do {
            int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            bool ok = WriteAll(fd, start);
            while (ok && !block.empty() && !m_stop)
                ok = WriteAll(fd, block);
            ::close(fd);
        } while (!block.empty() && !m_stop);
    });
}

CFifoFeeder::~CFifoFeeder()
{
    if (!m_writer.joinable())
        return;
    m_stop = true;
    // A writer waiting for its next reader gets one that leaves at once.
    int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    m_writer.join();
}
