/*
 * Adds a class name and factory to CTlv4Memory, whose behaviour it otherwise inherits unchanged.
 */
#pragma once
// Dynamic graph memories ("MEM"/"DM").

#include "items/CTlv4Memory.h"

class CTlv4DynamicMemory : public CTlv4Memory {
public:
    const char* GetClassName() const override { return "CTlv4DynamicMemory"; }
    CTelvaObject* NewInstance() const override { return new CTlv4DynamicMemory; }
};
