/*
 * Plays a scripted device on the master end of a pseudo-terminal while the program under test
 * talks to the slave end. The builder methods only append closures to m_steps; Start runs them in
 * order on a thread of its own, and the first one that fails ends the script. Pump takes in what
 * the program does: its bytes go to m_received, which steps consume through m_consumed, and its
 * queue flushes are counted as opens. Call OpenPty first, add the steps, then Start, and Finish
 * for the result. Finish sends a marker through the slave end, so that recording stops only after
 * the program's last byte.
 */
#include "sim/CCalcSimulator.h"

#include "items/CTelvaObject4.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"
#include "platform/FileErrors.h"
#include "platform/StringTable.h"
#include "platform/TickCount.h"
#include "sim/PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Written through the program's end once the transfer is over: when it
// comes out here, everything the program wrote before it has come too.
const std::string kSentinel("\x00\xFFVX380-SIM-END\xFF\x00\x13\x16", 19);

// The longest single wait in most polling loops, so a step notices m_stop within about this time.
constexpr int kPassMs = 50;
// How long Run waits for the end marker once it has seen m_finishing.
constexpr int kDrainMs = 5000;

int ElapsedMs(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// A byte as the unsigned int that the texts' %02X takes, and a count as
// their %lu's unsigned long.
unsigned Hex(uint8_t byte)
{
    return byte;
}

unsigned long Count(size_t n)
{
    return static_cast<unsigned long>(n);
}

// The codes of speed_t need not equal the rates, hence the table. A speed that is not listed gives
// 0, which NoteLinePace turns into no line delay.
uint32_t BaudOf(speed_t speed)
{
    struct Entry {
        speed_t code;
        uint32_t baud;
    };
    static const Entry table[] = {
        {B110, 110},     {B300, 300},     {B600, 600},       {B1200, 1200},     {B2400, 2400},
        {B4800, 4800},   {B9600, 9600},   {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
        {B115200, 115200}, {B230400, 230400},
    };
    for (const Entry& e : table)
        if (e.code == speed)
            return e.baud;
    return 0;
}

} // namespace

CCalcSimulator::CCalcSimulator() = default;

// The thread uses the descriptors, so it is stopped and joined before they are closed. No end
// marker is written here, so if the master is still open the join may take up to about kDrainMs.
CCalcSimulator::~CCalcSimulator()
{
    if (m_thread.joinable()) {
        m_stop = true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finishing = true;
        }
        if (m_wake[1] >= 0) {
            char c = 1;
            (void)!::write(m_wake[1], &c, 1);
        }
        m_thread.join();
    }
    CloseMaster();
    if (m_slave >= 0)
        ::close(m_slave);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

// A second call keeps the pair that is already open. The master is made non-blocking because Pump
// reads until nothing is left and WriteAll handles a full queue itself.
bool CCalcSimulator::OpenPty()
{
    if (m_master >= 0)
        return true;
    std::string path;
    if (!OpenRawPty(m_master, m_slave, path))
        return false;
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Packet mode: the program's queue flushes (every open does one) show
    // up here as status bytes.
    int on = 1;
    if (::ioctl(m_master, TIOCPKT, &on) != 0 || ::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        CloseMaster();
        return false;
    }
    m_slavePath = path;
    return true;
}

// The -1 matters beyond double closing: Pump, WriteAll and the recording loop in Run take it as
// the sign that the device is gone.
void CCalcSimulator::CloseMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

CCalcSimulator& CCalcSimulator::Add(std::function<bool()> run, const std::string& what)
{
    m_steps.push_back(Step {std::move(run), what});
    return *this;
}

// Keeps the first reason, so a general message from an outer caller does not replace the precise
// one. It returns false so that a step can return it directly.
bool CCalcSimulator::Fail(const std::string& why)
{
    if (m_failure.empty())
        m_failure = why;
    return false;
}

// --- Reading and writing -------------------------------------------------

bool CCalcSimulator::Pump(int ms)
{
    // False means that the master is closed or poll() failed; a pass in which nothing arrived is
    // still true.
    if (m_master < 0)
        return false;
    // POLLPRI reports the status bytes of packet mode. The wake pipe ends the wait early when
    // Finish or the destructor wants attention.
    pollfd fds[2] = {{m_master, POLLIN | POLLPRI, 0}, {m_wake[0], POLLIN, 0}};
    // A negative timeout would make poll() wait without limit, so it is raised to 0.
    int r = ::poll(fds, 2, std::max(ms, 0));
    if (r < 0)
        return errno == EINTR;
    if (fds[1].revents & POLLIN) {
        // Emptied completely, or the next poll() would return at once for an old wake-up.
        char drain[16];
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
    }
    if (fds[0].revents & (POLLIN | POLLPRI)) {
        // One status byte of packet mode plus up to 4096 bytes of data.
        uint8_t buffer[4097];
        for (;;) {
            ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            if (buffer[0] == TIOCPKT_DATA) {
                // Byte 0 is the packet status, so n - 1 bytes are the program's.
                m_received.append(reinterpret_cast<const char*>(buffer + 1), static_cast<size_t>(n - 1));
                if (m_linePace) {
                    // On a line each byte comes one byte time after the one
                    // before it, or after its writing if the line was idle.
                    int64_t seen = MonotonicNs();
                    // With 1041666 ns per byte and an idle line, three bytes seen together at T
                    // are due at T + 1041666, T + 2083332 and T + 3124998.
                    for (ssize_t i = 1; i < n; ++i) {
                        m_lastArrivalNs = std::max(seen, m_lastArrivalNs) + m_lineByteNs;
                        m_arrivals.push_back(m_lastArrivalNs);
                    }
                }
            } else if (buffer[0] & TIOCPKT_FLUSHREAD) {
                // The input flush is the last thing an open does before the
                // program starts listening.
                ++m_flushes;
                ++m_opens;
                NoteSpeed();
            }
        }
    }
    return true;
}

void CCalcSimulator::NoteSpeed()
{
    termios tio {};
    // On the master, the terminal attributes are those of the program's end.
    if (::tcgetattr(m_master, &tio) == 0) {
        m_lastBaud = BaudOf(::cfgetospeed(&tio));
        NoteLinePace(tio);
    }
}

// Bits per byte times a second's nanoseconds, divided by the rate: 10 bits at 9600 give 1041666
// ns. The product is made in 64 bits, as 10000000000 does not fit in 32.
void CCalcSimulator::NoteLinePace(const termios& tio)
{
    uint32_t baud = BaudOf(::cfgetospeed(&tio));
    m_lineByteNs = baud ? static_cast<int64_t>(BitsPerByte(tio.c_cflag)) * 1000000000 / baud : 0;
}

// Counts the start bit, data bits, parity bit and stop bits. Eight data bits, no parity and one
// stop bit make 1 + 8 + 0 + 1 = 10; seven with parity and two stop bits make 1 + 7 + 1 + 2 = 11.
uint32_t CCalcSimulator::BitsPerByte(uint32_t cflag)
{
    uint32_t data = 8;
    switch (cflag & CSIZE) {
    case CS5:
        data = 5;
        break;
    case CS6:
        data = 6;
        break;
    case CS7:
        data = 7;
        break;
    default:
        break;
    }
    return 1 + data + ((cflag & PARENB) ? 1 : 0) + ((cflag & CSTOPB) ? 2 : 1);
}

// The time limit applies to each byte, not to a whole packet, as start is taken anew on each call.
// Bytes already received are handed out even after m_stop, since the stop is looked at only while
// the buffer is empty. On failure byte is left unchanged.
bool CCalcSimulator::ReadByte(uint8_t& byte)
{
    Clock::time_point start = Clock::now();
    while (m_consumed >= m_received.size()) {
        if (m_stop)
            return Fail(FormatText("sim.stopped.program"));
        int left = m_stepTimeout - ElapsedMs(start);
        if (left <= 0)
            return Fail(FormatText("sim.nothingmore", Count(m_received.size())));
        if (!Pump(std::min(left, kPassMs)))
            return Fail(FormatText("sim.gone"));
    }
    byte = TakeByte();
    return true;
}

// The caller must have checked that m_consumed is below m_received.size(). Under line pacing
// m_arrivals holds one due time for each unread byte, so both must advance together; reading
// m_received past this method would shift the times. Consumed bytes stay in m_received as the
// record.
uint8_t CCalcSimulator::TakeByte()
{
    if (!m_arrivals.empty()) {
        SleepUntilNs(m_arrivals.front());
        m_arrivals.pop_front();
        // What came meanwhile counts from now, not from our next look.
        Pump(0);
    }
    return static_cast<uint8_t>(m_received[m_consumed++]);
}

// Returns true only when all bytes are written. The time limit restarts with each accepted piece,
// so it bounds a stall and not the whole send. A nonzero m_pace, in microseconds, takes precedence
// over the rate of the line.
bool CCalcSimulator::WriteAll(const std::string& bytes)
{
    // Paced, each byte is written when it would be through the line: one
    // byte time after the one before, or after now if the line is idle.
    const int64_t byteNs = m_pace ? static_cast<int64_t>(m_pace) * 1000 : m_linePace ? m_lineByteNs : 0;
    // With 2 ms per byte and an idle line at T, three bytes go out at T + 2, T + 4 and T + 6 ms.
    // m_sendFreeNs then holds T + 6, so a call made at T + 5 sends its first byte at T + 8.
    int64_t due = byteNs ? std::max(MonotonicNs(), m_sendFreeNs) + byteNs : 0;
    size_t done = 0;
    Clock::time_point start = Clock::now();
    while (done < bytes.size()) {
        if (m_master < 0)
            return Fail(FormatText("sim.gone"));
        if (m_stop)
            return Fail(FormatText("sim.stopped.sending"));
        if (byteNs)
            SleepUntilNs(due);
        // One byte at a time when paced; otherwise as much as the terminal takes.
        size_t want = byteNs ? 1 : bytes.size() - done;
        ssize_t n = ::write(m_master, bytes.data() + done, want);
        if (n > 0) {
            done += static_cast<size_t>(n);
            start = Clock::now();
            if (byteNs) {
                m_sendFreeNs = due;
                due += byteNs;
                // Take in what the program says meanwhile.
                Pump(0);
            }
            continue;
        }
        // EAGAIN means that the queue is full and EINTR that a signal came; both lead to another
        // try below.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Fail(FormatText("sim.writefailed", FileErrorReason(errno).c_str()));
        if (ElapsedMs(start) > m_stepTimeout)
            return Fail(FormatText("sim.takesnomore"));
        pollfd p {m_master, POLLOUT, 0};
        ::poll(&p, 1, kPassMs);
        // Keeps reading during the stall, so that a program blocked on its own output can get back
        // to reading ours.
        Pump(0);
    }
    return true;
}

// An open that came before this step satisfies it at once, because flushes are counted and not
// awaited as events.
bool CCalcSimulator::WaitForOpen()
{
    Clock::time_point start = Clock::now();
    while (m_flushes <= m_flushesTaken) {
        if (m_stop)
            return Fail(FormatText("sim.stopped.open"));
        int left = m_stepTimeout - ElapsedMs(start);
        if (left <= 0)
            return Fail(FormatText("sim.noopen"));
        if (!Pump(std::min(left, kPassMs)))
            return Fail(FormatText("sim.gone"));
    }
    // Takes all flushes so far as one open: with 1 taken and 3 seen, the step passes and the next
    // one waits for a fourth.
    m_flushesTaken = m_flushes;
    return true;
}

// --- Steps ---------------------------------------------------------------

CCalcSimulator& CCalcSimulator::AwaitOpen()
{
    return Add([this] { return WaitForOpen(); }, FormatText("sim.what.awaitopen"));
}

CCalcSimulator& CCalcSimulator::AwaitReopen()
{
    return Add([this] { return WaitForOpen(); }, FormatText("sim.what.awaitreopen"));
}

// Sends 0x16 again after each retryMs without an answer until a byte comes, which must be 0x13. A
// byte left unread by an earlier step counts as the answer too. The step's time limit is tested
// only between tries, so the wait can exceed it by about one retryMs.
CCalcSimulator& CCalcSimulator::Request(int retryMs, bool awaitOpen)
{
    return Add(
        [this, retryMs, awaitOpen] {
            if (awaitOpen && !WaitForOpen())
                return false;
            Clock::time_point start = Clock::now();
            for (;;) {
                if (!WriteAll(std::string(1, '\x16')))
                    return false;
                Clock::time_point sent = Clock::now();
                while (m_consumed >= m_received.size() && ElapsedMs(sent) < retryMs) {
                    if (m_stop)
                        return Fail(FormatText("sim.stopped.request"));
                    if (!Pump(kPassMs))
                        return Fail(FormatText("sim.gone"));
                }
                if (m_consumed < m_received.size()) {
                    uint8_t byte = TakeByte();
                    if (byte != 0x13)
                        return Fail(FormatText("sim.request.got", Hex(byte)));
                    return true;
                }
                if (ElapsedMs(start) > m_stepTimeout)
                    return Fail(FormatText("sim.request.noanswer"));
            }
        },
        FormatText("sim.what.request"));
}

CCalcSimulator& CCalcSimulator::AnswerRequest()
{
    ExpectByte(0x16);
    return SendBytes(std::string(1, '\x13'));
}

CCalcSimulator& CCalcSimulator::SendBytes(const std::string& bytes)
{
    return Add([this, bytes] { return WriteAll(bytes); }, FormatText("sim.what.sendbytes"));
}

// The frame is built when the step is added, so later changes to bytes have no effect.
CCalcSimulator& CCalcSimulator::SendPacket(const std::string& bytes, int fault)
{
    std::string framed = Frame(bytes);
    // Raising the checksum by one makes the receiver's sum come to 1 instead of 0, while the data
    // stays intact.
    if (fault == packetBadChecksum)
        framed.back() = static_cast<char>(framed.back() + 1);
    return Add([this, framed] { return WriteAll(framed); }, FormatText("sim.what.sendpacket"));
}

CCalcSimulator& CCalcSimulator::ExpectByte(uint8_t code)
{
    return Add(
        [this, code] {
            uint8_t byte = 0;
            if (!ReadByte(byte))
                return false;
            // ReadByte has already moved m_consumed on, so the position of the wrong byte, counted
            // from 0, is one less.
            if (byte != code)
                return Fail(FormatText("sim.byte.got", Hex(code), Hex(byte), Count(m_consumed - 1)));
            return true;
        },
        FormatText("sim.what.expectbyte", Hex(code)));
}

CCalcSimulator& CCalcSimulator::ExpectBytes(const std::string& bytes)
{
    return Add(
        [this, bytes] {
            for (size_t i = 0; i < bytes.size(); ++i) {
                uint8_t byte = 0;
                if (!ReadByte(byte))
                    return false;
                if (byte != static_cast<uint8_t>(bytes[i]))
                    return Fail(FormatText("sim.run.got", Count(i), Hex(static_cast<uint8_t>(bytes[i])), Hex(byte)));
            }
            return true;
        },
        FormatText("sim.what.expectbytes"));
}

// Reads ':' , length data bytes and a checksum. The frame carries no length, so the caller must
// know it; a wrong one takes a data byte for the checksum or waits for bytes that never come.
bool CCalcSimulator::TakeFramed(uint32_t length, std::string& packet)
{
    uint8_t byte = 0;
    if (!ReadByte(byte))
        return false;
    if (byte != ':')
        return Fail(FormatText("sim.packet.none", Hex(byte)));
    packet.clear();
    uint8_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (!ReadByte(byte))
            return false;
        packet += static_cast<char>(byte);
        sum = static_cast<uint8_t>(sum + byte);
    }
    if (!ReadByte(byte))
        return false;
    // Recorded before the checksum is tested, so a damaged packet is kept as well and the message
    // can give its number, counted from 1.
    m_packets.push_back(packet);
    // Data and checksum must add up to 0 modulo 256: for data 01 02 the sum is 3, and the checksum
    // FD brings it to 0x100.
    if (static_cast<uint8_t>(sum + byte) != 0)
        return Fail(FormatText("sim.packet.checksum", Count(m_packets.size())));
    return true;
}

