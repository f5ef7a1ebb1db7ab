/*
 * Converts incoming bitmaps to one normal form and derives size and palette from it. ReadFromFile
 * strips the 14-byte file header, and both it and ReplaceBitmap pass the rest through
 * NormalizeDib; Refresh then re-reads m_width, m_height and m_palette from m_bitmap. Those three
 * are copies, so m_bitmap must not change without a Refresh. Saving goes the other way:
 * GetBitmapFileBytes puts a file header before the stored block, and WriteToFile hands the bytes
 * to the base class.
 */
#include "image/CDibImage.h"

#include "image/DibFormat.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <utility>

namespace {

constexpr size_t kFileHeaderSize = 14;
// Above the largest picture we accept (2^24 pixels at 32 bits) with room
// for headers; anything larger is refused before it is read.
constexpr size_t kMaxBitmapFile = (size_t{1} << 26) + 4096;

} // namespace

CDibImage::CDibImage(CDibBlock block)
{
    ReplaceBitmap(std::move(block));
}

CImageSize CDibImage::GetSize() const
{
    return {m_width, m_height};
}

const CPalette& CDibImage::GetPalette() const
{
    return m_palette;
}

const CDibBlock& CDibImage::GetBitmap() const
{
    return m_bitmap;
}

int CDibImage::GetBitCount() const
{
    return m_bitmap.size() >= 40 ? GetLE16(m_bitmap.data() + 14) : 0;
}

bool CDibImage::Refresh()
{
    m_width = m_height = 0;
    m_palette.clear();
    CDibInfo info;
    if (!GetDibInfo(m_bitmap, info))
        return false;
    m_width = static_cast<uint16_t>(info.width);
    m_height = static_cast<uint16_t>(info.height);
    m_palette.resize(info.colours);
    for (size_t i = 0; i < info.colours; ++i) {
        // Table entries lie in the order blue, green, red, so the indices run backwards.
        const uint8_t* q = m_bitmap.data() + 40 + 4 * i;
        m_palette[i] = {q[2], q[1], q[0], 0};
    }
    return true;
}

bool CDibImage::ReplaceBitmap(CDibBlock block)
{
    CDibBlock normal;
    // NormalizeDib empties its output before it checks anything, so a refused block leaves normal
    // empty and the old bitmap is dropped.
    bool ok = NormalizeDib(block.data(), block.size(), kPixelsFollowTable, normal);
    m_bitmap = std::move(normal);
    // Refresh stands first so that it runs even when ok is false; otherwise the old size and
    // palette would outlive the bitmap.
    return Refresh() && ok;
}

bool CDibImage::ReadFromFile(const std::string& path)
{
    std::vector<uint8_t> file;
    if (!ReadWholeFile(path, kMaxBitmapFile, file))
        return false;
    // Decoding goes into a local block, so a refused file leaves the current bitmap as it was.
    CDibBlock normal;
    bool ok = file.size() >= kFileHeaderSize && file[0] == 'B' && file[1] == 'M';
    if (ok) {
        // The pixel offset counts from the start of the file; 0 is taken
        // to mean the rows follow the colour table, as some writers leave it.
        uint32_t offset = GetLE32(file.data() + 10);
        size_t pixels = offset == 0 ? kPixelsFollowTable : static_cast<size_t>(offset);
        // Offsets 1 to 13 would wrap the unsigned subtraction below. A 1-bit file with offset 62
        // gives 48: the 40-byte header plus two 4-byte colours.
        if (offset != 0 && offset < kFileHeaderSize)
            ok = false;
        else if (offset != 0)
            pixels -= kFileHeaderSize;
        ok = ok && NormalizeDib(file.data() + kFileHeaderSize, file.size() - kFileHeaderSize,
                                pixels, normal);
    }
    if (!ok) {
        ShowError(kMsgCannotLoad, path.c_str());
        return false;
    }
    m_bitmap = std::move(normal);
    Refresh();
    SetFileName(path);
    return true;
}

bool CDibImage::WriteToFile(const std::string& path)
{
    std::vector<uint8_t> out = GetBitmapFileBytes();
    if (out.empty())
        return RefuseWrite(path);
    if (!WriteWholeFile(path, out))
        return false;
    SetFileName(path);
    return true;
}

std::vector<uint8_t> CDibImage::GetBitmapFileBytes() const
{
    CDibInfo info;
    if (!GetDibInfo(m_bitmap, info))
        return {};
    const size_t table = 4 * info.colours;
    const size_t pixels = info.rowBytes * static_cast<size_t>(info.height);
    std::vector<uint8_t> out(kFileHeaderSize + 40 + table + pixels);
    out[0] = 'B';
    out[1] = 'M';
    PutLE32(out.data() + 2, static_cast<uint32_t>(out.size()));
    PutLE32(out.data() + 10, static_cast<uint32_t>(kFileHeaderSize + 40 + table));
    // Only the computed length is copied, so extra bytes after the rows stay out of the file;
    // GetDibInfo has checked that the block holds that much.
    std::copy(m_bitmap.begin(), m_bitmap.begin() + static_cast<long>(40 + table + pixels),
              out.begin() + kFileHeaderSize);
    PutLE32(out.data() + kFileHeaderSize + 20, static_cast<uint32_t>(pixels));
    return out;
}

bool CDibImage::RefuseWrite(const std::string& path)
{
    ShowError(kMsgCannotSave, path.c_str());
    return false;
}
