// The link channel's own operations, over a real pseudo-terminal with the
// calculator simulator on the far end.

#include "support/LinkTestHelpers.h"

#include "link/CLinkPort.h"
#include "calctext/ModelLine.h"
#include "link/PortSettings.h"
#include "platform/AppSettings.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TickCount.h"
#include "support/MessageRecorder.h"
#include "platform/MessageIds.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// RUSAGE_THREAD counts the calling thread only, so work done on other threads does not enter the
// figure. User and system time are added: 1.3 s user and 2.4 s system give 3 * 1000000 + 700000 =
// 3700000 microseconds.
uint64_t ThreadCpuMicros()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<uint64_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000u +
           static_cast<uint64_t>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Members are destroyed in reverse order, so the channel goes first, while the progress object it
// points to and the simulator's terminal still exist. Keep `link` the last member.
struct ChannelTest : ::testing::Test {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // terminal.
    void SetUp() override { ASSERT_TRUE(sim.OpenPty()); }

    // A channel on the simulator's device, opened in `mode`, after the
    // simulator has started its script.
    void OpenChannel(int mode, ModelLine modelLine = ModelLine::Rk)
    {
        // The simulator's script has to be queued before this helper is called, because Start runs
        // before the port is opened. Timings are shortened here as well, so a test that needs its
        // own value sets it after this call.
        link = std::make_unique<CLinkChannel>(SimSetup(sim, modelLine), &progress);
        FastTimings(*link);
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(link->Open(mode));
    }

    CMessageRecorder messages;
    CCalcSimulator sim;
    CTestProgress progress;
    std::unique_ptr<CLinkChannel> link;
};

// A channel in the send direction without a port.
struct CSendingChannel : CLinkChannel {
    // Resetting for a send fixes the direction without opening anything. That is enough for the
    // checks that choose their failure message by direction, 6022 for sending against 6021 for
    // receiving.
    CSendingChannel() : CLinkChannel(CLinkSetup(), nullptr) { ResetForTransfer(modeSend); }
};

} // namespace

// Parity index 0 gives EVEN, 1 ODD and 2 NONE, while an index outside the table, such as 5, leaves
// the field empty instead of failing. Receiving uses one stop bit, sending and capturing two.
// Capture also ignores the configured 4800 and runs at 9600.
TEST(LinkChannelSettings, LineSettingsFollowModeAndParity)
{
    struct Case {
        int mode;
        int parity;
        const char* want;
    } cases[] = {
        {CLinkChannel::modeReceive, 2, "COM2:4800:NONE:BIT8:STOP1"},
        {CLinkChannel::modeSend, 0, "COM2:4800:EVEN:BIT8:STOP2"},
        {CLinkChannel::modeCapture, 1, "COM2:9600:ODD:BIT8:STOP2"},
        {CLinkChannel::modeReceive, 5, "COM2:4800::BIT8:STOP1"},
    };
    for (const Case& c : cases) {
        CLinkSetup setup;
        setup.portName = "COM2";
        setup.baudText = "4800";
        setup.parityIndex = c.parity;
        CLinkChannel link(setup, nullptr);
        EXPECT_EQ(link.BuildLineSettings(c.mode), c.want);
    }
}

