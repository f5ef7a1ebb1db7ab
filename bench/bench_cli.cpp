// The command line as users run it, one process per command, each beside
// its baseline in the same run:
// - "vx380cli list" of a 10 MB catalog of programs against awk counting
//   its lines;
// - receives from "vx380cli simulate --pace" at 9600 baud and a send to a
//   SYMBOLA RK calculator at 38400, against the time the protocol
//   prescribes: the wire time of the bytes that go over the line both
//   ways, the pace after every byte sent to a SYMBOLA RK calculator, and
//   the pauses after handshakes and packets;
// - CPU while "receive" waits 10 s for a calculator that stays silent;
// - peak memory converting the largest raw item file to a catalog;
// - "vx380cli --version" beside /bin/true.

#include "BenchDocuments.h"
#include "BenchFigures.h"
#include "BenchProcess.h"
#include "BenchSupport.h"

#include "catalog/ItemFiles.h"
#include "sim/SimulatorScripts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Packet = CRecordingChannel::Packet;
using PacketKind = CRecordingChannel::Kind;

// The protocol's pauses (after a handshake, a packet, an answer), and the
// pace after each byte sent to a SYMBOLA RK calculator.
constexpr double kPauseMs = 100;
constexpr double kBytePaceMs = 1;
// Framed: ':', the bytes, the checksum.
constexpr uint64_t kFrame = 2;
constexpr uint64_t kModelFramed = 38 + kFrame;
constexpr uint64_t kEndCFramed = 38 + kFrame;

// Settings files of the two lines, so that nothing of the user's counts.
std::string Settings(bool symbola)
{
    const std::string path = BenchDataDir() + (symbola ? "/bench-symbola.ini" : "/bench-rk.ini");
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs(symbola ? "[Option]\nCommOption=COM1,38400,2\n[View]\nCalculator=3,0,-1,-1\n[Serial]\nBytePause=1\n"
                           : "[Option]\nCommOption=COM1,9600,2\n[View]\nCalculator=2,0,-1,-1\n",
                   file);
        std::fclose(file);
    }
    return path;
}

CRunOptions CliOptions(bool symbola)
{
    CRunOptions options;
    options.env = {"VX380_INI=" + Settings(symbola), "VX380_LANG=en", "LC_ALL=C.UTF-8"};
    options.err = BenchDataDir() + "/cli-errors.log";
    return options;
}

// What a transfer costs by the protocol: bytes each way and pauses.
struct CBudget {
    uint64_t pcBytes = 0;
    uint64_t calculatorBytes = 0;
    int pauses = 0;

    double WireMs(int bitsPerByte, int baud) const
    {
        return static_cast<double>((pcBytes + calculatorBytes) * static_cast<uint64_t>(bitsPerByte)) * 1000.0 / baud;
    }
};

// An rk-3100/RKC-5600 calculator sends: 0x16, the PC's 0x13 and the
// handshake pause; each header and data packet followed by the packet
// pause and the PC's 0x06; the end packet (its pause, no answer).
CBudget ReceiveBudgetB(const std::vector<Packet>& packets)
{
    CBudget b;
    b.calculatorBytes = 1;
    b.pcBytes = 1;
    b.pauses = 1;
    for (const Packet& p : packets) {
        ++b.pauses;
        if (p.kind == PacketKind::Raw) {
            b.calculatorBytes += p.bytes.size();  // the end packet, framed already
            continue;
        }
        b.calculatorBytes += p.bytes.size() + kFrame;
        ++b.pcBytes;
    }
    return b;
}

// The PC sends to a SYMBOLA RK calculator: 0x16, its 0x13, the handshake
// pause; the PC's model packet (pause), the calculator's (pause), 0x06 and
// its 0x06; every header is confirmed (a pause after the packet and one
// after the answer), every data packet answered (a pause after the
// answer); "END1" (its pause).
CBudget SendBudgetC(const std::vector<Packet>& packets)
{
    CBudget b;
    b.pcBytes = 1 + kModelFramed + 1 + kEndCFramed;
    b.calculatorBytes = 1 + kModelFramed + 1;
    b.pauses = 4;
    for (const Packet& p : packets) {
        b.pcBytes += p.bytes.size() + (p.kind == PacketKind::Raw ? 0 : kFrame);
        ++b.calculatorBytes;
        b.pauses += p.kind == PacketKind::Header ? 2 : 1;
    }
    return b;
}

