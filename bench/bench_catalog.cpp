// Whole documents through the file readers and writers:
// - a 10 MB catalog of 20 KB programs of each line read (what "list"
//   does), next to a plain count of its lines, and written (its read-back
//   check included);
// - the same items read from a raw item file against the catalog read;
// - N and 4N entries in one group (programs of each line, lists), which
//   must cost about four times as much, not sixteen;
// - a small raw file of many SYMBOLA RK programs.

#include "BenchSupport.h"

#include "calctext/CNumberText4.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenTables.h"
#include "items/CTelvaObject4.h"
#include "items/CTlv4Value.h"
#include "catalog/ItemFiles.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The commands of a line: codes 0x80-0xFE and the two-byte codes that
// have a name of their own (programs hardly hold unnamed codes).
std::vector<std::string> Commands(int line)
{
    std::vector<std::string> commands;
    const int count = GetTokenPageCount(line) * 256;
    for (int i = 0x80; i < count; ++i) {
        const int page = i >> 8, code = i & 0xFF;
        if ((page == 0 && (code == 0xF7 || code == 0xF9 || code == 0xFF || code == 0x7F)) || code == 0)
            continue;
        const char* name = GetTokenName(line, false, page, code);
        if (!name || std::strncmp(name, "\\@", 2) == 0)
            continue;
        std::string bytes;
        if (page != 0)
            bytes.push_back(static_cast<char>(TokenPagePrefix(page)));
        bytes.push_back(static_cast<char>(code));
        commands.push_back(bytes);
    }
    return commands;
}

// Program tokens as programs have them: mostly letters, digits and
// operators, a command every few of them, a line break every few dozen
// tokens. Brought to the form the catalog reads back (escape names are
// matched greedily), so the write's check finds nothing to ask.
std::string ProgramTokens(int line, size_t size, unsigned seed)
{
    static const char kPlain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789()=,.\"";
    const std::vector<std::string> commands = Commands(line);
    CBenchRandom random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        unsigned pick = random.Next(100);
        if (pick < 4)
            bytes.push_back(0x0D);
        else if (pick < 70)
            bytes.push_back(kPlain[random.Next(sizeof kPlain - 1)]);
        else
            bytes += commands[random.Next(static_cast<unsigned>(commands.size()))];
    }
    for (int round = 0; round < 4; ++round) {
        std::string back = TokenTextToBytes(TokenBytesToText(bytes, line, false), line, false);
        if (back == bytes)
            break;
        bytes.swap(back);
    }
    return bytes;
}

// Distinct 8-byte names: a letter and the number in base 36.
std::string EntryName(char first, int number)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name(1, first);
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[number % 36]);
        number /= 36;
    } while (number > 0);
    return name + digits;
}

void PutName(Bytes& bytes, size_t offset, const std::string& name)
{
    std::memcpy(bytes.data() + offset, name.data(), std::min<size_t>(name.size(), 8));
}

CTelvaObject* WithBlock(CTelvaObject* item, const Bytes& header, const Bytes& block)
{
    if (!item)
        return nullptr;
    if (item->AppendHeader(header.data(), static_cast<uint16_t>(header.size()), false) < 0 ||
        item->AppendDataBlock(block.data(), static_cast<uint32_t>(block.size())) < 0) {
        delete item;
        return nullptr;
    }
    return item;
}

// An rk-3100/RKC-5600 program: "TXT" "PG", capacity = data + 2, the
// tokens ended by 0xFF.
CTelvaObject* ProgramB(const std::string& name, const std::string& tokens)
{
    Bytes h(48, 0xFF);
    std::memcpy(h.data(), "TXT", 3);
    h[3] = 0;
    std::memcpy(h.data() + 4, "PG", 2);
    Bytes data(tokens.begin(), tokens.end());
    data.push_back(0xFF);
    PutBigEndian(h, 6, 4, static_cast<uint32_t>(data.size() + 2));
    PutName(h, 10, name);
    return WithBlock(CreateFamilyBItem(h.data(), 48), h, data);
}

