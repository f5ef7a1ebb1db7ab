/*
 * Assembles a PNG file in memory without compressing it. WriteToFile turns the bottom-up rows into
 * top-down scan lines, each led by a filter byte, wraps them with StoredZlib and emits the chunks
 * through AppendChunk. Two checksums are involved: Adler32 covers the raw scan lines inside the
 * zlib stream, Crc32 covers each chunk around it. Chunk order matters, since the palette must come
 * before the image data.
 */
#include "image/CPngImage.h"

#include "image/DibFormat.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The table is built once, on the first call. Each entry is the remainder of one byte value after
// eight shifts of the bit-reversed polynomial, which lets Crc32 take a byte at a time.
const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void AppendChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    AppendBE32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so it starts at typeAt.
    AppendBE32(out, CPngImage::Crc32(out.data() + typeAt, out.size() - typeAt));
}

} // namespace

// The inversion at both ends lets a result be passed back as crc to continue: the checksum of two
// pieces in turn equals that of the pieces joined.
uint32_t CPngImage::Crc32(const uint8_t* data, size_t size, uint32_t crc)
{
    const auto& table = CrcTable();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t CPngImage::Adler32(const uint8_t* data, size_t size)
{
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> CPngImage::StoredZlib(const std::vector<uint8_t>& data)
{
    constexpr size_t kBlock = 65535;
    std::vector<uint8_t> out{0x78, 0x01};
    size_t pos = 0;
    // The body runs once even for empty data, because the stream needs a final block. 70000 bytes
    // give a block of 65535 and a last one of 4465.
    do {
        const size_t n = std::min(kBlock, data.size() - pos);
        const bool last = pos + n == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        // The length is followed by its complement: 4465 is written as 71 11 8E EE.
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<long>(pos),
                   data.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < data.size());
    AppendBE32(out, Adler32(data.data(), data.size()));
    return out;
}

bool CPngImage::WriteToFile(const std::string& path)
{
    const CDibBlock& dib = GetBitmap();
    CDibInfo info;
    if (!GetDibInfo(dib, info))
        return RefuseWrite(path);

    const bool indexed = info.bitCount <= 8;
    const size_t width = static_cast<size_t>(info.width);
    const size_t height = static_cast<size_t>(info.height);
    // Scan lines end at the last byte with a pixel in it, without the bitmap's padding: 10 pixels
    // at 1 bit take 2 bytes here but 4 in the bitmap.
    const size_t lineBytes = indexed ? (width * info.bitCount + 7) / 8 : width * 3;

    std::vector<uint8_t> raw;
    raw.reserve((lineBytes + 1) * height);
    const uint8_t* rows = dib.data() + info.pixelOffset;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + (height - 1 - y) * info.rowBytes;
        raw.push_back(0);  // no filter
        if (indexed) {
            raw.insert(raw.end(), row, row + lineBytes);
            continue;
        }
        for (size_t x = 0; x < width; ++x) {
            uint8_t r, g, b;
            if (info.bitCount == 16) {
                const uint16_t v = GetLE16(row + 2 * x);
                // The top bits are repeated at the bottom so that the range is filled: 31 becomes
                // 255 and 16 becomes 132.
                auto five = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
                r = five((v >> 10) & 31);
                g = five((v >> 5) & 31);
                b = five(v & 31);
            } else {
                // For 32 bits the step is 4 and the fourth byte is left out, so no transparency
                // reaches the file.
                const uint8_t* q = row + x * (info.bitCount / 8);
                b = q[0];
                g = q[1];
                r = q[2];
            }
            raw.push_back(r);
            raw.push_back(g);
            raw.push_back(b);
        }
    }

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    AppendBE32(ihdr, static_cast<uint32_t>(width));
    AppendBE32(ihdr, static_cast<uint32_t>(height));
    ihdr.push_back(static_cast<uint8_t>(indexed ? info.bitCount : 8));
    ihdr.push_back(indexed ? 3 : 2);  // palette / truecolour
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    AppendChunk(out, "IHDR", ihdr);
    if (indexed) {
        std::vector<uint8_t> plte;
        for (size_t i = 0; i < info.colours; ++i) {
            const uint8_t* q = dib.data() + 40 + 4 * i;
            plte.push_back(q[2]);
            plte.push_back(q[1]);
            plte.push_back(q[0]);
        }
        AppendChunk(out, "PLTE", plte);
    }
    AppendChunk(out, "IDAT", StoredZlib(raw));
    AppendChunk(out, "IEND", {});
    if (!WriteWholeFile(path, out))
        return false;
    SetFileName(path);
    return true;
}
