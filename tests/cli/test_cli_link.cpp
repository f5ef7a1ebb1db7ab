// The transfer commands as processes against the calculator simulator on a
// pseudo-terminal: receive and send on both model lines, the overwrite
// answers, screen capture to every image format, Ctrl+C, the progress bar
// on a terminal, the settings file's defaults and permission failures.

#include "CliTestSupport.h"
#include "image/CDibImage.h"
#include "image/ImageFormat.h"
#include "catalog/ItemFiles.h"
#include "sim/CCalcSimulator.h"
#include "support/MessageRecorder.h"
#include "sim/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `vx380cli simulate --pty --once ...` as a second process; the device
// path is the first line it prints.
class CSimulatorProcess {
public:
    // Starts the simulator and reads its first line, so the path is known before the command under
    // test is started with it. The caller's arguments follow the fixed ones. If the start fails,
    // the path stays empty and Ok() is false.
    explicit CSimulatorProcess(const std::vector<std::string>& args, const CliOptions& options = {})
    {
        m_started = m_process.Start(Args({"simulate", "--pty", "--once", "--step-timeout", "30"}, args), options);
        if (m_started)
            m_device = m_process.ReadLine();
    }
    const std::string& Device() const { return m_device; }
    // A started process is not enough: a simulator that stops with an error prints no device path,
    // so the line must also begin with /dev/. Tests check this before they use Device().
    bool Ok() const { return m_started && m_device.rfind("/dev/", 0) == 0; }
    // Gives the simulator's own verdict on the conversation. Call it after the command under test
    // has run, since with --once the simulator needs that partner to finish.
    CliResult Wait() { return m_process.Wait(); }

private:
    CCliProcess m_process;
    bool m_started = false;
    std::string m_device;
};

// Puts what a failed check needs into one line, for example "status 1 (timed out), stderr: ...",
// so a hang can be told from an ordinary failure.
std::string Describe(const CliResult& r)
{
    return "status " + std::to_string(r.status) + (r.timedOut ? " (timed out)" : "") + ", stderr: " + r.err;
}

// Runs a simulator that sends a fixture and a `receive` that stores it, then checks both exit
// statuses, the summary and the stored entries. The rows cover both families of fixtures and both
// file types as output.
TEST(CliReceive, TakesWhatTheCalculatorSendsOnBothLines)
{
    struct Case {
        const char* fixture;
        const char* out;
        std::vector<std::string> more;  // for the calculator
        const char* summary;            // the summary before " do OUT"
    };
    const Case cases[] = {
        {"familyb/whole-document.cat", "got.cat", {}, "přijato 8 položek"},
        {"familyb/values-sample.tlv", "got.tlv", {}, "přijaty 4 položky"},
        {"familyb/texts-memories.tlv", "got.cat", {}, "přijato 6 položek"},
        {"familyc/items.cat", "got.tlv", {}, "přijato 8 položek"},
        {"familyc/backup.tlv", "got.cat", {}, "přijata 1 položka"},
        // The calculator asks for another speed: the program reopens the
        // port at it and goes on.
        {"familyc/items.tlv", "got.cat", {"--speed", "9600"}, "přijato 8 položek"},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        const std::string source = DataFile(c.fixture);
        CSimulatorProcess sim(Args({"--send", source}, c.more));
        ASSERT_TRUE(sim.Ok()) << c.fixture;
        CliResult r = RunCli(Args({"receive"}, Args(FastLink(sim.Device()), {dir.File(c.out)})));
        // The simulator is waited for before the first ASSERT on the result, so its status and
        // messages are collected even when the receive failed.
        CliResult calculator = sim.Wait();
        ASSERT_EQ(r.status, 0) << c.fixture << ": " << Describe(r);
        EXPECT_EQ(calculator.status, 0) << c.fixture << ": " << Describe(calculator);
        // Without a terminal too, the one line that says what came.
        EXPECT_EQ(r.err, std::string("vx380cli: ") + c.summary + " do " + dir.File(c.out) + "\n");
        // Some rows store a .cat source as .tlv or the reverse, so the bytes cannot be compared;
        // what `list` and `show` print for the two files must be the same instead.
        for (const char* command : {"list", "show"})
            EXPECT_EQ(RunCli({command, dir.File(c.out)}).out, RunCli({command, source}).out)
                << c.fixture << " " << command;
        // The output is the one file in the folder: no temporary or rescue file stays behind after
        // a success.
        EXPECT_EQ(DirectoryEntries(dir.Path()).size(), 1u);
    }
}