CCalcSimulator& CCalcSimulator::ExpectPacket(uint32_t length, const std::string* same)
{
    // Copied now because the step runs later, when the caller's string may be gone. A null same
    // accepts any content of the right length and checksum.
    std::string want = same ? *same : std::string();
    bool compare = same != nullptr;
    return Add(
        [this, length, want, compare] {
            std::string packet;
            if (!TakeFramed(length, packet))
                return false;
            if (compare && packet != want)
                return Fail(FormatText("sim.packet.differs", Count(m_packets.size())));
            return true;
        },
        FormatText("sim.what.expectpacket", length));
}

// Later steps that need the device fail as gone, and Run stops recording after the script. The
// slave end stays open until the destructor.
CCalcSimulator& CCalcSimulator::CloseDevice()
{
    return Add(
        [this] {
            CloseMaster();
            return true;
        },
        FormatText("sim.what.closedevice"));
}

// Applies to the sends of the steps after it. 0 ends the fixed pace, which leaves the rate of the
// line if m_linePace is set and no delay otherwise.
CCalcSimulator& CCalcSimulator::Pace(uint32_t microsecondsPerByte)
{
    return Add(
        [this, microsecondsPerByte] {
            m_pace = microsecondsPerByte;
            return true;
        },
        FormatText("sim.what.pace"));
}

