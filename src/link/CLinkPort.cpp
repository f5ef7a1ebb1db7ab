#include "link/CLinkPort.h"

#include "link/PortSettings.h"
#include "platform/Messages.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {

// Waits run on the monotonic clock in nanoseconds and sleep to absolute
// deadlines: a sleep of "1 ms" on a millisecond clock lasts up to 2 ms,
// which at one pause per byte would double a paced transfer.
constexpr int64_t kMs = 1000000;

// Sleeps towards `deadline`, a pass at most.
void SleepPassTowards(int64_t deadline)
{
    SleepUntilNs(std::min(deadline, MonotonicNs() + CLinkPort::kPassMs * kMs));
}

// How long to block in poll() this pass: a pass at most, and not past a
// limit that is still running, in whole milliseconds rounded up (so that
// "past the limit" is true after it).
int PassLength(int64_t deadline)
{
    int64_t left = deadline - MonotonicNs();
    int64_t ms = left <= 0 ? 1 : (left + kMs - 1) / kMs;
    return static_cast<int>(std::clamp<int64_t>(ms, 1, CLinkPort::kPassMs));
}

// The kernel lets a sleeping thread wake up to its timer slack late (50 us
// by default); a paced write asks for a tighter wake-up while it runs, or
// every pause of 1 ms would grow by a twentieth.
class CTightTimerSlack {
public:
    CTightTimerSlack()
    {
#ifdef PR_SET_TIMERSLACK
        int previous = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (previous > 0 && ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0) == 0)
            m_previous = previous;
#endif
    }
    ~CTightTimerSlack()
    {
#ifdef PR_SET_TIMERSLACK
        if (m_previous > 0)
            ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_previous), 0, 0, 0);
#endif
    }
    CTightTimerSlack(const CTightTimerSlack&) = delete;
    CTightTimerSlack& operator=(const CTightTimerSlack&) = delete;

private:
    int m_previous = 0;
};

} // namespace

CLinkPort::CLinkPort(std::unique_ptr<ISerialDevice> device)
    : m_device(device ? std::move(device) : std::make_unique<CPosixSerialDevice>())
{
}

CLinkPort::~CLinkPort()
{
    if (m_device->IsOpen())
        Close();
}

void CLinkPort::PumpMessages()
{
    if (m_progress)
        m_progress->Pump();
}

bool CLinkPort::CallIdle()
{
    if (!m_progress)
        return true;
    return m_progress->Pump() || !m_cancellable;
}

int CLinkPort::ParseSettings(const char* settings, uint16_t& portNumber, CLineConfig& config)
{
    if (ParseLineSettings(settings, portNumber, config) != 0)
        return -1;
    if (!m_device->SupportsLine(config))
        return -1;
    return 0;
}

PortResult CLinkPort::Open(const char* settings)
{
    if (m_device->IsOpen())
        return PortAlreadyOpen;
    m_openFailure = SerialOpenStatus::Ok;
    if (ParseSettings(settings, m_portNumber, m_config) != 0)
        return PortBadSettings;

    m_devicePath = m_portNumber != 0 ? CPortSettings::Application().DevicePath(m_portNumber)
                                     : m_config.device;
    int error = 0;
    SerialOpenStatus status = m_devicePath.empty() ? SerialOpenStatus::Missing
                                                   : m_device->Open(m_devicePath, error);
    if (status != SerialOpenStatus::Ok) {
        m_openFailure = status;
        return PortOpenFailed;
    }
    if (!m_device->Configure(m_config)) {
        // The device refused the speed or the frame: it cannot do this line.
        m_device->Close();
        return PortBadSettings;
    }
    m_device->Flush();
    m_cancellable = false;
    // Pseudo-terminals have no modem lines; that is no reason to fail.
    m_device->SetDtr(true);
    if (m_config.rtsDisable)
        m_device->SetRts(false);
    return PortOk;
}

