// filled in by the value/image items work
#include "items/CTlv4GraphFactor.h"

CTelvaObject* CTlv4GraphFactor::NewInstance() const
{
    return new CTlv4GraphFactor;
}
