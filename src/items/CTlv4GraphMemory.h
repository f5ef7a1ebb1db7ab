/*
 * Overrides only the class name and the factory of CTlv4Memory, inheriting everything else.
 */
#pragma once
// Graph memories ("MEM"/"GM").

#include "items/CTlv4Memory.h"

class CTlv4GraphMemory : public CTlv4Memory {
public:
    const char* GetClassName() const override { return "CTlv4GraphMemory"; }
    CTelvaObject* NewInstance() const override { return new CTlv4GraphMemory; }
};
