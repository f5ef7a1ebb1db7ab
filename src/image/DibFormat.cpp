/*
 * Checks packed bitmaps and rewrites them in the one form the image classes work with.
 * NormalizeDib accepts several header sizes, both row orders, run-length data and bit fields, and
 * produces a 40-byte header, a full colour table and uncompressed bottom-up rows. It validates
 * everything it needs before it allocates the output, then hands compressed rows to DecodeRle and
 * masked pixels to Channel. GetDibInfo is the strict counterpart: it accepts only the uncompressed
 * bottom-up form with a 40-byte header and tells callers where its parts lie.
 */
#include "image/DibFormat.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

bool KnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The 64-bit parameters leave room for a negated 32-bit height. The sides are tested before the
// product, so the multiplication sees only small positive numbers.
bool SizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxDibDimension && height <= kMaxDibDimension &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxDibPixels;
}

// Run-length decoding into bottom-up rows. Pixels outside the picture are
// dropped; the walk ends at the end marker or when the data runs out.
void DecodeRle(const uint8_t* data, size_t size, bool four, int width, int height,
               size_t rowBytes, uint8_t* rows)
{
    size_t x = 0, y = 0;
    auto put = [&](unsigned value) {
        if (x < static_cast<size_t>(width) && y < static_cast<size_t>(height)) {
            uint8_t* row = rows + y * rowBytes;
            if (four) {
                uint8_t& b = row[x / 2];
                // Two pixels share a byte, so the other nibble has to be kept.
                b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0x0F))
                            : static_cast<uint8_t>((b & 0x0F) | (value << 4));
            } else {
                row[x] = static_cast<uint8_t>(value);
            }
        }
        // x stops just past the right edge; an overlong run is dropped there and does not wrap
        // into the next row.
        if (x <= static_cast<size_t>(width))
            ++x;
    };
    size_t pos = 0;
    while (pos + 2 <= size) {
        unsigned count = data[pos];
        unsigned value = data[pos + 1];
        pos += 2;
        // A non-zero count repeats the value; with 4 bits its two nibbles alternate, so 05 4A
        // gives 4 A 4 A 4.
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {          // end of line
            x = 0;
            ++y;
        } else if (value == 1) {   // end of bitmap
            return;
        } else if (value == 2) {   // move right and up
            // The two distance bytes are a further pair that the loop condition has not checked.
            if (pos + 2 > size)
                return;
            // x is held at the width: at 8 in a picture 10 wide, a move by 5 ends at 10, where
            // pixels are dropped until the next line.
            x = std::min<size_t>(x + data[pos], static_cast<size_t>(width));
            y += data[pos + 1];
            pos += 2;
        } else {                   // absolute run of `value` pixels
            size_t bytes = four ? (value + 1) / 2 : value;
            // A literal run that is cut short is skipped as a whole, and its pixels keep the zero
            // the caller filled in.
            if (pos + bytes > size)
                return;
            for (unsigned i = 0; i < value; ++i) {
                unsigned b = data[pos + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            // Literal runs are padded to an even length: five 4-bit pixels take 3 bytes and the
            // position moves by 4. It may pass the end, which the loop condition catches.
            pos += (bytes + 1) & ~static_cast<size_t>(1);
        }
        if (y >= static_cast<size_t>(height))
            return;
    }
}

// One channel of a bit-field pixel scaled to 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // The zero mask is handled above because its shift would be 32, which is not a valid shift for
    // this type.
    int shift = std::countr_zero(mask);
    uint32_t m = mask >> shift;
    int bits = std::bit_width(m);
    // With eight or more bits the top eight are kept. Mask 07E0 has shift 5 and 6 bits, so it
    // takes the path below.
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8)
        return static_cast<uint8_t>(v >> (bits - 8));
    // Replicate the few bits so that the full value becomes 255.
    uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits)
        out = (out << bits) | v;
    // The number of bits collected, a multiple of bits and at least 8. A 6-bit 32 is repeated to
    // 2080 in 12 bits, and dropping the lowest 4 gives 130.
    int total = ((8 + bits - 1) / bits) * bits;
    return static_cast<uint8_t>(out >> (total - 8));
}

} // namespace

