/*
 * Compares two item lists as unordered collections of entries, each made of a class name, header
 * bytes and a data block. A recursive walk flattens each list: it descends into items with
 * children and takes entries only from the others, so grouping drops out. Both entry lists are
 * then sorted and compared place by place, which makes duplicates count and order not.
 */
#include "items/familyc/FamilyCCompare.h"

#include "items/familyc/CTelvaObject5.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Entry {
    std::string cls;
    std::vector<uint8_t> header;
    std::vector<uint8_t> block;

    bool operator<(const Entry& other) const
    {
        return std::tie(cls, header, block) < std::tie(other.cls, other.header, other.block);
    }
    bool operator==(const Entry& other) const
    {
        return cls == other.cls && header == other.header && block == other.block;
    }
};

// Every header of the list's leaves with its data block, evened out. False
// for a leaf that holds blocks no header stands for (no file keeps them).
bool Collect(const CItemList* list, std::vector<Entry>& entries)
{
    // A null list adds no entries, so it compares equal to an empty one.
    if (!list)
        return true;
    for (CTelvaObject* item : *list) {
        if (!item)
            continue;
        if (item->GetChildCount() > 0) {
            if (!Collect(item->GetChildren(), entries))
                return false;
            continue;
        }
        auto* leaf = dynamic_cast<CTelvaObject5*>(item);
        int records = 0;
        for (int h = 0; h < item->GetHeaderCount(); ++h) {
            Entry entry;
            entry.cls = item->GetClassName();
            uint16_t headerSize = 0;
            const uint8_t* bytes = item->GetHeader(h, &headerSize);
            if (bytes)
                entry.header.assign(bytes, bytes + headerSize);
            if (leaf) {
                uint32_t size = 0;
                const uint8_t* data = leaf->HeaderBlock(h, &size);
                if (data)
                    entry.block.assign(data, data + size);
                records += leaf->GetRecordCount(h);
                // Runs after both parts are filled, since it may change the header as well as the
                // block.
                leaf->CatalogNormalForm(h, entry.header, entry.block);
            }
            entries.push_back(std::move(entry));
        }
        // An item that is no CTelvaObject5, or whose block count differs from the sum over its
        // headers, makes the whole comparison false.
        if (!leaf || item->GetDataBlockCount() != records)
            return false;
    }
    return true;
}

} // namespace

bool SameFamilyCCatalogLists(const CItemList* a, const CItemList* b)
{
    std::vector<Entry> ea, eb;
    if (!Collect(a, ea) || !Collect(b, eb) || ea.size() != eb.size())
        return false;
    std::sort(ea.begin(), ea.end());
    std::sort(eb.begin(), eb.end());
    return ea == eb;
}
