// filled in by the value/image items work
#include "items/CTlv4Value.h"

CTelvaObject* CTlv4Value::NewInstance() const
{
    return new CTlv4Value;
}