// Rows are rounded up to whole 32-bit words: 20 pixels at 1 bit take 4 bytes, 100 pixels at 24
// bits take 300. The factors are widened before multiplying.
size_t DibRowBytes(int width, int bitCount)
{
    return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

void PutDibInfoHeader(uint8_t* header, int width, int height, int bitCount, uint32_t imageSize, uint32_t xppm,
                      uint32_t yppm)
{
    PutLE32(header, 40);
    PutLE32(header + 4, static_cast<uint32_t>(width));
    PutLE32(header + 8, static_cast<uint32_t>(height));
    PutLE16(header + 12, 1);
    PutLE16(header + 14, static_cast<uint32_t>(bitCount));
    PutLE32(header + 16, kRgb);
    PutLE32(header + 20, imageSize);
    PutLE32(header + 24, xppm);
    PutLE32(header + 28, yppm);
    // Zero colours used means the full table for the depth, which is how GetDibInfo reads it back.
    PutLE32(header + 32, 0);
    PutLE32(header + 36, 0);
}

// Fills info from the header and checks that the block is long enough for its table and rows. A
// negative height fails SizeAllowed, so top-down blocks are refused. info may already be filled
// when the final length check fails, so it counts only after a true result.
bool GetDibInfo(const CDibBlock& block, CDibInfo& info)
{
    if (block.size() < 40)
        return false;
    const uint8_t* p = block.data();
    int32_t width = static_cast<int32_t>(GetLE32(p + 4));
    int32_t height = static_cast<int32_t>(GetLE32(p + 8));
    int bits = GetLE16(p + 14);
    if (GetLE32(p) != 40 || GetLE32(p + 16) != kRgb || !KnownBitCount(bits) ||
        !SizeAllowed(width, height))
        return false;
    uint32_t used = GetLE32(p + 32);
    size_t colours = used ? used : (bits <= 8 ? (size_t{1} << bits) : 0);
    if (colours > 256)
        return false;
    info.width = width;
    info.height = height;
    info.bitCount = bits;
    info.colours = colours;
    info.rowBytes = DibRowBytes(width, bits);
    info.pixelOffset = 40 + 4 * colours;
    return block.size() >= info.pixelOffset + info.rowBytes * static_cast<size_t>(height);
}

// Works in two stages: header and ranges are checked first, then out is allocated and filled. A
// false result therefore leaves out empty. data must not point into out, which is cleared at once.
bool NormalizeDib(const uint8_t* data, size_t size, size_t pixelOffset, CDibBlock& out)
{
    out.clear();
    if (!data || size < 12)
        return false;
    const uint32_t headerSize = GetLE32(data);
    int64_t width = 0, height = 0;
    int bits = 0;
    uint32_t compression = kRgb;
    uint32_t used = 0;
    uint32_t xppm = 0, yppm = 0;
    size_t entrySize = 4;
    size_t tableOffset = headerSize;
    uint32_t masks[3] = {0, 0, 0};

    // The short header has unsigned 16-bit sizes, so its rows cannot be top-down, and its colour
    // entries have three bytes instead of four.
    if (headerSize == 12) {
        width = GetLE16(data + 4);
        height = GetLE16(data + 6);
        bits = GetLE16(data + 10);
        entrySize = 3;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
            return false;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        if (size < headerSize)
            return false;
        width = static_cast<int32_t>(GetLE32(data + 4));
        height = static_cast<int32_t>(GetLE32(data + 8));
        bits = GetLE16(data + 14);
        compression = GetLE32(data + 16);
        xppm = GetLE32(data + 24);
        yppm = GetLE32(data + 28);
        used = GetLE32(data + 32);
        if (!KnownBitCount(bits))
            return false;
        if (compression == kBitFields) {
            if (bits != 16 && bits != 32)
                return false;
            // A plain information header is followed by the three masks;
            // the longer headers hold them.
            if (headerSize == 40) {
                if (size < 52)
                    return false;
                tableOffset = 52;
            }
            for (int i = 0; i < 3; ++i)
                masks[i] = GetLE32(data + 40 + 4 * i);
        } else if (!(compression == kRgb || (compression == kRle8 && bits == 8) ||
                     (compression == kRle4 && bits == 4))) {
            return false;
        }
    } else {
        return false;
    }

    const bool topDown = height < 0;
    if (topDown) {
        // Run-length data has no top-down form.
        if (compression == kRle4 || compression == kRle8)
            return false;
        height = -height;
    }
    if (!SizeAllowed(width, height) || used > 256)
        return false;

    // A table may also be present above 8 bits. It is counted here so that the pixels are found
    // behind it, but it is not copied.
    const size_t inColours = used ? used : (bits <= 8 ? (size_t{1} << bits) : 0);
    const size_t tableEnd = tableOffset + inColours * entrySize;
    if (tableEnd > size)
        return false;
    const size_t pixelStart = pixelOffset == kPixelsFollowTable ? tableEnd : pixelOffset;
    // A gap between table and pixels is allowed, an overlap is not. The upper bound also keeps
    // size - pixelStart from wrapping below.
    if (pixelStart < tableEnd || pixelStart > size)
        return false;

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const size_t inRowBytes = DibRowBytes(w, bits);
    const bool rle = compression == kRle4 || compression == kRle8;
    // Compressed data cannot be measured in advance; DecodeRle stops at its end instead.
    if (!rle && inRowBytes * static_cast<size_t>(h) > size - pixelStart)
        return false;

    // Masked pixels are stored as 24 bits, since the output header has no room for masks. Any
    // 16-bit result is thus plain 5-5-5.
    const int outBits = compression == kBitFields ? 24 : bits;
    const size_t outColours = outBits <= 8 ? (size_t{1} << outBits) : 0;
    const size_t outRowBytes = DibRowBytes(w, outBits);
    const size_t outPixels = outRowBytes * static_cast<size_t>(h);
    const size_t outTable = 40;
    const size_t outPixelOffset = outTable + 4 * outColours;
    // The zero fill is needed: it supplies the row padding, the fourth byte of the colour entries
    // and the pixels a run-length stream skips.
    out.assign(outPixelOffset + outPixels, 0);

    PutDibInfoHeader(out.data(), w, h, outBits, static_cast<uint32_t>(outPixels), xppm, yppm);

    // Colours the file leaves out stay black, so every pixel value has one.
    for (size_t i = 0; i < std::min(inColours, outColours); ++i) {
        // The smaller count limits the loop, because a 1-bit file may state 16 colours while the
        // output has room for two.
        const uint8_t* in = data + tableOffset + i * entrySize;
        uint8_t* o = out.data() + outTable + 4 * i;
        o[0] = in[0];
        o[1] = in[1];
        o[2] = in[2];
    }

    uint8_t* rows = out.data() + outPixelOffset;
    const uint8_t* pixels = data + pixelStart;
    if (rle) {
        size_t available = size - pixelStart;
        // Only headers of 40 bytes or more can be compressed, so this field exists here. A stated
        // size can shorten the data but not extend it past the block.
        uint32_t stated = GetLE32(data + 20);
        if (stated != 0 && stated < available)
            available = stated;
        DecodeRle(pixels, available, compression == kRle4, w, h, outRowBytes, rows);
        return true;
    }
    for (int y = 0; y < h; ++y) {
        // A top-down source is read from its end: with three rows, output row 0 takes input row 2.
        const uint8_t* in = pixels + static_cast<size_t>(topDown ? h - 1 - y : y) * inRowBytes;
        uint8_t* o = rows + static_cast<size_t>(y) * outRowBytes;
        if (compression != kBitFields) {
            // Without masks the depth is unchanged, so input and output rows have the same length.
            std::memcpy(o, in, inRowBytes);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            uint32_t v = bits == 16 ? GetLE16(in + 2 * x) : GetLE32(in + 4 * x);
            // The masks come as red, green, blue while the pixel is stored blue first.
            o[3 * x + 0] = Channel(v, masks[2]);
            o[3 * x + 1] = Channel(v, masks[1]);
            o[3 * x + 2] = Channel(v, masks[0]);
        }
    }
    return true;
}
