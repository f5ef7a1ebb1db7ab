#include "items/familyc/FamilyCCompare.h"

#include "items/ItemCompare.h"
#include "items/familyc/CTelvaObject5.h"

#include <cstring>
#include <vector>

namespace {

// Copies of a header and its data block, evened out for comparing.
void NormalCopy(CTelvaObject5* item, int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block)
{
    uint16_t headerSize = 0;
    const uint8_t* h = item->GetHeader(header, &headerSize);
    headerBytes.assign(h, h + (h ? headerSize : 0));
    uint32_t size = 0;
    const uint8_t* data = item->HeaderBlock(header, &size);
    block.assign(data, data + (data ? size : 0));
    item->CatalogNormalForm(header, headerBytes, block);
}

} // namespace

bool SameFamilyCCatalogItem(CTelvaObject* a, CTelvaObject* b)
{
    if (!a || !b)
        return a == b;
    auto* ca = dynamic_cast<CTelvaObject5*>(a);
    auto* cb = dynamic_cast<CTelvaObject5*>(b);
    if (!ca || !cb)
        return SameItemContents(a, b);
    if (std::strcmp(a->GetClassName(), b->GetClassName()) != 0 || a->GetHeaderCount() != b->GetHeaderCount() ||
        a->GetDataBlockCount() != b->GetDataBlockCount())
        return false;
    std::vector<uint8_t> ha, hb, da, db;
    for (int i = 0; i < a->GetHeaderCount(); ++i) {
        NormalCopy(ca, i, ha, da);
        NormalCopy(cb, i, hb, db);
        if (ha != hb || da != db)
            return false;
    }
    return SameFamilyCCatalogLists(a->GetChildren(), b->GetChildren());
}

bool SameFamilyCCatalogLists(const CItemList* a, const CItemList* b)
{
    size_t na = a ? a->size() : 0;
    size_t nb = b ? b->size() : 0;
    if (na != nb)
        return false;
    for (size_t i = 0; i < na; ++i)
        if (!SameFamilyCCatalogItem((*a)[i], (*b)[i]))
            return false;
    return true;
}
