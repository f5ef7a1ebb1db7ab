#pragma once
// Conversion of items between the two model lines: rk-3100/RKC-5600 items
// (family B) become SYMBOLA RK items (family C) and back.
//
// The source family's send routine runs against a recording capture
// channel; the recorded headers are converted one by one (some converters
// gather several headers into one item: table range, recursion range,
// recursion functions); the target family's receive routine then builds
// the result from a replaying capture channel, with its own factory and
// merge rules. Only what both lines share is converted; everything else,
// and every header whose contents do not fit the other line with the same
// meaning, is left out without a message.
//
// The source list is never changed. The result belongs to the caller.

#include "items/CTelvaObject.h"

// By the family of the first item: 4 converts to family C, 5 to family B.
// A new list (possibly empty: nothing was convertible), or null for an
// empty or null list, another family, or a failure (whose message has been
// shown: 6036 when memory ran out).
CItemList* ConvertItemList(CItemList* source);

// The two directions, for a list known to be of that family.
CItemList* ConvertFamilyBToC(CItemList* source);
CItemList* ConvertFamilyCToB(CItemList* source);
