#pragma once
// Family A matrices: "M1" (one matrix: byte 4 x byte 5 element packets and
// an end packet) and "MA" (all matrices, one header each with byte 4 x
// byte 5 element packets, up to an end header). Each element packet holds
// the column in byte 2, the row in byte 3 and the number from byte 4 on
// (8 bytes with "R8", else 10).
//
// The converted matrix has byte 5 rows and byte 4 columns; each element
// keeps the row and column of its packet. They become family B matrices
// ("VAL"/"MT") "Mat A", "Mat B", ...; at most 26.

#include "familya/CTelvaObject3.h"

class CTlv3MatrixOne : public CTelvaObject3 {
public:
    static constexpr int kMaxMatrices = 26;

    const char* GetClassName() const override { return "CTlv3MatrixOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3MatrixOne; }

    int ExpectedPackets(int header) override { return Elements(header) + 1; }
    uint32_t PacketSize(int header, int) override { return IsR8(header) ? 12 : 14; }
    void PrepareTransfer(CLinkChannel* link) override;
    // Every matrix brought all its elements.
    bool AcceptComplete() override;
    CItemList* ConvertToCatalogList() override;

    int Rows(int header) const { return static_cast<int>(H8(header, 5)); }
    int Columns(int header) const { return static_cast<int>(H8(header, 4)); }
    int Elements(int header) const { return Rows(header) * Columns(header); }

protected:
    // Fills `item` (a family B value class): a header per family A
    // matrix header (name by `name`), its elements from the packets.
    CTelvaObject* ConvertMatrices(CTelvaObject* item, const char* dataType, const std::string& group,
                                  bool (*name)(int index, std::string* out));
};

class CTlv3MatrixAll : public CTlv3MatrixOne {
public:
    const char* GetClassName() const override { return "CTlv3MatrixAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3MatrixAll; }

    int ExpectedPackets(int header) override { return Elements(header); }
    bool NeedsEndPacket() override { return true; }
    // No more than 26 matrices ("Mat A" ... "Mat Z").
    bool AcceptHeader(int header) override { return header < kMaxMatrices; }
    void PrepareTransfer(CLinkChannel* link) override { PreparePacketCount(link); }
};
