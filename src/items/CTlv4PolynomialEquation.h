#pragma once
// filled in by the value/image items work

#include "items/CTlv4Value.h"

class CTlv4PolynomialEquation : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4PolynomialEquation"; }
    CTelvaObject* NewInstance() const override;
};