// A program holding the byte that ends a text in a catalog file: a
// catalog cannot keep it, and without a terminal saving anyway is not
// asked. What came stays in a raw item file beside the one asked for.
TEST(CliReceive, WhatACatalogCannotHoldIsKeptInARawFile)
{
    CTempDir dir;
    // The block is 38 bytes long, filled with 0xFF, and the fields this test needs are written
    // over its start.
    std::string header(38, '\xFF');
    // The length 9 has to be given, because the literal holds zero bytes and a plain C string
    // would end at the first. The last byte, 0x0E, is 14, the size of the data below: 10 zero
    // bytes and 4 more.
    header.replace(0, 9, std::string("MCS1\0\0\0\0\x0E", 9));
    header[9] = 1;
    header[10] = 'P';
    // The 0xFF between X and Y is the byte a catalog cannot keep. The explicit 4 keeps the zero
    // byte at the end of the literal.
    const std::string data = std::string(10, '\0') + std::string("X\xFFY\0", 4);
    const std::string source = dir.File("program.tlv");
    // Writes the raw file as three frames: header, data and a closing END1 block, which is padded
    // to the header's size (4 + 34 = 38).
    ASSERT_TRUE(WriteFileBytes(source, CCalcSimulator::Frame(header) + CCalcSimulator::Frame(data) +
                                           CCalcSimulator::Frame("END1" + std::string(34, '\xFF'))));
    // Takes the first name the raw file would get, so the program has to go on to got-1.tlv
    // instead of replacing this one.
    ASSERT_TRUE(WriteFileBytes(dir.File("got.tlv"), "taken"));
    CSimulatorProcess sim({"--send", source});
    ASSERT_TRUE(sim.Ok());
    CliResult r = RunCli(Args({"receive"}, Args(FastLink(sim.Device()), {dir.File("got.cat")})));
    EXPECT_EQ(sim.Wait().status, 0);
    EXPECT_EQ(r.status, 1) << Describe(r);
    // Without a terminal the question is still shown, together with the answer taken for it, so a
    // log tells why the catalog was not written.
    EXPECT_NE(r.err.find("(.tlv). Přesto uložit? (bez terminálu se neptá, odpověď: ne)\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vx380cli: co přišlo, je přesně uchováno v " + dir.File("got-1.tlv") + "\n"), std::string::npos)
        << r.err;
    EXPECT_FALSE(Exists(dir.File("got.cat")));
    EXPECT_EQ(ReadFileBytes(dir.File("got.tlv")), "taken");
    // The raw file matches the sent one byte for byte, so nothing of the transfer was lost
    // although the command ends with status 1.
    EXPECT_EQ(ReadFileBytes(dir.File("got-1.tlv")), ReadFileBytes(source));
}

// The reverse of the receive test: the simulator is given the same file as the program and fails
// if the packets differ, so its exit status carries the main check.
TEST(CliSend, SendsExactlyTheFilesPacketsOnBothLines)
{
    const std::pair<const char*, const char*> fixtures[] = {
        {"familyb/whole-document.cat", "odesláno 8 položek"}, {"familyb/texts-memories.tlv", "odesláno 6 položek"},
        {"familyb/values-sample.cat", "odeslány 4 položky"},  {"familyc/items.cat", "odesláno 8 položek"},
        {"familyc/backup.tlv", "odeslána 1 položka"}};
    for (const auto& [fixture, summary] : fixtures) {
        const std::string source = DataFile(fixture);
        // The simulated calculator checks every packet against the file.
        CSimulatorProcess sim({"--receive", source});
        ASSERT_TRUE(sim.Ok()) << fixture;
        // The model follows the fixture's folder, familyb to rk and the rest to symbola, so the
        // file already suits the calculator and goes out unconverted.
        const char* model = std::string(fixture).rfind("familyb", 0) == 0 ? "rk" : "symbola";
        CliResult r = RunCli(Args({"send", "--model", model}, Args(FastLink(sim.Device()), {source})));
        CliResult calculator = sim.Wait();
        EXPECT_EQ(r.status, 0) << fixture << ": " << Describe(r);
        EXPECT_EQ(calculator.status, 0) << fixture << ": " << Describe(calculator);
        // The whole of standard error is compared, so an entry left out or a question asked would
        // fail the row as well.
        EXPECT_EQ(r.err, std::string("vx380cli: ") + summary + "\n");
    }
}

// A file of the other line is converted for the calculator; the simulated
// calculator expects the converted packets.
TEST(CliSend, ConvertsForACalculatorOfTheOtherLine)
{
    struct Case {
        const char* fixture;
        const char* model;
        std::string err;  // the entries left out, then the summary
    };
    // The lines name entries while the summary counts items, so the two need not add up:
    // whole-document.cat goes out as 8 items to its own line, but here 5 entries are left out and
    // 5 items are sent.
    const Case cases[] = {
        {"familyb/whole-document.cat", "symbola",
         "vx380cli: vynecháno: List 2\nvx380cli: vynecháno: V-Window\nvx380cli: vynecháno: Pict1\n"
         "vx380cli: vynecháno: GMEM1\nvx380cli: vynecháno: BACKUP\nvx380cli: odesláno 5 položek\n"},
        {"familyc/items.tlv", "rk",
         "vx380cli: vynecháno: List 2\nvx380cli: vynecháno: VWIN\nvx380cli: vynecháno: PICT1\n"
         "vx380cli: vynecháno: DynaMem\nvx380cli: vynecháno: Algebra\nvx380cli: odeslány 4 položky\n"},
    };
    for (const Case& c : cases) {
        const std::string source = DataFile(c.fixture);
        // The simulator gets the same --model as the program; without it, it would not be told
        // which line the file is to be converted for.
        CSimulatorProcess sim({"--receive", source, "--model", c.model});
        ASSERT_TRUE(sim.Ok()) << c.fixture;
        CliResult r = RunCli(Args({"send", "--model", c.model}, Args(FastLink(sim.Device()), {source})));
        CliResult calculator = sim.Wait();
        EXPECT_EQ(r.status, 0) << c.fixture << ": " << Describe(r);
        EXPECT_EQ(calculator.status, 0) << c.fixture << ": " << Describe(calculator);
        EXPECT_EQ(r.err, c.err);
    }
}

