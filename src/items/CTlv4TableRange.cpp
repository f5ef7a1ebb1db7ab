// filled in by the value/image items work
#include "items/CTlv4TableRange.h"

CTelvaObject* CTlv4TableRange::NewInstance() const
{
    return new CTlv4TableRange;
}
