#pragma once
// Whether a saved catalog file reads back to the items it was written from.
//
// A catalog file of the SYMBOLA RK line is a row of headers with their
// records; the reader rebuilds collections, merges and order by its own
// rules, so the two lists are compared header by header, whatever item
// or collection holds a header. Records hold names, numbers and texts in
// their own spelling: a zero may come back in another spelling, name bytes
// after a name's end and the 0xFF fill of headers are not written. Such
// differences carry no meaning and are evened out
// (CTelvaObject5::CatalogNormalForm); every other difference counts, so a
// file that would lose or change data is noticed instead of saved silently.

#include "items/CTelvaObject.h"

// True when every header of `a`, with its data block, is also in `b` (as
// often) and nothing else is.
bool SameFamilyCCatalogLists(const CItemList* a, const CItemList* b);
