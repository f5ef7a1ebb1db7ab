// filled in by the value/image items work
#include "items/CTlv4PolynomialEquation.h"

CTelvaObject* CTlv4PolynomialEquation::NewInstance() const
{
    return new CTlv4PolynomialEquation;
}