// --quiet leaves out the summary of a receive and a send; what a
// conversion left out is still said.
TEST(CliTransfers, QuietLeavesOutTheSummary)
{
    CTempDir dir;
    const std::string source = DataFile("familyb/values-sample.cat");
    CSimulatorProcess sends({"--send", source});
    ASSERT_TRUE(sends.Ok());
    CliResult received = RunCli(Args({"receive", "--quiet"}, Args(FastLink(sends.Device()), {dir.File("got.cat")})));
    EXPECT_EQ(sends.Wait().status, 0);
    EXPECT_EQ(received.status, 0) << Describe(received);
    EXPECT_EQ(received.err, "");
    EXPECT_EQ(RunCli({"list", dir.File("got.cat")}).out, RunCli({"list", source}).out);

    // A second simulator is needed because --once ends the first after one transfer. The fixture
    // belongs to the rk line, so the model symbola forces a conversion that has something to leave
    // out.
    CSimulatorProcess takes({"--receive", source, "--model", "symbola"});
    ASSERT_TRUE(takes.Ok());
    CliResult sent = RunCli(Args({"send", "--quiet", "--model", "symbola"}, Args(FastLink(takes.Device()), {source})));
    EXPECT_EQ(takes.Wait().status, 0);
    EXPECT_EQ(sent.status, 0) << Describe(sent);
    // Two left-out lines and no "odesláno" line: --quiet drops the summary but not the news that
    // data is missing from the calculator.
    EXPECT_EQ(sent.err, "vx380cli: vynecháno: List 2\nvx380cli: vynecháno: V-Window\n");
}

// At the line's own pace (no timing checked here: the benchmarks time it),
// a receive (8N1) and a send (the program sends at 8N2) with the simulated
// calculator go through as before.
TEST(CliTransfers, ACalculatorAtTheLinesPaceTakesPartAsBefore)
{
    CTempDir dir;
    const std::string source = DataFile("familyb/values-sample.tlv");
    // With --pace the simulator keeps to the line's speed, so the test shows that a slower partner
    // changes nothing in the outcome.
    CSimulatorProcess sends({"--send", source, "--pace"});
    ASSERT_TRUE(sends.Ok());
    CliResult received =
        RunCli(Args({"receive", "--quiet", "--baud", "38400"}, Args(FastLink(sends.Device()), {dir.File("got.tlv")})));
    EXPECT_EQ(sends.Wait().status, 0);
    EXPECT_EQ(received.status, 0) << Describe(received);
    // Source and output are both .tlv, so here the files can be compared byte for byte.
    EXPECT_EQ(ReadFileBytes(dir.File("got.tlv")), ReadFileBytes(source));

    CSimulatorProcess takes({"--receive", source, "--pace"});
    ASSERT_TRUE(takes.Ok());
    CliResult sent = RunCli(
        Args({"send", "--quiet", "--model", "rk", "--baud", "38400", "--parity", "none"}, Args(FastLink(takes.Device()), {source})));
    EXPECT_EQ(takes.Wait().status, 0);
    EXPECT_EQ(sent.status, 0) << Describe(sent);

    struct Format {
        uint32_t cflag;
        uint32_t bits;
    };
    // One byte on the line costs a start bit, the data bits, a parity bit if PARENB is set, and
    // one stop bit or two with CSTOPB. 8N1 is 1 + 8 + 1 = 10, 7 bits with parity 1 + 7 + 1 + 1 =
    // 10, and 8 bits with parity and two stop bits 12.
    for (const Format& f : {Format {CS8, 10}, Format {CS8 | CSTOPB, 11}, Format {CS8 | PARENB, 11},
                            Format {CS7 | PARENB, 10}, Format {CS8 | PARENB | CSTOPB, 12}})
        EXPECT_EQ(CCalcSimulator::BitsPerByte(f.cflag), f.bits) << f.cflag;
}

