#pragma once
// An image held as one packed device-independent bitmap, with the palette
// made from its colour table and its size. Reads and writes Windows bitmap
// files; CTiffImage, CPcxImage and CPngImage replace only the writing.
//
// Every bitmap the object takes, from a file or from a screen capture, is
// kept in one form (see DibFormat.h): 40-byte information header, full
// colour table, bottom-up rows. So whatever was read can be saved in any
// format, and code drawing the bitmap needs to know only that form.

#include "image/CImageFile.h"

class CDibImage : public CImageFile {
public:
    CDibImage() = default;
    // Takes a packed bitmap (information header, colour table, pixel
    // rows), such as a screen capture makes. When the block is not a
    // usable bitmap the image stays empty (GetBitmap().empty()).
    explicit CDibImage(CDibBlock block);

    CImageSize GetSize() const override;
    const CPalette& GetPalette() const override;
    const CDibBlock& GetBitmap() const override;
    bool IsEmpty() const { return m_bitmap.empty(); }

    // Reads a bitmap file (".bmp", ".dib"). Failures show "Nejde zavést ±
    // %s" (6001), or 6000 when the file cannot be opened; the image then
    // keeps what it held before.
    bool ReadFromFile(const std::string& path) override;
    // Writes a bitmap file; 6000 / 6002 on failure.
    bool WriteToFile(const std::string& path) override;
    // The bytes of the bitmap file WriteToFile writes (what the clipboard
    // offers as BMP data); empty when there is no bitmap.
    std::vector<uint8_t> GetBitmapFileBytes() const;
    bool Refresh() override;
    bool ReplaceBitmap(CDibBlock block) override;

    // The bits per pixel of the bitmap, 0 when there is none.
    int GetBitCount() const;

protected:
    // Shows "Nejde uložit ± %s" (6002) for path: the writers' common
    // refusal of a bitmap they cannot store.
    static bool RefuseWrite(const std::string& path);

private:
    CDibBlock m_bitmap;
    CPalette m_palette;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};
