#pragma once
// Simultaneous equations (data type "SE"): one header per system, one row
// per equation, the columns the coefficients and the constant. They go
// into the "Equation" group.

#include "items/CTlv4Value.h"

class CTlv4SimultaneousEquation : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4SimultaneousEquation"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Mat Siml"; }
    int GetEntryCount() override { return 0; }
    // Per header: "Simultaneous Equation:<n> unknown", "<r> rows, <c>
    // Columns", the equation for n unknowns, then "a<row>=<value>", ...
    // per element, lettered by its column.
    void ShowInEditor(IEditBuffer* edit, int header) override;

    // The equation of n unknowns (2 to 6) as token bytes; empty otherwise.
    static std::string EquationTemplate(int unknowns);
};
