#pragma once
// The walk of the item file writers: every item of a list in order, the
// items inside groups in their place, each written as an item of the
// file's model line.

#include "items/CTelvaObject.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <string>

// Calls `write(Item*)` for each item of `list` that is not a group; a group
// (a `Collection`, or any item with children) is walked in its place. An
// item of another model line cannot be written in the file's form: 6002,
// naming `fileName`. False as soon as anything fails.
template <class Item, class Collection, class Write>
bool WriteLeafItems(CItemList* list, const std::string& fileName, const Write& write)
{
    if (!list)
        return true;
    for (CTelvaObject* item : *list) {
        if (!item)
            continue;
        if (dynamic_cast<Collection*>(item) != nullptr || item->GetChildCount() > 0) {
            if (!WriteLeafItems<Item, Collection>(item->GetChildren(), fileName, write))
                return false;
            continue;
        }
        auto* leaf = dynamic_cast<Item*>(item);
        if (!leaf) {
            ShowError(kMsgCannotSave, fileName.c_str());
            return false;
        }
        if (!write(leaf))
            return false;
    }
    return true;
}
