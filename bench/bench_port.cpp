// Waiting on the serial port: a wait for the calculator may last minutes,
// so it must block in the system instead of spinning, while the idle
// handler (window repaints, "Storno") still runs often enough to feel
// immediate. Measured on a pseudo-terminal whose far end stays silent.
//
// Counters: cpu_% = process CPU time per second of waiting (percent of one
// core; the goal is well under 1), max_gap_ms = the longest time between
// two idle-handler calls (the goal is at most 50), idle_calls/s.

#include "link/CLinkPort.h"
#include "sim/PtyPair.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

constexpr uint32_t kWaitMs = 2000;

double Seconds(clockid_t clock)
{
    timespec t {};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The progress the port pumps: notes the gaps between its pumps and
// presses "Storno" once the deadline (if any) has come.
struct IdleWatch : CNullProgress {
    double last = 0;
    double maxGap = 0;
    double deadline = 0;
    long calls = 0;

    bool Pump() override
    {
        double now = Seconds(CLOCK_MONOTONIC);
        if (last != 0)
            maxGap = std::max(maxGap, now - last);
        last = now;
        ++calls;
        return deadline == 0 || now < deadline;
    }
};

enum WaitKind { kPause, kTimedRead, kEndlessRead };

// 0: CLinkPort::Wait (the pauses of the protocol); 1: ReadExact with a
// total limit and no byte coming; 2: ReadExact without any limit, as the
// wait for the calculator's first byte, ended by "Storno" after the wait.
void BM_PortWait(benchmark::State& state)
{
    const auto kind = static_cast<WaitKind>(state.range(0));
    // The master end stays open and silent; the port opens the slave.
    CPtyPair pty;
    if (!pty.Ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CLinkPort port;
    std::string settings = pty.SlavePath();
    settings += ":9600:NONE:BIT8:STOP1";
    if (port.Open(settings.c_str()) != PortOk) {
        state.SkipWithError("port did not open");
        return;
    }
    IdleWatch watch;
    port.SetProgress(&watch);
    port.SetCancellable(true);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = Seconds(CLOCK_MONOTONIC);
        watch.last = 0;
        watch.deadline = kind == kEndlessRead ? w0 + kWaitMs / 1000.0 : 0;
        PortResult r, expected;
        char byte;
        switch (kind) {
        case kPause:
            r = port.Wait(kWaitMs);
            expected = PortOk;
            break;
        case kTimedRead:
            r = port.ReadExact(&byte, 1, kWaitMs, 0);
            expected = PortTimeout;
            break;
        default:
            r = port.ReadExact(&byte, 1, 0, 0);
            expected = PortCancelled;
            break;
        }
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
        wall += Seconds(CLOCK_MONOTONIC) - w0;
        if (r != expected) {
            state.SkipWithError("unexpected port result");
            return;
        }
    }
    port.Close();
    static const char* const labels[] = {"Wait", "ReadExact, time limit", "ReadExact, no limit, Storno"};
    state.SetLabel(labels[kind]);
    state.counters["cpu_%"] = 100.0 * cpu / wall;
    state.counters["max_gap_ms"] = watch.maxGap * 1000.0;
    state.counters["idle_calls/s"] = static_cast<double>(watch.calls) / wall;
}

// The SYMBOLA RK byte pace: every byte is followed by the pause (argument,
// ms) once it has left the port. A pseudo-terminal passes a byte at once,
// so each byte should cost the pause and hardly more. The far end reads
// everything in a thread of its own. Counters: ms/byte, and over_pace_ms
// = what each byte costs beyond the pause (the goal: well under 0.1).
void BM_PacedSend(benchmark::State& state)
{
    const uint32_t pace = static_cast<uint32_t>(state.range(0));
    constexpr uint16_t kBytes = 500;
    CPtyPair pty;
    if (!pty.Ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::atomic<bool> stop {false};
    std::thread reader([&] {
        char sink[256];
        while (!stop) {
            pollfd p {pty.MasterFd(), POLLIN, 0};
            if (::poll(&p, 1, 5) > 0 && ::read(pty.MasterFd(), sink, sizeof sink) < 0)
                break;
        }
    });
    CLinkPort port;
    std::string settings = pty.SlavePath() + ":38400:NONE:BIT8:STOP2";
    if (port.Open(settings.c_str()) != PortOk) {
        stop = true;
        reader.join();
        state.SkipWithError("port did not open");
        return;
    }
    port.SetBytePace(pace);
    IdleWatch watch;
    port.SetProgress(&watch);
    std::string data(kBytes, 'A');
    double wall = 0;
    bool ok = true;
    for (auto _ : state) {
        double w0 = Seconds(CLOCK_MONOTONIC);
        watch.last = 0;
        ok = ok && port.Write(data.data(), kBytes) == PortOk;
        wall += Seconds(CLOCK_MONOTONIC) - w0;
    }
    port.Close();
    stop = true;
    reader.join();
    if (!ok) {
        state.SkipWithError("write failed");
        return;
    }
    const double perByte = wall * 1000.0 / static_cast<double>(state.iterations() * kBytes);
    state.counters["ms/byte"] = perByte;
    state.counters["over_pace_ms"] = perByte - static_cast<double>(pace);
    state.counters["max_gap_ms"] = watch.maxGap * 1000.0;
}

} // namespace

BENCHMARK(BM_PacedSend)->Arg(1)->Arg(3)->Arg(12)->ArgName("pace_ms")->Iterations(2)->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortWait)->DenseRange(kPause, kEndlessRead)->ArgName("kind")->Iterations(2)->UseRealTime()
    ->Unit(benchmark::kMillisecond);
