// The model conversion for the commands that write, send or expect items
// of the other line.
#include "catalog/CatalogFiles.h"

#include "catalog/CCatalog.h"

CItemList* ConvertForLine(CItemList* list, int fromFamily, int toFamily)
{
    if (!list || fromFamily == toFamily || (toFamily != 4 && toFamily != 5))
        return nullptr;
    return ConvertItems(list, ItemFamilyFromCode(toFamily));
}
