#pragma once
// filled in by the value/image items work

#include "items/CTlv4Value.h"

class CTlv4ViewWindow : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4ViewWindow"; }
    CTelvaObject* NewInstance() const override;
};