TEST(LinkChannelSettings, SetupComesFromThePortSettingsOfTheRun)
{
    // The port settings read a stored text exactly as the settings file
    // does, so the values of a run have one meaning wherever they are read.
    for (const char* stored : {"COM3,9600,0", "COM2,,1", "COM1:XON,9600,1", ",4800,0", "COM4,1200,9",
                               "/dev/serial/by-id/usb-A-if00,4800,1"}) {
        // The profile's path does not exist, so the value written on the next line is the only
        // stored text that both readers see.
        CProfile profile("/nonexistent/VX380.INI");
        ASSERT_TRUE(profile.WriteString("Option", "CommOption", stored));
        CAppSettings settings;
        settings.Read(profile);
        CPortSettings ports;
        ports.Load(profile);
        EXPECT_EQ(ports.CommOption(), settings.FormatCommOption()) << stored;
    }

    // The port settings and the model line are shared by the whole process, so both are saved here
    // and put back at the end. The checks in between are EXPECTs, which carry on after a failure,
    // so the restore is still reached.
    CPortSettings saved = CPortSettings::Application();
    ModelLine savedLine = GetCurrentModelLine();
    CPortSettings::Application().SetCommOption("COM3,9600,0");
    CPortSettings::Application().SetBytePause(7);
    SetCurrentModelLine(ModelLine::Rk3100G);
    CLinkChannel link;  // a transfer's default setup
    EXPECT_EQ(link.BuildLineSettings(CLinkChannel::modeSend), "COM3:9600:EVEN:BIT8:STOP2");
    EXPECT_EQ(link.Setup().modelLine, ModelLine::Rk3100G);
    // The rk-3100G keypad is an rk-3100/RKC-5600 calculator: its names too.
    EXPECT_EQ(link.NameFamily(), ItemFamily::B);
    EXPECT_EQ(link.Setup().bytePause, 7u);
    CPortSettings::Application() = saved;
    SetCurrentModelLine(savedLine);
}

// FastTimings is deliberately not called here, since the defaults themselves are checked. Values
// are in milliseconds: 2000 is two seconds and 360000 is six minutes.
TEST(LinkChannelSettings, TimeOutsAndPausesStartAsTheProtocolHasThem)
{
    CLinkChannel link(CLinkSetup(), nullptr);
    const CLinkTimings& t = link.Timings();
    EXPECT_EQ(t.handshakeTimeout, 2000u);
    EXPECT_EQ(t.packetStartTimeout, 360000u);
    EXPECT_EQ(t.answerTimeout, 360000u);
    EXPECT_EQ(t.gapTimeout, 2000u);
    EXPECT_EQ(t.handshakePause, 100u);
    EXPECT_EQ(t.packetPause, 100u);
    EXPECT_EQ(t.questionPause, 100u);
}

TEST(LinkChannelSettings, ModelPacketSpeedWithLeadingZerosIsUsable)
{
    CLinkSetup setup;
    setup.portName = "/dev/ttyUSB0";
    CLinkChannel link(setup, nullptr);
    // The packet stays in a local string so that the pointer is valid for the whole call. Speed is
    // six characters wide, and its leading zeros must not reach the settings text: "038400"
    // becomes 38400. A speed that is not all digits gives an empty result.
    auto settings = [&](const std::string& speed, char parity) {
        std::string packet = CCalcSimulator::ModelPacket(speed, parity);
        return link.ModelPacketSettings(reinterpret_cast<const uint8_t*>(packet.data()), 38);
    };
    EXPECT_EQ(settings("038400", 'N'), "/dev/ttyUSB0:38400:NONE:BIT8:STOP1");
    EXPECT_EQ(settings("009600", 'E'), "/dev/ttyUSB0:9600:EVEN:BIT8:STOP1");
    EXPECT_EQ(settings("004800", 'O'), "/dev/ttyUSB0:4800:ODD:BIT8:STOP1");
    // The calculator's bytes never reach the settings parser as keywords
    // or paths.
    EXPECT_EQ(settings("38:COM", 'N'), "");
    EXPECT_EQ(settings("/dev/x", 'N'), "");
    EXPECT_EQ(settings(std::string(6, '\xFF'), 'N'), "");
}