void CLinkPort::DrainBeforeClose()
{
    long queued = m_device->OutputQueued();
    if (queued <= 0)
        return;
    // Time for the queue to leave at the line's speed (10 bits a byte), and
    // some more; a line that does not move in that time is flushed, so a
    // stuck device cannot hold the close.
    uint32_t baud = std::max<uint32_t>(m_config.baudRate, 110);
    uint32_t limit = 200 + static_cast<uint32_t>((static_cast<uint64_t>(queued) * 10000) / baud);
    const int64_t deadline = MonotonicNs() + limit * kMs;
    while ((queued = m_device->OutputQueued()) > 0 && MonotonicNs() <= deadline) {
        // Seconds at a low speed: the windows keep repainting.
        PumpMessages();
        SleepPassTowards(deadline);
    }
    if (queued > 0)
        m_device->FlushOutput();
}

PortResult CLinkPort::Close()
{
    if (!m_device->IsOpen())
        return PortNotOpen;
    DrainBeforeClose();
    m_device->SetDtr(false);
    int error = m_device->Close();
    m_lastLineError = static_cast<uint16_t>(error);
    return error ? PortLineError : PortOk;
}

uint32_t CLinkPort::InputQueueFill()
{
    long n = m_device->InputQueued();
    return n <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(n), kQueueSize);
}

uint32_t CLinkPort::OutputQueueFill()
{
    // The kernel may hold more than a queue; never let the free room go
    // below zero.
    long n = m_device->OutputQueued();
    return n <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(n), kQueueSize);
}

PortResult CLinkPort::ReadAvailable(void* buffer, uint16_t count, uint16_t& actual)
{
    m_lastLineError = 0;
    actual = 0;
    if (!CallIdle())
        return PortCancelled;
    if (!m_device->IsOpen())
        return PortNotOpen;
    size_t request = std::min<size_t>(count, kQueueSize);
    if (request == 0)
        return PortOk;
    long n = m_device->Read(buffer, request);
    if (n < 0) {
        m_lastLineError = static_cast<uint16_t>(-n);
        return PortLineError;
    }
    actual = static_cast<uint16_t>(n);
    return PortOk;
}

PortResult CLinkPort::ReadExact(void* buffer, uint16_t count, uint32_t total, uint32_t gap)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint16_t got = 0;
    if (count == 0)
        return PortOk;
    const int64_t totalEnd = MonotonicNs() + total * kMs;
    int64_t gapEnd = 0;
    for (;;) {
        uint16_t request = static_cast<uint16_t>(std::min<uint32_t>(count - got, kQueueSize));
        uint16_t actual = 0;
        PortResult r = ReadAvailable(bytes + got, request, actual);
        if (r != PortOk)
            return r;
        if (actual != 0) {
            got = static_cast<uint16_t>(got + actual);
            if (got == count)
                return PortOk;
            // Bytes came: the gap counts from now, however long the wait
            // before them was.
            gapEnd = MonotonicNs() + gap * kMs;
        } else if (gap != 0 && got != 0 && MonotonicNs() > gapEnd) {
            return PortTimeout;
        }
        if (total != 0 && MonotonicNs() > totalEnd)
            return PortTimeout;
        if (actual == 0) {
            int pass = kPassMs;
            if (total != 0)
                pass = std::min(pass, PassLength(totalEnd));
            if (gap != 0 && got != 0)
                pass = std::min(pass, PassLength(gapEnd));
            m_device->WaitReadable(pass);
        }
    }
}

int64_t CLinkPort::ByteTimeNs() const
{
    // Start bit, data bits, parity bit, stop bits.
    if (m_config.baudRate == 0)
        return 0;
    const int64_t halfBits = 2 * (1 + m_config.dataBits + (m_config.parity != ParityNone ? 1 : 0)) +
                             (m_config.stopBits == StopTwo ? 4 : m_config.stopBits == StopOneAndHalf ? 3 : 2);
    return halfBits * 1000000000 / (2 * static_cast<int64_t>(m_config.baudRate));
}

