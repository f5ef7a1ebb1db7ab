// CLinkPort over a real pseudo-terminal: the test plays the far end on the
// master side. Time-outs are shortened; timing is only checked from below.

#include "link/CLinkPort.h"
#include "link/PortSettings.h"
#include "platform/TickCount.h"
#include "support/MessageRecorder.h"
#include "sim/PtyPair.h"
#include "support/TempDir.h"
#include "platform/MessageIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The device path goes in front of the line text, which lets a test open the pseudo-terminal
// without mapping a COM name to it first. A test that needs another speed or frame replaces only
// the part after the path.
std::string Settings(const CPtyPair& pty, const std::string& rest = "9600:NONE:BIT8:STOP1")
{
    return pty.SlavePath() + ":" + rest;
}

// A progress whose pump is driven by a test function: gets the pass number
// and the milliseconds since the script started, returns false to cancel.
struct IdleScript : CNullProgress {
    // Left empty, the script never cancels and serves only to count the pumps.
    std::function<bool(int pass, uint32_t ms)> step;
    int passes = 0;
    // Taken when the script is built, so ms runs from there and not from Install or the first
    // pump. The difference is unsigned, which keeps it right when the tick count wraps.
    uint32_t start = GetTickCount();

    bool Pump() override
    {
        // The step sees the count from before this pump: the first call gets pass 0 while passes
        // is already 1. A pump that cancels is counted too.
        int pass = passes++;
        return step ? step(pass, GetTickCount() - start) : true;
    }
    // As the channel does for its transfer: pumped, and its cancel counts.
    void Install(CLinkPort& port)
    {
        // Call this after the port is open. Open keeps the progress pointer but switches its
        // cancel off, so an Install made earlier would pump without being able to cancel.
        port.SetProgress(this);
        port.SetCancellable(true);
    }
};

// The cast cuts off the fraction, so 79.9 ms counts as 79. A check for at least 80 therefore
// passes only after 80 full milliseconds.
uint32_t MsSince(std::chrono::steady_clock::time_point t)
{
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - t)
                                     .count());
}

// The 256 values include NUL, CR, LF and the XON and XOFF characters, which a terminal left in its
// usual text mode would swallow or change.
std::string AllBytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

// Watches what the port does to the modem lines; a pseudo-terminal has
// none, so the real calls fail and the port must carry on.
struct ModemLog {
    // One entry per call, in the order made: the line, + or - for the wanted state, and a ? at the
    // end if the real call failed.
    std::vector<std::string> calls;
};
// Passes each call on to the real device before logging it, so the port meets the true failure of
// a pseudo-terminal and the log can show it.
class CModemWatch : public CPosixSerialDevice {
public:
    explicit CModemWatch(ModemLog& log) : m_log(log) {}
    bool SetDtr(bool on) override
    {
        bool ok = CPosixSerialDevice::SetDtr(on);
        m_log.calls.push_back(std::string(on ? "DTR+" : "DTR-") + (ok ? "" : "?"));
        return ok;
    }
    bool SetRts(bool on) override
    {
        bool ok = CPosixSerialDevice::SetRts(on);
        m_log.calls.push_back(std::string(on ? "RTS+" : "RTS-") + (ok ? "" : "?"));
        return ok;
    }

private:
    // Held by reference, because the port owns the device and destroys it. The log must be
    // declared before the port, as the DTR drop made during the port's destruction is still
    // written to it.
    ModemLog& m_log;
};

class PortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
    void OpenPort(const std::string& rest = "9600:NONE:BIT8:STOP1")
    {
        ASSERT_EQ(port.Open(Settings(pty, rest).c_str()), PortOk);
    }
    // Declared before the port and so destroyed after it: a port left open by a test closes while
    // the master side still exists.
    CPtyPair pty;
    CLinkPort port;
};

} // namespace

