// filled in by the value/image items work
#include "items/CTlv4RecursionRange.h"

CTelvaObject* CTlv4RecursionRange::NewInstance() const
{
    return new CTlv4RecursionRange;
}
