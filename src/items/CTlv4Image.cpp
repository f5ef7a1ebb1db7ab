// filled in by the value/image items work
#include "items/CTlv4Image.h"

CTelvaObject* CTlv4Image::NewInstance() const
{
    return new CTlv4Image;
}
