#pragma once
// Equation matrices of the SYMBOLA RK line (type number 6 with the file
// names "POLYCOEF", "POLYRSLT", "SIMLCOEF", "SIMLRSLT", Data Type "EQU"):
// the coefficients of a polynomial or simultaneous equation and their
// results, laid out as matrices.

#include "items/familyc/CTlv5Matrix.h"

#include <vector>

class CTlv5Equation : public CTlv5Matrix {
public:
    const char* GetClassName() const override { return "CTlv5Equation"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "EQU"; }

    std::string GetDisplayName() override { return "Equation"; }
    // Result matrices are not opened.
    bool CanOpenEntry(int reserved1, int reserved2, int entry) override;
    // Coefficient headers only: the equation's title, pattern and
    // coefficients.
    void ShowInEditor(IEditBuffer* edit, int header) override;
    // The default send plus a result header after each coefficient header
    // (CTelvaObject5Link.cpp).
    bool SendItem(CLinkChannel* link) override;

    // True when the header is a result matrix (file name holds "POLYRSLT"
    // or "SIMLRSLT").
    virtual bool IsResultMatrix(int header);

    // The header block that follows the data of a coefficient header on a
    // send: a copy with Capacity 0 and file-name bytes 14-17 "RSLT". False
    // (and `result` empty) for a header whose file-name bytes 14-17 are not
    // "COEF".
    bool MakeResultHeader(int header, std::vector<uint8_t>& result);
};
