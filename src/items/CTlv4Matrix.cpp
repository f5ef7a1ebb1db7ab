// filled in by the value/image items work
#include "items/CTlv4Matrix.h"

CTelvaObject* CTlv4Matrix::NewInstance() const
{
    return new CTlv4Matrix;
}
