// Catalog and raw item files of large documents (a big matrix, a list file
// of long lists, a 1 MB memory backup): one write and one read back per
// iteration. Also the copy of a data block far beyond 64 KB.

#include "BenchDocuments.h"
#include "BenchSupport.h"

#include "catalog/ItemFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

enum Document { kMatrix, kLists, kBackup };

// 0: one 180 x 180 matrix of long reals (32400 elements, near the most
// one header holds); 1: a list file of 20 lists of 999 short reals;
// 2: a 1 MB memory backup.
ListPtr MakeLargeDocument(int which, std::string& label)
{
    ListPtr list(new CItemList);
    bool ok = true;
    switch (which) {
    case kMatrix:
        label = "matrix 180x180";
        ok = AddToCatalog(list.get(), ValuesB("MT", "Mat A", "", 180, 180, 10, 1));
        break;
    case kLists:
        label = "20 lists x 999";
        for (int i = 0; ok && i < 20; ++i)
            ok = AddToCatalog(list.get(), ValuesB("LT", "List " + std::to_string(i + 1), "FILE1", 999, 1, 8, 100 + i));
        break;
    default:
        label = "backup 1 MB";
        ok = AddToCatalog(list.get(), BackupB(1024 * 1024));
        break;
    }
    if (!ok)
        list.reset();
    return list;
}

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using Writer = bool (*)(const std::string&, CItemList*);
using Reader = CItemList* (*)(const std::string&);

void RunFileBenchmark(benchmark::State& state, Writer write, Reader read, const char* extension)
{
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    std::string label;
    ListPtr document = MakeLargeDocument(static_cast<int>(state.range(0)), label);
    if (!document) {
        state.SkipWithError("could not build the document");
        return;
    }
    const std::string path = BenchDir() + "/doc" + std::to_string(state.range(0)) + extension;
    double writeMs = 0, readMs = 0;
    int headers = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!write(path, document.get())) {
            state.SkipWithError("write failed");
            return;
        }
        writeMs += MsSince(t0);
        auto t1 = std::chrono::steady_clock::now();
        ListPtr back(read(path));
        readMs += MsSince(t1);
        if (!back) {
            state.SkipWithError("read failed");
            return;
        }
        headers = CountHeaders(back.get());
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    const double n = static_cast<double>(state.iterations());
    state.SetLabel(label);
    state.counters["file_KB"] = fileBytes / 1024.0;
    state.counters["write_ms"] = writeMs / n;
    state.counters["read_ms"] = readMs / n;
    state.counters["write_MB/s"] = fileBytes * n / (writeMs / 1000.0) / 1e6;
    state.counters["read_MB/s"] = fileBytes * n / (readMs / 1000.0) / 1e6;
    state.counters["headers"] = headers;
    // A question or error here means the document did not go through as is.
    state.counters["messages"] = messages.Count();
}

// The catalog writer reads its file back to check it, so write_ms holds
// one text read as well.
void BM_CatalogFile(benchmark::State& state)
{
    RunFileBenchmark(state, &WriteCatalogFile, &ReadCatalogFile, ".cat");
}

void BM_RawItemFile(benchmark::State& state)
{
    RunFileBenchmark(state, &WriteRawItemFile, &ReadRawItemFile, ".tlv");
}

// One data block of several MB stored in an item (allocated, zero-filled
// and copied in), then copied out again with the item's copy helper.
void BM_LargeDataBlock(benchmark::State& state)
{
    const uint32_t size = static_cast<uint32_t>(state.range(0)) * 1024u * 1024u;
    Bytes source(size), target(size);
    for (uint32_t i = 0; i < size; ++i)
        source[i] = static_cast<uint8_t>(i * 7u);
    for (auto _ : state) {
        CTelvaObject item;
        if (item.AppendDataBlock(source.data(), size) != 0) {
            state.SkipWithError("block refused");
            return;
        }
        item.CopyBytes(target.data(), item.GetDataBlock(0), size);
        benchmark::DoNotOptimize(target.data());
    }
    if (target != source)
        state.SkipWithError("the copy differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * size);
}

} // namespace

BENCHMARK(BM_CatalogFile)->DenseRange(kMatrix, kBackup)->ArgName("doc")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawItemFile)->DenseRange(kMatrix, kBackup)->ArgName("doc")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeDataBlock)->Arg(4)->ArgName("MB")->Unit(benchmark::kMicrosecond);
