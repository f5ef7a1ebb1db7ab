/*
 * Turns small index functions such as MonoPattern into bottom-up DIB blocks and maps their pixels
 * back to RGB, so that a test can compare a decoded file with the picture it started from.
 * MakeCaptureDib takes its table from CaptureColour, and DibPixel undoes the same row flip and bit
 * packing, using the layout GetDibInfo reports. WritePpm and MagickConvert supply pictures from
 * outside: the first stores a plain RGB source, the second turns it into the form a test asks for.
 */
#include "ImageTestHelpers.h"

#include "image/DibFormat.h"
#include "platform/ByteOrder.h"

#include <cstdlib>
#include <fstream>

CRgb CaptureColour(int index, int bits)
{
    const int last = (1 << bits) - 1;
    if (index == 0)
        return {255, 255, 255};
    if (index == last)
        return {0, 0, 0};
    return {static_cast<uint8_t>(index & 4 ? 255 : 0), static_cast<uint8_t>(index & 2 ? 128 : 0),
            static_cast<uint8_t>(index & 1 ? 255 : 0)};
}

CDibBlock MakeCaptureDib(int width, int height, int bits, const std::function<int(int, int)>& pixel)
{
    const int colours = 1 << bits;
    // Rows are padded to whole 32-bit units: width 20 at 4 bits is 80 bits, so (80 + 31) / 32 * 4
    // gives 12 bytes.
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // Zero filling matters: pixels are ORed in below, and the compression and image-size fields
    // stay 0.
    CDibBlock dib(40 + 4 * colours + rowBytes * height, 0);
    PutLE32(dib.data(), 40);
    PutLE32(dib.data() + 4, width);
    PutLE32(dib.data() + 8, height);
    PutLE16(dib.data() + 12, 1);
    PutLE16(dib.data() + 14, bits);
    for (int i = 0; i < colours; ++i) {
        CRgb c = CaptureColour(i, bits);
        dib[40 + 4 * i] = c[2];
        dib[41 + 4 * i] = c[1];
        dib[42 + 4 * i] = c[0];
    }
    uint8_t* rows = dib.data() + 40 + 4 * colours;
    for (int y = 0; y < height; ++y) {
        // The bottom line is stored first, so y = 0 lands in the last row.
        uint8_t* row = rows + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            int v = pixel(x, y);
            if (bits == 1)
                row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
            else
                row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4));
        }
    }
    return dib;
}

CRgb DibPixel(const CDibBlock& dib, int x, int y)
{
    CDibInfo info;
    // A refused block gives an odd colour that no capture table contains, so comparisons with
    // captures fail instead of reading out of bounds.
    if (!GetDibInfo(dib, info))
        return {1, 2, 3};
    const uint8_t* row = dib.data() + info.pixelOffset +
                         static_cast<size_t>(info.height - 1 - y) * info.rowBytes;
    auto table = [&](unsigned i) -> CRgb {
        const uint8_t* q = dib.data() + 40 + 4 * i;
        return {q[2], q[1], q[0]};
    };
    switch (info.bitCount) {
    case 1:
        return table((row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return table(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
    case 8:
        return table(row[x]);
    case 16: {
        unsigned v = GetLE16(row + 2 * x);
        // Repeating the top bits at the bottom spreads 0..31 over 0..255: 31 becomes 255, 16
        // becomes 132.
        auto five = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
        return {five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31)};
    }
    default: {
        const uint8_t* q = row + x * (info.bitCount / 8);
        return {q[2], q[1], q[0]};
    }
    }
}

int MonoPattern(int x, int y)
{
    if (y < 4)
        return 0;                       // white band at the top
    if (y >= 60)
        return 1;                       // black band at the bottom
    if (x == y)
        return 1;                       // a diagonal line
    return (x >= 96 && y < 20) ? 1 : 0; // a black block at the top right
}

int ColourPattern(int x, int y)
{
    // Blocks of 8 x 8 pixels; stepping by 3 per block row makes a vertical flip visible.
    return ((x / 8) + (y / 8) * 3) % 16;
}

bool MagickConvert(const std::string& arguments)
{
    std::string convert = MagickTool("convert");
    if (convert.empty())
        return false;
    std::string command = Quoted(convert) + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

bool WritePpm(const std::string& path, int width, int height, const std::function<CRgb(int, int)>& pixel)
{
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            CRgb c = pixel(x, y);
            f.write(reinterpret_cast<const char*>(c.data()), 3);
        }
    return static_cast<bool>(f);
}