// Builds the expected catalog with the core, then sends the same choice twice, by number and by
// name, to a simulator that compares the packets with that catalog.
TEST(CliSend, SendsOnlyTheChosenEntries)
{
    CTempDir dir;
    const std::string source = DataFile("familyb/texts-memories.cat");
    // What the calculator should get: the program LOOP (entry 1.2) and the
    // graph function group (item 3), made with the core itself.
    CMessageRecorder messages;
    CItemList* all = ReadCatalogFile(source);
    ASSERT_TRUE(all);
    // Item 3 is read below as index 2, so the list must hold at least three items.
    ASSERT_GE(all->size(), 3u);
    // Entry numbers on the command line count from 1 and indexes here from 0, so entry 1.2 is
    // index 1 within item 0.
    int16_t loop = 1;
    CItemList expected;
    // Duplicates are put into the expected list, so it and the source list own separate items and
    // both can be destroyed below.
    expected.push_back((*all)[0]->Duplicate(&loop, 1));
    expected.push_back((*all)[2]->Duplicate());
    ASSERT_TRUE(expected[0] && expected[1]);
    ASSERT_TRUE(WriteCatalogFile(dir.File("expected.cat"), &expected));
    // The expected list is a local object, so just its items are destroyed; the list from
    // ReadCatalogFile is given to DestroyList. Both are done with once the catalog has been
    // written.
    DestroyItems(&expected);
    DestroyList(all);

    // "1.2" and "LOOP" name the same program, "3" and "Y=Data" the same group, so both forms must
    // produce the same packets.
    for (const std::vector<std::string>& chosen :
         {std::vector<std::string> {"1.2", "3"}, std::vector<std::string> {"LOOP", "Y=Data"}}) {
        CSimulatorProcess sim({"--receive", dir.File("expected.cat")});
        ASSERT_TRUE(sim.Ok());
        CliResult r = RunCli(Args({"send", "--model", "rk"}, Args(FastLink(sim.Device()), Args({source}, chosen))));
        CliResult calculator = sim.Wait();
        EXPECT_EQ(r.status, 0) << chosen[0] << ": " << Describe(r);
        EXPECT_EQ(calculator.status, 0) << chosen[0] << ": " << Describe(calculator);
    }
}

// The simulator says that the item exists and checks which answer the program sends back. The
// answer comes from --overwrite or from a line of standard input.
TEST(CliSend, OverwriteQuestionsAreAnsweredByOptionOrStandardInput)
{
    struct Case {
        std::vector<std::string> options;
        std::string input;
        const char* expect;  // what the calculator expects the program to answer
        int status;
    };
    // No option behaves as "ask". An answer that is not understood is passed over for the next
    // line: "what?" and then "ano" gives yes. The end of the input counts as cancel, just as "c"
    // does, and a cancel is the one answer that ends with status 1.
    const Case cases[] = {
        {{"--overwrite", "yes"}, "", "yes", 0},
        {{"--overwrite", "no"}, "", "no", 0},
        {{}, "y\n", "yes", 0},
        {{"--overwrite", "ask"}, "n\n", "no", 0},
        {{"--overwrite", "ask"}, "what?\nano\n", "yes", 0},
        {{}, "c\n", "cancel", 1},
        {{}, "", "cancel", 1},
    };
    const std::string source = DataFile("familyc/items.cat");
    for (const Case& c : cases) {
        CSimulatorProcess sim({"--receive", source, "--exists", c.expect});
        ASSERT_TRUE(sim.Ok());
        CliOptions options;
        options.input = c.input;
        CliResult r = RunCli(Args({"send", "--model", "symbola"}, Args(c.options, Args(FastLink(sim.Device()), {source}))),
                             options);
        CliResult calculator = sim.Wait();
        EXPECT_EQ(r.status, c.status) << c.expect << " " << c.input << ": " << Describe(r);
        // The simulator succeeds in the cancel rows too: there the cancel is the answer it was
        // told to expect, while the program itself reports status 1.
        EXPECT_EQ(calculator.status, 0) << c.expect << ": " << Describe(calculator);
        // Checked for every row, so the question also appears when --overwrite has already settled
        // the answer.
        EXPECT_NE(r.err.find("Přepsat PROG1 ?"), std::string::npos) << r.err;
        if (c.status != 0) {
            EXPECT_NE(r.err.find("vx380cli: odesílání skončilo u otázky na přepsání\n"), std::string::npos) << r.err;
        }
    }
}

