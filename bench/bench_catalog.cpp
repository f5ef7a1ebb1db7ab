// Whole documents through the file readers and writers:
// - a 10 MB catalog of 20 KB programs of each line read (what "list"
//   does), next to a plain count of its lines, and written (its read-back
//   check included) beside the read of it;
// - the same items read from a raw item file against the catalog read;
// - N and 4N entries in one group (programs of each line, lists), which
//   must cost about four times as much, not sixteen;
// - a small raw file of many SYMBOLA RK programs.
// The figures measure each side by side with its baseline, iteration by
// iteration, and report the medians.

#include "BenchDocuments.h"
#include "BenchFigures.h"
#include "BenchSupport.h"

#include "catalog/ItemFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char* LineName(int line)
{
    return line == 5 ? "SYMBOLA RK" : "rk-3100/RKC-5600";
}

// Names of every entry, as a listing shows them.
size_t ListEntries(CItemList* list)
{
    size_t total = 0;
    for (CTelvaObject* item : *list) {
        if (!item)
            continue;
        if (item->GetChildCount() > 0) {
            total += ListEntries(item->GetChildren());
            continue;
        }
        for (int e = 0; e < item->GetEntryCount(); ++e)
            total += item->GetEntryName(e).size();
    }
    return total;
}

// Lines of a file counted as awk 'END{print NR}' does, in 64 KB reads.
long CountLines(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    static char buffer[65536];
    long lines = 0;
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(p, '\n', buffer + got - p))); ++p)
            ++lines;
    std::fclose(file);
    return lines;
}

bool ReadAndList(const std::string& path, bool raw, int& headers)
{
    std::unique_ptr<CItemList, ListDeleter> back(raw ? ReadRawItemFile(path) : ReadCatalogFile(path));
    if (!back)
        return false;
    benchmark::DoNotOptimize(ListEntries(back.get()));
    headers = CountHeaders(back.get());
    return true;
}

// The files of a document, or null after marking the benchmark skipped.
const Files* FilesFor(benchmark::State& state, Kind kind, int count, size_t programBytes)
{
    const Files* files = DocumentFiles(kind, count, programBytes);
    if (!files)
        state.SkipWithError("could not make the document");
    return files;
}

// Reads and lists the file, adding the time it took to `ms` (and to
// `each`, when given); false after marking the benchmark failed.
bool TimedRead(benchmark::State& state, const std::string& path, bool raw, int& headers, double& ms,
               std::vector<double>* each = nullptr)
{
    auto t0 = std::chrono::steady_clock::now();
    const bool ok = ReadAndList(path, raw, headers);
    const double took = MsSince(t0);
    ms += took;
    if (each)
        each->push_back(took);
    if (!ok)
        state.SkipWithError(raw ? "raw read failed" : "catalog read failed");
    return ok;
}

Kind ProgramsOf(int line)
{
    return line == 5 ? kProgramsC : kProgramsB;
}

// Argument: model line (4 or 5). Read and list the 10 MB catalog in this
// process; the counters set it beside counting its lines (memchr, far
// faster than awk: the figure against awk runs the command itself).
void BM_ProgramCatalogList(benchmark::State& state)
{
    const Files* files = FilesFor(state, ProgramsOf(static_cast<int>(state.range(0))), kProgramCount, kProgramBytes);
    if (!files)
        return;
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    double readMs = 0, countMs = 0;
    int headers = 0;
    for (auto _ : state) {
        if (!TimedRead(state, files->catalog, false, headers, readMs))
            return;
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CountLines(files->catalog));
        countMs += MsSince(t1);
    }
    const double n = static_cast<double>(state.iterations());
    const double mb = static_cast<double>(files->catalogBytes) / 1e6;
    state.counters["file_MB"] = mb;
    state.counters["read_ms"] = readMs / n;
    state.counters["read_MB/s"] = mb * n / (readMs / 1000.0);
    state.counters["lines_ms"] = countMs / n;
    state.counters["read/lines"] = readMs / countMs;
    state.counters["headers"] = headers;
    state.counters["messages"] = messages.Count();
}

// Argument: model line. The catalog write of the same document (its
// read-back check included), set beside one read of the file.
void BM_ProgramCatalogWrite(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    const Files* files = FilesFor(state, ProgramsOf(line), kProgramCount, kProgramBytes);
    if (!files)
        return;
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    std::unique_ptr<CItemList, ListDeleter> document(ReadCatalogFile(files->catalog));
    if (!document) {
        state.SkipWithError("read failed");
        return;
    }
    const std::string path = BenchDir() + "/write.cat";
    double writeMs = 0, readMs = 0;
    std::vector<double> writes, reads;
    int headers = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!WriteCatalogFile(path, document.get())) {
            state.SkipWithError("write failed");
            return;
        }
        writes.push_back(MsSince(t0));
        writeMs += writes.back();
        if (!TimedRead(state, path, false, headers, readMs, &reads))
            return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["write_ms"] = writeMs / n;
    state.counters["read_ms"] = readMs / n;
    state.counters["write/read"] = writeMs / readMs;
    state.counters["messages"] = messages.Count();
    const double ratio = MedianRatio(writes, reads);
    ReportFigure(state, {2, std::string("catalog write with its check, 10 MB of programs, ") + LineName(line),
                         Duration(Median(writes)), "read " + Duration(Median(reads)), "write/read " + Fixed(ratio, 2),
                         "≤ 2", ratio <= 2 && messages.Count() == 0});
}

