#pragma once
// filled in by the value/image items work

#include "items/CTelvaObject4.h"

class CTlv4Image : public CTelvaObject4 {
public:
    const char* GetClassName() const override { return "CTlv4Image"; }
    CTelvaObject* NewInstance() const override;
};