TEST(PortLine, ConfigurationToTermios)
{
    struct Case {
        const char* settings;
        speed_t speed;
        tcflag_t frame;  // CSIZE | PARENB | PARODD | CSTOPB
        bool inpck, xon;
    };
    // Termios has only one or two stop bits, so STOP1.5 is expected as CSTOPB. In the last row
    // XOFF comes after XON and takes it back, and the leading zero of 038400 changes nothing.
    const Case cases[] = {
        {"COM1:38400:EVEN:BIT7:STOP2", B38400, CS7 | PARENB | CSTOPB, true, false},
        {"COM1:9600:ODD:BIT8:STOP1", B9600, CS8 | PARENB | PARODD, true, false},
        {"COM1:110:NONE:BIT5:STOP1.5", B110, CS5 | CSTOPB, false, false},
        {"COM1:1200:NONE:BIT6:STOP1:XON", B1200, CS6, false, true},
        {"COM1:038400:NONE:BIT8:STOP1:XON:XOFF", B38400, CS8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        uint16_t n;
        CLineConfig config;
        ASSERT_EQ(ParseLineSettings(c.settings, n, config), 0);
        termios t {};
        // The structure starts with the flags of an ordinary text terminal and with hardware flow
        // control. MakeTermios has to clear them; from a zeroed structure the checks below would
        // pass even if it cleared nothing.
        t.c_iflag = ICRNL | IXON | IXANY | ISTRIP;
        t.c_oflag = OPOST | ONLCR;
        t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
        t.c_cflag = CRTSCTS | CS8;
        ASSERT_TRUE(CPosixSerialDevice::MakeTermios(config, t));
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        // The whole mask is compared, so a bit too many fails as well: the ODD row must give CS8,
        // PARENB and PARODD, and no CSTOPB.
        EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), c.frame);
        // CLOCAL makes the line ignore the modem control lines and CREAD turns the receiver on.
        // Without CREAD nothing would arrive.
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        EXPECT_FALSE(t.c_cflag & CRTSCTS);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.inpck);
        EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xon);
        // Each of these input flags would change or drop bytes, or let any character restart
        // stopped output, and so damage binary packets.
        EXPECT_FALSE(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXANY));
        EXPECT_FALSE(t.c_oflag & OPOST);
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
        EXPECT_EQ(t.c_cc[VMIN], 1);
        if (c.xon) {
            EXPECT_EQ(t.c_cc[VSTART], 0x11);
            EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        }
    }
    uint16_t n;
    CLineConfig config;
    // The text parser accepts 56000, but termios has no such standard speed. The refusal therefore
    // has to come from MakeTermios.
    ASSERT_EQ(ParseLineSettings("COM1:56000", n, config), 0);
    termios t {};
    EXPECT_FALSE(CPosixSerialDevice::MakeTermios(config, t));
}