bool PacketsOf(const std::string& catalog, ItemFamily family, std::vector<Packet>* packets)
{
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    ListPtr list(ReadCatalogFile(catalog));
    return list && RecordSend(list.get(), family, packets) && messages.Count() == 0;
}

std::string Kb(uint64_t bytes)
{
    return Fixed(static_cast<double>(bytes) / 1024.0, 1) + " KB";
}

// Argument: model line. `vx380cli list` of the 10 MB catalog beside
// awk 'END{print NR}' on it, pair after pair.
void BM_CliList(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    const Files* files = DocumentFiles(line == 5 ? kProgramsC : kProgramsB, kProgramCount, kProgramBytes);
    if (!files) {
        state.SkipWithError("could not make the document");
        return;
    }
    const CRunOptions options = CliOptions(line == 5);
    std::vector<double> lists, awks;
    for (auto _ : state) {
        CRun list = RunMeasured({CliPath(), "list", files->catalog}, options);
        CRun awk = RunMeasured({"awk", "END{print NR}", files->catalog}, options);
        if (list.status != 0 || awk.status != 0) {
            state.SkipWithError("list or awk failed");
            return;
        }
        lists.push_back(list.wallMs);
        awks.push_back(awk.wallMs);
    }
    const double mb = static_cast<double>(files->catalogBytes) / 1e6;
    const double speed = MedianRatio(awks, lists);
    state.counters["list_ms"] = Median(lists);
    state.counters["awk_ms"] = Median(awks);
    state.counters["list_MB/s"] = mb / (Median(lists) / 1000);
    ReportFigure(state, {1, std::string("vx380cli list, 10 MB catalog of 20 KB programs, ") +
                             (line == 5 ? "SYMBOLA RK" : "rk-3100/RKC-5600"),
                         Duration(Median(lists)) + " (" + Fixed(mb / (Median(lists) / 1000), 0) + " MB/s)",
                         "awk " + Duration(Median(awks)) + " (" + Fixed(mb / (Median(awks) / 1000), 0) + " MB/s)",
                         "speed list/awk " + Fixed(speed, 2), "≥ 0.1", speed >= 0.1});
}

// Argument: 0 a 20 KB program, 1 a list of 255 elements. The calculator
// (vx380cli simulate --pace) sends it at 9600 baud, 8N1 (10 bits a byte),
// vx380cli receive takes it; the time of the whole receive command.
void BM_CliReceive(benchmark::State& state)
{
    const bool program = state.range(0) == 0;
    const Files* files = program ? DocumentFiles(kProgramsB, 1, kProgramBytes) : DocumentFiles(kLongListB, 255, 0);
    std::vector<Packet> packets;
    if (!files || !PacketsOf(files->catalog, ItemFamily::B, &packets)) {
        state.SkipWithError("could not make the document");
        return;
    }
    const CBudget budget = ReceiveBudgetB(packets);
    const CRunOptions options = CliOptions(false);
    const std::string out = BenchDir() + "/received.cat";
    CRun run;
    int simulator = -1;
    for (auto _ : state) {
        std::filesystem::remove(out);
        CBackground calculator;
        if (!calculator.Start({CliPath(), "simulate", "--pty", "--send", files->catalog, "--pace", "--once"}, options)) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        const std::string port = calculator.ReadLine(30000);
        run = RunMeasured({CliPath(), "receive", "--port", port, "--baud", "9600", "--quiet", out}, options);
        simulator = calculator.Wait(60000);
    }
    if (run.status != 0 || simulator != 0) {
        state.SkipWithError("the receive failed");
        return;
    }
    const double wire = budget.WireMs(10, 9600);
    const double prescribed = wire + budget.pauses * kPauseMs;
    const double ratio = run.wallMs / prescribed;
    state.counters["receive_s"] = run.wallMs / 1000;
    state.counters["prescribed_s"] = prescribed / 1000;
    state.counters["ratio"] = ratio;
    ReportFigure(state, {5, std::string("receive from simulate --pace at 9600 baud: ") +
                             (program ? "20 KB program" : "list of 255 elements") + " (" +
                             Kb(budget.calculatorBytes + budget.pcBytes) + " on the line)",
                         Duration(run.wallMs),
                         "wire " + Duration(wire) + " + " + std::to_string(budget.pauses) + " pauses " +
                             Duration(budget.pauses * kPauseMs) + " = " + Duration(prescribed),
                         "receive/prescribed " + Fixed(ratio, 3), "≤ 1.02", ratio <= 1.02});
}