// Arguments: document (0: the 10 MB of programs of the rk-3100/RKC-5600
// line, 1: the same of the SYMBOLA RK line, 2: 20000 lists). The raw file
// of the items read against the catalog file of the same items.
void BM_RawAgainstCatalog(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const Files* files = kind == kListsB ? FilesFor(state, kind, 20000, 0)
                                         : FilesFor(state, kind, kProgramCount, kProgramBytes);
    if (!files)
        return;
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    double rawMs = 0, catalogMs = 0;
    std::vector<double> raws, catalogs;
    int rawHeaders = 0, catalogHeaders = 0;
    for (auto _ : state) {
        if (!TimedRead(state, files->raw, true, rawHeaders, rawMs, &raws) ||
            !TimedRead(state, files->catalog, false, catalogHeaders, catalogMs, &catalogs))
            return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_MB"] = static_cast<double>(files->rawBytes) / 1e6;
    state.counters["catalog_MB"] = static_cast<double>(files->catalogBytes) / 1e6;
    state.counters["raw_ms"] = rawMs / n;
    state.counters["catalog_ms"] = catalogMs / n;
    state.counters["raw/catalog"] = rawMs / catalogMs;
    state.counters["headers"] = rawHeaders == catalogHeaders ? rawHeaders : -1;
    state.counters["messages"] = messages.Count();
    static const char* const what[] = {"raw file read, 224 programs of 20 KB, rk-3100/RKC-5600",
                                       "raw file read, 224 programs of 20 KB, SYMBOLA RK",
                                       "raw file read, 20000 lists, rk-3100/RKC-5600"};
    const double ratio = MedianRatio(raws, catalogs);
    ReportFigure(state, {3, what[kind], Duration(Median(raws)), "catalog read " + Duration(Median(catalogs)),
                         "raw/catalog " + Fixed(ratio, 3), "< 1",
                         ratio < 1 && rawHeaders == catalogHeaders && messages.Count() == 0});
}

// Reads the document again and again; its files, or null after a failure.
const Files* RunReads(benchmark::State& state, Kind kind, int count, size_t programBytes, bool raw)
{
    const Files* files = FilesFor(state, kind, count, programBytes);
    if (!files)
        return nullptr;
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    int headers = 0;
    double ms = 0;
    for (auto _ : state) {
        if (!TimedRead(state, raw ? files->raw : files->catalog, raw, headers, ms))
            return nullptr;
    }
    state.counters["headers"] = headers;
    state.counters["us/entry"] = ms * 1000.0 / static_cast<double>(state.iterations()) / std::max(headers, 1);
    state.counters["messages"] = messages.Count();
    return files;
}

// Arguments: kind (0: rk-3100/RKC-5600 programs, 1: SYMBOLA RK programs,
// 2: one-element lists), entries N, raw file (1) or catalog (0). All
// entries go into one group. Compare the times of N and 4N.
void BM_ManyEntries(benchmark::State& state)
{
    RunReads(state, static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)), 64, state.range(2) != 0);
}

// Arguments: kind (as above), raw file (1) or catalog (0). N entries
// (4000 programs, 5000 lists) read beside 4N of them.
void BM_FourTimesEntries(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const bool raw = state.range(1) != 0;
    const int n = kind == kListsB ? 5000 : 4000;
    const Files* small = FilesFor(state, kind, n, 64);
    const Files* large = small ? FilesFor(state, kind, 4 * n, 64) : nullptr;
    if (!large)
        return;
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    std::vector<double> smalls, larges;
    double ms = 0;
    int smallHeaders = 0, largeHeaders = 0;
    for (auto _ : state) {
        if (!TimedRead(state, raw ? small->raw : small->catalog, raw, smallHeaders, ms, &smalls) ||
            !TimedRead(state, raw ? large->raw : large->catalog, raw, largeHeaders, ms, &larges))
            return;
    }
    static const char* const what[] = {"programs, rk-3100/RKC-5600", "programs, SYMBOLA RK", "lists, rk-3100/RKC-5600"};
    const double ratio = MedianRatio(larges, smalls);
    state.counters["N_ms"] = Median(smalls);
    state.counters["4N_ms"] = Median(larges);
    state.counters["4N/N"] = ratio;
    ReportFigure(state, {4, std::to_string(n) + " → " + std::to_string(4 * n) + " " + what[kind] + " in one group, " +
                             (raw ? "raw file" : "catalog") + " read",
                         Duration(Median(larges)), "N: " + Duration(Median(smalls)), "4N/N " + Fixed(ratio, 2),
                         "≤ 4.5",
                         ratio <= 4.5 && smallHeaders == n && largeHeaders == 4 * n && messages.Count() == 0});
}

// 350 small SYMBOLA RK programs with different names in one raw file of
// about 22 KB.
void BM_SmallProgramsRaw(benchmark::State& state)
{
    if (const Files* files = RunReads(state, kProgramsC, 350, 14, true))
        state.counters["raw_KB"] = static_cast<double>(files->rawBytes) / 1024.0;
}

} // namespace

BENCHMARK(BM_ProgramCatalogList)->Arg(4)->Arg(5)->ArgName("line")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramCatalogWrite)->Arg(4)->Arg(5)->ArgName("line")->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAgainstCatalog)
    ->DenseRange(kProgramsB, kListsB)
    ->ArgName("doc")
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyEntries)
    ->ArgsProduct({{kProgramsB, kProgramsC}, {4000, 16000}, {0, 1}})
    ->ArgsProduct({{kListsB}, {5000, 20000}, {0, 1}})
    ->ArgNames({"kind", "N", "raw"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourTimesEntries)
    ->ArgsProduct({{kProgramsB, kProgramsC, kListsB}, {0, 1}})
    ->ArgNames({"kind", "raw"})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallProgramsRaw)->Unit(benchmark::kMillisecond);