// The step runs on the simulator's thread. If it returns false after a Fail of its own, that
// reason stays; the general text serves only a step that gave none.
CCalcSimulator& CCalcSimulator::Call(std::function<bool(CCalcSimulator&)> step, const std::string& what)
{
    return Add([this, step] { return step(*this) || Fail(FormatText("sim.stepfailed")); }, what);
}

// Waits for 0x06 after the header and after each data packet, so nothing is sent ahead of the
// program's answer.
CCalcSimulator& CCalcSimulator::SendItem(const std::string& header, const std::vector<std::string>& data)
{
    SendPacket(header);
    ExpectByte(0x06);
    for (const std::string& packet : data) {
        SendPacket(packet);
        ExpectByte(0x06);
    }
    return *this;
}

// EndPacketB is already framed and goes out as plain bytes; EndBlockC is not, so SendEndC passes
// it through SendPacket. Swapping the calls would frame twice or not at all.
CCalcSimulator& CCalcSimulator::SendEndB()
{
    return SendBytes(EndPacketB());
}

CCalcSimulator& CCalcSimulator::SendEndC()
{
    return SendPacket(EndBlockC());
}

// The program must send the same 38 bytes back before answer goes out. The answer decides what
// follows: after 0x06 another 0x06 is expected, 0x15 adds a wait for the reopened port, and any
// other code adds no further step.
CCalcSimulator& CCalcSimulator::SendModel(const std::string& speed, char parity, uint8_t answer)
{
    std::string model = ModelPacket(speed, parity);
    SendPacket(model);
    ExpectPacket(38, &model);
    SendBytes(std::string(1, static_cast<char>(answer)));
    if (answer == 0x06)
        return ExpectByte(0x06);
    if (answer != 0x15)
        return *this;
    // The program says 0x06 and reopens the port at once; a byte still on
    // its way when the reopen flushes the line may be lost, so either may be
    // seen first.
    return Add(
        [this] {
            Clock::time_point start = Clock::now();
            while (m_flushes <= m_flushesTaken) {
                if (m_consumed < m_received.size()) {
                    uint8_t byte = TakeByte();
                    if (byte != 0x06)
                        return Fail(FormatText("sim.speed.got", Hex(byte)));
                    continue;
                }
                if (m_stop)
                    return Fail(FormatText("sim.stopped.speed"));
                if (ElapsedMs(start) > m_stepTimeout)
                    return Fail(FormatText("sim.noreopen"));
                if (!Pump(kPassMs))
                    return Fail(FormatText("sim.gone"));
            }
            m_flushesTaken = m_flushes;
            return true;
        },
        FormatText("sim.what.speedchange"));
}