// A 20 KB program sent to a SYMBOLA RK calculator (vx380cli simulate
// --pace --receive) at 38400 baud, 8N2 (11 bits a byte).
void BM_CliSend(benchmark::State& state)
{
    const Files* files = DocumentFiles(kProgramsC, 1, kProgramBytes);
    std::vector<Packet> packets;
    if (!files || !PacketsOf(files->catalog, ItemFamily::C, &packets)) {
        state.SkipWithError("could not make the document");
        return;
    }
    const CBudget budget = SendBudgetC(packets);
    const CRunOptions options = CliOptions(true);
    CRun run;
    int simulator = -1;
    for (auto _ : state) {
        CBackground calculator;
        if (!calculator.Start({CliPath(), "simulate", "--pty", "--receive", files->catalog, "--pace", "--once"},
                              options)) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        const std::string port = calculator.ReadLine(30000);
        run = RunMeasured({CliPath(), "send", "--port", port, "--baud", "38400", "--quiet", files->catalog}, options);
        simulator = calculator.Wait(60000);
    }
    if (run.status != 0 || simulator != 0) {
        state.SkipWithError("the send failed");
        return;
    }
    const double wire = budget.WireMs(11, 38400);
    const double paced = static_cast<double>(budget.pcBytes) * kBytePaceMs;
    const double prescribed = wire + paced + budget.pauses * kPauseMs;
    const double ratio = run.wallMs / prescribed;
    state.counters["send_s"] = run.wallMs / 1000;
    // A pseudo-terminal passes the PC's bytes on at once: what each costs
    // beyond its pace is the program's own.
    const double calculatorWire = static_cast<double>(budget.calculatorBytes) * 11 * 1000.0 / 38400;
    state.counters["beyond_pace_us/byte"] = (run.wallMs - budget.pauses * kPauseMs - calculatorWire - paced) * 1000.0 /
                                           static_cast<double>(budget.pcBytes);
    state.counters["prescribed_s"] = prescribed / 1000;
    state.counters["ratio"] = ratio;
    ReportFigure(state, {6, "send of a 20 KB program to a SYMBOLA RK calculator (simulate --pace) at 38400 baud (" +
                             Kb(budget.pcBytes) + " sent)",
                         Duration(run.wallMs),
                         "wire " + Duration(wire) + " + 1 ms × " + std::to_string(budget.pcBytes) + " bytes + " +
                             std::to_string(budget.pauses) + " pauses " + Duration(budget.pauses * kPauseMs) +
                             " = " + Duration(prescribed),
                         "send/prescribed " + Fixed(ratio, 3), "≤ 1.05", ratio <= 1.05});
}

// vx380cli receive waits 10 s on a pseudo-terminal whose far end stays
// silent, then gets Ctrl+C.
void BM_CliWaitCpu(benchmark::State& state)
{
    int master = -1, slave = -1;
    char name[256] = {};
    termios raw {};
    ::cfmakeraw(&raw);
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    CRunOptions options = CliOptions(false);
    options.interruptMs = 10000;
    const std::string out = BenchDir() + "/waited.cat";
    CRun run;
    for (auto _ : state)
        run = RunMeasured({CliPath(), "receive", "--port", name, "--baud", "9600", "--quiet", out}, options);
    ::close(slave);
    ::close(master);
    if (run.status != 130) {
        state.SkipWithError("receive did not end by Ctrl+C");
        return;
    }
    const double percent = 100.0 * run.cpuMs / run.wallMs;
    state.counters["cpu_%"] = percent;
    ReportFigure(state, {7, "CPU of vx380cli receive waiting 10 s for the calculator", Fixed(percent, 3) + " % of a core",
                         "CPU " + Duration(run.cpuMs) + " in " + Duration(run.wallMs), "CPU/wall " + Fixed(percent, 3) + " %",
                         "≤ 1 %", percent <= 1});
}