TEST(LinkChannelSettings, CodesAndPortResultsMapToTheirMessages)
{
    CMessageRecorder messages;
    CLinkChannel link(CLinkSetup(), nullptr);
    // These codes pass without any message, which the empty recorder confirms after the loop.
    for (uint8_t ok : {0x06, 0x07, 0x09, 0x15, 0x18, 0x21, 0x23, 0x5B})
        EXPECT_TRUE(link.CheckCode(ok)) << int(ok);
    EXPECT_TRUE(messages.Records().empty());

    // Four codes have a message of their own. Others, such as 0x00 and 0x13, fall back to the
    // general failure of the direction, here 6021 for receiving.
    struct Case {
        uint8_t code;
        long id;
    } codes[] = {{0x22, 6024}, {0x24, 6023}, {0x2B, 6026}, {0x3F, 6025}, {0x00, 6021}, {0x13, 6021}};
    for (const Case& c : codes) {
        // The recorder accumulates, so it is emptied before each case to compare that case's
        // message alone.
        messages.Clear();
        EXPECT_FALSE(link.CheckCode(c.code));
        EXPECT_EQ(messages.Ids(), std::vector<long>{c.id}) << int(c.code);
    }
    CSendingChannel sending;
    messages.Clear();
    EXPECT_FALSE(sending.CheckCode(0x41));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6022});

    // A cancel counts as a failure but shows nothing, as the user asked for it. Line errors and
    // time-outs take the direction's general text, 6022 here because the channel is sending.
    struct PortCase {
        uint16_t result;
        bool ok;
        std::vector<long> ids;
    } results[] = {
        {PortOk, true, {}},           {PortBadSettings, false, {6030}}, {PortAlreadyOpen, false, {6030}},
        {PortOpenFailed, false, {6030}}, {PortNotOpen, false, {6031}},  {8, false, {6031}},
        {PortLineError, false, {6022}}, {PortTimeout, false, {6022}},   {PortCancelled, false, {}},
    };
    for (const PortCase& c : results) {
        messages.Clear();
        EXPECT_EQ(sending.CheckPortResult(c.result), c.ok) << c.result;
        EXPECT_EQ(messages.Ids(), c.ids) << c.result;
    }
    // The failure texts are the table's, four lines each.
    std::string receive = LoadString(kMsgReceiveFailed);
    EXPECT_EQ(receive.substr(0, receive.find('\n')), "Chybný příjem");
    EXPECT_EQ(std::count(receive.begin(), receive.end(), '\n'), 3);
}

TEST(LinkChannelSettings, MissingDeviceFailsToOpenWithThePortMessage)
{
    CMessageRecorder messages;
    CLinkSetup setup;
    setup.portName = "/dev/vx380-no-such-device";
    CTestProgress progress;
    CLinkChannel link(setup, &progress);
    EXPECT_FALSE(link.Open(CLinkChannel::modeReceive));
    // Open reports the missing device as 6039, not as the 6030 that CheckPortResult gives for the
    // same PortOpenFailed. The exact list also shows that no second message follows.
    EXPECT_EQ(messages.Ids(), std::vector<long>{6039});
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Port(), nullptr);
    EXPECT_EQ(link.LastPortResult(), PortOpenFailed);
}

