#pragma once
// Polynomial equations (data type "PE"): one header per equation, its
// elements the coefficients a, b, c (square) or a, b, c, d (cubic). They
// go into the "Equation" group.

#include "items/CTlv4Value.h"

class CTlv4PolynomialEquation : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4PolynomialEquation"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Mat Poly"; }
    int GetEntryCount() override { return 0; }
    // Per header: the title, the equation and "a=<value>", "b=<value>", ...
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
