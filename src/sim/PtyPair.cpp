/*
 * Creates raw pseudo-terminal pairs and moves bytes through the master end, with complete writes
 * and reads bounded by poll. A failed open leaves both descriptors at -1, which Ok() reports and
 * the close methods skip.
 */
#include "sim/PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

bool OpenRawPty(int& master, int& slave, std::string& slavePath)
{
    char name[256] = {};
    termios raw {};
    ::cfmakeraw(&raw);
    // cfmakeraw leaves both flags off in a zeroed structure: CREAD enables input and CLOCAL
    // ignores the modem lines.
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        master = slave = -1;
        return false;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    slavePath = name;
    return true;
}

CPtyPair::CPtyPair()
{
    OpenRawPty(m_master, m_slave, m_slavePath);
}

CPtyPair::~CPtyPair()
{
    CloseSlave();
    CloseMaster();
}

void CPtyPair::CloseSlave()
{
    if (m_slave >= 0)
        ::close(m_slave);
    // The -1 keeps the destructor from closing the same number again after an explicit close, when
    // it may belong to another file.
    m_slave = -1;
}

void CPtyPair::CloseMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

bool CPtyPair::Write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part: after 4000 of 5000 bytes the next call starts at offset
        // 4000.
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string CPtyPair::Read(size_t count, int timeoutMs)
{
    std::string result;
    while (result.size() < count) {
        pollfd p {m_master, POLLIN, 0};
        // The timeout starts anew with each wait, so ten bytes arriving 4 s apart still all come
        // with a 5000 ms limit.
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || !(p.revents & POLLIN))
            break;
        char buffer[4096];
        // Capping the read at what is still wanted leaves later bytes for the next call.
        size_t want = count - result.size();
        ssize_t n = ::read(m_master, buffer, want < sizeof buffer ? want : sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, static_cast<size_t>(n));
    }
    return result;
}

std::string CPtyPair::ReadAvailable()
{
    std::string result;
    for (;;) {
        pollfd p {m_master, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            break;
        char buffer[4096];
        ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, static_cast<size_t>(n));
    }
    return result;
}