TEST_F(ChannelTest, HandshakeAndPacketsBothWays)
{
    std::string header = ProgramHeaderB("ABC", 5);
    // The script is written from the calculator's side: it sends the header, expects 0x06, takes a
    // six-byte packet and answers it with 0x06.
    sim.Request().SendPacket(header).ExpectByte(0x06).ExpectPacket(6).SendBytes("\x06");
    OpenChannel(CLinkChannel::modeReceive);
    ASSERT_TRUE(link->BeginReceive());
    uint8_t buffer[48] = {};
    ASSERT_TRUE(link->ReceivePacket(buffer, 48, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 48), header);
    ASSERT_TRUE(link->SendByte(0x06));
    const uint8_t reply[6] = {1, 2, 3, 4, 5, 6};
    // The confirmed send returns after the far end's answer has been read, and that answer is what
    // LastCode then holds.
    ASSERT_TRUE(link->SendPacketConfirmed(reply, 6));
    EXPECT_EQ(link->LastCode(), 0x06);
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x13\x06" + CCalcSimulator::Frame(std::string("\1\2\3\4\5\6", 6)));
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ChannelTest, EveryOpenTakesTheDeviceItIsGiven)
{
    // A pseudo-terminal has no modem lines: the watch notes what the port
    // asked of them (and that it closed the device).
    struct CWatch : CPosixSerialDevice {
        // The log is a reference to the test's own vector because the channel owns the device; the
        // entries must outlive it. Each override logs before forwarding, so a call is noted even
        // if the terminal refuses it.
        explicit CWatch(std::vector<std::string>& calls) : log(calls) {}
        bool SetDtr(bool on) override
        {
            log.push_back(on ? "DTR+" : "DTR-");
            return CPosixSerialDevice::SetDtr(on);
        }
        int Close() override
        {
            log.push_back("close");
            return CPosixSerialDevice::Close();
        }
        std::vector<std::string>& log;
    };
    std::vector<std::string> calls;
    int made = 0;
    sim.Request().SendEndB();
    link = std::make_unique<CLinkChannel>(SimSetup(sim, ModelLine::Rk), &progress);
    FastTimings(*link);
    // The factory has to be in place before Open, which is when the device is made. OpenChannel is
    // not used here because it builds and opens the channel in one go.
    link->SetDeviceFactory([&] {
        ++made;
        return std::make_unique<CWatch>(calls);
    });
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(link->Open(CLinkChannel::modeReceive));
    ASSERT_TRUE(link->BeginReceive());
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    EXPECT_EQ(made, 1);
    // Fatal on purpose: front() and end() - 2 below need the entries to exist. The order at the
    // end matters too, DTR being dropped while the device is still open.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "DTR+");
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"DTR-", "close"}));
    EXPECT_EQ(sim.Received(), "\x13");
}

TEST_F(ChannelTest, WrongChecksumIsAnsweredWithSumError)
{
    sim.Request().SendPacket(ProgramHeaderB("ABC", 5), CCalcSimulator::packetBadChecksum).ExpectByte(0x2B);
    OpenChannel(CLinkChannel::modeReceive);
    ASSERT_TRUE(link->BeginReceive());
    uint8_t buffer[48];
    // ReceivePacket itself sends the 0x2B answer and raises the message; the caller sends nothing
    // more after a failure.
    EXPECT_FALSE(link->ReceivePacket(buffer, 48, 0));
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    EXPECT_EQ(messages.Ids(), std::vector<long>{6026});
    EXPECT_EQ(sim.Received(), "\x13\x2B");
}

TEST_F(ChannelTest, HandshakeWithoutCalculatorFailsAfterTheTimeout)
{
    sim.AwaitOpen();
    OpenChannel(CLinkChannel::modeSend);
    // Set after OpenChannel, whose FastTimings call would otherwise replace it.
    SetTiming(*link, &CLinkTimings::handshakeTimeout, 150);
    // The tick counter wraps in the middle of the wait.
    SetTickCountOffset(0u - GetTickCount() - 50u);
    struct Restore {
        ~Restore() { SetTickCountOffset(0); }
    } restore;
    // The counter now stands about 50 ticks before its wrap. Unsigned subtraction still gives the
    // right span: from 0xFFFFFFCE to 100 is 50 + 100 = 150.
    uint32_t start = GetTickCount();
    EXPECT_FALSE(link->BeginSend());
    uint32_t elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 150u);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6022});
    EXPECT_EQ(LoadString(kMsgSendFailed), messages.Records()[0].text);
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x16");
}

TEST_F(ChannelTest, TalkativeLineStillTimesOut)
{
    // Bytes that are not the wanted one keep coming for longer than the
    // time-out: the wait must end all the same.
    sim.AwaitOpen().Pace(2000).SendBytes(std::string(150, '\x55'));
    OpenChannel(CLinkChannel::modeSend);
    uint32_t start = GetTickCount();
    // The time-out is passed in directly, so no channel timing is changed. None of the 0x55 bytes
    // can match 0x13.
    EXPECT_FALSE(link->WaitForByte(0x13, 150));
    EXPECT_LT(GetTickCount() - start, 550u);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6022});
    link->Close();
    // The wait can end while the script is still sending, so the script's outcome is not asserted.
    sim.Finish();
}