CCalcSimulator& CCalcSimulator::TakePacket(uint32_t length, uint8_t answer)
{
    ExpectPacket(length);
    return SendBytes(std::string(1, static_cast<char>(answer)));
}

// The reverse of SendModel: the program's packet comes first and is checked only for length and
// checksum, then ours goes out and both sides confirm with 0x06.
CCalcSimulator& CCalcSimulator::TakeModel()
{
    ExpectPacket(38);
    SendPacket(ModelPacket("038400", 'N'));
    ExpectByte(0x06);
    return SendBytes(std::string(1, '\x06'));
}

namespace {

// Walks depth first, so the leaves keep the order of the list. Null entries are skipped, and an
// item without children counts as a leaf itself.
void Leaves(const CItemList& list, std::vector<CTelvaObject*>& leaves)
{
    for (CTelvaObject* item : list) {
        if (!item)
            continue;
        if (item->GetChildCount() > 0)
            Leaves(*item->GetChildren(), leaves);
        else
            leaves.push_back(item);
    }
}

// The data packets that follow a header of the line, by the item classes'
// own counting; false when no class takes the header.
bool DataLengths(const std::string& header, ItemFamily family, std::vector<uint32_t>& lengths, bool& last)
{
    lengths.clear();
    last = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(header.data());
    auto size = static_cast<uint16_t>(header.size());
    if (family == ItemFamily::B) {
        // A temporary item is built from the header alone, just to ask how much data it announces;
        // it is deleted on return.
        std::unique_ptr<CTelvaObject4> item(CreateFamilyBItem(bytes, size));
        if (!item || item->AppendHeader(bytes, size, false) < 0 || !item->CheckHeader(bytes, size))
            return false;
        for (int r = 0; r < item->GetRecordCount(0); ++r) {
            // Summed in 64 bits, so that large part sizes cannot wrap round and slip under the
            // limit below.
            uint64_t total = 0;
            for (int part = 0; part < item->GetRecordBlockCount(0, r); ++part)
                total += item->DataSize(0, r, part);
            if (total > CTelvaObject4::kMaxDataBytes)
                return false;
            // An empty record gets no entry, because ReceiveAll would otherwise wait for a packet;
            // SendList leaves out empty packets in the same way.
            if (total)
                lengths.push_back(static_cast<uint32_t>(total));
        }
        // Set only for family B; for family C last stays false and the transfer runs to its end
        // block.
        last = !item->NeedsEndPacket();
        return true;
    }
    std::unique_ptr<CTelvaObject5> item(CreateFamilyCItem(bytes, size));
    if (!item || item->AppendHeader(bytes, size, false) < 0)
        return false;
    // A header of this family is followed by at most one data packet.
    uint32_t n = item->DataSize(0, 0, 0);
    if (n > CTelvaObject5::kMaxDataBytes)
        return false;
    if (n)
        lengths.push_back(n);
    return true;
}

} // namespace

