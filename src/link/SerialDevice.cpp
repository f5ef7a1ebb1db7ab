#include "link/SerialDevice.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

struct SpeedEntry {
    uint32_t baud;
    speed_t code;
};

// Speeds the settings text knows and termios has a constant for; 14400,
// 56000, 128000 and 256000 have none and are refused.
const SpeedEntry kSpeeds[] = {
    {110, B110},   {300, B300},   {600, B600},     {1200, B1200},
    {2400, B2400}, {4800, B4800}, {9600, B9600},   {19200, B19200},
    {38400, B38400},
};

bool SpeedCode(uint32_t baud, speed_t& code)
{
    for (const SpeedEntry& e : kSpeeds)
        if (e.baud == baud) {
            code = e.code;
            return true;
        }
    return false;
}

tcflag_t DataBitsFlag(uint8_t bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// sysfs tells what driver a character device belongs to; opening a
// watchdog or similar by mistake has side effects, so anything that sysfs
// knows as something other than a tty is refused before it is opened.
// Pseudo-terminals have no entry there and are let through.
bool MayBeTty(dev_t rdev)
{
    char path[64];
    std::snprintf(path, sizeof path, "/sys/dev/char/%u:%u/subsystem", major(rdev), minor(rdev));
    char target[PATH_MAX];
    ssize_t n = ::readlink(path, target, sizeof target - 1);
    if (n <= 0)
        return true;
    target[n] = '\0';
    std::string link(target);
    size_t slash = link.rfind('/');
    return link.substr(slash == std::string::npos ? 0 : slash + 1) == "tty";
}

SerialOpenStatus StatusOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SerialOpenStatus::AccessDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return SerialOpenStatus::Busy;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return SerialOpenStatus::Missing;
    default:
        return SerialOpenStatus::Failed;
    }
}

} // namespace

CPosixSerialDevice::~CPosixSerialDevice()
{
    Close();
}

bool CPosixSerialDevice::SupportsLine(const CLineConfig& config) const
{
    speed_t code;
    if (!SpeedCode(config.baudRate, code))
        return false;
    if (config.dataBits < 5 || config.dataBits > 8)
        return false;
    // termios has no DSR output flow or DTR input flow.
    if (config.outxDsrFlow || config.dtrFlow)
        return false;
    return true;
}

SerialOpenStatus CPosixSerialDevice::Open(const std::string& path, int& error)
{
    error = 0;
    if (m_fd >= 0)
        return SerialOpenStatus::Failed;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return StatusOf(error);
    }
    if (!S_ISCHR(st.st_mode) || !MayBeTty(st.st_rdev)) {
        error = ENOTTY;
        return SerialOpenStatus::NotSerial;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return StatusOf(error);
    }
    // TIOCEXCL keeps other programs out but not root; the advisory lock
    // also tells two programs of ours (or a root one) apart.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        error = EBUSY;
        ::close(fd);
        return SerialOpenStatus::Busy;
    }
    termios tio {};
    if (::tcgetattr(fd, &tio) != 0) {
        error = errno;
        ::close(fd);
        return SerialOpenStatus::NotSerial;
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    return SerialOpenStatus::Ok;
}

bool CPosixSerialDevice::MakeTermios(const CLineConfig& config, termios& tio)
{
    speed_t code;
    if (!SpeedCode(config.baudRate, code))
        return false;
    // A raw line: no echo, no CR/LF translation, no signals; XON/XOFF only
    // when asked for (it would swallow 0x11 and 0x13 of the data).
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | HUPCL | DataBitsFlag(config.dataBits);
    if (config.parity != ParityNone) {
        tio.c_cflag |= PARENB;
        if (config.parity == ParityOdd)
            tio.c_cflag |= PARODD;
        // A byte with a parity error is read as 0 and fails the checksum.
        if (config.parityCheck)
            tio.c_iflag |= INPCK;
    }
    // termios has no 1.5 stop bits; a UART sends 1.5 with CSTOPB at 5 data
    // bits and 2 otherwise, which receivers accept.
    if (config.stopBits != StopOne)
        tio.c_cflag |= CSTOPB;
    if (config.outX)
        tio.c_iflag |= IXON;
    if (config.inX)
        tio.c_iflag |= IXOFF;
    if (config.outX || config.inX) {
        tio.c_cc[VSTART] = config.xonChar;
        tio.c_cc[VSTOP] = config.xoffChar;
    }
    // VMIN 1 with O_NONBLOCK: no data gives EAGAIN, so a read of 0 bytes
    // means the device hung up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, code);
    ::cfsetospeed(&tio, code);
    return true;
}

