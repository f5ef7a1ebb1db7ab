/*
 * Creates the collection classes and copies or merges their members. Duplicate gets an empty
 * collection of the same class from the virtual NewInstance and fills it through TakeContents,
 * which accepts whole collections as well as single items. Members taken in get this collection as
 * their parent.
 */
#include "items/familyc/CTlv5Collection.h"

#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <new>

namespace {
}

CTelvaObject* CTlv5Collection::NewInstance() const
{
    return new (std::nothrow) CTlv5Collection;
}

CTelvaObject* CTlv5ListFile::NewInstance() const
{
    return new (std::nothrow) CTlv5ListFile;
}

CTelvaObject* CTlv5DrawData::NewInstance() const
{
    return new (std::nothrow) CTlv5DrawData;
}

CTelvaObject* CTlv5Function::NewInstance() const
{
    return new (std::nothrow) CTlv5Function;
}

CTelvaObject* CTlv5AlgebraCollection::NewInstance() const
{
    return new (std::nothrow) CTlv5AlgebraCollection;
}

CTelvaObject* CTlv5DynaMemCollection::NewInstance() const
{
    return new (std::nothrow) CTlv5DynaMemCollection;
}

CTelvaObject* CTlv5Collection::Duplicate(const int16_t*, int)
{
    CTelvaObject* copy = NewInstance();
    if (!copy) {
        ShowError(kMsgOutOfMemory);
        return nullptr;
    }
    // Copies without consuming, so a failure costs only the partial copy.
    if (!copy->TakeContents(this, false)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool CTlv5Collection::TakeContents(CTelvaObject* source, bool consume)
{
    if (!source)
        return false;
    // Merging with itself would walk the same list it is adding to.
    if (source == this)
        return true;
    CItemList* members = GetChildren();
    if (!members)
        return false;

    // The cast catches collections without members, which would otherwise be added as a member
    // themselves.
    if (source->GetChildCount() > 0 || dynamic_cast<CTlv5Collection*>(source)) {
        CItemList* theirs = source->GetChildren();
        size_t i = 0;
        // With consume the list shrinks and the index stays at 0; without it the index moves on.
        while (theirs && i < theirs->size()) {
            CTelvaObject* member = (*theirs)[i];
            CTelvaObject* taken = AddOrMerge(members, member, consume);
            if (!taken)
                return false;
            // The parent is set on the returned item, as that is the one held in the list, not
            // necessarily the one passed in.
            taken->SetParent(this);
            // Taken members leave the source one by one, so a failure half
            // way leaves every member owned by exactly one collection.
            if (consume)
                theirs->erase(theirs->begin() + static_cast<long>(i));
            else
                ++i;
        }
        // Its members have all moved out by now, so only the empty collection is destroyed.
        if (consume)
            delete source;
        return true;
    }

    // Kept so that the caller's item gets its parent back after a failure or a copy.
    CTelvaObject* formerParent = source->GetParent();
    source->SetParent(this);
    CTelvaObject* taken = AddOrMerge(members, source, consume);
    if (!taken) {
        source->SetParent(formerParent);
        return false;
    }
    taken->SetParent(this);
    // After consume the source is no longer the caller's and is not touched again.
    if (!consume)
        source->SetParent(formerParent);  // the copy is the member
    return true;
}

void CTlv5AlgebraCollection::ShowInEditor(IEditBuffer* edit, int header)
{
    CItemList* members = GetChildren();
    if (!members)
        return;
    for (CTelvaObject* member : *members)
        if (member)
            member->ShowInEditor(edit, header);
}