// Turns the items into steps at once, copying their bytes, so the list need not live until the
// script runs. An empty list still makes the request and the closing packet.
CCalcSimulator& CCalcSimulator::SendList(const CItemList& items, ItemFamily family)
{
    std::vector<CTelvaObject*> leaves;
    Leaves(items, leaves);
    Request();
    if (family == ItemFamily::C)
        SendModel("038400", 'N', 0x06);
    for (CTelvaObject* item : leaves) {
        for (int h = 0; h < item->GetHeaderCount(); ++h) {
            uint16_t size = 0;
            const uint8_t* header = item->GetHeader(h, &size);
            std::vector<std::string> data;
            for (int r = 0; r < item->GetRecordCount(h); ++r) {
                // A negative first block means that the record has no data here. The loop is also
                // bounded by the item's block count, so a record of 3 blocks starting at 4 in an
                // item of 6 yields blocks 4 and 5.
                int first = item->GetFirstBlock(h, r);
                std::string packet;
                for (int i = 0; first >= 0 && i < item->GetRecordBlockCount(h, r) &&
                                first + i < item->GetDataBlockCount();
                     ++i) {
                    uint32_t n = 0;
                    const uint8_t* block = item->GetDataBlock(first + i, &n);
                    // The blocks of one record are joined into a single packet, which gets one
                    // frame and one 0x06.
                    packet.append(reinterpret_cast<const char*>(block), n);
                }
                if (!packet.empty())
                    data.push_back(packet);
            }
            SendItem(std::string(reinterpret_cast<const char*>(header), size), data);
        }
    }
    if (family == ItemFamily::C)
        return SendEndC();
    if (!items.empty() && !items.back()->NeedsEndPacket())
        return *this;
    return SendEndB();
}

