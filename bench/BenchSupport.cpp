#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct ScratchDir {
    std::string path;
    ScratchDir()
    {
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

bool AddToCatalog(CItemList* list, CTelvaObject* item)
{
    if (!item)
        return false;
    CTelvaObject* wrapped = item->WrapForCatalog();
    if (wrapped && AddOrMerge(list, wrapped, true))
        return true;
    delete wrapped;
    return false;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t offset, int width, uint32_t value)
{
    PutBig(value, bytes.data() + offset, width);
}