PortResult CLinkPort::PaceAfterByte()
{
    // The byte must have left the port before the pause counts. It takes
    // its own time on the line; the queue is looked at when that is over,
    // and then in short steps.
    const int64_t byteTime = ByteTimeNs();
    const int64_t step = std::clamp<int64_t>(byteTime, kMs / 10, kMs);
    int64_t next = MonotonicNs() + byteTime;
    while (m_device->OutputQueued() > 0) {
        if (!CallIdle())
            return PortCancelled;
        SleepPassTowards(next);
        next = std::max(next, MonotonicNs()) + step;
    }
    if (int error = m_device->Drain()) {
        m_lastLineError = static_cast<uint16_t>(error);
        return PortLineError;
    }
    // The pause to its deadline. A long pace (a setting for slow
    // calculators) is slept in passes, so windows keep repainting and
    // "Storno" is taken in meanwhile.
    const int64_t deadline = MonotonicNs() + m_bytePace * kMs;
    for (;;) {
        PumpMessages();
        if (MonotonicNs() >= deadline)
            return PortOk;
        SleepPassTowards(deadline);
    }
}

PortResult CLinkPort::Write(const void* buffer, uint16_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_lastLineError = 0;
    uint32_t sent = 0;
    std::optional<CTightTimerSlack> slack;
    if (m_bytePace != 0 && count > 0)
        slack.emplace();
    while (sent < count) {
        if (!CallIdle())
            return PortCancelled;
        if (!m_device->IsOpen())
            return PortNotOpen;
        uint32_t room = kQueueSize - OutputQueueFill();
        uint32_t n = std::min<uint32_t>(room, count - sent);
        if (m_bytePace != 0)
            n = std::min<uint32_t>(n, 1);
        if (n == 0) {
            m_device->WaitWritable(kPassMs);
            continue;
        }
        long taken = m_device->Write(bytes + sent, n);
        if (taken < 0) {
            m_lastLineError = static_cast<uint16_t>(-taken);
            return PortLineError;
        }
        if (taken == 0) {
            // The device took nothing this time: the same bytes go again.
            m_device->WaitWritable(kPassMs);
            continue;
        }
        sent += static_cast<uint32_t>(taken);
        if (m_bytePace != 0) {
            PortResult r = PaceAfterByte();
            if (r != PortOk)
                return r;
        }
    }
    return PortOk;
}

PortResult CLinkPort::WritePumped(const void* buffer, uint16_t count)
{
    bool cancellable = m_cancellable;
    m_cancellable = false;
    PortResult r = Write(buffer, count);
    m_cancellable = cancellable;
    if (!CallIdle())
        return PortCancelled;
    return r;
}

PortResult CLinkPort::Wait(uint32_t ms)
{
    const int64_t deadline = MonotonicNs() + ms * kMs;
    for (;;) {
        if (!CallIdle())
            return PortCancelled;
        if (MonotonicNs() >= deadline)
            return PortOk;
        SleepPassTowards(deadline);
    }
}

std::string CLinkPort::DeviceGroup(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_gid != 0) {
        if (const group* g = ::getgrgid(st.st_gid); g && g->gr_name && *g->gr_name)
            return g->gr_name;
    }
    return "dialout";
}

void CLinkPort::ShowOpenFailure() const
{
    switch (m_openFailure) {
    case SerialOpenStatus::AccessDenied: {
        std::string group = DeviceGroup(m_devicePath);
        ShowError(kMsgPortDenied, m_devicePath.c_str(), group.c_str(), group.c_str());
        break;
    }
    case SerialOpenStatus::Busy:
        ShowError(kMsgPortBusy, m_devicePath.c_str());
        break;
    case SerialOpenStatus::Missing: {
        // A COM name without a device behind it in the settings is named as such.
        std::string name = m_devicePath.empty() ? "COM" + std::to_string(m_portNumber) : m_devicePath;
        ShowError(kMsgPortMissing, name.c_str());
        break;
    }
    case SerialOpenStatus::NotSerial:
        ShowError(kMsgPortNotSerial, m_devicePath.c_str());
        break;
    default:
        ShowError(kMsgPortFailure);
        break;
    }
}