// The number of items is not known beforehand, so a single step loops until an end block, a
// refusal, a stop or a last item. Without an answer function each header is accepted with 0x06.
CCalcSimulator& CCalcSimulator::ReceiveAll(ItemFamily family, std::function<uint8_t(const std::string&)> answer)
{
    AnswerRequest();
    if (family == ItemFamily::C)
        TakeModel();
    return Add(
        [this, family, answer] {
            const uint32_t headerSize = family == ItemFamily::C ? 38 : 48;
            for (;;) {
                std::string header;
                if (!TakeFramed(headerSize, header))
                    return false;
                if ((family == ItemFamily::C && header.compare(0, 4, "END1") == 0) ||
                    (family != ItemFamily::C && header.compare(0, 3, "END") == 0)) {
                    // m_stream collects the frames of accepted items and the end block. Frame
                    // gives back the received bytes exactly, since TakeFramed has verified the
                    // checksum and only one value fits.
                    m_stream += Frame(header);
                    return true;
                }
                std::vector<uint32_t> lengths;
                bool last = false;
                if (!DataLengths(header, family, lengths, last))
                    return Fail(FormatText("sim.noclass", Count(m_packets.size())));
                uint8_t code = answer ? answer(header) : 0x06;
                if (!WriteAll(std::string(1, static_cast<char>(code))))
                    return false;
                bool take = code == 0x06;
                // After 0x21 the program replies with its choice: 0x18 ends the transfer as a
                // success, 0x06 goes on with the data and 0x15 skips the item. The last two are
                // confirmed with 0x06.
                if (code == 0x21) {
                    // The program's choice, confirmed unless it stops.
                    uint8_t choice = 0;
                    if (!ReadByte(choice))
                        return false;
                    if (choice == 0x18)
                        return true;
                    if (choice != 0x06 && choice != 0x15)
                        return Fail(FormatText("sim.choice.got", Hex(choice)));
                    if (!WriteAll(std::string(1, '\x06')))
                        return false;
                    take = choice == 0x06;
                } else if (code != 0x06 && code != 0x15) {
                    return true;  // a refusal ends the program's send
                }
                // No data follows a skipped item, so the next thing read is another header, and
                // the skipped one stays out of m_stream.
                if (!take)
                    continue;
                m_stream += Frame(header);
                for (uint32_t length : lengths) {
                    std::string packet;
                    if (!TakeFramed(length, packet) || !WriteAll(std::string(1, '\x06')))
                        return false;
                    m_stream += Frame(packet);
                }
                // A backup is the last thing of a transfer.
                if (last)
                    return true;
            }
        },
        FormatText("sim.what.receiveall"));
}

