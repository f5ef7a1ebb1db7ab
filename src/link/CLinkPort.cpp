#include "link/CLinkPort.h"

#include "link/PortSettings.h"
#include "platform/Messages.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <sys/stat.h>

namespace {

uint32_t Since(uint32_t start)
{
    return GetTickCount() - start;
}

void SleepMs(int ms)
{
    if (ms <= 0)
        return;
    timespec t {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// How long to block in this pass: a pass at most, and not past a limit
// that is still running (the +1 lets "more than limit" become true).
int PassLength(uint32_t limit, uint32_t elapsed)
{
    int pass = CLinkPort::kPassMs;
    if (limit != 0) {
        uint32_t left = elapsed > limit ? 0 : limit - elapsed + 1;
        pass = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(pass), left));
    }
    return std::max(pass, 1);
}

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
    uint32_t start = GetTickCount();
    while ((queued = m_device->OutputQueued()) > 0 && Since(start) <= limit) {
        // Seconds at a low speed: the windows keep repainting.
        PumpMessages();
        SleepMs(kPassMs);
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
    uint32_t start = GetTickCount();
    uint32_t gapStart = start;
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
            gapStart = GetTickCount();
        } else if (gap != 0 && got != 0 && Since(gapStart) > gap) {
            return PortTimeout;
        }
        if (total != 0 && Since(start) > total)
            return PortTimeout;
        if (actual == 0) {
            int pass = kPassMs;
            if (total != 0)
                pass = std::min(pass, PassLength(total, Since(start)));
            if (gap != 0 && got != 0)
                pass = std::min(pass, PassLength(gap, Since(gapStart)));
            m_device->WaitReadable(pass);
        }
    }
}

PortResult CLinkPort::PaceAfterByte()
{
    // The byte must have left the port before the pause counts.
    while (m_device->OutputQueued() > 0) {
        if (!CallIdle())
            return PortCancelled;
        SleepMs(1);
    }
    if (int error = m_device->Drain()) {
        m_lastLineError = static_cast<uint16_t>(error);
        return PortLineError;
    }
    // More than m_bytePace ticks guarantees at least that many milliseconds.
    // A long pace (a setting for slow calculators) is slept in passes, so
    // windows keep repainting and "Storno" is taken in meanwhile.
    uint32_t start = GetTickCount();
    uint32_t elapsed;
    while ((elapsed = Since(start)) <= m_bytePace) {
        PumpMessages();
        SleepMs(static_cast<int>(std::min<uint32_t>(m_bytePace - elapsed + 1, kPassMs)));
    }
    return PortOk;
}

PortResult CLinkPort::Write(const void* buffer, uint16_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_lastLineError = 0;
    uint32_t sent = 0;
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
    uint32_t start = GetTickCount();
    for (;;) {
        if (!CallIdle())
            return PortCancelled;
        uint32_t elapsed = Since(start);
        if (elapsed >= ms)
            return PortOk;
        SleepMs(static_cast<int>(std::min<uint32_t>(ms - elapsed, kPassMs)));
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
