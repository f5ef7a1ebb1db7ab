// Screen images of the rk-3100/RKC-5600 line: the byte scan with its start
// corners, directions and bit order, and the bitmaps made of the planes;
// the numbers of the older 8-byte form.

#include "test_familya_support.h"

#include "familya/CTlv3Display.h"
#include "familya/ScreenBitmap.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace fa;

namespace {

std::vector<uint8_t> ByteList(std::initializer_list<int> values)
{
    std::vector<uint8_t> v;
    for (int x : values)
        v.push_back(static_cast<uint8_t>(x));
    return v;
}

uint32_t Le32(const CDibBlock& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The screen header: rows, columns, corner, direction, bit order, planes.
std::string ScreenHeader(const char* code, int rows, int columns, int corner, char direction, bool reversed,
                         int planes = 1)
{
    return Header(code, {{2, Byte(rows)},
                         {3, Byte(columns)},
                         {4, Byte(corner)},
                         {5, std::string(1, direction)},
                         {6, Byte(0)},
                         {7, reversed ? "R" : "N"},
                         {8, Byte(planes)}});
}

} // namespace

TEST(ScreenScan, CornersDirectionsAndWrapping)
{
    // 3 rows of 2 bytes; the data bytes are 1 ... 6, the result is row 0
    // first.
    const std::vector<uint8_t> data = ByteList({1, 2, 3, 4, 5, 6});
    struct Case {
        int corner;
        char direction;
        std::vector<uint8_t> rows;
        const char* why;
    } cases[] = {
        {1, 'U', ByteList({1, 4, 2, 5, 3, 6}), "column 0 from row 0 up, then column 1"},
        {0, 'R', ByteList({5, 6, 3, 4, 1, 2}), "last row from the left, then the row below"},
        {16, 'L', ByteList({6, 5, 4, 3, 2, 1}), "last row from the right"},
        {17, 'U', ByteList({4, 1, 5, 2, 6, 3}), "last column from row 0 up, then the column before"},
        {0, 'D', ByteList({3, 6, 2, 5, 1, 4}), "column 0 from the last row down, then column 1"},
        {9, 'R', ByteList({5, 6, 0, 0, 0, 0}), "an unknown corner starts at row 0 and never steps on"},
        {1, '?', ByteList({6, 0, 0, 0, 0, 0}), "no direction: every byte on the same place"},
    };
    for (const Case& c : cases) {
        CScreenLayout layout;
        layout.rows = 3;
        layout.columns = 16;
        layout.corner = static_cast<uint8_t>(c.corner);
        layout.direction = static_cast<uint8_t>(c.direction);
        EXPECT_EQ(DecodeScreenPlane(layout, data.data(), static_cast<uint32_t>(data.size())), c.rows) << c.why;
    }
}

TEST(ScreenScan, CornerZeroUpGoesToTheLastRowThenRowZeroOfTheNextColumn)
{
    CScreenLayout layout;
    layout.rows = 3;
    layout.columns = 16;
    layout.corner = 0;
    layout.direction = 'U';
    const std::vector<uint8_t> data = ByteList({1, 2});
    std::vector<uint8_t> rows = DecodeScreenPlane(layout, data.data(), 2);
    EXPECT_EQ(rows, ByteList({0, 2, 0, 0, 1, 0}));
}

TEST(ScreenScan, ReversedBitsAndBytesBeyondThePlane)
{
    CScreenLayout layout;
    layout.rows = 1;
    layout.columns = 16;
    layout.corner = 1;
    layout.direction = 'R';
    layout.reversed = true;
    const std::vector<uint8_t> data = ByteList({0x01, 0xA0, 0x0F, 0x3C});
    EXPECT_EQ(DecodeScreenPlane(layout, data.data(), 2), ByteList({0x80, 0x05}));
    layout.reversed = false;
    EXPECT_EQ(DecodeScreenPlane(layout, data.data(), 2), ByteList({0x01, 0xA0}));
    // Four bytes for a plane of two: the scan wraps (the later bytes land
    // on byte column 1 again) and nothing is written outside the plane.
    EXPECT_EQ(DecodeScreenPlane(layout, data.data(), 4), ByteList({0x01, 0x3C}));
}

TEST(ScreenBitmap, MonochromeBitmapBlock)
{
    // 2 rows of 40 pixels: 5 bytes a row, 8 in the bitmap.
    CScreenLayout layout;
    layout.rows = 2;
    layout.columns = 40;
    std::vector<uint8_t> plane = ByteList({0x80, 0, 0, 0, 0x01, 0xFF, 0, 0, 0, 0});
    CDibBlock dib = MakeMonochromeBitmap(2, 40, plane);
    ASSERT_EQ(dib.size(), (2u * 2 + 2 + 10) * 4);
    EXPECT_EQ(Le32(dib, 0), 40u);
    EXPECT_EQ(Le32(dib, 4), 40u);
    EXPECT_EQ(Le32(dib, 8), 2u);
    EXPECT_EQ(dib[12] | dib[13] << 8, 1);
    EXPECT_EQ(dib[14] | dib[15] << 8, 1);
    for (size_t at = 16; at < 40; ++at)
        EXPECT_EQ(dib[at], 0) << at;
    // White, then black.
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.begin() + 48), ByteList({255, 255, 255, 0, 0, 0, 0, 0}));
    // Decoded row 0 is the first (bottom) bitmap row, padded with zeros.
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 48, dib.end()),
              ByteList({0x80, 0, 0, 0, 0x01, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ScreenBitmap, ColourBitmapOrsThePlanesAndHasTheStatedTable)
{
    // 1 row of 8 pixels, planes of colours 1, 2 and 4.
    std::vector<CScreenPlane> planes(3);
    planes[0] = {1, ByteList({0xF0})};
    planes[1] = {2, ByteList({0xCC})};
    planes[2] = {4, ByteList({0x81})};
    CDibBlock dib = MakeColourBitmap(1, 8, planes);
    ASSERT_EQ(dib.size(), (1u * 1 + 16 + 10) * 4);
    EXPECT_EQ(dib[14], 4);
    const uint8_t* table = dib.data() + 40;
    auto entry = [&](int i) { return std::vector<uint8_t>(table + 4 * i, table + 4 * i + 4); };
    EXPECT_EQ(entry(0), ByteList({255, 255, 255, 0}));
    EXPECT_EQ(entry(1), ByteList({255, 0, 0, 0}));
    EXPECT_EQ(entry(2), ByteList({0, 128, 0, 0}));
    EXPECT_EQ(entry(4), ByteList({0, 0, 255, 0}));
    EXPECT_EQ(entry(7), ByteList({255, 128, 255, 0}));
    EXPECT_EQ(entry(8), ByteList({0, 0, 0, 0}));
    EXPECT_EQ(entry(15), ByteList({0, 0, 0, 0}));
    // Pixels: 1|2|4, 1|2, 1, 1|2 ... left pixel in the high nibble.
    //   bits:  plane1 11110000, plane2 11001100, plane4 10000001
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 104, dib.end()), ByteList({0x73, 0x11, 0x22, 0x04}));
}