// Builds a block of 38 bytes in which unset places stay FF. Each replacement is as long as what it
// replaces, so the offsets hold; a speed of more than 6 characters is cut and a shorter one leaves
// FF behind it.
std::string CCalcSimulator::ModelPacket(const std::string& speed, char parity)
{
    std::string block(38, '\xFF');
    block.replace(0, 4, "MDL1");
    block.replace(4, 5, "QM271");
    block.replace(10, std::min<size_t>(speed.size(), 6), speed.substr(0, 6));
    block[16] = parity;
    block.replace(17, 4, "0.34");
    const uint32_t numbers[3] = {4096, 1024, 256};
    // Written with the high byte first: 4096 becomes 00 00 10 00 at offsets 21 to 24, and the
    // third number ends at 32, just before block[33].
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            block[static_cast<size_t>(21 + 4 * i + k)] = static_cast<char>(numbers[i] >> (24 - 8 * k));
    block[33] = 7;
    return block;
}

// 3 + 45 makes the 48 bytes of a family B header, so ReceiveAll and the program can read it like
// any other header.
std::string CCalcSimulator::EndPacketB()
{
    return Frame("END" + std::string(45, '\xFF'));
}

std::string CCalcSimulator::EndBlockC()
{
    return "END1" + std::string(34, '\xFF');
}

