#pragma once
// Comparing item lists by content: the same classes in the same order with
// byte-equal headers, data blocks and children.

#include "items/CTelvaObject.h"

bool SameItemContents(CTelvaObject* a, CTelvaObject* b);
bool SameItemLists(const CItemList* a, const CItemList* b);
