#include "items/ReceivedItem.h"

#include "link/CLinkChannel.h"

bool ReceiveIntoList(CLinkChannel* link, CItemList* list, std::unique_ptr<CTelvaObject> item)
{
    if (!item->ReceiveAllData(link))
        return false;
    CTelvaObject* wrapped = item->WrapForCatalog();
    if (!wrapped) {
        link->SendCode(CLinkChannel::codeMemoryFull);
        return false;
    }
    item.release(); // now held by `wrapped` (itself, or the group around it)
    if (!AddOrMerge(list, wrapped, true)) {
        // The item (or the group holding it) stays with us.
        delete wrapped;
        link->SendCode(CLinkChannel::codeMemoryFull);
        return false;
    }
    return true;
}
