#pragma once
// The protocol engine of one transfer with a calculator: handshakes, code
// bytes, packets (':' + bytes + checksum) sent whole or in parts, timed
// pauses, and the messages for codes and port results. Items send and
// receive themselves through it.
//
// Every operation returns true on success. On failure it has already shown
// its message (a cancellation shows none); callers pass the failure up.
//
// Capture channels (model conversion, CSV) derive from this class and
// replace the packet operations with copies into and out of memory; they
// never open a port, so nothing here assumes one exists unless Open made it.

#include "platform/MessageIds.h"
#include "platform/ModelLineTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CLinkPort;
class IProgress;
class ISerialDevice;

// What a transfer takes from the program's settings.
struct CLinkSetup {
    // "COM1" ... "COM9" (mapped to devices by the port settings) or a
    // device path.
    std::string portName = "COM1";
    // Decimal speed.
    std::string baudText = "38400";
    // 0 even, 1 odd, 2 none.
    int parityIndex = 2;
    // The calculator's line: SYMBOLA RK speaks the family C conversation
    // with its byte pace, both rk-3100/RKC-5600 lines the family B one.
    ModelLine modelLine = ModelLine::Symbola;
    // Milliseconds after every byte sent on the SYMBOLA RK line, once it
    // has left the port (the settings keep it at 1 or more; 0 sends bytes
    // back to back).
    uint32_t bytePause = 1;

    // The port settings of the run (CPortSettings::Application(): what the
    // port dialog edits, loaded from the settings file at start and written
    // back at exit), the configured byte pause and the current model line.
    // Every transfer of the program takes its setup from here.
    static CLinkSetup FromApplication();
};

// Time-outs and pauses of a transfer, in milliseconds (0: no limit / no
// pause).
struct CLinkTimings {
    uint32_t handshakeTimeout = 2000;
    uint32_t packetStartTimeout = 360000;
    uint32_t answerTimeout = 360000;
    uint32_t gapTimeout = 2000;
    uint32_t handshakePause = 100;
    uint32_t packetPause = 100;
    uint32_t questionPause = 100;
};

class CLinkChannel {
public:
    // Transfer modes.
    enum { modeReceive = 0, modeSend = 1, modeCapture = 2 };
    // Part flags.
    enum { partFirst = 1, partLast = 2, partWhole = 3 };

    // Code bytes of the line.
    enum : uint8_t {
        codeAck = 0x06,
        codeRequest = 0x16,
        codeReady = 0x13,
        codePacketStart = 0x3A,
        codeSkip = 0x15,
        codeAbort = 0x18,
        codeExists = 0x21,
        codeBadAttributes = 0x22,
        codeMemoryFull = 0x24,
        codeChecksum = 0x2B,
        codeBadType = 0x3F,
    };

    // The progress is the caller's (a window, a terminal line, a test
    // double); null shows nothing and never cancels.
    explicit CLinkChannel(const CLinkSetup& setup = CLinkSetup::FromApplication(),
                          IProgress* progress = nullptr);
    virtual ~CLinkChannel();
    CLinkChannel(const CLinkChannel&) = delete;
    CLinkChannel& operator=(const CLinkChannel&) = delete;

    // What the conversations are made of: opening and closing the port,
    // the start and end of each direction, single bytes and codes,
    // packets and the parts of a record, plain port reads and writes, the
    // checks of what came back, progress, pauses and the line settings.
    virtual bool Open(int mode);
    virtual bool Close();
    virtual bool BeginReceive();
    virtual bool EndReceive();
    virtual bool BeginSend();
    virtual bool EndSend();
    virtual bool WaitForByte(uint8_t byte, uint32_t timeout);
    virtual bool SendByte(uint8_t byte);
    virtual bool ReceiveCode();
    virtual bool SendCode(uint8_t code);
    virtual bool ReceivePacket(uint8_t* buffer, uint16_t length, uint16_t already);
    virtual bool SendPacketConfirmed(const uint8_t* buffer, uint16_t length);
    virtual bool SendPacket(const uint8_t* buffer, uint16_t length);
    virtual bool ReceivePart(uint8_t* buffer, uint32_t length, int flags, uint16_t unsummed);
    virtual bool SendPart(const uint8_t* buffer, uint32_t length, int flags);
    virtual bool ReadBytes(void* buffer, uint16_t count, uint32_t total, uint32_t gap);
    virtual bool WriteBytesPumped(const void* buffer, uint16_t count);
    virtual bool ReadSome(void* buffer, uint16_t count, uint16_t* actual);
    virtual bool WriteBytes(const void* buffer, uint16_t count);
    virtual bool CheckCode(uint8_t code);
    virtual bool CheckPortResult(uint16_t result);
    virtual void SetProgressRange(uint32_t low, uint32_t high, bool redraw);
    virtual void SetProgressItem(uint32_t low, uint32_t high, const std::string& text, bool redraw);
    virtual bool Pause(uint32_t ms);
    virtual std::string BuildLineSettings(int mode);

