// filled in by the value/image items work
#include "items/CTlv4VariableMemory.h"

CTelvaObject* CTlv4VariableMemory::NewInstance() const
{
    return new CTlv4VariableMemory;
}
