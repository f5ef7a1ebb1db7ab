#include "items/CTlv4Collection.h"

bool CTlv4Collection::TakeContents(CTelvaObject* source, bool consume)
{
    if (!source)
        return false;
    if (source == this)
        return true;
    CItemList* children = GetChildren();
    bool ok;
    if (dynamic_cast<CTlv4Collection*>(source)) {
        if (consume) {
            // The children leave the source list before the merge, so the
            // source can be destroyed without taking them along.
            auto* moved = new CItemList;
            moved->swap(*source->GetChildren());
            ok = MergeLists(children, moved, true);
            if (!ok) {
                // What was not merged goes back to the source's owner.
                source->GetChildren()->swap(*moved);
                delete moved;
            }
        } else {
            ok = MergeLists(children, source->GetChildren(), false);
        }
    } else {
        // A copy is made without consuming; the caller's item keeps its parent.
        CTelvaObject* parent = source->GetParent();
        if (consume)
            source->SetParent(this);
        ok = AddOrMerge(children, source, consume) != nullptr;
        if (!ok && consume)
            source->SetParent(parent);
    }
    for (CTelvaObject* child : *children)
        child->SetParent(this);
    if (ok && consume && dynamic_cast<CTlv4Collection*>(source))
        delete source;
    return ok;
}