bool CPosixSerialDevice::Configure(const CLineConfig& config)
{
    if (m_fd < 0)
        return false;
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0 || !MakeTermios(config, tio))
        return false;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return false;
    // tcsetattr succeeds when any part was taken; a driver that cannot do
    // the speed sets another one. (The frame bits are not compared: a
    // pseudo-terminal always reports 8 bits without parity.)
    termios now {};
    if (::tcgetattr(m_fd, &now) != 0)
        return false;
    return ::cfgetospeed(&now) == ::cfgetospeed(&tio);
}

int CPosixSerialDevice::Close()
{
    if (m_fd < 0)
        return 0;
    // The exclusive flag lives with the tty, not with our descriptor.
    ::ioctl(m_fd, TIOCNXCL);
    int result = ::close(m_fd) == 0 ? 0 : errno;
    m_fd = -1;
    // Closing an already hung-up device is no error of the transfer.
    return result == EIO ? 0 : result;
}

void CPosixSerialDevice::Flush()
{
    if (m_fd >= 0) {
        ::tcflush(m_fd, TCOFLUSH);
        ::tcflush(m_fd, TCIFLUSH);
    }
}

void CPosixSerialDevice::FlushOutput()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCOFLUSH);
}

bool CPosixSerialDevice::SetModemLine(int line, bool on)
{
    if (m_fd < 0)
        return false;
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool CPosixSerialDevice::SetDtr(bool on)
{
    return SetModemLine(TIOCM_DTR, on);
}

bool CPosixSerialDevice::SetRts(bool on)
{
    return SetModemLine(TIOCM_RTS, on);
}

long CPosixSerialDevice::Read(void* buffer, size_t count)
{
    if (m_fd < 0)
        return -EBADF;
    ssize_t n = ::read(m_fd, buffer, count);
    if (n > 0)
        return static_cast<long>(n);
    if (n == 0)
        return count == 0 ? 0 : -EIO;
    if (errno == EAGAIN || errno == EINTR)
        return 0;
    return -errno;
}

long CPosixSerialDevice::Write(const void* buffer, size_t count)
{
    if (m_fd < 0)
        return -EBADF;
    ssize_t n = ::write(m_fd, buffer, count);
    if (n >= 0)
        return static_cast<long>(n);
    if (errno == EAGAIN || errno == EINTR)
        return 0;
    return -errno;
}

long CPosixSerialDevice::InputQueued()
{
    int n = 0;
    if (m_fd < 0)
        return -EBADF;
    if (::ioctl(m_fd, FIONREAD, &n) != 0)
        return -errno;
    return n;
}

long CPosixSerialDevice::OutputQueued()
{
    int n = 0;
    if (m_fd < 0)
        return -EBADF;
    if (::ioctl(m_fd, TIOCOUTQ, &n) != 0)
        return -errno;
    return n;
}

int CPosixSerialDevice::Drain()
{
    if (m_fd < 0)
        return EBADF;
    while (::tcdrain(m_fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int CPosixSerialDevice::WaitFor(short events, int ms)
{
    if (m_fd < 0)
        return -EBADF;
    pollfd p {m_fd, events, 0};
    int n = ::poll(&p, 1, ms < 0 ? 0 : ms);
    if (n < 0)
        return errno == EINTR ? 0 : -errno;
    if (n == 0)
        return 0;
    // A hang-up or error counts as ready: the next read or write reports it.
    return 1;
}

int CPosixSerialDevice::WaitReadable(int ms)
{
    return WaitFor(POLLIN, ms);
}

int CPosixSerialDevice::WaitWritable(int ms)
{
    return WaitFor(POLLOUT, ms);
}
