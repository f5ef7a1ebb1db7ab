#pragma once
// The open serial port of one transfer: line set-up from a settings text,
// reads with time-outs, writes, timed waits, and the idle handler that
// keeps the user interface alive and lets the user cancel.
//
// Every wait blocks in poll() or sleeps for at most kPassMs per pass, so
// waiting costs no CPU while the idle handler still runs every pass. Time
// limits are deadlines on the monotonic clock.

#include "link/LineSettings.h"
#include "link/SerialDevice.h"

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

// Called every pass of a wait with its context; false cancels.
using PortIdleHandler = bool (*)(void* context);

class CLinkPort {
public:
    // Size of the input and output queues the port works with.
    static constexpr uint32_t kQueueSize = 4096;
    // Longest block in poll() per pass of a wait.
    static constexpr int kPassMs = 10;

    // Messages for a port that could not be opened.
    static constexpr long kMsgPortFailure = 6030;   // "Selhání portu COM"
    static constexpr long kMsgPortDenied = 6037;    // no permission: names the group to join
    static constexpr long kMsgPortBusy = 6038;      // in use by another program
    static constexpr long kMsgPortMissing = 6039;   // no such device: names the path tried
    static constexpr long kMsgPortNotSerial = 6041; // the path is no serial device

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
    // Write with the default idle handler, then one call of the real one.
    virtual PortResult WritePumped(const void* buffer, uint16_t count);
    // One read of what waits, at most count bytes (and at most a queue).
    virtual PortResult ReadAvailable(void* buffer, uint16_t count, uint16_t& actual);
    virtual PortResult Write(const void* buffer, uint16_t count);
    virtual PortResult Wait(uint32_t ms);
    // The settings text's keywords, and whether this system can set such a
    // line up (speeds without a termios constant and the DSR/DTR handshake
    // are refused). 0 or -1.
    virtual int ParseSettings(const char* settings, uint16_t& portNumber, CLineConfig& config);

    // Stores handler and context; returns the previous handler. A null
    // handler installs PumpMessages.
    PortIdleHandler SetIdleHandler(PortIdleHandler handler, void* context);
    void* IdleContext() const { return m_idleContext; }

    // The default idle handler: lets the front end handle waiting events
    // (the pump installed below) and goes on.
    static bool PumpMessages(void* context);
    // The front end's event pump (Qt: process pending events); none by default.
    static void SetMessagePump(void (*pump)());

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
    bool CallIdle();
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
    PortIdleHandler m_idleHandler = &CLinkPort::PumpMessages;
    void* m_idleContext = nullptr;
    uint32_t m_bytePace = 0;
};