TEST_F(ChannelTest, PacketCutShortEndsAfterTheGap)
{
    struct Case {
        std::string sent;
    } cases[] = {
        {":" + ProgramHeaderB("ABC", 5).substr(0, 10)},  // stops inside the header
        {":"},                                             // stops right after ':'
        {CCalcSimulator::Frame(ProgramHeaderB("ABC", 5)).substr(0, 49)},  // no checksum
    };
    // Each case needs a fresh terminal, script and channel, as the previous ones are used up. The
    // recorder is also made per case, so one case's 6021 cannot hide a missing one in the next.
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        peer.Request().SendBytes(c.sent);
        CMessageRecorder recorder;
        CLinkChannel channel(SimSetup(peer, ModelLine::Rk), &progress);
        FastTimings(channel);
        SetTiming(channel, &CLinkTimings::gapTimeout, 150);
        ASSERT_TRUE(peer.Start());
        ASSERT_TRUE(channel.Open(CLinkChannel::modeReceive));
        ASSERT_TRUE(channel.BeginReceive());
        uint8_t buffer[48];
        uint32_t start = GetTickCount();
        EXPECT_FALSE(channel.ReceivePacket(buffer, 48, 0));
        EXPECT_LT(GetTickCount() - start, 5000u);
        EXPECT_EQ(recorder.Ids(), std::vector<long>{6021}) << c.sent.size();
        channel.Close();
        EXPECT_TRUE(peer.Finish()) << peer.Failure();
    }
}