// A SYMBOLA RK program: MCS1 type 1, data = password and base-n flag
// (10 zero bytes), the tokens, a final 0.
CTelvaObject* ProgramC(const std::string& name, const std::string& tokens)
{
    std::string raw(10, '\0');
    raw += tokens;
    raw.push_back('\0');
    Bytes data(raw.begin(), raw.end());
    Bytes h(38, 0xFF);
    std::memcpy(h.data(), "MCS1", 4);
    h[4] = 0;
    PutBigEndian(h, 5, 4, static_cast<uint32_t>(data.size()));
    h[9] = 1;
    PutName(h, 10, name);
    return WithBlock(CreateFamilyCItem(h.data(), 38), h, data);
}

// An rk-3100/RKC-5600 list of one real element.
CTelvaObject* ListB(const std::string& name, unsigned seed)
{
    Bytes h(48, 0xFF);
    std::memcpy(h.data(), "VAL", 3);
    h[3] = 0;
    std::memcpy(h.data() + 4, "LT", 2);
    PutBigEndian(h, 6, 2, 1);
    PutBigEndian(h, 8, 2, 1);
    PutName(h, 10, name);
    h[26] = 'R';
    h[27] = 8;
    const uint32_t size = CTlv4Value::ElementSize(h.data(), 48);
    Bytes element(size, 0);
    PutBigEndian(element, 0, 2, 1);
    PutBigEndian(element, 2, 2, 1);
    const std::string text = "1.2345" + std::to_string(seed % 1000) + "\\EE" + std::to_string(seed % 7);
    if (CNumberText4::ParseValueText(text, CTlv4Value::NumberTypeOf(h[26], h[27]), CNumberText4::kindValue,
                                     element.data() + 4, size - 4) <= 0)
        return nullptr;
    return WithBlock(CreateFamilyBItem(h.data(), 48), h, element);
}

enum Kind { kProgramsB, kProgramsC, kListsB };

std::unique_ptr<CItemList, ListDeleter> MakeDocument(Kind kind, int count, size_t programBytes)
{
    std::unique_ptr<CItemList, ListDeleter> list(new CItemList);
    // A handful of program texts, reused: building 20000 of them would
    // take longer than the benchmark.
    std::vector<std::string> texts;
    const int line = kind == kProgramsC ? 5 : 4;
    for (unsigned i = 0; kind != kListsB && i < 8; ++i)
        texts.push_back(ProgramTokens(line, programBytes, 17 + i * 101));
    for (int i = 0; i < count; ++i) {
        CTelvaObject* item = nullptr;
        switch (kind) {
        case kProgramsB:
            item = ProgramB(EntryName('P', i), texts[static_cast<size_t>(i) % texts.size()]);
            break;
        case kProgramsC:
            item = ProgramC(EntryName('P', i), texts[static_cast<size_t>(i) % texts.size()]);
            break;
        case kListsB:
            item = ListB(EntryName('L', i), static_cast<unsigned>(i));
            break;
        }
        if (!AddToCatalog(list.get(), item))
            return nullptr;
    }
    return list;
}

struct Files {
    std::string catalog;
    std::string raw;
    uint64_t catalogBytes = 0;
    uint64_t rawBytes = 0;
    int headers = 0;
};

