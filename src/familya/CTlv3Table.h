#pragma once
// Family A table functions and the recursion table.
//
// "GT" (one table function) and "RT" (recursion table): H16(6) + 2 packets
// after the header: the function's token bytes (H16(4) - 2 bytes), the
// range (three numbers; "RT": two, three or four by the table kind in
// byte 8), then the table rows.
//
// "GP" (all table functions) runs through three phases: the first header
// brings the range packet; in phase 0 each further header brings one
// function (L24 - 2 bytes); an end header starts phase 1, whose headers
// bring H16(2) numbers each, the one counted H16(8) of the first header an
// end packet as well; the end packet starts phase 2, counted by H16(6) of
// the first header, whose end packet ends the item. The number form ("R8")
// is the first header's: the later headers hold counts in bytes 2-3.
//
// They become family B graph functions ("FNC"/"GF") or a recursion
// function ("FNC"/"RF") with a table range ("VAL"/"TR") or recursion range
// ("VAL"/"RR"), all in one "Y=Data" group.

#include "familya/CTelvaObject3.h"

class CTlv3TableFunctionOne : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3TableFunctionOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3TableFunctionOne; }

    int ExpectedPackets(int header) override { return static_cast<int>(H16(header, 6)) + 2; }
    uint32_t PacketSize(int header, int packet) override;
    // Packet 0 is the formula's token data, never an end packet.
    bool CanBeEndPacket(int, int packet) override { return packet != 0; }
    void PrepareTransfer(CLinkChannel* link) override;
    CItemList* ConvertToCatalogList() override;

protected:
    // Length of the range packet (packet 1).
    virtual uint32_t RangeSize(int header);
};

class CTlv3TableRecursion : public CTlv3TableFunctionOne {
public:
    const char* GetClassName() const override { return "CTlv3TableRecursion"; }
    CTelvaObject* NewInstance() const override { return new CTlv3TableRecursion; }

    uint32_t PacketSize(int header, int packet) override;
    CItemList* ConvertToCatalogList() override;

    // Kinds above 2 are taken as 2, a byte 9 other than 0 as 1 (the packet
    // lengths treat them so).
    int Kind() const;
    bool StartsAtOne() const { return H8(0, 9) != 0; }
    // "an", "an+1", "an+2" (0x89 the plus sign).
    std::string FunctionName() const;
    std::vector<std::string> RangeNames() const;

protected:
    uint32_t RangeSize(int header) override;
};

class CTlv3TableFunctionAll : public CTelvaObject3 {
public:
    static constexpr int kMaxFunctions = 20;

    const char* GetClassName() const override { return "CTlv3TableFunctionAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3TableFunctionAll; }

    bool NeedsEndPacket() override { return true; }
    int ExpectedPackets(int header) override;
    uint32_t PacketSize(int header, int packet) override;
    // The function packets of phase 0 are token data, never end packets.
    bool CanBeEndPacket(int header, int packet) override;
    bool AcceptHeader(int header) override;
    bool OnEndPacket() override;
    bool OnEndHeader() override;
    void PrepareTransfer(CLinkChannel* link) override;
    CItemList* ConvertToCatalogList() override;

    int Phase() const { return m_phase; }

private:
    // The phase each header arrived in.
    std::vector<uint16_t> m_headerPhase;
};
