#pragma once
// Family A programs: "P1" (one program), "PZ" (all 38 program areas in one
// packet), "EN"/"EP" (one editor program, without and with password) and
// "FN"/"FP" (all editor programs, one header each, up to an end header).
// Each header brings one data packet of L24 - 2 bytes (bytes 2-4 of the
// header: the packet length + 2). They become family B programs
// ("TXT"/"PG").

#include "familya/CTelvaObject3.h"

// Items of one token packet per header: programs, function memories,
// graph functions.
class CTlv3TextItem : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3TextItem"; }
    int ExpectedPackets(int) override { return 1; }
    uint32_t PacketSize(int header, int) override { return ProgramLength(header); }
    // The packet is token data; more headers end with an end header.
    bool CanBeEndPacket(int, int) override { return false; }
    void PrepareTransfer(CLinkChannel* link) override;

protected:
    // The token data of header h's packet (0xFF alone when it brought none).
    std::vector<uint8_t> TokenData(int header) const;
    // Bytes `offset` ... `offset + width - 1` of a family A header.
    std::string HeaderBytes(int header, int offset, int width) const;
};

class CTlv3ProgramOne : public CTlv3TextItem {
public:
    const char* GetClassName() const override { return "CTlv3ProgramOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3ProgramOne; }
    // "PROG", 0x99, "0".
    CItemList* ConvertToCatalogList() override;
};

class CTlv3ProgramAll : public CTlv3TextItem {
public:
    static constexpr int kPrograms = 38;
    static constexpr uint16_t kSizeTable = 190; // 38 entries of 5 bytes

    const char* GetClassName() const override { return "CTlv3ProgramAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3ProgramAll; }
    uint16_t FirstBlockSize() override { return kSizeTable; }
    // The sizes of the 38 programs must fill the data packet exactly.
    bool AcceptFirstBlock() override;
    // 38 programs "PROG", 0x99 and "0"-"9", "A"-"Z", "RR", "TH".
    CItemList* ConvertToCatalogList() override;

    // The received data as 38 programs: their count, and program i inside
    // the data packet (null and size 0 when it is empty or missing).
    int GetPieceCount() const { return kPrograms; }
    const uint8_t* GetPiece(int index, uint32_t* size) const;
    // Size of program i from the first block.
    uint32_t PieceSize(int index) const;
    // The file name suffix of program i.
    static std::string Suffix(int index);
};

class CTlv3EditorOne : public CTlv3TextItem {
public:
    const char* GetClassName() const override { return "CTlv3EditorOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3EditorOne; }
    // File name from bytes 7-14.
    CItemList* ConvertToCatalogList() override;

protected:
    // One family B program per header that is not an end header; with a
    // password from bytes 19-26 when `password` is set.
    CItemList* ConvertPrograms(bool password, bool allHeaders);
};

class CTlv3EditorPasswordOne : public CTlv3EditorOne {
public:
    const char* GetClassName() const override { return "CTlv3EditorPasswordOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3EditorPasswordOne; }
    CItemList* ConvertToCatalogList() override;
};

class CTlv3EditorAll : public CTlv3EditorOne {
public:
    const char* GetClassName() const override { return "CTlv3EditorAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3EditorAll; }
    bool NeedsEndPacket() override { return true; }
    void PrepareTransfer(CLinkChannel* link) override { PreparePacketCount(link); }
    CItemList* ConvertToCatalogList() override;
};

class CTlv3EditorPasswordAll : public CTlv3EditorAll {
public:
    const char* GetClassName() const override { return "CTlv3EditorPasswordAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3EditorPasswordAll; }
};
