// TIFF, PCX and PNG writers: the bytes they produce, the pictures an
// independent reader sees in them, and what happens to the old file.

#include "ImageTestHelpers.h"

#include "image/CDibImage.h"
#include "image/CPcxImage.h"
#include "image/CPngImage.h"
#include "image/CTiffImage.h"
#include "image/DibFormat.h"
#include "platform/ByteOrder.h"
#include "image/ImageFormat.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>

namespace {

const uint8_t* U(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

std::vector<uint8_t> Encode(std::vector<uint8_t> line)
{
    std::vector<uint8_t> out;
    CPcxImage::EncodeLine(line.data(), line.size(), out);
    return out;
}

std::vector<std::string> DirEntries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// ImageMagick's picture of the file equals the bitmap's, pixel by pixel
// (tolerance 1 for 16-bit colour maps scaled to 8 bits).
void ExpectMagickSees(const std::string& path, const CDibBlock& dib)
{
    CDecoded d;
    ASSERT_TRUE(MagickDecode(path, d)) << path;
    CDibInfo info;
    ASSERT_TRUE(GetDibInfo(dib, info));
    ASSERT_EQ(d.width, info.width);
    ASSERT_EQ(d.height, info.height);
    int wrong = 0;
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            CRgb want = DibPixel(dib, x, y), got = d.At(x, y);
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same = same && std::abs(want[k] - got[k]) <= 1;
            if (!same && ++wrong < 5)
                ADD_FAILURE() << path << ": pixel " << x << "," << y << " is " << int(got[0]) << ","
                              << int(got[1]) << "," << int(got[2]) << " instead of " << int(want[0])
                              << "," << int(want[1]) << "," << int(want[2]);
        }
}

} // namespace

