#pragma once
// Whether a saved catalog file reads back to the items it was written from.
// Catalog files of the SYMBOLA RK line hold names, numbers, texts and bytes
// in their own spelling: a zero may come back in another spelling, name
// bytes after a name's end and the 0xFF fill of headers are not written.
// Such differences carry no meaning and are evened out
// (CTelvaObject5::CatalogNormalForm); every other difference counts, so a
// file that would lose data is noticed instead of saved silently.

#include "items/CTelvaObject.h"

bool SameFamilyCCatalogItem(CTelvaObject* a, CTelvaObject* b);
bool SameFamilyCCatalogLists(const CItemList* a, const CItemList* b);