// vx380cli convert of the largest raw item file the benchmarks have made
// to a catalog; the peak memory of the process.
void BM_CliConvertMemory(benchmark::State& state)
{
    // The documents of the suite, so the largest is the same whatever ran before.
    for (Kind kind : {kProgramsB, kProgramsC})
        DocumentFiles(kind, kProgramCount, kProgramBytes);
    DocumentFiles(kListsB, 20000, 0);
    DocumentFiles(kProgramsB, 16000, 64);
    DocumentFiles(kProgramsC, 16000, 64);
    const Files* largest = nullptr;
    for (const Files* files : WrittenDocuments())
        if (!largest || files->rawBytes > largest->rawBytes)
            largest = files;
    if (!largest) {
        state.SkipWithError("no raw file");
        return;
    }
    const bool symbola = largest->raw.find("symbola") != std::string::npos;
    const std::string out = BenchDir() + "/converted.cat";
    CRun run;
    for (auto _ : state) {
        std::filesystem::remove(out);
        run = RunMeasured({CliPath(), "convert", largest->raw, out}, CliOptions(symbola));
    }
    std::error_code error;
    const auto catalogBytes = std::filesystem::file_size(out, error);
    if (run.status != 0 || error) {
        state.SkipWithError("convert failed");
        return;
    }
    const double mb = 1024.0 * 1024.0;
    const double peak = static_cast<double>(run.maxRssKb) * 1024.0 / mb;
    const double limit = (3.0 * static_cast<double>(catalogBytes) + 20 * mb) / mb;
    state.counters["peak_MB"] = peak;
    state.counters["limit_MB"] = limit;
    ReportFigure(state, {10, "peak memory of vx380cli convert " + std::filesystem::path(largest->raw).filename().string() +
                             " (" + Fixed(static_cast<double>(largest->rawBytes) / mb, 1) + " MB) to a catalog",
                         Fixed(peak, 1) + " MB",
                         "catalog " + Fixed(static_cast<double>(catalogBytes) / mb, 1) + " MB: 3 × it + 20 MB = " +
                             Fixed(limit, 1) + " MB",
                         "peak/limit " + Fixed(peak / limit, 2), "≤ 1", peak <= limit});
}

// vx380cli --version beside /bin/true, pair after pair.
void BM_CliStart(benchmark::State& state)
{
    const CRunOptions options = CliOptions(false);
    std::vector<double> cli, nothing;
    for (auto _ : state) {
        CRun version = RunMeasured({CliPath(), "--version"}, options);
        CRun truth = RunMeasured({"/bin/true"}, options);
        if (version.status != 0 || truth.status != 0) {
            state.SkipWithError("a program failed");
            return;
        }
        cli.push_back(version.wallMs);
        nothing.push_back(truth.wallMs);
    }
    const double ratio = MedianRatio(cli, nothing);
    state.counters["version_ms"] = Median(cli);
    state.counters["true_ms"] = Median(nothing);
    CFigure figure {9, "vx380cli --version", Duration(Median(cli)), "/bin/true " + Duration(Median(nothing)),
                    "version/true " + Fixed(ratio, 1), "reported", true};
    ReportFigure(state, figure);
}

} // namespace

BENCHMARK(BM_CliList)->Arg(4)->Arg(5)->ArgName("line")->Iterations(11)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliReceive)->Arg(0)->Arg(1)->ArgName("list")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CliSend)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CliWaitCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CliConvertMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliStart)->Iterations(21)->UseRealTime()->Unit(benchmark::kMillisecond);
