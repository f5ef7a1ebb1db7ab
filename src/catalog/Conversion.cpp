// The model conversion for the commands that write, send or expect items
// of the other line.
#include "catalog/CatalogFiles.h"

#include "items/familyc/ModelConversion.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

CItemList* ConvertForLine(CItemList* list, int fromFamily, int toFamily)
{
    if (!list || fromFamily == toFamily || (toFamily != 4 && toFamily != 5))
        return nullptr;
    CItemList* converted = ConvertItemList(list);
    if (converted && !converted->empty() && ListFamily(converted, 0) == toFamily)
        return converted;
    // Nothing of the other line's kinds, or a failure (whose message, if
    // any, has been shown): either way the data is lost.
    DestroyList(converted);
    ShowError(kMsgConversionLost);
    return nullptr;
}
