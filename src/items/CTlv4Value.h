#pragma once
// filled in by the value/image items work

#include "items/CTelvaObject4.h"

class CTlv4Value : public CTelvaObject4 {
public:
    const char* GetClassName() const override { return "CTlv4Value"; }
    CTelvaObject* NewInstance() const override;
};