TEST_F(PortTest, OpenSetsTheLineAndReopens)
{
    OpenPort("38400:EVEN:BIT8:STOP2");
    termios t {};
    ASSERT_EQ(tcgetattr(pty.MasterFd(), &t), 0); // the master shows the slave's settings
    EXPECT_EQ(cfgetospeed(&t), B38400);
    EXPECT_TRUE(t.c_cflag & CSTOPB); // (a pty keeps no parity or data bits)
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    // The refused second open leaves the first one in force, since the Close that follows still
    // finds an open port.
    EXPECT_EQ(port.Open(Settings(pty).c_str()), PortAlreadyOpen);

    // The speed change of a transfer: close and open the same object again.
    EXPECT_EQ(port.Close(), PortOk);
    EXPECT_EQ(port.Close(), PortNotOpen);
    // The second line differs from the first in speed, stop bits and flow control, so a setting
    // left over from the first open would show: CSTOPB must be gone again and XON must now be on.
    OpenPort("009600:ODD:BIT8:STOP1:XON");
    ASSERT_EQ(tcgetattr(pty.MasterFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
}

TEST_F(PortTest, EveryByteValuePassesBothWays)
{
    OpenPort();
    std::string all = AllBytes();
    ASSERT_EQ(port.Write(all.data(), 256), PortOk);
    EXPECT_EQ(pty.Read(256), all);

    ASSERT_TRUE(pty.Write(all));
    char in[256];
    // The third argument limits the whole read and the fourth the gap between bytes, both in
    // milliseconds; 0 turns a limit off. Here 5 seconds only keep a failure from hanging the test.
    ASSERT_EQ(port.ReadExact(in, 256, 5000, 0), PortOk);
    EXPECT_EQ(std::string(in, 256), all);
}

TEST_F(PortTest, PortNamesReachTheDevice)
{
    // The application's settings are shared by the whole process, so they are copied here and put
    // back below. The checks in between are EXPECT and not ASSERT, because an early return would
    // skip the restore.
    CPortSettings saved = CPortSettings::Application();
    CPortSettings::Application().SetDevicePath(3, pty.SlavePath());
    EXPECT_EQ(port.Open("com3:9600:NONE:BIT8:STOP1"), PortOk);
    EXPECT_EQ(port.PortNumber(), 3);
    EXPECT_EQ(port.DevicePath(), pty.SlavePath());
    EXPECT_EQ(port.Close(), PortOk);
    CPortSettings::Application() = saved;

    // A stable name such as /dev/serial/by-id/... is a link to the device.
    CTempDir dir;
    std::string link = dir.File("usb-Telva_Cable-if00-port0");
    ASSERT_EQ(symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    ASSERT_EQ(port.Open((link + ":38400:NONE:BIT8:STOP2").c_str()), PortOk);
    // Data sent from the master proves that the link led to this very terminal, which the result
    // of Open alone would not show.
    ASSERT_TRUE(pty.Write("\x16"));
    char c = 0;
    EXPECT_EQ(port.ReadExact(&c, 1, 5000, 0), PortOk);
    EXPECT_EQ(c, 0x16);
}

TEST_F(PortTest, RefusedOpensSayWhy)
{
    CTempDir dir;
    std::string file = dir.File("plain");
    ASSERT_TRUE(WriteFileBytes(file, "x"));
    struct Case {
        std::string settings;
        PortResult result;
        SerialOpenStatus why;
    };
    // The first four rows reach the device and fail there, each with its reason. The last three
    // are stopped by their settings, so the open status stays Ok although the path is good.
    const Case cases[] = {
        {dir.File("nothing") + ":9600", PortOpenFailed, SerialOpenStatus::Missing},
        {file + ":9600", PortOpenFailed, SerialOpenStatus::NotSerial},
        {"/dev/null:9600", PortOpenFailed, SerialOpenStatus::NotSerial},
        {dir.Path() + ":9600", PortOpenFailed, SerialOpenStatus::NotSerial},
        {Settings(pty, "14400"), PortBadSettings, SerialOpenStatus::Ok},
        {Settings(pty, "9600:MARK"), PortBadSettings, SerialOpenStatus::Ok},
        {Settings(pty, "9600:CSON"), PortBadSettings, SerialOpenStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        CMessageRecorder rec;
        EXPECT_EQ(port.Open(c.settings.c_str()), c.result);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.OpenFailure(), c.why);
        if (c.result == PortOpenFailed) {
            port.ShowOpenFailure();
            // Only two reasons occur among the rows that show a message: the path that does not
            // exist, and the file, /dev/null and directory that are no serial device.
            long expected = c.why == SerialOpenStatus::Missing ? kMsgPortMissing
                                                                : kMsgPortNotSerial;
            EXPECT_EQ(rec.Ids(), std::vector<long>{expected});
            ASSERT_EQ(rec.Records().size(), 1u);
            // The user is told which device was tried.
            EXPECT_NE(rec.Records()[0].text.find(c.settings.substr(0, c.settings.rfind(':'))),
                      std::string::npos);
        }
    }
    EXPECT_EQ(WriteFileBytes(file, "x") ? ReadFileBytes(file) : "", "x"); // not written to
}

TEST_F(PortTest, PortInUseIsBusyUntilClosed)
{
    OpenPort();
    CTempDir dir;
    std::string link = dir.File("by-id-link");
    ASSERT_EQ(symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    // The second name is a link to the same terminal. Both must be found busy, so the check cannot
    // rest on comparing the names.
    for (const std::string& name : {pty.SlavePath(), link}) {
        CLinkPort other;
        CMessageRecorder rec;
        EXPECT_EQ(other.Open((name + ":9600").c_str()), PortOpenFailed);
        EXPECT_EQ(other.OpenFailure(), SerialOpenStatus::Busy);
        other.ShowOpenFailure();
        ASSERT_EQ(rec.Records().size(), 1u);
        EXPECT_EQ(rec.Records()[0].id, kMsgPortBusy);
        EXPECT_NE(rec.Records()[0].text.find(name), std::string::npos);
    }
    // The link is opened once the first port lets go, which shows that the refusals above came
    // from the open port and that Close gives up its hold.
    ASSERT_EQ(port.Close(), PortOk);
    CLinkPort other;
    EXPECT_EQ(other.Open((link + ":9600").c_str()), PortOk);
}

TEST_F(PortTest, PermissionFailureNamesTheGroup)
{
    // Plain data of fixed size without pointers, as the child process sends it through a pipe as
    // raw bytes. The -1 values mean that no attempt was made.
    struct Outcome {
        int result = -1;
        int why = -1;
        char text[1024] = {};
    } outcome;

    // Opens the terminal with a port of its own and keeps the result, the reason and the message
    // text. Copying at most 1023 characters into the zeroed array leaves a terminating zero in
    // place.
    auto attempt = [&](Outcome& o) {
        CMessageRecorder rec;
        CLinkPort p;
        o.result = p.Open(Settings(pty).c_str());
        o.why = static_cast<int>(p.OpenFailure());
        p.ShowOpenFailure();
        if (!rec.Records().empty())
            std::strncpy(o.text, rec.Records()[0].text.c_str(), sizeof o.text - 1);
    };

    if (geteuid() != 0) {
        // Without any permission bits the open fails even for the terminal's owner, as long as
        // that is not root. The mode is put back after the attempt.
        ASSERT_EQ(chmod(pty.SlavePath().c_str(), 0), 0);
        attempt(outcome);
        chmod(pty.SlavePath().c_str(), 0600);
    } else {
        // Root opens anything; try as an ordinary user in a child process.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Outcome o;
            // The order matters: the supplementary groups go first and the user last, because
            // after setuid the process no longer has the right to change its groups. A failure is
            // reported as -2, which makes the parent skip the test.
            if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0)
                attempt(o);
            else
                o.result = -2;
            // The structure goes out in one write. _exit then ends the child at once, without
            // running the rest of the test or the fixture's destructors a second time.
            ssize_t n = write(fds[1], &o, sizeof o);
            _exit(n == static_cast<ssize_t>(sizeof o) ? 0 : 1);
        }
        // The parent must close its write end before reading. If the child died without writing,
        // the read would otherwise wait forever instead of returning 0.
        close(fds[1]);
        ssize_t n = read(fds[0], &outcome, sizeof outcome);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A short read means that the child ended before it could report, which is a failure and
        // no reason to skip.
        ASSERT_EQ(n, static_cast<ssize_t>(sizeof outcome));
        if (outcome.result == -2)
            GTEST_SKIP() << "cannot change to an ordinary user here";
    }
    EXPECT_EQ(outcome.result, PortOpenFailed);
    EXPECT_EQ(outcome.why, static_cast<int>(SerialOpenStatus::AccessDenied));
    std::string text = outcome.text;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the heading.
    EXPECT_EQ(text.rfind("Selhání portu COM\n", 0), 0u) << text;
    EXPECT_NE(text.find(pty.SlavePath()), std::string::npos) << text;
    std::string group = CLinkPort::DeviceGroup(pty.SlavePath());
    EXPECT_NE(text.find("skupiny " + group), std::string::npos) << text;
    struct stat st {};
    ASSERT_EQ(stat(pty.SlavePath().c_str(), &st), 0);
    // For a device that belongs to group 0 the message names dialout and not the root group.
    if (st.st_gid == 0) {
        EXPECT_EQ(group, "dialout");
    }
}

TEST_F(PortTest, DtrRaisedWhileOpenRtsDropped)
{
    ModemLog log;
    CLinkPort watched(std::make_unique<CModemWatch>(log));
    ASSERT_EQ(watched.Open(Settings(pty).c_str()), PortOk); // the pty refuses modem calls
    // Both calls fail here and Open still succeeds, so modem line errors must not be treated as
    // open errors. The order is fixed as well: DTR is raised before RTS is dropped.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"DTR+?", "RTS-?"}));
    ASSERT_EQ(watched.Close(), PortOk);
    EXPECT_EQ(log.calls.back(), "DTR-?");
    // The log still ends with the DTR drop of the Close above. Without clearing it, the check
    // after the scope would pass even if the destructor did nothing.
    log.calls.clear();
    {
        CLinkPort scoped(std::make_unique<CModemWatch>(log));
        ASSERT_EQ(scoped.Open(Settings(pty).c_str()), PortOk);
    }
    EXPECT_EQ(log.calls.back(), "DTR-?"); // destruction closes
}

TEST_F(PortTest, ReadExactTimeOuts)
{
    OpenPort();
    char buf[8];

    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadExact(buf, 4, 80, 0), PortTimeout); // nothing comes
    EXPECT_GE(MsSince(t0), 80u);

    ASSERT_TRUE(pty.Write("abc"));
    t0 = std::chrono::steady_clock::now();
    // The overall limit is off, so only the gap limit can end this read: three of five bytes come
    // and then 80 ms of silence. The bytes that did arrive are in the buffer despite the time-out.
    EXPECT_EQ(port.ReadExact(buf, 5, 0, 80), PortTimeout); // stops after three bytes
    EXPECT_GE(MsSince(t0), 80u);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_F(PortTest, FirstByteAfterALongWaitIsNoGapTimeOut)
{
    OpenPort();
    IdleScript idle;
    bool sent = false;
    // The first byte comes after more than 200 ms, four times the 50 ms gap limit. The gap clock
    // must therefore not run before something has arrived.
    idle.step = [&](int, uint32_t ms) {
        if (!sent && ms > 200) { // well beyond the gap limit
            sent = pty.Write("HELLO");
        }
        // Cancels after 20 seconds, so that a read that misses the data fails the test and does
        // not hang it.
        return ms < 20000;
    };
    idle.Install(port);
    char buf[5];
    EXPECT_EQ(port.ReadExact(buf, 5, 0, 50), PortOk);
    EXPECT_EQ(std::string(buf, 5), "HELLO");
}

TEST_F(PortTest, GapClockRestartsAtEveryArrival)
{
    OpenPort();
    IdleScript idle;
    const std::string data = "12345678";
    size_t fed = 0;
    uint32_t last = 0;
    idle.step = [&](int, uint32_t ms) {
        // A byte every 60 ms: 480 ms in all, far more than the 300 ms gap.
        if (fed < data.size() && ms - last >= 60) {
            // One byte per pump at most, with the time of sending kept as the start of the next 60
            // ms.
            pty.Write(data.substr(fed++, 1));
            last = ms;
        }
        return ms < 20000;
    };
    idle.Install(port);
    char buf[8];
    // Counted only once from the first byte at about 60 ms, the 300 ms would run out near 360 ms,
    // before the eighth byte at about 480 ms. The read succeeds only if each arrival starts the
    // count anew.
    EXPECT_EQ(port.ReadExact(buf, 8, 0, 300), PortOk);
    EXPECT_EQ(std::string(buf, 8), data);
}

TEST_F(PortTest, NoLimitsWaitUntilCancelled)
{
    OpenPort();
    IdleScript idle;
    idle.step = [&](int pass, uint32_t) { return pass < 10; };
    idle.Install(port);
    char buf[4];
    EXPECT_EQ(port.ReadExact(buf, 4, 0, 0), PortCancelled);
    // Passes 0 to 9 go on and pass 10 cancels, which makes 11 pumps. One more would mean that the
    // port kept pumping after the cancel.
    EXPECT_EQ(idle.passes, 11);
}

TEST_F(PortTest, CancelComesBeforeThePortIsTouched)
{
    OpenPort();
    ASSERT_TRUE(pty.Write("xyz"));
    IdleScript no;
    no.step = [](int, uint32_t) { return false; };
    no.Install(port);
    char buf[3];
    // Starts at a value no read of three bytes can give, so the 0 checked below must have been
    // stored by the cancelled call.
    uint16_t got = 99;
    EXPECT_EQ(port.ReadAvailable(buf, 3, got), PortCancelled);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(port.ReadExact(buf, 3, 0, 0), PortCancelled);
    EXPECT_EQ(port.Write("abc", 3), PortCancelled);
    EXPECT_EQ(port.Wait(1000), PortCancelled);
    EXPECT_EQ(pty.ReadAvailable(), ""); // nothing was written

    // Only pumped, the cancel does not count: the bytes are still waiting.
    port.SetCancellable(false);
    ASSERT_EQ(port.ReadExact(buf, 3, 5000, 0), PortOk);
    EXPECT_EQ(std::string(buf, 3), "xyz");

    // Opening keeps the progress but leaves its cancel aside until the
    // transfer takes it.
    port.SetCancellable(true);
    ASSERT_EQ(port.Close(), PortOk);
    ASSERT_EQ(port.Open(Settings(pty).c_str()), PortOk);
    EXPECT_FALSE(port.IsCancellable());
    EXPECT_EQ(port.Progress(), &no);
}

TEST_F(PortTest, TimeOutsHoldAcrossTheTickWrap)
{
    OpenPort();
    // The tick offset outlives the test, so a destructor resets it on every way out, including a
    // failed assertion.
    struct Reset {
        ~Reset() { SetTickCountOffset(0); }
    } reset;
    uint32_t now = GetTickCount();
    SetTickCountOffset(0xFFFFFFFFu - now - 30); // wraps 30 ms from now
    char buf[2];
    auto t0 = std::chrono::steady_clock::now();
    // The tick count starts at 0xFFFFFFE1, and 100 ms later it is 0x45. Comparing with that end
    // value directly would time out at once, which the lower bound catches; a wait that missed its
    // end would break the upper bound or hang.
    EXPECT_EQ(port.ReadExact(buf, 2, 100, 0), PortTimeout);
    uint32_t took = MsSince(t0);
    EXPECT_GE(took, 100u);
    EXPECT_LT(took, 10000u);

    SetTickCountOffset(0xFFFFFFFFu - GetTickCount() - 20);
    t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Wait(60), PortOk);
    EXPECT_GE(MsSince(t0), 59u); // whole ticks: at least 59.x ms
}

TEST_F(PortTest, WaitingCostsNoCpu)
{
    OpenPort();
    IdleScript idle;
    idle.Install(port);
    rusage before {}, after {};
    // Counts this thread alone, so work done by other threads does not spoil the figure.
    getrusage(RUSAGE_THREAD, &before);
    char buf[1];
    EXPECT_EQ(port.ReadExact(buf, 1, 300, 0), PortTimeout);
    EXPECT_EQ(port.Wait(100), PortOk);
    getrusage(RUSAGE_THREAD, &after);
    // User and system time together, in microseconds, because a polling loop would spend much of
    // its time inside system calls.
    auto us = [](const rusage& r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000L + r.ru_utime.tv_usec +
               r.ru_stime.tv_usec;
    };
    // A polling loop would burn the whole 400 ms.
    EXPECT_LT(us(after) - us(before), 40000L);
    // ... while the user interface still got its turn every pass.
    EXPECT_GE(idle.passes, 20);
}

TEST_F(PortTest, WriteRetriesWhatTheDeviceDidNotTake)
{
    OpenPort();
    // Far more than the terminal buffers: the port meets a full device and
    // must write the refused bytes again. The far end reads a little each
    // pass.
    std::string data;
    // The term i / 256 shifts the pattern by one in each block of 256: byte 0 is 0 and byte 256 is
    // 1. Without it all blocks would be equal, and a lost or repeated one would be harder to tell.
    // The 60000 bytes still fit the 16-bit length of Write.
    for (int i = 0; i < 60000; ++i)
        data.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    std::string received;
    IdleScript idle;
    idle.step = [&](int, uint32_t) {
        // The far end is read on the same thread from inside the pump. If the port did not pump
        // while the device is full, nothing would make room and the write could not finish.
        received += pty.Read(1000, 0);
        return true;
    };
    idle.Install(port);
    ASSERT_EQ(port.Write(data.data(), static_cast<uint16_t>(data.size())), PortOk);
    // Write returns once the device has taken everything, which may leave the last part in the
    // terminal's buffer.
    received += pty.Read(data.size() - received.size());
    EXPECT_EQ(received.size(), data.size());
    // Compared as a truth value so that a failure does not print 60000 bytes twice.
    EXPECT_TRUE(received == data);
    EXPECT_LE(port.OutputQueueFill(), CLinkPort::kQueueSize);
}

TEST_F(PortTest, PacedWriteSendsEveryByteWithItsPause)
{
    OpenPort("38400:NONE:BIT8:STOP2");
    port.SetBytePace(2);
    IdleScript idle;
    idle.Install(port);
    const std::string data = "\x3A" "MDL1\x11\x13\x0D\x0A\xFF";
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(port.Write(data.data(), static_cast<uint16_t>(data.size())), PortOk);
    // Ten bytes at 2 ms each give at least 20 ms, so the pause after the last byte counts too.
    EXPECT_GE(MsSince(t0), 2u * data.size());
    EXPECT_GE(idle.passes, static_cast<int>(data.size())); // cancel works between bytes
    EXPECT_EQ(pty.Read(data.size()), data);

    port.SetBytePace(0);
    ASSERT_EQ(port.Close(), PortOk);
    EXPECT_EQ(port.BytePace(), 0u);
}

TEST_F(PortTest, LongBytePauseKeepsTheWindowsPumped)
{
    // A pace lengthened for a slow calculator must not freeze the windows
    // for its whole length after every byte.
    OpenPort("38400:NONE:BIT8:STOP2");
    port.SetBytePace(300);
    IdleScript idle;
    idle.Install(port);
    auto t0 = std::chrono::steady_clock::now();
    // The result and the time are stored before anything is checked, so the measured time covers
    // the write alone.
    PortResult result = port.Write("\x06", 1);
    uint32_t took = MsSince(t0);
    ASSERT_EQ(result, PortOk);
    // Even a single byte is followed by its full pause.
    EXPECT_GE(took, 300u);
    // Passes of 10 ms at most: about 30 pumps, and many even on a busy machine.
    EXPECT_GE(idle.passes, 5);
    EXPECT_EQ(pty.Read(1), "\x06");
}

TEST_F(PortTest, WritePumpedIsCancelledOnlyAfterwards)
{
    OpenPort();
    IdleScript idle;
    idle.Install(port);
    ASSERT_EQ(port.WritePumped("abcd", 4), PortOk);
    EXPECT_GE(idle.passes, 1);
    EXPECT_EQ(pty.Read(4), "abcd");

    // Cancelled from the start: the write goes out whole all the same.
    idle.step = [](int, uint32_t) { return false; };
    // PortCancelled does not mean here that nothing was sent: both bytes reach the far end. A
    // caller must not take this result as a reason to send them again.
    EXPECT_EQ(port.WritePumped("ef", 2), PortCancelled);
    EXPECT_EQ(pty.Read(2), "ef");
    // The cancel is ignored only during the write. Afterwards the port has the same progress and
    // cancel setting as before, which the refused plain write below relies on.
    EXPECT_TRUE(port.IsCancellable());
    EXPECT_EQ(port.Progress(), &idle);
    // A plain write is cancelled before it touches the port.
    EXPECT_EQ(port.Write("gh", 2), PortCancelled);
    EXPECT_EQ(pty.ReadAvailable(), "");
}

TEST_F(PortTest, DeviceGoingAwayEndsReadsAndWrites)
{
    OpenPort();
    IdleScript idle;
    idle.step = [&](int pass, uint32_t ms) {
        // Closing the master hangs up the terminal while the read is already waiting. With both
        // limits off, only the error can end that read in time.
        if (pass == 3)
            pty.CloseMaster();
        return ms < 20000;
    };
    idle.Install(port);
    char buf[4];
    EXPECT_EQ(port.ReadExact(buf, 4, 0, 0), PortLineError);
    EXPECT_NE(port.LastLineError(), 0);
    EXPECT_EQ(port.Write("ab", 2), PortLineError);
    EXPECT_NE(port.LastLineError(), 0);
    // Closing still succeeds after a line error, and it leaves the object closed.
    EXPECT_EQ(port.Close(), PortOk);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(PortTest, ReadAvailableTakesAtMostAQueue)
{
    OpenPort();
    ASSERT_TRUE(pty.Write(std::string(6000, 'q')));
    // Larger than everything sent, so neither the buffer nor the requested 8000 bytes cut the
    // total short.
    std::vector<char> buf(8000);
    size_t total = 0;
    IdleScript idle;
    idle.Install(port);
    // A read may return 0 bytes while data is still on its way, so the loop goes by the total. The
    // pass limit ends it if the rest never comes.
    while (total < 6000 && idle.passes < 100000) {
        uint16_t got = 0;
        ASSERT_EQ(port.ReadAvailable(buf.data(), 8000, got), PortOk);
        EXPECT_LE(got, CLinkPort::kQueueSize);
        total += got;
    }
    EXPECT_EQ(total, 6000u);
}
