#pragma once
// The open serial port of one transfer: line set-up from a settings text,
// reads with time-outs, writes, timed waits, and the front end's progress,
// pumped every pass so the user interface stays alive and the user can
// cancel.
//
// Every wait blocks in poll() or sleeps for at most kPassMs per pass, so
// waiting costs no CPU while the progress is still pumped every pass. Time
// limits are deadlines on the monotonic clock.

#include "link/LineSettings.h"
#include "link/SerialDevice.h"
#include "platform/MessageIds.h"
#include "platform/Progress.h"

#include <cstdint>
#include <memory>
#include <string>

enum PortResult : uint16_t {
    PortOk = 0,
    PortBadSettings = 1,
    PortAlreadyOpen = 2,
    PortNotOpen = 3,
    PortOpenFailed = 4,
    PortLineError = 5,
    PortCancelled = 6,
    PortTimeout = 7,
};

class CLinkPort {
public:
    // Size of the input and output queues the port works with.
    static constexpr uint32_t kQueueSize = 4096;
    // Longest block in poll() per pass of a wait.
    static constexpr int kPassMs = 10;

    // With no device the real (termios) one is used.
    explicit CLinkPort(std::unique_ptr<ISerialDevice> device = nullptr);
    virtual ~CLinkPort();
    CLinkPort(const CLinkPort&) = delete;
    CLinkPort& operator=(const CLinkPort&) = delete;

    virtual PortResult Open(const char* settings);
    virtual PortResult Close();
    // Reads exactly count bytes. total: limit for the whole read; gap: limit
    // between bytes once the first has come (the clock restarts at every
    // arrival); 0 = no limit.
    virtual PortResult ReadExact(void* buffer, uint16_t count, uint32_t total, uint32_t gap);
    // Write without cancelling (the progress is only pumped), then one pump
    // that may cancel.
    virtual PortResult WritePumped(const void* buffer, uint16_t count);
    // One read of what waits, at most count bytes (and at most a queue).
    virtual PortResult ReadAvailable(void* buffer, uint16_t count, uint16_t& actual);
    virtual PortResult Write(const void* buffer, uint16_t count);
    virtual PortResult Wait(uint32_t ms);
    // The settings text's keywords, and whether this system can set such a
    // line up (speeds without a termios constant and the DSR/DTR handshake
    // are refused). 0 or -1.
    virtual int ParseSettings(const char* settings, uint16_t& portNumber, CLineConfig& config);

    // The front end's progress, pumped every pass of every wait; null
    // pumps nothing. Kept across Close and Open.
    void SetProgress(IProgress* progress) { m_progress = progress; }
    IProgress* Progress() const { return m_progress; }
    // Whether the user's cancel (Pump false) ends the port's operations with
    // PortCancelled. Open turns it off: until the channel turns it on for
    // its transfer, a pump only lets the front end handle its events.
    void SetCancellable(bool cancellable) { m_cancellable = cancellable; }
    bool IsCancellable() const { return m_cancellable; }

    // Milliseconds to wait after every byte written, after it has left the
    // port (the SYMBOLA RK line's pace); 0 sends bytes back to back. Kept
    // across Close and Open.
    void SetBytePace(uint32_t ms) { m_bytePace = ms; }
    uint32_t BytePace() const { return m_bytePace; }

    bool IsOpen() const { return m_device->IsOpen(); }
    uint16_t PortNumber() const { return m_portNumber; }
    const CLineConfig& LineConfig() const { return m_config; }
    // The device the last Open went for.
    const std::string& DevicePath() const { return m_devicePath; }
    // The system's error number of the last failing read, write or close.
    uint16_t LastLineError() const { return m_lastLineError; }
    // Why the last Open gave PortOpenFailed (Ok otherwise).
    SerialOpenStatus OpenFailure() const { return m_openFailure; }
    // Shows the message for the last PortOpenFailed: a busy port and a
    // missing permission get their own text (the latter names the group
    // to join); anything else "Selhání portu COM".
    void ShowOpenFailure() const;
    // The group that owns the device: what a user without permission must
    // join ("dialout" when the device belongs to root or is unknown).
    static std::string DeviceGroup(const std::string& path);

    // Fill of the input and output queues, at most a queue each.
    uint32_t InputQueueFill();
    uint32_t OutputQueueFill();

private:
    // One pump of the progress; false when the user cancelled and that
    // counts now.
    bool CallIdle();
    // A pump whose cancel waits for the next CallIdle.
    void PumpMessages();
    // Waits until the byte just written has left the port, then the pace.
    PortResult PaceAfterByte();
    // How long one byte takes on the line as it is set up (0 unknown).
    int64_t ByteTimeNs() const;
    // Lets what is queued leave before the port closes, within reason.
    void DrainBeforeClose();

    std::unique_ptr<ISerialDevice> m_device;
    uint16_t m_portNumber = 0;
    CLineConfig m_config;
    std::string m_devicePath;
    uint16_t m_lastLineError = 0;
    SerialOpenStatus m_openFailure = SerialOpenStatus::Ok;
    IProgress* m_progress = nullptr;
    bool m_cancellable = false;
    uint32_t m_bytePace = 0;
};
