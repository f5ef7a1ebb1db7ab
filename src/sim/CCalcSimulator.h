#pragma once
// A calculator on the far end of a pseudo-terminal, played from a script.
// The program under test opens DevicePath() as its serial port; the
// simulator runs the script in its own thread on the other end, records
// every byte the program sends, and can misbehave on request (wrong
// checksums, packets cut short, garbage, pacing, the device vanishing).
//
// Synchronisation never relies on sleeping: the simulator learns that the
// program has opened (or reopened) the port from the queue flush every
// open does, which the pseudo-terminal reports to this end (packet mode),
// and every other step waits for the program's bytes.
//
// Build the script, Start(), run the transfer, then Finish() and look at
// Received(), Packets() and Failure().

#include "items/CTelvaObject.h"
#include "platform/ModelLineTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

class CCalcSimulator {
public:
    // Packet faults for SendPacket.
    enum { packetOk = 0, packetBadChecksum = 1 };

    CCalcSimulator();
    ~CCalcSimulator();
    CCalcSimulator(const CCalcSimulator&) = delete;
    CCalcSimulator& operator=(const CCalcSimulator&) = delete;

    // Makes the pseudo-terminal. The simulator keeps a descriptor of the
    // program's end itself, so the terminal survives the port's close and
    // reopen (a speed change). False when the system gives none.
    bool OpenPty();
    // The program's end ("/dev/pts/N").
    const std::string& DevicePath() const { return m_slavePath; }

    // How long a step waits for the program before the script fails
    // (default 10 s).
    void SetStepTimeout(int ms) { m_stepTimeout = ms; }
    // Bytes travel at the pace of a real line, set before Start(): at the
    // speed and character format the program has set on its end (a byte
    // takes BitsPerByte / baud), what the calculator sends comes a byte
    // time apart, and what the program sends reaches the script only once
    // it would have come over the wire.
    void SetLinePace(bool on) { m_linePace = on; }
    // Start bit, data bits, parity bit and stop bits of a character format
    // (termios c_cflag): 10 at 8N1, 11 at 8N2 or 8E1.
    static uint32_t BitsPerByte(uint32_t cflag);

    // --- Script steps, run in the order added -------------------------
    // Waits until the program has opened the port (or opened it again
    // since the last such step).
    CCalcSimulator& AwaitOpen();
    // The calculator starts a transfer: 0x16 once the program has opened
    // the port (or at once without `awaitOpen`, for programs that do not
    // flush the line when they open it), repeated every `retryMs` until
    // 0x13 comes.
    CCalcSimulator& Request(int retryMs = 1000, bool awaitOpen = true);
    // The calculator as receiver: 0x16 must come, 0x13 answers it.
    CCalcSimulator& AnswerRequest();
    // Bytes as they stand.
    CCalcSimulator& SendBytes(const std::string& bytes);
    // ':', the bytes and their checksum (or a wrong one).
    CCalcSimulator& SendPacket(const std::string& bytes, int fault = packetOk);
    // The next byte from the program must be this one.
    CCalcSimulator& ExpectByte(uint8_t code);
    // The next bytes from the program must be exactly these.
    CCalcSimulator& ExpectBytes(const std::string& bytes);
    // A packet of `length` bytes with a right checksum must come; it is
    // kept in Packets(). With `same`, it must equal those bytes.
    CCalcSimulator& ExpectPacket(uint32_t length, const std::string* same = nullptr);
    // Waits until the program has closed and opened the port again.
    CCalcSimulator& AwaitReopen();
    // Closes this end: the device vanishes under the program.
    CCalcSimulator& CloseDevice();
    // Pace of the bytes the calculator sends: microseconds for each byte
    // (0: back to back, or the line's pace with SetLinePace).
    CCalcSimulator& Pace(uint32_t microsecondsPerByte);
    // The pace of a line of this speed (10 bits a byte).
    static uint32_t PaceOfBaud(uint32_t baud) { return baud ? 10000000u / baud : 0; }
    // Any step of the caller's (runs on the simulator's thread); `what`
    // names it in Failure().
    CCalcSimulator& Call(std::function<bool(CCalcSimulator&)> step, const std::string& what);

