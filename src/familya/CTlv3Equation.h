#pragma once
// Family A equations: "SD" (simultaneous: a matrix of byte 5 rows and
// byte 4 columns, element packets as "M1", then an end packet) and "PD"
// (polynomial: H16(4) + 1 coefficients in one packet, none when H16(4) is
// 0). They become family B equation matrices "Mat Siml" ("VAL"/"SE") and
// "Mat Poly" ("VAL"/"PE") in the "Equation" group.

#include "familya/CTlv3Matrix.h"

class CTlv3EquationSimultaneous : public CTlv3MatrixOne {
public:
    const char* GetClassName() const override { return "CTlv3EquationSimultaneous"; }
    CTelvaObject* NewInstance() const override { return new CTlv3EquationSimultaneous; }
    CItemList* ConvertToCatalogList() override;
};

class CTlv3EquationPolynomial : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3EquationPolynomial"; }
    CTelvaObject* NewInstance() const override { return new CTlv3EquationPolynomial; }

    int ExpectedPackets(int header) override { return H16(header, 4) != 0 ? 1 : 0; }
    // The coefficients of the converted equation.
    int AnnouncedEntries(int header) override { return Coefficients(header); }
    uint32_t PacketSize(int header, int) override;
    void PrepareTransfer(CLinkChannel* link) override { PrepareProgress(link, PacketSize(0, 0)); }
    CItemList* ConvertToCatalogList() override;

    // H16(4) + 1, or 0 when H16(4) is 0.
    int Coefficients(int header) const;
};
