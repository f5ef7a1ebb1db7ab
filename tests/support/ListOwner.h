#pragma once
// Owns a list of items and destroys it with them (a new empty list unless
// one is given; a null list is allowed, as a failed read gives).

#include "items/CTelvaObject.h"

struct ListOwner {
    CItemList* list;
    explicit ListOwner(CItemList* l = new CItemList) : list(l) {}
    ~ListOwner() { DestroyList(list); }
    ListOwner(const ListOwner&) = delete;
    ListOwner& operator=(const ListOwner&) = delete;
};
