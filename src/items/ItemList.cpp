// Functions on plain lists of item pointers (catalog contents, the copy and
// drag lists, transfer results).

#include "items/CTelvaObject.h"

#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <new>

namespace {

bool Append(CItemList* list, CTelvaObject* item)
{
    try {
        list->push_back(item);
        return true;
    } catch (const std::bad_alloc&) {
        ShowError(kMsgOutOfMemory);
        return false;
    }
}

} // namespace

// On failure the item stays with the caller, whatever the ownership flag.
// With ownership an item that merged into a list item no longer exists; the
// list item that took its contents is returned then.
CTelvaObject* AddOrMerge(CItemList* list, CTelvaObject* item, bool takeOwnership)
{
    if (!list || !item)
        return item;
    // Already there: merging it into another list item would destroy an
    // item the list still holds.
    if (ContainsItem(list, item))
        return item;
    for (CTelvaObject* q : *list) {
        if (q && q->IsSameItem(item)) {
            if (!q->TakeContents(item, takeOwnership))
                return nullptr;
            return takeOwnership ? q : item;
        }
    }
    CTelvaObject* added = takeOwnership ? item : item->Duplicate();
    if (!added)
        return nullptr;
    if (!Append(list, added)) {
        if (added != item)
            delete added;
        return nullptr;
    }
    return added;
}

bool MergeLists(CItemList* list, CItemList* source, bool takeOwnership)
{
    if (!source || source == list)
        return true;
    if (!list)
        return false;
    if (!takeOwnership) {
        for (CTelvaObject* item : *source) {
            if (!AddOrMerge(list, item, false))
                return false;
        }
        return true;
    }
    // Each item leaves the source only once merged, so on failure the
    // source still holds (and its owner still destroys) everything left.
    while (!source->empty()) {
        CTelvaObject* item = source->front();
        if (!AddOrMerge(list, item, true))
            return false;
        source->erase(source->begin());
    }
    delete source;
    return true;
}

int CountHeaders(const CItemList* list)
{
    if (!list)
        return 0;
    int total = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        CTelvaObject* item = (*list)[i];
        if (!item)
            continue;
        if (item->GetChildCount() > 0)
            total += CountHeaders(item->GetChildren());
        else if (i + 1 < list->size() || item->IsCountedWhenLast())
            total += item->GetHeaderCount();
    }
    return total;
}

int RemoveItem(CItemList* list, CTelvaObject* item)
{
    if (!list || !item)
        return 0;
    auto it = std::find(list->begin(), list->end(), item);
    if (it != list->end()) {
        list->erase(it);
        delete item;
        return 1;
    }
    for (CTelvaObject* group : *list) {
        if (group && group->GetChildCount() > 0) {
            int removed = RemoveItem(group->GetChildren(), item);
            if (removed)
                return removed;
        }
    }
    return 0;
}

CTelvaObject* ContainsItem(const CItemList* list, CTelvaObject* item)
{
    if (!list || !item)
        return nullptr;
    return std::find(list->begin(), list->end(), item) != list->end() ? item : nullptr;
}

void DestroyItems(CItemList* list)
{
    if (!list)
        return;
    // Taken out first, so a destructor that looks at the list sees no
    // half-destroyed items.
    CItemList items;
    items.swap(*list);
    for (CTelvaObject* item : items)
        delete item;
}

void DestroyList(CItemList* list)
{
    DestroyItems(list);
    delete list;
}

bool SameCompatibilityGroup(const CItemList* list, const CItemList* other)
{
    if (!list || !other || list->empty() || other->empty())
        return true;
    int group = list->front()->GetCompatibilityGroup();
    return std::all_of(other->begin(), other->end(),
                       [group](CTelvaObject* item) { return item->GetCompatibilityGroup() == group; });
}

bool HasCompatibilityGroup(const CItemList* list, int group)
{
    if (!list || list->empty())
        return true;
    return list->front()->GetCompatibilityGroup() == group;
}
