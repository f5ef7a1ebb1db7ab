/*
 * Runs one transfer with a calculator over a serial port: line settings, handshake, checksummed
 * packets, answer codes, error messages and progress counts. Open resets the transfer state and
 * creates the port, BeginReceive or BeginSend performs the handshake, and packets then travel
 * whole or in parts until Close drops the port. Reads and writes go through small wrappers that
 * store the outcome in lastPortResult and turn a failure into a message, so callers just pass
 * false on. Answer codes are kept in lastCode. A packet handled in parts carries its running sum
 * in checksum from one call to the next.
 */
#include "link/CLinkChannel.h"

#include "calctext/ModelLine.h"
#include "link/CLinkPort.h"
#include "link/LineSettings.h"
#include "link/PortSettings.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/StringTable.h"
#include "platform/TickCount.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <cstring>

namespace {

// Largest piece that ReceivePart and SendPart handle at once; the byte count shown to the user
// moves on after each piece.
constexpr uint32_t kPartChunk = 16;

std::string FirstLine(const std::string& text)
{
    size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace

// The checksum is the negated byte sum modulo 256, so data and checksum together add up to 0.
// Bytes 01 02 give the sum 03 and the checksum FD; no bytes give 0.
uint8_t PacketChecksum(const uint8_t* bytes, uint32_t length)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(-sum);
}

CLinkSetup CLinkSetup::FromApplication()
{
    const CPortSettings& ports = CPortSettings::Application();
    CLinkSetup setup;
    setup.portName = ports.PortName();
    setup.baudText = ports.BaudText();
    setup.parityIndex = ports.ParityIndex();
    setup.bytePause = ports.BytePause();
    setup.modelLine = GetCurrentModelLine();
    return setup;
}

CLinkChannel::CLinkChannel(const CLinkSetup& setup, IProgress* progress)
    : m_setup(setup), m_progress(progress), m_nameFamily(FamilyOfLine(setup.modelLine))
{
}

CLinkChannel::~CLinkChannel()
{
    if (m_open)
        CLinkChannel::Close();
}

bool CLinkChannel::Open(int mode)
{
    // A second Open is refused before the reset, so the counters, checksum and port of the running
    // transfer stay as they are.
    if (m_open)
        return TakePortResult(PortAlreadyOpen);
    ResetForTransfer(mode);

    std::string settings = BuildLineSettings(mode);
    m_port = std::make_unique<CLinkPort>(m_deviceFactory ? m_deviceFactory() : nullptr);
    // The SYMBOLA RK calculators cannot take bytes back to back.
    m_port->SetBytePace(m_setup.modelLine == ModelLine::Symbola ? m_setup.bytePause : 0);
    PortResult result = m_port->Open(settings.c_str());
    lastPortResult = result;
    // The message must come before the port is dropped: for PortOpenFailed the port object itself
    // explains the reason, and without it just the general message would appear.
    if (result != PortOk) {
        CheckPortResult(result);
        m_port.reset();
        return false;
    }
    m_port->SetProgress(m_progress);
    m_port->SetCancellable(true);
    m_open = true;
    return true;
}

void CLinkChannel::ResetForTransfer(int mode)
{
    m_mode = mode;
    direction = mode == modeCapture ? 0 : static_cast<uint16_t>(mode);
    lastCode = codeAck;
    grouped = 0;
    groupSize = 0;
    unitCounter = 0;
    expectedSize = 0;
    byteCounter = 0;
    checksum = 0;
    // Starts again from the timings given to SetTimings, which undoes any LimitDataWaits of an
    // earlier transfer. A limit for this transfer must therefore be set after Open.
    m_timings = m_startTimings;
    ShowCountForm();
    // A capture names its items as family B whatever model line is set.
    SetNameFamily(mode == modeCapture ? ItemFamily::B : FamilyOfLine(m_setup.modelLine));
}

void CLinkChannel::SetTimings(const CLinkTimings& timings)
{
    m_startTimings = timings;
    m_timings = timings;
}

void CLinkChannel::LimitDataWaits(uint32_t ms)
{
    // A timeout of 0 means no limit, so it counts as longer than any limit. With ms = 5000, both 0
    // and 8000 become 5000, while 2000 stays.
    for (uint32_t* limit : {&m_timings.packetStartTimeout, &m_timings.answerTimeout})
        if (*limit == 0 || *limit > ms)
            *limit = ms;
}

void CLinkChannel::StartItemCount(uint16_t size, uint32_t expected)
{
    groupSize = size;
    unitCounter = 0;
    byteCounter = 0;
    expectedSize = expected;
    ShowCountForm();
    ShowCount();
}

// Sets grouped, which stops ReceivePart and SendPart from counting a unit for each finished
// packet; the caller then counts with CountUnits. The flag lasts until the next ResetForTransfer,
// as StartItemCount does not clear it.
void CLinkChannel::BeginGroup(uint16_t size)
{
    groupSize = size;
    unitCounter = 0;
    grouped = 1;
    ShowCountForm();
    ShowCount();
}

void CLinkChannel::CountUnits(uint16_t units)
{
    unitCounter = static_cast<uint16_t>(unitCounter + units);
    ShowCount();
}

void CLinkChannel::RestartUnitCount()
{
    unitCounter = 0;
    ShowCount();
}

void CLinkChannel::CountBytes(uint32_t bytes)
{
    byteCounter += bytes;
    ShowCount();
}

void CLinkChannel::SetNameFamily(ItemFamily family)
{
    m_nameFamily = family;
    if (m_progress)
        m_progress->SetNameFamily(family);
}

void CLinkChannel::ShowCountForm()
{
    // Must use the same test as ShowCount, or the position would be given in one unit and labelled
    // as the other. A group size of 0 or 1 counts bytes.
    if (m_progress)
        m_progress->SetCountForm(groupSize > 1 ? ProgressCount::Units : ProgressCount::Bytes);
}

void CLinkChannel::ShowCount()
{
    if (m_progress)
        m_progress->SetPosition(groupSize > 1 ? unitCounter : byteCounter);
}

bool CLinkChannel::Close()
{
    m_open = false;
    if (m_port) {
        m_port->Close();
        m_port.reset();
    }
    return true;
}

// The calculator speaks first here: the wait for its request has no time limit, and the answer
// follows after a pause. BeginSend is the mirror image, but limits its wait for the answer.
bool CLinkChannel::BeginReceive()
{
    return WaitForByte(codeRequest, 0) && Pause(m_timings.handshakePause) && SendByte(codeReady);
}

bool CLinkChannel::EndReceive()
{
    return true;
}

bool CLinkChannel::BeginSend()
{
    return SendByte(codeRequest) && WaitForByte(codeReady, m_timings.handshakeTimeout) &&
           Pause(m_timings.handshakePause);
}

bool CLinkChannel::EndSend()
{
    return true;
}

// Reads and drops bytes until the wanted one comes. The timeout covers the whole search: with 1000
// ms, a wrong byte after 300 ms leaves 700 for the next read. A timeout of 0 waits without limit.
bool CLinkChannel::WaitForByte(uint8_t byte, uint32_t timeout)
{
    uint32_t start = GetTickCount();
    uint32_t remaining = timeout;
    for (;;) {
        uint8_t got = 0;
        if (!ReadBytes(&got, 1, remaining, 0))
            return false;
        if (got == byte)
            return true;
        if (remaining != 0) {
            uint32_t now = GetTickCount();
            // Unsigned subtraction stays right when the tick counter wraps: from FFFFFFF0 to
            // 00000010 is 32 ms.
            uint32_t elapsed = now - start;
            // Equality must end the wait as well, because a remainder of 0 would mean no limit on
            // the next read.
            if (elapsed >= remaining) {
                // Other bytes kept coming until the time was up: that is a
                // time-out too, or a talkative line would wait for ever.
                return TakePortResult(PortTimeout);
            }
            remaining -= elapsed;
            start = now;
        }
    }
}

bool CLinkChannel::SendByte(uint8_t byte)
{
    return WriteBytes(&byte, 1);
}

bool CLinkChannel::ReceiveCode()
{
    uint8_t code = 0;
    if (!ReadBytes(&code, 1, m_timings.answerTimeout, 0))
        return false;
    // Stored before the check, so that after a failure the caller can still see which code came.
    lastCode = code;
    return CheckCode(code);
}

// The sent code goes through the same check as a received one. Sending an error code therefore
// also shows its message here and returns false, even though the write succeeded.
bool CLinkChannel::SendCode(uint8_t code)
{
    if (!WriteBytes(&code, 1))
        return false;
    lastCode = code;
    return CheckCode(code);
}

// The first `already` bytes are in the buffer before the call, which also means that the start
// byte has been consumed. They still count in the checksum. A good packet is not acknowledged
// here; that is left to the caller.
bool CLinkChannel::ReceivePacket(uint8_t* buffer, uint16_t length, uint16_t already)
{
    lastCode = codeAck;
    if (already > length)
        already = length;
    if (already == 0 && !WaitForByte(codePacketStart, m_timings.packetStartTimeout))
        return false;
    // Once the packet has begun the gap limit holds from its start: a single
    // byte read would otherwise wait without limit for a byte that never
    // comes (the checksum of a calculator that stopped, say).
    if (length > already) {
        if (!ReadBytes(buffer + already, 1, m_timings.gapTimeout, 0))
            return false;
        // The rest has no total limit, just the gap limit, so a long packet on a slow line does
        // not time out while bytes keep coming. With length 20 and already 4, one byte goes to
        // place 4 and 15 follow from place 5.
        if (length - already > 1 &&
            !ReadBytes(buffer + already + 1, static_cast<uint16_t>(length - already - 1), 0, m_timings.gapTimeout))
            return false;
    }
    uint8_t sum = 0;
    if (!ReadBytes(&sum, 1, m_timings.gapTimeout, 0))
        return false;
    if (!Pause(m_timings.packetPause))
        return false;
    if (PacketChecksum(buffer, length) != sum) {
        // Tells the sender and shows the message; the result is ignored because the packet has
        // failed either way.
        SendCode(codeChecksum);
        return false;
    }
    return true;
}

bool CLinkChannel::SendPacket(const uint8_t* buffer, uint16_t length)
{
    lastCode = codeAck;
    uint8_t sum = PacketChecksum(buffer, length);
    return SendByte(codePacketStart) && WriteBytes(buffer, length) && WriteBytes(&sum, 1) &&
           Pause(m_timings.packetPause);
}

// Unlike SendPacket, waits for the answer code, and fails if CheckCode rejects it.
bool CLinkChannel::SendPacketConfirmed(const uint8_t* buffer, uint16_t length)
{
    return SendPacket(buffer, length) && ReceiveCode() && Pause(m_timings.packetPause);
}

// Receives one packet over several calls. The call with partFirst waits for the start byte and
// clears the sum, and the one with partLast reads and compares the checksum; a call may carry both
// flags. Parts must come in order, since the sum continues in the member. Success sends no answer.
bool CLinkChannel::ReceivePart(uint8_t* buffer, uint32_t length, int flags, uint16_t unsummed)
{
    lastCode = codeAck;
    bool first = (flags & partFirst) != 0;
    if (first) {
        if (!WaitForByte(codePacketStart, m_timings.answerTimeout))
            return false;
        checksum = 0;
    }
    uint32_t got = 0;
    while (got < length) {
        uint8_t work[kPartChunk];
        uint16_t chunk = static_cast<uint16_t>(std::min<uint32_t>(length - got, kPartChunk));
        // The first byte of each chunk is waited for (in poll, within the gap
        // limit, which restarts whenever bytes came); the rest is what has
        // arrived with it.
        if (!ReadBytes(work, 1, m_timings.gapTimeout, 0))
            return false;
        uint16_t n = 1;
        // Nothing more may have arrived yet, so n can stay 1; the loop still gains at least one
        // byte each time round.
        if (chunk > 1) {
            uint16_t more = 0;
            if (!ReadSome(work + 1, static_cast<uint16_t>(chunk - 1), &more))
                return false;
            n = static_cast<uint16_t>(n + more);
        }
        std::memcpy(buffer + got, work, n);
        for (uint16_t i = 0; i < n; ++i) {
            // Leading bytes outside the checksum are counted by their place
            // in the packet (the colour byte of a screen plane).
            if (first && got + i < unsummed)
                continue;
            checksum = static_cast<uint8_t>(checksum + work[i]);
        }
        got += n;
        CountBytes(n);
    }
    if (flags & partLast) {
        uint8_t sum = 0;
        if (!ReadBytes(&sum, 1, m_timings.gapTimeout, 0))
            return false;
        if (!Pause(m_timings.packetPause))
            return false;
        checksum = static_cast<uint8_t>(-checksum);
        // SendCode returns false for this code, so a wrong checksum ends the part as a failure
        // with its message shown.
        if (checksum != sum)
            return SendCode(codeChecksum);
        if (!grouped)
            CountUnit();
    }
    return true;
}

// Counterpart of ReceivePart with the same flags and running sum. The last part also waits for the
// calculator's answer code, so a finished packet is counted after it has been accepted.
bool CLinkChannel::SendPart(const uint8_t* buffer, uint32_t length, int flags)
{
    lastCode = codeAck;
    if (flags & partFirst) {
        if (!SendByte(codePacketStart))
            return false;
        checksum = 0;
    }
    uint32_t sent = 0;
    while (sent < length) {
        uint8_t work[kPartChunk];
        uint16_t chunk = static_cast<uint16_t>(std::min<uint32_t>(length - sent, kPartChunk));
        std::memcpy(work, buffer + sent, chunk);
        bool ok = WriteBytes(work, chunk);
        for (uint16_t i = 0; i < chunk; ++i)
            checksum = static_cast<uint8_t>(checksum + work[i]);
        if (!ok)
            return false;
        CountBytes(chunk);
        sent += chunk;
    }
    if (flags & partLast) {
        uint8_t sum = static_cast<uint8_t>(-checksum);
        checksum = sum;
        if (!WriteBytes(&sum, 1) || !ReceiveCode() || !Pause(m_timings.packetPause))
            return false;
        if (!grouped)
            CountUnit();
    }
    UpdateProgress();
    return true;
}

bool CLinkChannel::ReadBytes(void* buffer, uint16_t count, uint32_t total, uint32_t gap)
{
    return TakePortResult(m_port ? m_port->ReadExact(buffer, count, total, gap) : PortNotOpen);
}

bool CLinkChannel::WriteBytesPumped(const void* buffer, uint16_t count)
{
    return TakePortResult(m_port ? m_port->WritePumped(buffer, count) : PortNotOpen);
}

bool CLinkChannel::ReadSome(void* buffer, uint16_t count, uint16_t* actual)
{
    uint16_t got = 0;
    PortResult result = m_port ? m_port->ReadAvailable(buffer, count, got) : PortNotOpen;
    // Set on failure too, so the caller can see how many bytes the port reported.
    if (actual)
        *actual = got;
    return TakePortResult(result);
}

bool CLinkChannel::WriteBytes(const void* buffer, uint16_t count)
{
    return TakePortResult(m_port ? m_port->Write(buffer, count) : PortNotOpen);
}

// True means just that the code is no error. Callers that must tell the accepted codes apart look
// at lastCode. A byte not listed here fails with the general failure message.
bool CLinkChannel::CheckCode(uint8_t code)
{
    switch (code) {
    case 0x06:
    case 0x07:
    case 0x09:
    case 0x15:
    case 0x18:
    case 0x21:
    case 0x23:
    case 0x5B:
        return true;
    case codeBadAttributes:
        ShowError(kMsgBadAttributes);
        return false;
    case codeMemoryFull:
        ShowError(kMsgMemoryFull);
        return false;
    case codeChecksum:
        ShowError(kMsgChecksum);
        return false;
    case codeBadType:
        ShowError(kMsgBadType);
        return false;
    default:
        ShowError(FailureMessage());
        return false;
    }
}

bool CLinkChannel::TakePortResult(uint16_t result)
{
    lastPortResult = result;
    return CheckPortResult(result);
}

bool CLinkChannel::CheckPortResult(uint16_t result)
{
    switch (result) {
    case PortOk:
        return true;
    case PortOpenFailed:
        // The port knows why: busy, no permission, missing.
        if (m_port)
            m_port->ShowOpenFailure();
        else
            ShowError(kMsgPortFailure);
        return false;
    case PortBadSettings:
    case PortAlreadyOpen:
        ShowError(kMsgPortFailure);
        return false;
    case PortLineError:
    case PortTimeout:
        ShowError(FailureMessage());
        return false;
    // Cancelling fails the step without a message.
    case PortCancelled:
        return false;
    case PortNotOpen:
    default:
        ShowError(kMsgPortError);
        return false;
    }
}

void CLinkChannel::SetProgressRange(uint32_t low, uint32_t high, bool)
{
    if (m_progress)
        m_progress->SetRange(low, high);
}

void CLinkChannel::SetProgressItem(uint32_t low, uint32_t high, const std::string& text, bool redraw)
{
    SetProgressRange(low, high, redraw);
    // Keeps the heading set by SetMessage and replaces what follows: "Receiving\nList 1" with the
    // text "List 2" becomes "Receiving\nList 2".
    m_message = FirstLine(m_message) + "\n" + text;
    if (m_progress)
        m_progress->SetText(m_message);
}

// A failed or cancelled wait returns false without a message, as the result is stored but not
// passed to CheckPortResult. Without a port the pause counts as done.
bool CLinkChannel::Pause(uint32_t ms)
{
    if (ms == 0)
        return true;
    if (!m_port)
        return true;
    PortResult result = m_port->Wait(ms);
    lastPortResult = result;
    return result == PortOk;
}

// Gives for instance "COM1:38400:EVEN:BIT8:STOP1" for receiving; other modes use two stop bits,
// and capture fixes the speed at 9600. An unknown parity index leaves its field empty.
std::string CLinkChannel::BuildLineSettings(int mode)
{
    std::string text = m_setup.portName;
    text += mode == modeCapture ? ":9600" : ":" + m_setup.baudText;
    text += ":";
    switch (m_setup.parityIndex) {
    case 0:
        text += "EVEN";
        break;
    case 1:
        text += "ODD";
        break;
    case 2:
        text += "NONE";
        break;
    default:
        break;
    }
    text += ":BIT8";
    text += mode == modeReceive ? ":STOP1" : ":STOP2";
    return text;
}

// Changes the line settings in mid-transfer without touching counters or checksum. The port object
// is kept when opening fails, so it can still explain the failure.
bool CLinkChannel::ReopenPort(const std::string& settings)
{
    if (!m_port)
        return TakePortResult(PortNotOpen);
    m_port->Close();
    PortResult result = m_port->Open(settings.c_str());
    if (result != PortOk)
        return TakePortResult(result);
    lastPortResult = result;
    // Opening leaves the user's cancel aside; this transfer takes it again.
    m_port->SetCancellable(true);
    return true;
}

void CLinkChannel::UpdateProgress()
{
    ShowCount();
    if (m_progress)
        m_progress->Pump();
}

void CLinkChannel::SetMessage(long id)
{
    const char* text = LoadString(id);
    m_message = text ? text : "";
    if (m_progress)
        m_progress->SetText(m_message);
}

// Builds port settings from the speed in bytes 10 to 15 and the parity letter in byte 16, hence
// the minimum of 17 bytes. An empty result means the packet was refused; no message is shown.
std::string CLinkChannel::ModelPacketSettings(const uint8_t* packet, uint16_t length) const
{
    if (!packet || length < 17)
        return {};
    // The speed is six ASCII digits with leading zeros ("038400"); anything
    // else is refused rather than handed to the settings parser, where the
    // calculator's bytes could name keywords or a device.
    std::string speed;
    // FF ends a speed shorter than six digits.
    for (int i = 10; i < 16 && packet[i] != 0xFF; ++i) {
        if (packet[i] < '0' || packet[i] > '9')
            return {};
        speed += static_cast<char>(packet[i]);
    }
    if (speed.empty())
        return {};
    // Strips leading zeros but keeps the last digit: "038400" becomes "38400" and "000000" becomes
    // "0". An empty text would make std::stoul throw below.
    speed.erase(0, std::min(speed.find_first_not_of('0'), speed.size() - 1));
    std::string parity;
    switch (packet[16]) {
    case 'E':
        parity = "EVEN";
        break;
    case 'N':
        parity = "NONE";
        break;
    case 'O':
        parity = "ODD";
        break;
    default:
        break;
    }
    std::string settings = m_setup.portName + ":" + speed + ":" + parity + ":BIT8:STOP1";
    // A speed the parser does not know would be glued onto a device path
    // (path names may hold ':'); such a packet is a bad setting, not a device.
    uint16_t portNumber = 0;
    CLineConfig config;
    // The parse serves as a check; its port number and configuration are dropped and the text is
    // returned. Six digits at most cannot overflow std::stoul.
    if (ParseLineSettings(settings.c_str(), portNumber, config) != 0 ||
        config.baudRate != static_cast<uint32_t>(std::stoul(speed)))
        return {};
    return settings;
}