TEST(ScreenBitmap, ScreenItemsMakeTheirBitmapFromWhatArrived)
{
    // A 2 x 16 monochrome screen in natural order (corner 0, "R").
    std::string data = std::string("\x11\x22\x33\x44", 4);
    auto mono = ReadWireItem(Frame(ScreenHeader("DD", 2, 16, 0, 'R', false)) + Frame(data));
    ASSERT_TRUE(mono);
    CDibBlock dib = mono->MakeScreenBitmap();
    ASSERT_EQ(dib.size(), (1u * 2 + 2 + 10) * 4);
    // The first row sent is the top line, which is the last bitmap row.
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 48, dib.end()), ByteList({0x33, 0x44, 0, 0, 0x11, 0x22, 0, 0}));

    // Two colour planes; the colour bytes are outside the checksum.
    std::string header = ScreenHeader("DC", 1, 8, 1, 'R', false, 2);
    auto colour = ReadWireItem(Frame(header) + Frame("\x01\xF0", 1) + Frame("\x04\x3C", 1));
    ASSERT_TRUE(colour);
    dib = colour->MakeScreenBitmap();
    ASSERT_EQ(dib.size(), (1u + 16 + 10) * 4);
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 104, dib.end()), ByteList({0x11, 0x55, 0x44, 0x00}));
    auto* display = dynamic_cast<CTlv3DisplayColor*>(colour.get());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->PlaneColour(1), 4);
    EXPECT_EQ(display->CopyPixels(1), ByteList({0x3C}));
}

TEST(ScreenBitmap, ImpossibleScreenHeadersAreRefused)
{
    struct Case {
        std::string header;
        const char* why;
    } cases[] = {
        {ScreenHeader("DD", 0, 128, 0, 'R', false), "no rows"},
        {ScreenHeader("DD", 64, 0, 0, 'R', false), "no columns"},
        {ScreenHeader("DD", 64, 4, 0, 'R', false), "fewer than 8 columns"},
        {ScreenHeader("DC", 64, 12, 0, 'R', false, 1), "columns that are no whole bytes"},
    };
    for (const Case& c : cases) {
        CMessageRecorder messages;
        EXPECT_FALSE(ReadWireItem(Frame(c.header) + Frame(std::string(64, '\0'))) != nullptr) << c.why;
        EXPECT_EQ(messages.Ids(), std::vector<long>{6003}) << c.why;
    }
}

TEST(FamilyANumbers, SignExponentAndFraction)
{
    struct Case {
        std::string source;
        std::string expected;
        const char* why;
    } cases[] = {
        // 1.5 (flags 1: exponent +E, E = 0): exponent 100.
        {std::string("\x11\x50\0\0\0\0\0\x00", 8), std::string("\x01\x50\0\0\0\0\0\0\x01\x00", 10), "1.5"},
        // -2.5E+12 (flags 6): negative, exponent 112.
        {std::string("\x26\x50\0\0\0\0\0\x12", 8), std::string("\x02\x50\0\0\0\0\0\0\x51\x12", 10), "-2.5E12"},
        // -1.25E-3 (flags 5, E = 97): negative, exponent 097.
        {std::string("\x15\x25\0\0\0\0\0\x97", 8), std::string("\x01\x25\0\0\0\0\0\0\x50\x97", 10), "-1.25E-3"},
        // 3E-1 (flags 0): exponent 099, not negative.
        {std::string("\x30\0\0\0\0\0\0\x99", 8), std::string("\x03\0\0\0\0\0\0\0\x00\x99", 10), "0.3"},
        // A fraction 1 2/3 (nibbles 1, B, 2, B, 3; count 4 in byte 7's low nibble).
        {std::string("\x11\xB2\xB3\0\0\0\0\xA4", 8), std::string("\x01\xB2\xB3\0\0\0\0\0\x0A\x04", 10), "1 2/3"},
        // A negative fraction (flags 6).
        {std::string("\x16\xB2\0\0\0\0\0\xA2", 8), std::string("\x01\xB2\0\0\0\0\0\0\x5A\x02", 10), "-1/2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Converted(c.source), c.expected) << c.why;
}