TEST(CliCapture, WritesTheScreenInEveryFormat)
{
    struct Format {
        const char* extension;
        std::string signature;
    };
    // Each format is known by its first bytes. The TIFF signature needs its length given, since it
    // ends in a zero byte that a plain C string would drop.
    const Format formats[] = {
        {"bmp", "BM"}, {"tif", std::string("II*\0", 4)}, {"pcx", "\x0A"}, {"png", "\x89PNG\r\n\x1A\n"}};
    for (bool colour : {false, true}) {
        for (const Format& f : formats) {
            CTempDir dir;
            std::string out = dir.File(std::string("screen.") + f.extension);
            std::vector<std::string> screen = {"--screen"};
            if (colour)
                screen.push_back("--colour");
            CSimulatorProcess sim(screen);
            ASSERT_TRUE(sim.Ok());
            CliResult r = RunCli(Args({"capture"}, Args(FastLink(sim.Device()), {out})));
            CliResult calculator = sim.Wait();
            ASSERT_EQ(r.status, 0) << f.extension << ": " << Describe(r);
            EXPECT_EQ(calculator.status, 0) << Describe(calculator);
            std::string bytes = ReadFileBytes(out);
            EXPECT_EQ(bytes.compare(0, f.signature.size(), f.signature), 0) << f.extension;
            EXPECT_EQ(DirectoryEntries(dir.Path()).size(), 1u);
            // Only the BMP is read back: it shows that the picture has the screen's size, 128 by
            // 64, and that --colour gives 4 bits per pixel instead of 1. The other formats are
            // checked by signature.
            if (std::string(f.extension) == "bmp") {
                CMessageRecorder messages;
                std::unique_ptr<CDibImage> image = ReadImage(out);
                ASSERT_TRUE(image);
                EXPECT_EQ(image->GetSize().width, 128);
                EXPECT_EQ(image->GetSize().height, 64);
                EXPECT_EQ(image->GetBitCount(), colour ? 4 : 1);
            }
        }
    }
}

// A calculator played in this test, which says when the program has got
// to a chosen point of the transfer.
class CStoppingCalculator {
public:
    // Opens the pseudo-terminal but does not start the script, so a test can still add steps
    // through Sim(). Check Ok() before going on.
    CStoppingCalculator() { m_ok = m_sim.OpenPty(); }
    CCalcSimulator& Sim() { return m_sim; }
    bool Ok() const { return m_ok; }
    // The program has got here.
    void MarkPoint()
    {
        // Adds a step to the script that does nothing but report that the script has come this
        // far; returning true lets it go on. The promise can be set once, so a calculator can have
        // a single point.
        m_sim.Call(
            [this](CCalcSimulator&) {
                m_reached.set_value();
                return true;
            },
            "point");
    }
    // Gives up after 30 seconds and returns false, so a program that never gets to the point fails
    // the test instead of hanging it. get_future works once per promise, so call this once.
    bool WaitForPoint() { return m_reached.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready; }

private:
    CCalcSimulator m_sim;
    bool m_ok = false;
    std::promise<void> m_reached;
};

// Skips the first byte and returns the next `length` bytes. The file must hold more than `length`:
// 48 needs at least 49 bytes. A shorter or unreadable file gives an empty string, which the
// caller's size check catches.
std::string FirstPacket(const std::string& rawFile, size_t length)
{
    std::string bytes = ReadFileBytes(rawFile);
    return bytes.size() > length ? bytes.substr(1, length) : std::string();
}

// Ctrl+C or SIGTERM in a transfer: the link ends it as "Storno" does,
// nothing is written and the status names the signal.
TEST(CliCancel, CtrlCEndsTheTransferAndLeavesNoFile)
{
    const std::string header = FirstPacket(DataFile("familyb/values-sample.tlv"), 48);
    ASSERT_EQ(header.size(), 48u);
    struct Case {
        const char* what;
        std::vector<std::string> command;
        // A plain function pointer, so the scripts are lambdas without captures and the header
        // comes in as an argument.
        void (*script)(CStoppingCalculator&, const std::string&);
        // Rows that give no signal get Ctrl+C's; the SIGTERM rows set it as the last field.
        int signal = SIGINT;
    };
    const Case cases[] = {
        {"waiting for the calculator", {"receive"},
         [](CStoppingCalculator& c, const std::string&) {
             c.Sim().AwaitOpen();
             c.MarkPoint();
         }},
        {"SIGTERM waiting for the calculator", {"receive"},
         [](CStoppingCalculator& c, const std::string&) {
             c.Sim().AwaitOpen();
             c.MarkPoint();
         },
         SIGTERM},
        {"SIGTERM waiting for the calculator's answer", {"send", "--model", "rk", DataFile("familyb/values-sample.cat")},
         [](CStoppingCalculator& c, const std::string&) {
             // The script takes the first packet and then sends no reply, so the program is left
             // waiting for the calculator's answer when the signal comes.
             c.Sim().AnswerRequest().ExpectPacket(48);
             c.MarkPoint();
         },
         SIGTERM},
        {"capture waiting for the calculator", {"capture"},
         [](CStoppingCalculator& c, const std::string&) {
             c.Sim().AwaitOpen();
             c.MarkPoint();
         }},
        {"in the middle of an item", {"receive"},
         [](CStoppingCalculator& c, const std::string& h) {
             c.Sim().Request().SendPacket(h).ExpectByte(0x06);
             c.MarkPoint();
             // Three bytes and then silence: the next packet has begun but is not completed, so
             // the program is stopped with an item half received.
             c.Sim().SendBytes(":\x01\x02");
         }},
        {"waiting for the calculator's answer", {"send", "--model", "rk", DataFile("familyb/values-sample.cat")},
         [](CStoppingCalculator& c, const std::string&) {
             c.Sim().AnswerRequest().ExpectPacket(48);
             c.MarkPoint();
         }},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        CStoppingCalculator calculator;
        ASSERT_TRUE(calculator.Ok());
        // The script has to be complete before Start(), and the step that cannot be met goes last,
        // after the marked point.
        c.script(calculator, header);
        calculator.Sim().ExpectByte(0x42);  // never comes: the program is stopped first
        ASSERT_TRUE(calculator.Sim().Start());
        std::vector<std::string> args = Args(c.command, FastLink(calculator.Sim().DevicePath()));
        if (c.command[0] == "receive")
            args.push_back(dir.File("out.cat"));
        if (c.command[0] == "capture")
            args.push_back(dir.File("out.png"));
        CCliProcess cli;
        ASSERT_TRUE(cli.Start(args));
        // The signal must wait for this. Sent right after the start, it could reach the program
        // before it had opened the port, and the row would test another situation than the one it
        // names.
        ASSERT_TRUE(calculator.WaitForPoint()) << c.what;
        cli.Signal(c.signal);
        CliResult r = cli.Wait();
        // The status follows the shell's convention of 128 plus the signal number: 130 for SIGINT
        // (2) and 143 for SIGTERM (15).
        EXPECT_EQ(r.status, 128 + c.signal) << c.what << ": " << Describe(r);
        EXPECT_EQ(r.err, "vx380cli: zrušeno\n") << c.what;
        EXPECT_TRUE(DirectoryEntries(dir.Path()).empty()) << c.what;
        // Ends the simulator without waiting. The result is not checked, because the script is
        // still at its last step and cannot have succeeded.
        calculator.Sim().Finish(0);
    }
}

