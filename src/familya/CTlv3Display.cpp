/*
 * Turns received screen packets into bitmaps. The header bytes give a layout, which fixes the
 * packet length, is checked before the packets are taken and later steers the decoding of each
 * plane. The colour class reuses this and allows for one extra leading byte per packet.
 */
#include "familya/CTlv3Display.h"

CScreenLayout CTlv3DisplayData::Layout() const
{
    CScreenLayout layout;
    const uint8_t* h = Header(0);
    if (!h)
        return layout;
    layout.rows = h[2];
    layout.columns = h[3];
    layout.corner = h[4];
    layout.direction = h[5];
    layout.reversed = h[7] == 'R';
    return layout;
}

uint32_t CTlv3DisplayData::PacketSize(int header, int)
{
    // One bit per pixel: 64 rows of 128 columns give 64 * 128 / 8 = 1024 bytes.
    return H8(header, 2) * H8(header, 3) / 8;
}

bool CTlv3DisplayData::AcceptHeader(int header)
{
    // An image has a single header, so a second one is refused.
    return header == 0 && Layout().IsValid();
}

std::vector<uint8_t> CTlv3DisplayData::CopyPixels(int plane)
{
    uint32_t size = 0;
    const uint8_t* data = Packet(0, plane, &size);
    if (!data)
        return {};
    return DecodeScreenPlane(Layout(), data, size);
}

CDibBlock CTlv3DisplayData::MakeScreenBitmap()
{
    const CScreenLayout layout = Layout();
    std::vector<uint8_t> rows = CopyPixels(0);
    if (rows.empty())
        return {};
    return MakeMonochromeBitmap(layout.rows, layout.columns, rows);
}

uint32_t CTlv3DisplayColor::PacketSize(int header, int packet)
{
    return CTlv3DisplayData::PacketSize(header, packet) + 1;
}

void CTlv3DisplayColor::PrepareTransfer(CLinkChannel* link)
{
    // All planes have the same length, so the first stands for each: three planes of 1025 bytes
    // make 3075.
    PrepareProgress(link, static_cast<uint64_t>(PacketSize(0, 0)) * H8(0, 8));
}

uint8_t CTlv3DisplayColor::PlaneColour(int plane) const
{
    uint32_t size = 0;
    const uint8_t* data = Packet(0, plane, &size);
    // A missing plane gives 0, which adds no bits when colours are combined by OR.
    return data && size > 0 ? data[0] : 0;
}

std::vector<uint8_t> CTlv3DisplayColor::CopyPixels(int plane)
{
    uint32_t size = 0;
    const uint8_t* data = Packet(0, plane, &size);
    if (!data || size < 1)
        return {};
    // Steps over the colour code byte, which is not pixel data.
    return DecodeScreenPlane(Layout(), data + 1, size - 1);
}

CDibBlock CTlv3DisplayColor::MakeScreenBitmap()
{
    const CScreenLayout layout = Layout();
    if (!layout.IsValid())
        return {};
    std::vector<CScreenPlane> planes;
    for (int p = 0; p < GetRecordCount(0); ++p) {
        CScreenPlane plane;
        plane.colour = PlaneColour(p);
        plane.rows = CopyPixels(p);
        planes.push_back(std::move(plane));
    }
    return MakeColourBitmap(layout.rows, layout.columns, planes);
}
