#pragma once
// Family A function memories: "F1" (one, named "f1") and "F6" (all six in
// one packet, split by the six 16-bit sizes at header offsets 7, 9, ...
// 17). They become family B function memories ("TXT"/"FM").

#include "familya/CTlv3Program.h"

class CTlv3FunctionMemoryOne : public CTlv3TextItem {
public:
    const char* GetClassName() const override { return "CTlv3FunctionMemoryOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3FunctionMemoryOne; }
    CItemList* ConvertToCatalogList() override;
};

class CTlv3FunctionMemoryAll : public CTlv3TextItem {
public:
    static constexpr int kFunctions = 6;

    const char* GetClassName() const override { return "CTlv3FunctionMemoryAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3FunctionMemoryAll; }
    // The six sizes must fill the data packet exactly.
    bool AcceptHeader(int header) override;
    // "f1" ... "f6".
    CItemList* ConvertToCatalogList() override;

    // The received data as six functions: their count, and function i
    // inside the data packet (null and size 0 when empty or missing).
    int GetPieceCount() const { return kFunctions; }
    const uint8_t* GetPiece(int index, uint32_t* size) const;
    uint32_t PieceSize(int index) const;
};