TEST(CliCancel, TimeoutGivesUpOnASilentCalculator)
{
    CTempDir dir;
    CStoppingCalculator calculator;
    ASSERT_TRUE(calculator.Ok());
    // The calculator sees the port opened and then says nothing, so the program's own --timeout
    // has to end the receive.
    calculator.Sim().AwaitOpen().ExpectByte(0x42);
    ASSERT_TRUE(calculator.Sim().Start());
    CliResult r = RunCli(Args({"receive", "--timeout", "1"}, Args(FastLink(calculator.Sim().DevicePath()), {dir.File("out.cat")})));
    EXPECT_EQ(r.status, 1) << Describe(r);
    EXPECT_EQ(r.err, "vx380cli: příjem: neskončil do 1 s\n");
    EXPECT_TRUE(DirectoryEntries(dir.Path()).empty());
    calculator.Sim().Finish(0);
}

TEST(CliProgress, ATerminalShowsTheBarOnStandardError)
{
    CTempDir dir;
    // A second pseudo-terminal stands in for the user's screen; the link to the calculator runs
    // over the simulator's.
    CPtyPair terminal;
    ASSERT_TRUE(terminal.Ok());
    const std::string source = DataFile("familyc/items.tlv");
    CSimulatorProcess sim({"--send", source});
    ASSERT_TRUE(sim.Ok());
    CliOptions options;
    // The child gets the terminal end as standard error, which is what makes it draw the bar.
    // O_NOCTTY keeps this terminal from becoming the test process's controlling one.
    options.stderrFd = ::open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(options.stderrFd, 0);
    CliResult r = RunCli(Args({"receive"}, Args(FastLink(sim.Device()), {dir.File("got.tlv")})), options);
    ::close(options.stderrFd);
    EXPECT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(sim.Wait().status, 0);
    std::string shown = terminal.ReadAvailable();
    // A carriage return and the "erase to end of line" sequence come before the text, so a new
    // state of the bar replaces the old one on the same line.
    EXPECT_NE(shown.find("\r\033[KPrijimam..."), std::string::npos) << shown;
    EXPECT_NE(shown.find("%  "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" B"), std::string::npos) << shown;
    EXPECT_NE(shown.find("vx380cli: přijato "), std::string::npos) << shown;
    EXPECT_TRUE(IsUtf8(shown));
}

TEST(CliSettings, TransfersTakeTheDesktopProgramsSettings)
{
    CTempDir dir;
    const std::string source = DataFile("familyb/values-sample.tlv");
    CSimulatorProcess sim({"--send", source});
    ASSERT_TRUE(sim.Ok());
    // The port name through the device table, the rk-3100/RKC-5600 line.
    const std::string ini = dir.File("VX380.INI");
    // CommOption names COM3 and the [Serial] section maps that name to the simulator's device, so
    // the port is found in two steps.
    const std::string settings = "[Option]\nCommOption=COM3,9600,2\n[View]\nCalculator=2,0,-1,-1\n[Serial]\nCOM3=" +
                                 sim.Device() + "\n";
    ASSERT_TRUE(WriteFileBytes(ini, settings));
    CliOptions options;
    options.env = {"VX380_INI=" + ini};
    // No --port or --model is given: the link to the simulator can come only from the settings
    // file.
    CliResult r = RunCli({"receive", "--packet-pause", "0", dir.File("got.cat")}, options);
    EXPECT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(sim.Wait().status, 0);
    EXPECT_EQ(RunCli({"list", dir.File("got.cat")}).out, RunCli({"list", source}).out);

    // A SYMBOLA RK file for an rk-3100/RKC-5600 calculator would need a
    // conversion nobody confirmed: nothing is sent, not even the port opened.
    CliResult unasked = RunCli({"send", DataFile("familyc/items.cat")}, options);
    EXPECT_EQ(unasked.status, 1);
    EXPECT_NE(unasked.err.find("Převáděná data se liší od známých modelů kalkulaček"), std::string::npos) << unasked.err;
    // A failure to open would speak of the "portu"; its absence shows that the refusal came before
    // the port was touched.
    EXPECT_EQ(unasked.err.find("portu"), std::string::npos) << unasked.err;
    // The settings file is read, never written.
    EXPECT_EQ(ReadFileBytes(ini), settings);
}

