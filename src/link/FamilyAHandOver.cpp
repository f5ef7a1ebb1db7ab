// Stand-ins until the family A items are linked in; the real definitions
// replace these.
#include "link/FamilyAHandOver.h"

#include <memory>

bool IsScreenImageCode(const uint8_t* header)
{
    return header && header[0] == 'D' && (header[1] == 'D' || header[1] == 'C');
}

__attribute__((weak)) CTelvaObject* CreateFamilyAItem(const uint8_t*, uint16_t)
{
    return nullptr;
}

__attribute__((weak)) CItemList* ConvertFamilyAItem(CTelvaObject* item)
{
    auto list = std::make_unique<CItemList>();
    if (CTelvaObject* converted = item ? item->ConvertToCatalogItem() : nullptr)
        list->push_back(converted);
    return list.release();
}