    // Closes the port and opens it again with other settings (the speed
    // change of the SYMBOLA RK line).
    bool ReopenPort(const std::string& settings);
    // Stores the result as the last port result and checks it (a failure
    // shows its message).
    bool TakePortResult(uint16_t result);

    // The progress message (string id), kept as the first line when an item
    // sets its own text.
    void SetMessage(long id);
    const std::string& Message() const { return m_message; }

    // The settings of the speed change asked for by a calculator's model
    // packet (speed in bytes 10-15, parity letter in byte 16), or "" when
    // the packet's speed is no decimal number.
    std::string ModelPacketSettings(const uint8_t* packet, uint16_t length) const;

    // The serial device of every later Open: the system's (termios) one
    // when none is given. Tests watch the modem lines through their own.
    using DeviceFactory = std::function<std::unique_ptr<ISerialDevice>()>;
    void SetDeviceFactory(DeviceFactory factory) { m_deviceFactory = std::move(factory); }

    const CLinkSetup& Setup() const { return m_setup; }
    IProgress* Progress() const { return m_progress; }
    CLinkPort* Port() const { return m_port.get(); }
    bool IsOpen() const { return m_open; }
    int Mode() const { return m_mode; }

    // The direction chooses the failure text: receive (and capture) or send.
    bool IsSending() const { return direction == 1; }
    // The last code byte sent or received (0x06 at the start of every
    // packet operation).
    uint16_t LastCode() const { return lastCode; }
    // The user answered No to an overwrite question: the item's data is
    // skipped as if the calculator had said 0x15.
    void MarkSkipped() { lastCode = codeSkip; }
    uint16_t LastPortResult() const { return lastPortResult; }

    // Time-outs and pauses. SetTimings gives those of the transfer running
    // now and of every later one (Open starts from them); the command line
    // and tests shorten them.
    const CLinkTimings& Timings() const { return m_timings; }
    void SetTimings(const CLinkTimings& timings);
    // Screen capture: once the header is in, packets and answers must come
    // within `ms` (a longer or unlimited wait is cut to it).
    void LimitDataWaits(uint32_t ms);

    // Progress counting. The position follows the byte counter, or the
    // unit counter while the group size is above 1; the progress is told
    // which one it is and every change.
    // An item starts its own count: counters cleared, the group size (its
    // data block limit when it counts its packets, else 0) and its expected
    // size (family A, for its own range).
    void StartItemCount(uint16_t groupSize = 0, uint32_t expectedSize = 0);
    // A group of lists (a list file) travels: its members count as units of
    // one range, and their own count is not started.
    void BeginGroup(uint16_t groupSize);
    void EndGroup() { grouped = 0; }
    bool IsGrouped() const { return grouped != 0; }
    void CountUnit() { CountUnits(1); }
    void CountUnits(uint16_t units);
    // Counting starts again at 0 (the next list of a list file).
    void RestartUnitCount();
    uint16_t GroupSize() const { return groupSize; }
    uint16_t UnitCount() const { return unitCounter; }
    uint32_t ByteCount() const { return byteCounter; }
    uint32_t ExpectedSize() const { return expectedSize; }

    // The line of the names the progress text shows (see IProgress); Open
    // takes the setup's, a receive the family the calculator sends.
    void SetNameFamily(ItemFamily family);
    ItemFamily NameFamily() const { return m_nameFamily; }

protected:
    // What every transfer starts from: the mode, code 0x06, cleared counters,
    // the setup's name family and the time-outs and pauses of SetTimings.
    void ResetForTransfer(int mode);
    // The failure text of the direction.
    long FailureMessage() const { return direction == 1 ? kMsgSendFailed : kMsgReceiveFailed; }
    void CountBytes(uint32_t bytes);
    // Shows the position once and pumps (the end of a sent packet).
    void UpdateProgress();

    // Working state, in the order the protocol describes it.
    uint16_t direction = 0;      // 0 receive (and capture), 1 send
    uint16_t grouped = 0;        // 1 while a group of lists travels
    uint16_t lastCode = codeAck; // last code byte sent or received
    uint16_t lastPortResult = 0; // last port result
    uint8_t checksum = 0;        // of the packet the part operations assemble
    uint16_t groupSize = 0;
    uint16_t unitCounter = 0;
    uint32_t expectedSize = 0;
    uint32_t byteCounter = 0;
    // In force now, and what every transfer starts from.
    CLinkTimings m_timings;
    CLinkTimings m_startTimings;

    CLinkSetup m_setup;
    IProgress* m_progress;
    std::unique_ptr<CLinkPort> m_port;
    DeviceFactory m_deviceFactory;
    std::string m_message;
    bool m_open = false;
    int m_mode = modeReceive;
    ItemFamily m_nameFamily = ItemFamily::C;

private:
    void ShowCount();
    void ShowCountForm();
};

// Checksum of a packet: the byte that makes the 8-bit sum of the bytes and
// itself 0.
uint8_t PacketChecksum(const uint8_t* bytes, uint32_t length);