    // --- Composite steps ----------------------------------------------
    // The calculator sends one item: the header and each data packet, each
    // answered 0x06 by the program.
    CCalcSimulator& SendItem(const std::string& header, const std::vector<std::string>& data = {});
    // The 50-byte end packet of the rk-3100/RKC-5600 line (no answer).
    CCalcSimulator& SendEndB();
    // "END1" (no answer).
    CCalcSimulator& SendEndC();
    // The calculator's model packet with its speed text ("038400") and
    // parity letter; `answer` is what it says to the program's echo: 0x06
    // (go on), 0x15 (change to that speed: the program reopens the port),
    // 0x22 (refuse), or another code.
    CCalcSimulator& SendModel(const std::string& speed, char parity, uint8_t answer);
    // The calculator receives a header or data packet and answers it.
    CCalcSimulator& TakePacket(uint32_t length, uint8_t answer = 0x06);
    // The model exchange of the SYMBOLA RK line as receiver: the program's
    // model packet, this calculator's, 0x06 from the program, 0x06 back.
    CCalcSimulator& TakeModel();

    // --- Whole transfers, for running as a stand-alone calculator -------
    // The calculator sends these items as it would (groups by their
    // members): family B with the end packet (none after a backup), family C
    // with its model packet first and "END1" last. The request comes first.
    CCalcSimulator& SendList(const CItemList& items, ItemFamily family);
    // The calculator takes whatever the program sends, of family B or C,
    // until the end packet (or a backup): every header is answered with
    // answer(header) (0x06 unless said otherwise; after 0x21 the program's
    // choice is read and 0x06 confirms it), every data packet with 0x06.
    // The answer request comes first.
    CCalcSimulator& ReceiveAll(ItemFamily family, std::function<uint8_t(const std::string& header)> answer = nullptr);
    // After Finish: the packets taken by ReceiveAll as a raw item file holds
    // them (headers and data framed, then the end packet).
    const std::string& ReceivedStream() const { return m_stream; }

    // The calculator's 38-byte model packet.
    static std::string ModelPacket(const std::string& speed, char parity);
    static std::string EndPacketB();
    static std::string EndBlockC();
    // ':' + bytes + checksum.
    static std::string Frame(const std::string& bytes);

    // Starts the script on its own thread.
    bool Start();
    // Waits up to timeoutMs for the script to end, then collects every byte
    // the program has sent so far and stops. True when the script ran to
    // its end.
    bool Finish(int timeoutMs = 10000);

    // After Finish: every byte the program sent, in order.
    const std::string& Received() const { return m_received; }
    // The packets of the ExpectPacket steps, without ':' and checksum.
    const std::vector<std::string>& Packets() const { return m_packets; }
    // Why the script stopped early, in the program's language (the step,
    // then the reason); empty when it ran to its end.
    const std::string& Failure() const { return m_failure; }
    // Times the program opened the port, and the speed it set last.
    int OpenCount() const { return m_opens; }
    uint32_t LastBaud() const { return m_lastBaud; }

private:
    struct Step {
        std::function<bool()> run;
        std::string what;
    };
    CCalcSimulator& Add(std::function<bool()> run, const std::string& what);
    void Run();
    bool Fail(const std::string& why);
    // One pass of reading: waits up to ms for bytes or news of the port.
    // False when this end is gone or the script was stopped.
    bool Pump(int ms);
    bool ReadByte(uint8_t& byte);
    // The next byte of the program's (there must be one), once it has come
    // over the paced line.
    uint8_t TakeByte();
    bool WriteAll(const std::string& bytes);
    bool WaitForOpen();
    bool TakeFramed(uint32_t length, std::string& packet);
    void NoteSpeed();
    void NoteLinePace(const termios& tio);
    void CloseMaster();

    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;
    int m_stepTimeout = 10000;
    uint32_t m_pace = 0;
    // Pacing on the monotonic clock, in nanoseconds: one byte's time on
    // the line, when the calculator's last byte is through, when the
    // program's last byte has come, and when each byte not yet taken comes.
    bool m_linePace = false;
    int64_t m_lineByteNs = 0;
    int64_t m_sendFreeNs = 0;
    int64_t m_lastArrivalNs = 0;
    std::deque<int64_t> m_arrivals;

    std::vector<Step> m_steps;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_scriptDone = false;
    bool m_finishing = false;

    std::string m_received;
    size_t m_consumed = 0; // bytes of m_received the script has taken
    std::vector<std::string> m_packets;
    std::string m_stream;
    std::string m_failure;
    int m_flushes = 0;  // opens of the port reported so far
    int m_flushesTaken = 0;
    int m_opens = 0;
    uint32_t m_lastBaud = 0;
};