// Choosing the calculator's line sets the line speed, as choosing the model
// line in the desktop program does; --baud and the settings' own line keep
// the speed they give.
TEST(CliSend, TheCalculatorsLineSetsTheSpeed)
{
    CTempDir dir;
    const std::string rkLine = dir.File("rk.ini");
    ASSERT_TRUE(WriteFileBytes(rkLine, "[Option]\nCommOption=COM1,4800,2\n[View]\nCalculator=2,0,-1,-1\n"));
    const std::string rk = DataFile("familyb/values-sample.cat"), symbola = DataFile("familyc/items.cat");
    struct Case {
        std::string ini;  // "" the defaults: SYMBOLA RK line, 38400
        std::vector<std::string> options;
        std::string file;
        ItemFamily family;
        uint32_t baud;
    };
    // Without a settings file, --model rk moves the speed from 38400 to 9600, unless --baud says
    // 2400. With rk.ini at 4800, --model symbola changes the line and so goes to 38400, while
    // --model rk, or no option, stays on the file's own line and keeps 4800.
    const Case cases[] = {
        {"", {"--model", "rk"}, rk, ItemFamily::B, 9600},
        {"", {"--model", "rk", "--baud", "2400"}, rk, ItemFamily::B, 2400},
        {"", {"--model", "symbola"}, symbola, ItemFamily::C, 38400},
        {rkLine, {"--model", "symbola"}, symbola, ItemFamily::C, 38400},
        {rkLine, {"--model", "rk"}, rk, ItemFamily::B, 4800},
        {rkLine, {}, rk, ItemFamily::B, 4800},
    };
    for (const Case& c : cases) {
        // The simulator runs inside the test here, not as a second process, because the speed the
        // program set is read from it afterwards.
        CCalcSimulator sim;
        ASSERT_TRUE(sim.OpenPty());
        sim.SetStepTimeout(30000);
        sim.ReceiveAll(c.family);
        ASSERT_TRUE(sim.Start());
        CliOptions options;
        if (!c.ini.empty())
            options.env = {"VX380_INI=" + c.ini};
        CliResult r = RunCli(Args({"send", "--overwrite", "yes"}, Args(c.options, Args(FastLink(sim.DevicePath()), {c.file}))),
                             options);
        // Finish() comes before LastBaud() is read, so the conversation is over and its outcome
        // known.
        EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_EQ(sim.LastBaud(), c.baud) << c.ini << " " << c.options.size();
    }
    // The command line is refused with status 2 and a one-line reason. No port is named, so the
    // rates are turned down without a calculator; 115200 and 14400 are common serial rates, but
    // not accepted here.
    for (const char* bad : {"12345", "115200", "14400"}) {
        CliResult r = RunCli({"send", "--model", "rk", "--baud", bad, rk});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(IsOneLineReason(r.err)) << r.err;
    }
    // The option itself is refused, even with the very speed a capture uses.
    EXPECT_EQ(RunCli({"capture", "--baud", "9600", dir.File("screen.png")}).status, 2)
        << "a capture always runs at 9600 baud";
}

// The rk-3100G keypad (model line 1) is an rk-3100/RKC-5600 calculator:
// the items of that line go to it unconverted, through that line's
// conversation, at the speed of the settings; SYMBOLA RK items would need a
// conversion first.
TEST(CliSend, TheRk3100GKeypadTakesTheRkLinesItems)
{
    CTempDir dir;
    const std::string ini = dir.File("VX380.INI");
    // Calculator=1 selects the keypad's line, and 4800 differs from both 9600 and 38400, the
    // speeds a choice of line sets, so the check of the speed below shows that it came from this
    // file.
    ASSERT_TRUE(WriteFileBytes(ini, "[Option]\nCommOption=COM1,4800,2\n[View]\nCalculator=1,0,-1,-1\n"));
    CliOptions options;
    options.env = {"VX380_INI=" + ini};
    const std::string rk = DataFile("familyb/values-sample.tlv");

    CCalcSimulator sim;
    ASSERT_TRUE(sim.OpenPty());
    sim.SetStepTimeout(30000);
    sim.ReceiveAll(ItemFamily::B);
    ASSERT_TRUE(sim.Start());
    CliResult r = RunCli(Args({"send"}, Args(FastLink(sim.DevicePath()), {rk})), options);
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    EXPECT_EQ(r.status, 0) << Describe(r);
    // No question and no conversion: only the summary.
    EXPECT_EQ(r.err, "vx380cli: odeslány 4 položky\n");
    EXPECT_EQ(sim.LastBaud(), 4800u);
    // The stream the simulator took is the same as the raw file, byte for byte, which rules out a
    // conversion that merely went unmentioned.
    EXPECT_EQ(sim.ReceivedStream(), ReadFileBytes(rk));

    CliResult unasked = RunCli({"send", DataFile("familyc/items.cat")}, options);
    EXPECT_EQ(unasked.status, 1);
    EXPECT_NE(unasked.err.find("Převáděná data se liší od známých modelů kalkulaček"), std::string::npos) << unasked.err;
    EXPECT_EQ(unasked.err.find("portu"), std::string::npos) << unasked.err;
}

