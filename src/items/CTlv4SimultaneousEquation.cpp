// filled in by the value/image items work
#include "items/CTlv4SimultaneousEquation.h"

CTelvaObject* CTlv4SimultaneousEquation::NewInstance() const
{
    return new CTlv4SimultaneousEquation;
}
