/*
 * Decides whether two item trees hold the same content. SameItemContents compares one pair of
 * items and hands their children to SameItemLists, which calls it back for each pair, so groups
 * are compared down to their leaves.
 */
#include "items/ItemCompare.h"

#include <cstring>

bool SameItemContents(CTelvaObject* a, CTelvaObject* b)
{
    if (!a || !b)
        return a == b;
    if (std::strcmp(a->GetClassName(), b->GetClassName()) != 0)
        return false;
    if (a->GetHeaderCount() != b->GetHeaderCount() || a->GetDataBlockCount() != b->GetDataBlockCount())
        return false;
    for (int i = 0; i < a->GetHeaderCount(); ++i) {
        uint16_t na = 0, nb = 0;
        const uint8_t* ha = a->GetHeader(i, &na);
        const uint8_t* hb = b->GetHeader(i, &nb);
        // A length of zero skips memcmp, so the pointers are not looked at for an empty header.
        if (na != nb || (na && std::memcmp(ha, hb, na) != 0))
            return false;
    }
    for (int i = 0; i < a->GetDataBlockCount(); ++i) {
        uint32_t na = 0, nb = 0;
        const uint8_t* da = a->GetDataBlock(i, &na);
        const uint8_t* db = b->GetDataBlock(i, &nb);
        if (na != nb || (na && std::memcmp(da, db, na) != 0))
            return false;
    }
    return SameItemLists(a->GetChildren(), b->GetChildren());
}

bool SameItemLists(const CItemList* a, const CItemList* b)
{
    // A null list counts as an empty one, so the two compare equal.
    size_t na = a ? a->size() : 0;
    size_t nb = b ? b->size() : 0;
    if (na != nb)
        return false;
    for (size_t i = 0; i < na; ++i)
        if (!SameItemContents((*a)[i], (*b)[i]))
            return false;
    return true;
}
