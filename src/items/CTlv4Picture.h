#pragma once
// Picture memories (data type "PC"): images under a class of their own.

#include "items/CTlv4Image.h"

class CTlv4Picture : public CTlv4Image {
public:
    const char* GetClassName() const override { return "CTlv4Picture"; }
    CTelvaObject* NewInstance() const override;
};
