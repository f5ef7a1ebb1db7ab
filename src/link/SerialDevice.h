#pragma once
// The serial device behind CLinkPort: the few calls the port makes of the
// system. CPosixSerialDevice drives a tty through termios; tests wrap it to
// watch the modem lines of a pseudo-terminal, which has none.

#include "link/LineSettings.h"

#include <cstddef>
#include <string>
#include <termios.h>

enum class SerialOpenStatus {
    Ok,
    Missing,       // no such device (unplugged, wrong name)
    Busy,          // another program has it open
    AccessDenied,  // no permission on the device node
    NotSerial,     // the path is not a serial device
    Failed,        // any other refusal
};

class ISerialDevice {
public:
    virtual ~ISerialDevice() = default;

    // Whether this system can set the line up as asked.
    virtual bool SupportsLine(const CLineConfig& config) const = 0;
    // Opens the device for this program alone. `error` gets the system's
    // error number of a refusal.
    virtual SerialOpenStatus Open(const std::string& path, int& error) = 0;
    // Sets a raw line as the configuration says; false when the device
    // does not take it.
    virtual bool Configure(const CLineConfig& config) = 0;
    // 0, or the error number the close reported.
    virtual int Close() = 0;
    virtual bool IsOpen() const = 0;

    // Discards what waits in the output queue, then the input queue.
    virtual void Flush() = 0;
    virtual void FlushOutput() = 0;
    // False when the line has no such modem control (pseudo-terminals).
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetRts(bool on) = 0;

    // Bytes read (> 0), 0 when nothing waits, or minus an error number; a
    // device that went away (hang-up) gives -EIO.
    virtual long Read(void* buffer, size_t count) = 0;
    // Bytes taken (> 0), 0 when the device took none for now, or minus an
    // error number.
    virtual long Write(const void* buffer, size_t count) = 0;
    // Bytes in the input / output queue, or minus an error number.
    virtual long InputQueued() = 0;
    virtual long OutputQueued() = 0;
    // Waits until the output has left the device: 0 or an error number.
    virtual int Drain() = 0;
    // Blocks up to ms for input (or a hang-up) / for room to write:
    // > 0 ready, 0 not yet, < 0 minus an error number.
    virtual int WaitReadable(int ms) = 0;
    virtual int WaitWritable(int ms) = 0;
};

class CPosixSerialDevice : public ISerialDevice {
public:
    CPosixSerialDevice() = default;
    ~CPosixSerialDevice() override;
    CPosixSerialDevice(const CPosixSerialDevice&) = delete;
    CPosixSerialDevice& operator=(const CPosixSerialDevice&) = delete;

    bool SupportsLine(const CLineConfig& config) const override;
    SerialOpenStatus Open(const std::string& path, int& error) override;
    bool Configure(const CLineConfig& config) override;
    int Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    void Flush() override;
    void FlushOutput() override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    long Read(void* buffer, size_t count) override;
    long Write(const void* buffer, size_t count) override;
    long InputQueued() override;
    long OutputQueued() override;
    int Drain() override;
    int WaitReadable(int ms) override;
    int WaitWritable(int ms) override;

    int Fd() const { return m_fd; }

    // The termios settings for a configuration, on top of `tio` (the
    // device's current ones): a raw line. False for a speed without a
    // termios constant.
    static bool MakeTermios(const CLineConfig& config, termios& tio);

private:
    bool SetModemLine(int line, bool on);
    int WaitFor(short events, int ms);
    int m_fd = -1;
};