// A wire-level item that stands for nothing (a display memory) is a
// receive that succeeded with nothing to keep: "Nevybraná data", no file.
TEST(CliReceive, AnItemThatStandsForNothingIsNoData)
{
    CTempDir dir;
    CCalcSimulator sim;
    ASSERT_TRUE(sim.OpenPty());
    sim.SetStepTimeout(30000);
    std::string header(38, '\xFF');
    // Six bytes are copied over the start of the 0xFF block; the length is given because one of
    // them is zero.
    header.replace(0, 6, std::string("DMR8\0\x03", 6));
    sim.Request().SendPacket(header).ExpectByte(0x06);
    // Three data packets of 10 bytes follow (2 zeros, 7 times the seed, then 0x02), and the script
    // waits for the program's 0x06 after each one.
    for (char seed : {'\x11', '\x22', '\x33'})
        sim.SendPacket(std::string(2, '\0') + std::string(7, seed) + "\x02").ExpectByte(0x06);
    ASSERT_TRUE(sim.Start());
    CliResult r = RunCli(Args({"receive"}, Args(FastLink(sim.DevicePath()), {dir.File("got.cat")})));
    // The calculator's side succeeds, as every packet was acknowledged; status 1 below says only
    // that there was nothing to save.
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    EXPECT_EQ(r.status, 1) << Describe(r);
    EXPECT_EQ(r.err, "vx380cli: Nevybraná data\n");
    EXPECT_TRUE(DirectoryEntries(dir.Path()).empty());
}

TEST(CliFailures, PermissionDeniedForTheOutputAndThePort)
{
    // Run as an unprivileged user: as root through a uid switch in the
    // child, otherwise as ourselves with the permissions taken away.
    bool root = ::geteuid() == 0;
    CTempDir dir;
    // The child may run under another user, who has to be able to pass through this folder to
    // reach the paths inside it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string locked = dir.File("locked");
    // As root the folder belongs to root and 0755 keeps the switched user from writing. Otherwise
    // the test owns the folder, so its own write permission has to go: 0555. The port below is
    // handled the same way with 0600 and 0000.
    ASSERT_EQ(::mkdir(locked.c_str(), root ? 0755 : 0555), 0);
    CPtyPair port;
    ASSERT_TRUE(port.Ok());
    ASSERT_EQ(::chmod(port.SlavePath().c_str(), root ? 0600 : 0000), 0);
    CliOptions options;
    if (root) {
        options.uid = 65534;
        options.gid = 65534;
    }
    // A harmless command shows first whether the child can run as the other user at all. Status
    // 126 means it cannot, and the test is skipped rather than failed.
    CliResult probe = RunCli({"--version"}, options);
    if (probe.status == 126)
        GTEST_SKIP() << "cannot switch to an unprivileged user here";
    ASSERT_EQ(probe.status, 0) << Describe(probe);

    // Output and port are both denied here, yet the message names the output: it is tried before
    // the port, so a transfer does not begin when its result could not be stored.
    CliResult output = RunCli({"receive", "--port", port.SlavePath(), locked + "/out.cat"}, options);
    EXPECT_EQ(output.status, 1) << Describe(output);
    EXPECT_EQ(output.err, "vx380cli: Nejde otevřít± " + locked + "/out.cat: Důvod: přístup odepřen\n");

    const std::string open = dir.File("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, so the full permissions are set again with chmod;
    // otherwise the other user might not be able to write here.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    // With a folder that can be written to, the receive gets past the output and fails at the
    // port.
    CliResult device = RunCli({"receive", "--port", port.SlavePath(), open + "/out.cat"}, options);
    EXPECT_EQ(device.status, 1) << Describe(device);
    EXPECT_TRUE(IsOneLineReason(device.err)) << device.err;
    EXPECT_NE(device.err.find("Nemáte oprávnění otevřít " + port.SlavePath()), std::string::npos) << device.err;
    // Neither failure leaves a file, not even in the folder where one could have been created.
    EXPECT_TRUE(DirectoryEntries(locked).empty());
    EXPECT_TRUE(DirectoryEntries(open).empty());
}

} // namespace