TEST(ImageFormat, ByExtension)
{
    const struct {
        const char* path;
        EImageFormat format;
    } cases[] = {
        {"a.bmp", EImageFormat::Bitmap}, {"/x/A.BMP", EImageFormat::Bitmap},
        {"a.Dib", EImageFormat::Bitmap}, {"shot.TIF", EImageFormat::Tiff},
        {"shot.pcx", EImageFormat::Pcx},  {"shot.PNG", EImageFormat::Png},
        {"shot.tiff", EImageFormat::None}, {"shot.bmp.txt", EImageFormat::None},
        {"shot", EImageFormat::None},      {"dir.bmp/shot", EImageFormat::None},
        {".bmp", EImageFormat::Bitmap},    {"shot.", EImageFormat::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImageFormat(c.path), c.format) << c.path;
}

TEST(TiffImage, MonochromeCaptureFile)
{
    CTempDir dir;
    CMessageRecorder rec;
    CDibImage capture(MakeCaptureDib(128, 64, 1, MonoPattern));
    const std::string path = dir.File("shot.tif");
    ASSERT_TRUE(WriteImage(capture, path));
    const std::string f = ReadFileBytes(path);
    ASSERT_EQ(f.size(), 1210u);
    const uint8_t* p = U(f);
    EXPECT_EQ(f.substr(0, 2), "II");
    EXPECT_EQ(GetLE16(p + 2), 42);
    EXPECT_EQ(GetLE32(p + 4), 8u);
    EXPECT_EQ(GetLE16(p + 8), 13);
    const uint16_t tags[] = {254, 256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(GetLE16(p + 10 + 12 * i), tags[i]);
    EXPECT_EQ(GetLE16(p + 30), 128);        // width
    EXPECT_EQ(GetLE16(p + 42), 64);         // height
    EXPECT_EQ(GetLE16(p + 54), 1);          // bits per sample
    EXPECT_EQ(GetLE16(p + 66), 1);          // no compression
    EXPECT_EQ(GetLE16(p + 78), 0);          // WhiteIsZero: colour 0 is white
    EXPECT_EQ(GetLE32(p + 90), 186u);       // strip offset
    EXPECT_EQ(GetLE32(p + 114), 64u);       // rows per strip
    EXPECT_EQ(GetLE32(p + 126), 1024u);     // strip bytes
    EXPECT_EQ(GetLE32(p + 138), 170u);
    EXPECT_EQ(GetLE32(p + 150), 178u);
    EXPECT_EQ(GetLE16(p + 162), 2);         // inch
    EXPECT_EQ(GetLE32(p + 166), 0u);        // no next directory
    for (int at : {170, 178}) {
        EXPECT_EQ(GetLE32(p + at), 720000u);
        EXPECT_EQ(GetLE32(p + at + 4), 10000u);
    }
    // Top line first: the white band, then black pixels where the picture has them.
    EXPECT_EQ(f.substr(186, 16), std::string(16, '\0'));
    EXPECT_EQ(f.substr(186 + 63 * 16, 16), std::string(16, '\xff'));
    EXPECT_EQ(static_cast<uint8_t>(f[186 + 5 * 16]), 0x04);  // diagonal pixel (5,5)
    EXPECT_TRUE(rec.Records().empty());

    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    ExpectMagickSees(path, capture.GetBitmap());
}

TEST(TiffImage, ColourCaptureFile)
{
    CTempDir dir;
    CDibImage capture(MakeCaptureDib(128, 64, 4, ColourPattern));
    const std::string path = dir.File("colour.tif");
    ASSERT_TRUE(WriteImage(capture, path));
    const std::string f = ReadFileBytes(path);
    ASSERT_EQ(f.size(), 294u + 64 * 64);
    const uint8_t* p = U(f);
    EXPECT_EQ(GetLE16(p + 8), 14);
    EXPECT_EQ(GetLE16(p + 10 + 12 * 13), 320);  // colour map entry last
    EXPECT_EQ(GetLE32(p + 10 + 12 * 13 + 4), 48u);
    EXPECT_EQ(GetLE32(p + 10 + 12 * 13 + 8), 198u);
    EXPECT_EQ(GetLE16(p + 54), 4);
    EXPECT_EQ(GetLE16(p + 78), 3);               // palette
    EXPECT_EQ(GetLE32(p + 90), 294u);
    EXPECT_EQ(GetLE16(p + 106 + 2), 3);          // rows per strip is a SHORT
    EXPECT_EQ(GetLE16(p + 114), 64);
    EXPECT_EQ(GetLE32(p + 126), 64u * 64);
    EXPECT_EQ(GetLE32(p + 178), 0u);
    EXPECT_EQ(GetLE32(p + 182), 720000u);
    EXPECT_EQ(GetLE32(p + 190), 720000u);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(GetLE16(p + 198 + 32 * channel), 0xFF00);      // white
        EXPECT_EQ(GetLE16(p + 198 + 32 * channel + 30), 0);      // black
    }
    EXPECT_EQ(GetLE16(p + 198 + 2 * 3), 0);          // colour 3: red 0
    EXPECT_EQ(GetLE16(p + 198 + 32 + 2 * 3), 0x8000);  // green 128
    EXPECT_EQ(GetLE16(p + 198 + 64 + 2 * 3), 0xFF00);  // blue 255
    // Top line first, two pixels a byte, left one high.
    EXPECT_EQ(static_cast<uint8_t>(f[294]), 0x00);
    EXPECT_EQ(static_cast<uint8_t>(f[294 + 4]), 0x11);

    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    ExpectMagickSees(path, capture.GetBitmap());
}

TEST(PcxImage, LineEncoding)
{
    const struct {
        std::vector<uint8_t> line;
        std::vector<uint8_t> encoded;
    } cases[] = {
        {std::vector<uint8_t>(70, 0x00), {0xC0 + 63, 0x00, 0xC0 + 7, 0x00}},
        {{0xC5}, {0xC1, 0xC5}},
        {{0xC0, 0x3F, 0xBF}, {0xC1, 0xC0, 0x3F, 0xBF}},
        {{1, 2, 2, 3, 3, 3}, {1, 0xC2, 2, 0xC3, 3}},
        {std::vector<uint8_t>(63, 0xFF), {0xFF, 0xFF}},
        {std::vector<uint8_t>(64, 0x41), {0xFF, 0x41, 0x41}},
        {std::vector<uint8_t>(126, 0xE0), {0xFF, 0xE0, 0xFF, 0xE0}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.line), c.encoded) << c.line.size();
}

TEST(PcxImage, MonochromeCaptureFile)
{
    CTempDir dir;
    CDibImage capture(MakeCaptureDib(128, 64, 1, MonoPattern));
    const std::string path = dir.File("shot.pcx");
    ASSERT_TRUE(WriteImage(capture, path));
    const std::string f = ReadFileBytes(path);
    ASSERT_GT(f.size(), 128u);
    const uint8_t* p = U(f);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 5);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[3], 1);
    EXPECT_EQ(GetLE32(p + 4), 0u);
    EXPECT_EQ(GetLE16(p + 8), 127);
    EXPECT_EQ(GetLE16(p + 10), 63);
    EXPECT_EQ(GetLE16(p + 12), 300);
    EXPECT_EQ(GetLE16(p + 14), 300);
    // Palette as the colour table: white, then black; rows as the bitmap holds them.
    EXPECT_EQ(f.substr(16, 6), std::string("\xff\xff\xff\0\0\0", 6));
    EXPECT_EQ(f.substr(22, 42), std::string(42, '\0'));
    EXPECT_EQ(p[64], 0);
    EXPECT_EQ(p[65], 1);
    EXPECT_EQ(GetLE16(p + 66), 16);
    EXPECT_EQ(GetLE16(p + 68), 1);
    EXPECT_EQ(f.substr(70, 58), std::string(58, '\0'));
    // Top line first; a blank row is one run of 16 zero bytes, each row its own runs.
    EXPECT_EQ(f.substr(128, 8), std::string("\xD0\0\xD0\0\xD0\0\xD0\0", 8));
    EXPECT_EQ(f.substr(f.size() - 4), "\xD0\xFF\xD0\xFF");  // black band

    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    ExpectMagickSees(path, capture.GetBitmap());
}