// The checksum is the negated sum modulo 256. For 80 90 the sum is 0x110, kept as 0x10, and the
// checksum is F0.
std::string CCalcSimulator::Frame(const std::string& bytes)
{
    uint8_t sum = 0;
    for (char c : bytes)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    return ":" + bytes + static_cast<char>(static_cast<uint8_t>(-sum));
}

// --- Running ---------------------------------------------------------------

bool CCalcSimulator::Start()
{
    // Needs an open pair and runs once at a time. Add the steps before this call, as Run reads
    // m_steps without a lock.
    if (m_master < 0 || m_thread.joinable())
        return false;
    termios tio {};
    // Gives a first byte time before any open has been seen; each later flush refreshes it.
    if (m_linePace && ::tcgetattr(m_master, &tio) == 0)
        NoteLinePace(tio);
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Runs the script, then keeps reading so that the record also holds what the program sends after
// the last step.
void CCalcSimulator::Run()
{
    for (size_t i = 0; i < m_steps.size(); ++i) {
        if (!m_steps[i].run()) {
            if (m_failure.empty())
                m_failure = FormatText("sim.stepfailed");
            // Puts the step's number, counted from 1, and its description before the reason.
            m_failure = FormatText("sim.step", Count(i + 1), m_steps[i].what.c_str(), m_failure.c_str());
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so Finish cannot miss the change between testing it and going to
        // sleep.
        m_scriptDone = true;
    }
    m_done.notify_all();

    // Go on recording until the program's last bytes are in.
    Clock::time_point finishing {};
    bool counting = false;
    while (m_master >= 0) {
        bool finish;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            finish = m_finishing;
        }
        if (finish) {
            if (!counting) {
                counting = true;
                finishing = Clock::now();
            }
            size_t at = m_received.rfind(kSentinel);
            // The marker counts only at the very end of the record. It is then cut off, which
            // leaves nothing but the program's own bytes.
            if (at != std::string::npos && at + kSentinel.size() == m_received.size()) {
                m_received.erase(at);
                break;
            }
            // Gives up if the marker does not arrive, so that the join in Finish is not held for
            // good.
            if (ElapsedMs(finishing) > kDrainMs)
                break;
        }
        Pump(kPassMs);
    }
}

// Returns true when no step failed. Without a running thread, as on a second call, it just reports
// the result so far. A script still busy after timeoutMs is stopped, and the step that was waiting
// then fails with a message saying so.
bool CCalcSimulator::Finish(int timeoutMs)
{
    if (!m_thread.joinable())
        return m_failure.empty();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_scriptDone; })) {
            // The program has stopped talking: end the script where it is.
            m_stop = true;
        }
    }
    if (m_stop) {
        // Ends a poll() in progress, so the stop is noticed without waiting out the pass.
        char c = 1;
        (void)!::write(m_wake[1], &c, 1);
        std::unique_lock<std::mutex> lock(m_mutex);
        // Has no time limit: it relies on each step looking at m_stop, so a function given to Call
        // must return by itself.
        m_done.wait(lock, [this] { return m_scriptDone; });
    }
    // The marker goes through the program's end after all it wrote.
    if (m_slave >= 0) {
        size_t done = 0;
        while (done < kSentinel.size()) {
            ssize_t n = ::write(m_slave, kSentinel.data() + done, kSentinel.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set after the marker is written, so the time allowed for draining does not start before
        // the marker is on its way.
        m_finishing = true;
    }
    char c = 1;
    (void)!::write(m_wake[1], &c, 1);
    // After the join the thread no longer touches m_failure, so it can be read without the lock.
    m_thread.join();
    return m_failure.empty();
}
