#pragma once
// Screen images: "DD" (monochrome: one packet of rows x columns / 8
// bytes) and "DC" (colour: one packet per colour plane, header byte 8 of
// them, each a colour code byte outside the checksum followed by the
// plane). Header: 2 rows, 3 columns (a multiple of 8), 4 start corner, 5
// main direction, 7 "R" for reversed bits, 8 ("DC") planes. They become a
// bitmap, not catalog items.

#include "familya/CTelvaObject3.h"
#include "familya/ScreenBitmap.h"

class CTlv3DisplayData : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3DisplayData"; }
    CTelvaObject* NewInstance() const override { return new CTlv3DisplayData; }

    int ExpectedPackets(int) override { return 1; }
    uint32_t PacketSize(int header, int) override;
    // Pixel data (and a plane's colour byte) can hold any bytes; a screen
    // always brings all its planes.
    bool CanBeEndPacket(int, int) override { return false; }
    // At least one row, at least 8 columns, whole bytes per row.
    bool AcceptHeader(int header) override;
    void PrepareTransfer(CLinkChannel* link) override { PrepareProgress(link, PacketSize(0, 0)); }
    // A 1-bit bitmap of the screen (empty when nothing came).
    CDibBlock MakeScreenBitmap() override;

    CScreenLayout Layout() const;
    // The pixel copy: plane `plane` decoded into rows (row 0 first), or
    // empty when it is missing.
    virtual std::vector<uint8_t> CopyPixels(int plane);
};

class CTlv3DisplayColor : public CTlv3DisplayData {
public:
    CTlv3DisplayColor() { m_unsummed = 1; }
    const char* GetClassName() const override { return "CTlv3DisplayColor"; }
    CTelvaObject* NewInstance() const override { return new CTlv3DisplayColor; }

    int ExpectedPackets(int header) override { return static_cast<int>(H8(header, 8)); }
    uint32_t PacketSize(int header, int) override;
    void PrepareTransfer(CLinkChannel* link) override;
    // A 4-bit bitmap: each pixel the OR of the colour codes of the planes
    // that set it.
    CDibBlock MakeScreenBitmap() override;
    std::vector<uint8_t> CopyPixels(int plane) override;
    // The colour code of a plane (its first byte).
    uint8_t PlaneColour(int plane) const;
};