TEST(PcxImage, ColourCaptureFile)
{
    CTempDir dir;
    // Width 20: bytes per line 3, pixels past the width in the last byte.
    CDibImage capture(MakeCaptureDib(20, 12, 4, ColourPattern));
    const std::string path = dir.File("colour.pcx");
    ASSERT_TRUE(WriteImage(capture, path));
    const std::string f = ReadFileBytes(path);
    const uint8_t* p = U(f);
    EXPECT_EQ(p[3], 1);
    EXPECT_EQ(GetLE16(p + 8), 19);
    EXPECT_EQ(GetLE16(p + 10), 11);
    EXPECT_EQ(p[65], 4);
    EXPECT_EQ(GetLE16(p + 66), 3);
    for (int i = 0; i < 16; ++i) {
        CRgb c = CaptureColour(i, 4);
        EXPECT_EQ(std::string(f, 16 + 3 * i, 3), std::string(c.begin(), c.end())) << i;
    }
    // Top row: pixels 0-7 colour 0, 8-15 colour 1, 16-19 colour 2; planes 0..3.
    EXPECT_EQ(f.substr(128, 12), std::string("\x00\xC1\xFF\x00" "\xC2\x00\xC1\xF0" "\xC3\x00" "\xC3\x00", 12));

    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    ExpectMagickSees(path, capture.GetBitmap());
}

