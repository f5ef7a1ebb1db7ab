// Token conversion of a large program, both directions, both model lines.
// Bytes to text looks names up by page and code; text to bytes tries at
// most (longest name + 1) candidate lengths per position, each one binary
// search, so both stay linear in the program length.

#include "BenchSupport.h"

#include "calctext/TokenConvert.h"
#include "calctext/TokenIndex.h"

#include <benchmark/benchmark.h>

namespace {

constexpr size_t kProgramBytes = 60 * 1024;

struct Program {
    std::string bytes;
    int tokens = 0;
};

// About 60 KB of tokens of every page the line has, plain codes most often
// as in real programs. The end code 0xFF and lone prefix bytes never occur.
Program MixedProgram(int line)
{
    static const uint8_t prefixes[] = {0x7F, 0xF7, 0xF9};
    const unsigned pages = line == 5 ? 4 : 3;
    CBenchRandom random(line * 7919u);
    Program p;
    while (p.bytes.size() < kProgramBytes) {
        unsigned page = random.Next(10) < 6 ? 0 : 1 + random.Next(pages - 1);
        unsigned code = random.Next(256);
        if (page == 0) {
            if (code == 0x7F || code == 0xF7 || code == 0xF9 || code == 0xFF)
                continue;
        } else {
            p.bytes.push_back(static_cast<char>(prefixes[page - 1]));
        }
        p.bytes.push_back(static_cast<char>(code));
        ++p.tokens;
    }
    return p;
}

void SetCounters(benchmark::State& state, size_t inputBytes, int tokens)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
    if (tokens > 0)
        state.counters["tokens/s"] =
            benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["input_KB"] = static_cast<double>(inputBytes) / 1024.0;
}

// Arguments: model line (4 or 5), display text (1) or escape text (0).
void BM_TokenBytesToText(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    const bool display = state.range(1) != 0;
    Program program = MixedProgram(line);
    for (auto _ : state) {
        std::string text = TokenBytesToText(program.bytes, line, display);
        benchmark::DoNotOptimize(text.data());
    }
    SetCounters(state, program.bytes.size(), program.tokens);
}

void BM_TokenTextToBytes(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    const bool display = state.range(1) != 0;
    BuildTokenIndexes();
    Program program = MixedProgram(line);
    const std::string text = TokenBytesToText(program.bytes, line, display);
    for (auto _ : state) {
        std::string bytes = TokenTextToBytes(text, line, display);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetCounters(state, text.size(), program.tokens);
}

// Text in which no name starts anywhere: every position tries every
// candidate length before the character is dropped (the worst case).
void BM_TokenTextToBytesNoNames(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    BuildTokenIndexes();
    const std::string text(kProgramBytes, '\t');
    for (auto _ : state) {
        std::string bytes = TokenTextToBytes(text, line, false);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetCounters(state, text.size(), 0);
}

} // namespace

BENCHMARK(BM_TokenBytesToText)->ArgsProduct({{4, 5}, {0, 1}})->ArgNames({"line", "display"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TokenTextToBytes)->ArgsProduct({{4, 5}, {0, 1}})->ArgNames({"line", "display"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TokenTextToBytesNoNames)->Arg(4)->Arg(5)->ArgName("line")->Unit(benchmark::kMicrosecond);