// Each document is made and written once per process.
const Files* DocumentFiles(Kind kind, int count, size_t programBytes)
{
    static std::map<std::tuple<int, int, size_t>, Files> made;
    auto key = std::make_tuple(static_cast<int>(kind), count, programBytes);
    auto found = made.find(key);
    if (found != made.end())
        return found->second.catalog.empty() ? nullptr : &found->second;
    Files& files = made[key];
    CQuietMessages messages(CQuietMessages::Answer::Yes);
    auto document = MakeDocument(kind, count, programBytes);
    if (!document)
        return nullptr;
    std::string base = BenchDir() + "/doc" + std::to_string(kind) + "-" + std::to_string(count) + "-" +
                       std::to_string(programBytes);
    if (!WriteCatalogFile(base + ".cat", document.get()) || !WriteRawItemFile(base + ".tlv", document.get()) ||
        messages.Count() != 0)
        return nullptr;
    files.catalog = base + ".cat";
    files.raw = base + ".tlv";
    files.catalogBytes = std::filesystem::file_size(files.catalog);
    files.rawBytes = std::filesystem::file_size(files.raw);
    files.headers = CountHeaders(document.get());
    return &files;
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

// Reads and lists the file, adding the time it took to `ms`; false after
// marking the benchmark failed.
bool TimedRead(benchmark::State& state, const std::string& path, bool raw, int& headers, double& ms)
{
    auto t0 = std::chrono::steady_clock::now();
    const bool ok = ReadAndList(path, raw, headers);
    ms += MsSince(t0);
    if (!ok)
        state.SkipWithError(raw ? "raw read failed" : "catalog read failed");
    return ok;
}

constexpr int kProgramCount = 224;           // 224 x 20 KB of tokens: a 10 MB catalog
constexpr size_t kProgramBytes = 20 * 1024;

// Argument: model line (4 or 5). Read and list the 10 MB catalog; the
// counters set it beside counting its lines.
void BM_ProgramCatalogList(benchmark::State& state)
{
    const Files* files = FilesFor(state, state.range(0) == 5 ? kProgramsC : kProgramsB, kProgramCount, kProgramBytes);
    if (!files)
        return;
    CQuietMessages messages(CQuietMessages::Answer::Yes);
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
    const Files* files = FilesFor(state, state.range(0) == 5 ? kProgramsC : kProgramsB, kProgramCount, kProgramBytes);
    if (!files)
        return;
    CQuietMessages messages(CQuietMessages::Answer::Yes);
    std::unique_ptr<CItemList, ListDeleter> document(ReadCatalogFile(files->catalog));
    if (!document) {
        state.SkipWithError("read failed");
        return;
    }
    const std::string path = BenchDir() + "/write.cat";
    double writeMs = 0, readMs = 0;
    int headers = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!WriteCatalogFile(path, document.get())) {
            state.SkipWithError("write failed");
            return;
        }
        writeMs += MsSince(t0);
        if (!TimedRead(state, path, false, headers, readMs))
            return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["write_ms"] = writeMs / n;
    state.counters["read_ms"] = readMs / n;
    state.counters["write/read"] = writeMs / readMs;
    state.counters["messages"] = messages.Count();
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
    CQuietMessages messages(CQuietMessages::Answer::Yes);
    double rawMs = 0, catalogMs = 0;
    int rawHeaders = 0, catalogHeaders = 0;
    for (auto _ : state) {
        if (!TimedRead(state, files->raw, true, rawHeaders, rawMs) ||
            !TimedRead(state, files->catalog, false, catalogHeaders, catalogMs))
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
}

// Reads the document again and again; its files, or null after a failure.
const Files* RunReads(benchmark::State& state, Kind kind, int count, size_t programBytes, bool raw)
{
    const Files* files = FilesFor(state, kind, count, programBytes);
    if (!files)
        return nullptr;
    CQuietMessages messages(CQuietMessages::Answer::Yes);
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

// 350 small SYMBOLA RK programs with different names in one raw file of
// about 22 KB.
void BM_SmallProgramsRaw(benchmark::State& state)
{
    if (const Files* files = RunReads(state, kProgramsC, 350, 14, true))
        state.counters["raw_KB"] = static_cast<double>(files->rawBytes) / 1024.0;
}

} // namespace

BENCHMARK(BM_ProgramCatalogList)->Arg(4)->Arg(5)->ArgName("line")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramCatalogWrite)->Arg(4)->Arg(5)->ArgName("line")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAgainstCatalog)->DenseRange(kProgramsB, kListsB)->ArgName("doc")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyEntries)
    ->ArgsProduct({{kProgramsB, kProgramsC}, {4000, 16000}, {0, 1}})
    ->ArgsProduct({{kListsB}, {5000, 20000}, {0, 1}})
    ->ArgNames({"kind", "N", "raw"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallProgramsRaw)->Unit(benchmark::kMillisecond);
