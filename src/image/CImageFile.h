#pragma once
// Base of the image objects: a file object that knows its file name and
// the operations every image kind offers. The base holds no picture (size
// 0 x 0, no palette, no bitmap); CDibImage and the writers derived from it
// fill in the rest.
//
// The base also owns the file access all image kinds share, so that every
// format opens, reads, writes and reports failures the same way.

#include "platform/DibBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CImageSize {
    int width = 0;
    int height = 0;
};

// One colour of a logical palette.
struct CPaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};
using CPalette = std::vector<CPaletteEntry>;

class CImageFile {
public:
    CImageFile() = default;
    virtual ~CImageFile() = default;
    CImageFile(const CImageFile&) = default;
    CImageFile& operator=(const CImageFile&) = default;

    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }

    virtual CImageSize GetSize() const;
    // Empty when the image has none.
    virtual const CPalette& GetPalette() const;
    virtual const CDibBlock& GetBitmap() const;
    // Read / write the file at path. Failures have shown their message.
    virtual bool ReadFromFile(const std::string& path);
    virtual bool WriteToFile(const std::string& path);
    // Re-read size and palette after the bitmap changed.
    virtual bool Refresh();
    // Take a new bitmap, dropping the old one. False (and no bitmap) when
    // the block is not a usable bitmap.
    virtual bool ReplaceBitmap(CDibBlock block);

protected:
    // Replaces the file at path with bytes through the program's save
    // routine (platform/SaveFile.h): a failed save never destroys the
    // previous file. Cannot create: "Nejde otevřít± %s" (6000); a file
    // that may not be replaced, a write or rename error: "Nejde uložit ±
    // %s" (6002); each with the reason.
    static bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
    // Reads the whole file at path into bytes; a FIFO or device as far as
    // it goes. Cannot open: 6000. Read error or more than maxSize bytes:
    // "Nejde zavést ± %s" (6001). With the reason.
    static bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes);

private:
    std::string m_fileName;
};