TEST_F(ChannelTest, UnsummedLeadingByteCountsByPositionWhenBytesTrickleIn)
{
    // A colour byte outside the checksum, then 20 bytes; the bytes arrive
    // one at a time so many read passes bring nothing.
    std::string body = "\x05" + Pattern(20, 3);
    std::string summed = body.substr(1);
    std::string packet = CCalcSimulator::Frame(summed);
    // Position 1 is just behind the ':'. The checksum was already computed over the other 20
    // bytes, so the inserted byte travels in the packet without being summed.
    packet.insert(1, 1, body[0]);
    sim.Request().Pace(1500).SendBytes(packet).Pace(0).ExpectByte(0x06);
    OpenChannel(CLinkChannel::modeReceive);
    ASSERT_TRUE(link->BeginReceive());
    uint8_t buffer[21] = {};
    ASSERT_TRUE(link->ReceivePart(buffer, 21, CLinkChannel::partWhole, 1));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 21), body);
    // The unsummed byte still counts as received: 1 + 20 = 21. The whole packet is one unit.
    EXPECT_EQ(link->ByteCount(), 21u);
    EXPECT_EQ(link->UnitCount(), 1);
    EXPECT_EQ(progress.position, 21u);
    ASSERT_TRUE(link->SendByte(0x06));
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ChannelTest, PartsMakeOnePacketEachWay)
{
    // The two parts are 40 + 7 = 47 bytes. Skipping 48 characters of the full frame drops the ':'
    // and the data, leaving the ending with the checksum over both parts.
    std::string a = Pattern(40, 1), b = Pattern(7, 2);
    sim.Request()
        .SendBytes(":" + a)
        .SendBytes(b + CCalcSimulator::Frame(a + b).substr(48))
        .ExpectByte(0x06)
        .ExpectPacket(47)
        .SendBytes("\x06");
    OpenChannel(CLinkChannel::modeReceive);
    ASSERT_TRUE(link->BeginReceive());
    std::string got(47, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(got.data());
    ASSERT_TRUE(link->ReceivePart(bytes, 40, CLinkChannel::partFirst, 0));
    ASSERT_TRUE(link->ReceivePart(bytes + 40, 7, CLinkChannel::partLast, 0));
    EXPECT_EQ(got, a + b);
    ASSERT_TRUE(link->SendByte(0x06));
    // Only the last part completes the packet and waits for the answer. The simulator must
    // therefore see a single 47-byte packet, not two.
    ASSERT_TRUE(link->SendPart(bytes, 40, CLinkChannel::partFirst));
    ASSERT_TRUE(link->SendPart(bytes + 40, 7, CLinkChannel::partLast));
    EXPECT_EQ(link->LastCode(), 0x06);
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    ASSERT_EQ(sim.Packets().size(), 1u);
    EXPECT_EQ(sim.Packets()[0], a + b);
}

TEST_F(ChannelTest, CancelWhileWaitingEndsSilentlyAndCostsNoCpu)
{
    sim.AwaitOpen();
    progress.cancelAfter = 30; // about 30 passes of the wait
    OpenChannel(CLinkChannel::modeReceive);
    uint64_t cpu = ThreadCpuMicros();
    uint32_t start = GetTickCount();
    EXPECT_FALSE(link->BeginReceive());
    uint32_t wall = GetTickCount() - start;
    cpu = ThreadCpuMicros() - cpu;
    EXPECT_EQ(link->LastPortResult(), PortCancelled);
    EXPECT_TRUE(messages.Records().empty());
    // Every pass blocks in poll(): a small share of the wall time at most.
    EXPECT_GE(wall, 100u);
    // Wall time is in milliseconds and CPU time in microseconds, so the limit is a fifth of the
    // wait: 300 ms allows 60000 microseconds.
    EXPECT_LT(cpu, static_cast<uint64_t>(wall) * 1000u / 5u);
    link->Close();
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
}

TEST_F(ChannelTest, DeviceVanishingEndsWithTheFailureText)
{
    sim.Request().SendBytes(":" + ProgramHeaderB("ABC", 5).substr(0, 20)).CloseDevice();
    OpenChannel(CLinkChannel::modeReceive);
    ASSERT_TRUE(link->BeginReceive());
    uint8_t buffer[48];
    EXPECT_FALSE(link->ReceivePacket(buffer, 48, 0));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6021});
    // Closing must still succeed once the far end has gone.
    EXPECT_TRUE(link->Close());
    sim.Finish();
}

TEST_F(ChannelTest, ProgressShowsBytesOrUnitsAndKeepsTheFirstLine)
{
    sim.AwaitOpen();
    OpenChannel(CLinkChannel::modeReceive);
    link->SetMessage(6201);
    link->SetProgressItem(0, 100, "Program ABC ", true);
    // The second item replaces the first in the text, while the line from SetMessage stays on top.
    link->SetProgressItem(0, 6, "List File", true);
    ASSERT_FALSE(progress.texts.empty());
    EXPECT_EQ(progress.texts.back(), std::string(LoadString(kMsgReceiving)) + "\nList File");
    EXPECT_EQ(progress.high, 6u);
    EXPECT_EQ(progress.nameFamily, ItemFamily::B);

    // The position follows the bytes, or the units while the group size is
    // above 1; the progress is told which.
    link->BeginGroup(16000);
    EXPECT_EQ(progress.form, ProgressCount::Units);
    link->CountUnits(2);
    link->CountUnit();
    EXPECT_EQ(progress.position, 3u);
    link->RestartUnitCount();
    EXPECT_EQ(progress.position, 0u);
    link->EndGroup();
    link->StartItemCount();
    EXPECT_EQ(progress.form, ProgressCount::Bytes);
    // With the group ended, a unit no longer moves the position; only bytes would, and none have
    // arrived, so it stays 0.
    link->CountUnit();
    EXPECT_EQ(progress.position, 0u);
    link->Close();
    sim.Finish();
}
