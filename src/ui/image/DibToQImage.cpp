/*
 * Converts a packed bitmap block to a QImage row by row, turning the rows over. GetDibInfo
 * supplies the measures first, and a block it refuses gives a null image.
 */
#include "ui/image/DibToQImage.h"

#include "image/DibFormat.h"

QImage DibToQImage(const CDibBlock& block)
{
    CDibInfo info;
    if (!GetDibInfo(block, info))
        return {};
    const int bits = info.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return {};
    const bool indexed = bits != 24;
    // QImage has no 4-bit format, so 4-bit pixels are widened to one byte each in an Indexed8
    // image.
    QImage image(info.width, info.height,
                 bits == 1 ? QImage::Format_Mono : (indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32));
    if (image.isNull())
        return {};
    if (indexed) {
        QList<QRgb> table;
        for (size_t i = 0; i < info.colours; ++i) {
            // Entries are four bytes long, in the order blue, green, red; the fourth byte is
            // ignored.
            const uint8_t* q = block.data() + 40 + 4 * i;
            table << qRgb(q[2], q[1], q[0]);
        }
        image.setColorTable(table);
    }
    const size_t w = static_cast<size_t>(info.width);
    for (int y = 0; y < info.height; ++y) {
        // Bottom-up: the last row of the block is the top line.
        const uint8_t* row = block.data() + info.pixelOffset +
                             static_cast<size_t>(info.height - 1 - y) * info.rowBytes;
        uchar* line = image.scanLine(y);
        switch (bits) {
        case 1: // the same bit order: leftmost pixel in the high bit
            // Copies only bytes that hold pixels: a width of 10 takes (10 + 7) / 8 = 2.
            std::copy(row, row + (w + 7) / 8, line);
            break;
        case 4:
            // The high half comes first: byte 0x3A gives pixel 3, then pixel 10.
            for (size_t x = 0; x < w; ++x)
                line[x] = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
            break;
        case 8:
            std::copy(row, row + w, line);
            break;
        default: {
            auto* out = reinterpret_cast<QRgb*>(line);
            for (size_t x = 0; x < w; ++x)
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
        }
    }
    return image;
}
