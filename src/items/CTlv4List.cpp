// filled in by the value/image items work
#include "items/CTlv4List.h"

CTelvaObject* CTlv4List::NewInstance() const
{
    return new CTlv4List;
}
