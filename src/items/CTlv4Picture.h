#pragma once
// filled in by the value/image items work

#include "items/CTlv4Image.h"

class CTlv4Picture : public CTlv4Image {
public:
    const char* GetClassName() const override { return "CTlv4Picture"; }
    CTelvaObject* NewInstance() const override;
};