TEST(PngImage, Checksums)
{
    const std::string iend = "IEND";
    EXPECT_EQ(CPngImage::Crc32(U(iend), 4), 0xAE426082u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(CPngImage::Adler32(U(wiki), wiki.size()), 0x11E60398u);
    // More than one stored block: 70000 bytes make two.
    std::vector<uint8_t> data(70000, 7);
    std::vector<uint8_t> z = CPngImage::StoredZlib(data);
    ASSERT_EQ(z.size(), 2u + 5 + 65535 + 5 + (70000 - 65535) + 4);
    EXPECT_EQ(z[2], 0);
    EXPECT_EQ(z[2 + 5 + 65535], 1);
}

// Every format written from a capture (and PNG also from a true-colour
// picture large enough for several blocks) shows in ImageMagick as the
// screen did.
TEST(ImageWriters, EveryFormatShowsTheCapture)
{
    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    CTempDir dir;
    CMessageRecorder rec;
    CDibImage mono(MakeCaptureDib(128, 64, 1, MonoPattern));
    CDibImage colour(MakeCaptureDib(128, 64, 4, ColourPattern));
    // An odd width: row filler and bits past the width in the last byte.
    CDibImage narrow(MakeCaptureDib(21, 7, 1, [](int x, int y) { return (x * y) % 3 == 0; }));
    // Colour 0 black, colour 1 white: the writers must not rely on captures' order.
    CDibBlock swapped = MakeCaptureDib(24, 9, 1, MonoPattern);
    std::swap_ranges(swapped.begin() + 40, swapped.begin() + 44, swapped.begin() + 44);
    CDibImage negative(swapped);
    for (const CDibImage* image : {&mono, &colour, &narrow, &negative})
        for (const char* extension : {".bmp", ".tif", ".pcx", ".png"}) {
            const std::string path = dir.File("shot" + std::to_string(image->GetBitCount()) + "-" +
                                              std::to_string(image->GetSize().width) + extension);
            ASSERT_TRUE(WriteImage(*image, path)) << path;
            ExpectMagickSees(path, image->GetBitmap());
        }

    ASSERT_TRUE(WritePpm(dir.File("big.ppm"), 300, 100, [](int x, int y) {
        return CRgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(x + y)};
    }));
    ASSERT_TRUE(MagickConvert(Quoted(dir.File("big.ppm")) + " -type TrueColor bmp3:" +
                              Quoted(dir.File("big.bmp"))));
    std::unique_ptr<CDibImage> big = ReadImage(dir.File("big.bmp"));
    ASSERT_TRUE(big);
    ASSERT_EQ(big->GetBitCount(), 24);
    ASSERT_TRUE(WriteImage(*big, dir.File("big.png")));
    ExpectMagickSees(dir.File("big.png"), big->GetBitmap());
    EXPECT_TRUE(rec.Records().empty());
}

// Saving replaces the old file only with a complete new one, and leaves no
// temporary file behind either way.
TEST(ImageWriters, RefusalsKeepTheOldFile)
{
    CTempDir dir;
    CDibImage capture(MakeCaptureDib(128, 64, 1, MonoPattern));
    std::unique_ptr<CDibImage> eightBit;
    {
        // An 8-bit bitmap, such as a file opened from elsewhere.
        CDibBlock dib = MakeCaptureDib(8, 2, 4, ColourPattern);
        std::vector<uint8_t> block(40 + 1024 + 16, 0);
        std::copy(dib.begin(), dib.begin() + 40, block.begin());
        PutLE16(block.data() + 14, 8);
        eightBit = std::make_unique<CDibImage>(block);
        ASSERT_FALSE(eightBit->IsEmpty());
    }
    for (const char* name : {"old.tif", "old.pcx"}) {
        SCOPED_TRACE(name);
        CMessageRecorder rec;
        const std::string path = dir.File(name);
        ASSERT_TRUE(WriteFileBytes(path, "old contents"));
        EXPECT_FALSE(WriteImage(*eightBit, path));
        EXPECT_EQ(rec.Ids(), std::vector<long>{6002});
        EXPECT_EQ(rec.Records()[0].text, "Nejde uložit ± " + path);
        EXPECT_EQ(ReadFileBytes(path), "old contents");
        EXPECT_TRUE(WriteImage(capture, path));
        EXPECT_NE(ReadFileBytes(path), "old contents");
    }
    // 8 bits are fine for bitmap and PNG files.
    EXPECT_TRUE(WriteImage(*eightBit, dir.File("eight.bmp")));
    EXPECT_TRUE(WriteImage(*eightBit, dir.File("eight.png")));

    CMessageRecorder rec;
    EXPECT_FALSE(WriteImage(capture, dir.File("shot.jpg")));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6004});
    EXPECT_EQ(rec.Records()[0].text, dir.File("shot.jpg") + " obsahuje chybné rozšíření");
    rec.Clear();
    EXPECT_FALSE(WriteImage(capture, dir.File("no/such/dir/shot.bmp")));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6000});
    EXPECT_EQ(rec.Records()[0].text,
              "Nejde otevřít± " + dir.File("no/such/dir/shot.bmp") + "\nDůvod: soubor nebo složka neexistuje");
    rec.Clear();
    EXPECT_FALSE(WriteImage(CDibImage(), dir.File("empty.bmp")));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6002});

    std::vector<std::string> names = DirEntries(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"eight.bmp", "eight.png", "old.pcx", "old.tif"}));
}
