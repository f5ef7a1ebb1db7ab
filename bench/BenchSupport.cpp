/*
 * Provides the benchmarks' two folders, each set up on first use and then kept, and helpers for
 * filling catalogs and headers. The scratch folder is removed with its contents at normal process
 * exit; the data folder stays.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        // Must be a writable array, since mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/vx380-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path = made;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& BenchDir()
{
    static ScratchDir dir;
    return dir.path;
}

const std::string& BenchDataDir()
{
    static const std::string dir = [] {
        const char* named = std::getenv("VX380_BENCH_DATA");
        std::string path = named && *named ? named : VX380_BENCH_DATA_DEFAULT;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        return path;
    }();
    return dir;
}

bool AddToCatalog(CItemList* list, CTelvaObject* item)
{
    if (!item)
        return false;
    CTelvaObject* wrapped = item->WrapForCatalog();
    if (wrapped && AddOrMerge(list, wrapped, true))
        return true;
    // Reached with null when wrapping gave nothing, which delete ignores.
    delete wrapped;
    return false;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t offset, int width, uint32_t value)
{
    // Fills from the last byte backwards: 0x5003 in 4 bytes becomes 00 00 50 03. Higher bytes that
    // do not fit the width are dropped.
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value & 0xFF);
}
