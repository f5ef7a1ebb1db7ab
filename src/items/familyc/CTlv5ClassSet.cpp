/*
 * Makes new class-set items and turns down every catalog header record.
 */
#include "items/familyc/CTlv5ClassSet.h"

#include <new>

CTelvaObject* CTlv5ClassSet::NewInstance() const
{
    return new (std::nothrow) CTlv5ClassSet;
}

bool CTlv5ClassSet::ReadHeaderRecord(CTextFile*, uint8_t*, uint16_t)
{
    return false;
}
