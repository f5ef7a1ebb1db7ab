// The bitmap object: taking a capture block, bitmap files written and read
// back (by us and by ImageMagick), and bitmap files that lie.

#include "ImageTestHelpers.h"

#include "image/CDibImage.h"
#include "image/DibFormat.h"
#include "platform/ByteOrder.h"
#include "image/ImageFormat.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Works on its own copy, so one valid file can serve many cases and calls can be nested to change
// several fields. A size other than 4 writes two bytes; the offset must leave room for the value,
// as nothing checks it here.
std::string Patched(std::string s, size_t offset, uint32_t value, int size = 4)
{
    uint8_t* p = reinterpret_cast<uint8_t*>(s.data()) + offset;
    if (size == 4)
        PutLE32(p, value);
    else
        PutLE16(p, value);
    return s;
}

std::string Str(const std::vector<uint8_t>& v)
{
    return {v.begin(), v.end()};
}

// Compares colours rather than stored bytes, so the two blocks may differ in row order or header
// fields. Reports stop after four wrong pixels, which keeps a completely wrong picture from
// flooding the log.
void ExpectSamePicture(const CDibBlock& a, const CDibBlock& b, int width, int height)
{
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (DibPixel(a, x, y) != DibPixel(b, x, y) && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
}

// The size checks come first because At() does no bounds checking. A failed ASSERT leaves only
// this helper; the calling test goes on.
void ExpectDecodedAs(const CDecoded& d, const CDibBlock& dib, int width, int height)
{
    ASSERT_EQ(d.width, width);
    ASSERT_EQ(d.height, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (d.At(x, y) != DibPixel(dib, x, y) && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " decoded as " << int(d.At(x, y)[0])
                              << "," << int(d.At(x, y)[1]) << "," << int(d.At(x, y)[2]);
}

} // namespace

// A capture block must survive the trip through the object byte for byte, apart from one header
// field, and its palette must come out with red and blue in the right places.
TEST(DibImage, TakesCaptureBlockAndGivesItBack)
{
    CDibBlock block = MakeCaptureDib(128, 64, 1, MonoPattern);
    CDibImage image(block);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetSize().width, 128);
    EXPECT_EQ(image.GetSize().height, 64);
    EXPECT_EQ(image.GetBitCount(), 1);
    ASSERT_EQ(image.GetPalette().size(), 2u);
    EXPECT_EQ(image.GetPalette()[0].red, 255);
    EXPECT_EQ(image.GetPalette()[0].blue, 255);
    EXPECT_EQ(image.GetPalette()[1].green, 0);

    // The same block, with the image-size field filled in.
    CDibBlock back = image.GetBitmap();
    ASSERT_EQ(back.size(), block.size());
    // 128 pixels at 1 bit take 16 bytes a row, so 64 rows make 1024. MakeCaptureDib leaves this
    // field 0, so it is cleared again before the whole blocks are compared.
    EXPECT_EQ(GetLE32(back.data() + 20), 16u * 64);
    PutLE32(back.data() + 20, 0);
    EXPECT_EQ(back, block);

    // Entry 3 has bits 0 and 1 set, which CaptureColour turns into blue 255 and green 128 with no
    // red. Unequal channels reveal a red and blue swap that black and white cannot show.
    CDibImage colour(MakeCaptureDib(128, 64, 4, ColourPattern));
    ASSERT_EQ(colour.GetPalette().size(), 16u);
    EXPECT_EQ(colour.GetPalette()[3].green, 128);
    EXPECT_EQ(colour.GetPalette()[3].blue, 255);
    EXPECT_EQ(colour.GetPalette()[3].red, 0);
    EXPECT_EQ(colour.GetPalette()[15].red, 0);
}

// Each bad block differs from a good one in a single respect, apart from the empty one, so a
// refusal points at one check: a missing last byte, a zero width, or a header size of 41.
TEST(DibImage, RefusesBlocksThatAreNoBitmap)
{
    CDibBlock good = MakeCaptureDib(16, 8, 1, MonoPattern);
    CDibBlock shortRows(good.begin(), good.end() - 1);
    CDibBlock zeroWidth = good;
    PutLE32(zeroWidth.data() + 4, 0);
    CDibBlock wrongHeader = good;
    PutLE32(wrongHeader.data(), 41);
    for (const CDibBlock& bad : {CDibBlock{}, shortRows, zeroWidth, wrongHeader}) {
        CDibImage image(bad);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.GetSize().width, 0);
        EXPECT_TRUE(image.GetPalette().empty());
    }
    CDibImage image(good);
    // A refused ReplaceBitmap leaves the object empty, even though it held a good picture before.
    // This differs from ReadFromFile, which keeps the old picture on failure; the object must
    // still accept a good block afterwards.
    EXPECT_FALSE(image.ReplaceBitmap(shortRows));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_TRUE(image.ReplaceBitmap(good));
    EXPECT_EQ(image.GetSize().height, 8);
}

// Fixes the exact layout of a written file, then reads it back. The file must be a 14-byte file
// header followed by the same bytes that GetBitmap() returns, and the clipboard form must equal
// the file.
TEST(DibImage, BitmapFileBytesAndReadBack)
{
    CMessageRecorder rec;
    CTempDir dir;
    CDibBlock block = MakeCaptureDib(128, 64, 1, MonoPattern);
    CDibImage image(block);
    const std::string path = dir.File("capture.bmp");
    ASSERT_TRUE(WriteImage(image, path));

    std::string file = ReadFileBytes(path);
    // File header, information header, two table entries of 4 bytes, then 64 rows of 16 bytes:
    // 1086 bytes in all. The pixel offset checked below is the sum of the first three parts, 14 +
    // 40 + 8 = 62.
    ASSERT_EQ(file.size(), 14u + 40 + 8 + 16 * 64);
    const uint8_t* f = reinterpret_cast<const uint8_t*>(file.data());
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(GetLE32(f + 2), file.size());
    EXPECT_EQ(GetLE32(f + 6), 0u);
    EXPECT_EQ(GetLE32(f + 10), 62u);
    EXPECT_EQ(file.substr(14), Str(image.GetBitmap()));
    EXPECT_EQ(Str(image.GetBitmapFileBytes()), file); // the clipboard's BMP data
    EXPECT_TRUE(CDibImage().GetBitmapFileBytes().empty());

    std::unique_ptr<CDibImage> again = ReadImage(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetBitmap(), image.GetBitmap());
    EXPECT_EQ(again->GetFileName(), path);

    // Colour capture through a ".DIB" name.
    CDibImage colour(MakeCaptureDib(40, 24, 4, ColourPattern));
    ASSERT_TRUE(WriteImage(colour, dir.File("colour.DIB")));
    again = ReadImage(dir.File("colour.DIB"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetBitmap(), colour.GetBitmap());
    // Successful saving and loading must not produce any message.
    EXPECT_TRUE(rec.Records().empty());
}

// Reading our own files back would not notice an error made the same way in both directions, such
// as rows upside down. ImageMagick decides here what the file really shows.
TEST(DibImage, BitmapFilesShowAsTheScreenInImageMagick)
{
    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    CTempDir dir;
    for (int bits : {1, 4}) {
        CDibImage image(MakeCaptureDib(128, 64, bits, bits == 1 ? MonoPattern : ColourPattern));
        const std::string path = dir.File("shot" + std::to_string(bits) + ".bmp");
        ASSERT_TRUE(image.WriteToFile(path));
        CDecoded d;
        ASSERT_TRUE(MagickDecode(path, d));
        ExpectDecodedAs(d, image.GetBitmap(), 128, 64);
        if (bits == 1) {
            // These corners are compared with fixed colours, since the check above would also pass
            // if the block and the file were inverted alike.
            EXPECT_EQ(d.At(0, 63), (CRgb{0, 0, 0}));       // black band: black
            EXPECT_EQ(d.At(0, 0), (CRgb{255, 255, 255})); // white band: white
        }
    }
}

// Bitmap files in the forms other programs write: core headers, the long
// headers of current programs, run-length encoding, bit-field masks.
TEST(DibImage, ReadsBitmapFilesOtherProgramsWrite)
{
    // The source files are made by convert at run time, so without it there is nothing to read and
    // the test is skipped.
    if (MagickTool("convert").empty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    CMessageRecorder rec;
    CTempDir dir;
    const int w = 37, h = 21;  // odd width: row filler in every depth
    // 5 colours make a 4-bit file, 20 colours an 8-bit one.
    auto few = [](int x, int y) -> CRgb {
        static const CRgb colours[] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 128, 255}, {10, 200, 30}};
        return colours[(x * 7 + y * 3 + (x == y)) % 5];
    };
    // The products wrap at 256 (i = 7 gives red 259, stored as 3), but the 20 colours stay
    // distinct because 37 is odd. More than 16 colours are needed to force an 8-bit file.
    auto some = [](int x, int y) -> CRgb {
        int i = (x * 7 + y * 3 + (x == y)) % 20;
        return {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91), static_cast<uint8_t>(i * 53)};
    };
    // Neither product overflows a byte at this size: x * 6 reaches 216 and y * 12 reaches 240.
    // Nearly every pixel has its own colour, so a palette cannot hold them.
    auto many = [](int x, int y) -> CRgb {
        return {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 12), static_cast<uint8_t>(x ^ y)};
    };
    auto twoTone = [](int x, int y) -> CRgb {
        return (x + 2 * y) % 3 ? CRgb{255, 255, 255} : CRgb{0, 0, 0};
    };
    ASSERT_TRUE(WritePpm(dir.File("few.ppm"), w, h, few));
    ASSERT_TRUE(WritePpm(dir.File("some.ppm"), w, h, some));
    ASSERT_TRUE(WritePpm(dir.File("many.ppm"), w, h, many));
    ASSERT_TRUE(WritePpm(dir.File("two.ppm"), w, h, twoTone));

    // The header size, bit count and compression describe the file convert is expected to produce,
    // not the result of reading it. They are checked before the reader is tried.
    struct Case {
        const char* source;
        const char* options;
        uint32_t headerSize;
        int bits;
        uint32_t compression;
        std::function<CRgb(int, int)> pixel;
    };
    const Case cases[] = {
        {"few.ppm", "-type Palette bmp3:", 40, 4, 0, few},
        {"some.ppm", "-type Palette -compress None bmp3:", 40, 8, 0, some},
        {"some.ppm", "-type Palette -compress RLE bmp3:", 40, 8, 1, some},
        {"some.ppm", "-type Palette bmp2:", 12, 8, 0, some},
        {"few.ppm", "-type Palette bmp2:", 12, 4, 0, few},
        {"two.ppm", "-type Bilevel bmp2:", 12, 1, 0, twoTone},
        {"two.ppm", "-type Bilevel bmp:", 108, 1, 0, twoTone},
        {"few.ppm", "-type Palette bmp:", 124, 4, 0, few},
        {"some.ppm", "-type Palette bmp:", 124, 8, 1, some},
        {"many.ppm", "-type TrueColor bmp3:", 40, 24, 0, many},
        {"many.ppm", "-type TrueColor bmp2:", 12, 24, 0, many},
        {"many.ppm", "-type TrueColor bmp:", 124, 24, 0, many},
        {"many.ppm", "-alpha on -type TrueColorAlpha bmp:", 124, 32, 3, many},
        {"many.ppm", "-define bmp:subtype=RGB565 bmp:", 124, 16, 3, many},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options));
        const std::string path = dir.File("other" + std::to_string(n++) + ".bmp");
        // The options end with a format prefix such as "bmp3:", and the quoted path follows
        // without a space, so the shell passes both as one argument.
        ASSERT_TRUE(MagickConvert(Quoted(dir.File(c.source)) + " " + c.options + Quoted(path)));
        std::string file = ReadFileBytes(path);
        // 54 bytes cover the file header and a 40-byte information header, so the field reads
        // below stay inside the file.
        ASSERT_GE(file.size(), 54u);
        const uint8_t* f = reinterpret_cast<const uint8_t*>(file.data());
        // Make sure the fixture is the kind of file this case is about.
        ASSERT_EQ(GetLE32(f + 14), c.headerSize);
        // The 12-byte header has 16-bit width and height, which puts its bit count at offset 10
        // instead of 14. It has no compression field at all, so that check applies to the longer
        // headers only.
        ASSERT_EQ(GetLE16(f + 14 + (c.headerSize == 12 ? 10 : 14)), c.bits);
        if (c.headerSize != 12) {
            ASSERT_EQ(GetLE32(f + 30), c.compression);
        }

        CDibImage image;
        ASSERT_TRUE(image.ReadFromFile(path));
        ASSERT_EQ(image.GetSize().width, w);
        ASSERT_EQ(image.GetSize().height, h);
        const CDibBlock& dib = image.GetBitmap();
        // Whatever the file used, the object holds a 40-byte header and uncompressed rows.
        // DibPixel depends on this, as it looks for the colour table right after 40 bytes.
        EXPECT_EQ(GetLE32(dib.data()), 40u);
        EXPECT_EQ(GetLE32(dib.data() + 16), 0u);
        // Five bits per channel step by about 8, so 16-bit files are compared with that tolerance.
        // All other depths must match exactly.
        bool rgb565 = c.bits == 16;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                CRgb want = c.pixel(x, y), got = DibPixel(dib, x, y);
                bool same = true;
                for (int k = 0; k < 3; ++k)
                    same = same && std::abs(want[k] - got[k]) <= (rgb565 ? 8 : 0);
                if (!same && ++wrong < 4)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        // What was read can be written in the bitmap form again.
        EXPECT_TRUE(image.WriteToFile(dir.File("again.bmp")));
    }
    EXPECT_TRUE(rec.Records().empty());
}

// A negative height marks a picture whose first stored row is the top one. Reading must turn the
// rows round and report a positive height.
TEST(DibImage, ReadsTopDownRows)
{
    CTempDir dir;
    CDibBlock block = MakeCaptureDib(24, 10, 4, ColourPattern);
    CDibInfo info;
    ASSERT_TRUE(GetDibInfo(block, info));
    // The same picture stored top line first, with a negative height.
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    CDibBlock topDown = block;
    PutLE32(topDown.data() + 8, static_cast<uint32_t>(-10));
    // Row r of the new file is row 9 - r of the bottom-up block, so file row 0 becomes the top
    // line. Whole rows are moved, padding included, and the pixels inside them keep their order.
    for (int r = 0; r < 10; ++r)
        std::memcpy(topDown.data() + info.pixelOffset + r * info.rowBytes,
                    block.data() + info.pixelOffset + (9 - r) * info.rowBytes, info.rowBytes);
    file += Str(topDown);
    // pixelOffset counts from the start of the block, while this field counts from the start of
    // the file, hence the extra 14.
    PutLE32(reinterpret_cast<uint8_t*>(file.data()) + 10, 14 + info.pixelOffset);
    ASSERT_TRUE(WriteFileBytes(dir.File("top.bmp"), file));

    CDibImage image;
    ASSERT_TRUE(image.ReadFromFile(dir.File("top.bmp")));
    EXPECT_EQ(image.GetSize().height, 10);
    ExpectSamePicture(image.GetBitmap(), block, 24, 10);
}

// Files that are short or lie about their sizes and offsets: refused with
// "Nejde zavést ± %s", nothing read outside the file, the image unchanged.
TEST(DibImage, RefusesBrokenBitmapFiles)
{
    CTempDir dir;
    // 16 pixels at 1 bit need 2 bytes, padded to 4 a row, so this file is 94 bytes. A file this
    // small makes every wrong size or offset easy to work out.
    CDibImage good(MakeCaptureDib(16, 8, 1, MonoPattern));
    ASSERT_TRUE(good.WriteToFile(dir.File("good.bmp")));
    const std::string valid = ReadFileBytes(dir.File("good.bmp"));
    ASSERT_EQ(valid.size(), 14u + 40 + 8 + 4 * 8);

    // Offsets here count from the start of the file: 10 is the pixel offset, 14 the header size,
    // 18 the width and 22 the height. Later header fields are written as 14 plus their place in
    // the information header.
    auto with = [&](size_t offset, uint32_t value, int size = 4) {
        return Patched(valid, offset, value, size);
    };
    std::string core = valid.substr(0, 14);  // 12-byte header, table cut short
    // The header says 16 x 8 at 1 bit, which needs two table entries of 3 bytes; only 4 of those 6
    // bytes follow. The explicit length 12 is needed because the literal contains zero bytes.
    core += std::string("\x0c\0\0\0\x10\0\x08\0\x01\0\x01\0", 12) + std::string(4, '\xff');
    // Run-length 4 with 4 bits per pixel, but top-down.
    std::string rle = Patched(Patched(with(14 + 16, 2), 14 + 14, 4, 2), 22, static_cast<uint32_t>(-8));

    // Some values miss by little, others overflow careless arithmetic. Height 9 needs 62 + 9 * 4 =
    // 98 bytes of a 94-byte file; 200 colours need an 800-byte table; offset 58 falls between the
    // two table entries. Height 0x80000000 has no positive counterpart in 32 bits, so simply
    // negating it would not help.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than the file header", valid.substr(0, 13)},
        {"file header only", valid.substr(0, 14)},
        {"not BM", "BA" + valid.substr(2)},
        {"information header cut", valid.substr(0, 40)},
        {"colour table cut", valid.substr(0, 14 + 40 + 5)},
        {"last pixel row cut", valid.substr(0, valid.size() - 1)},
        {"20000 x 20000", Patched(with(18, 20000), 22, 20000)},
        {"width 0", with(18, 0)},
        {"height 0", with(22, 0)},
        {"width negative", with(18, static_cast<uint32_t>(-16))},
        {"height INT_MIN", with(22, 0x80000000u)},
        {"taller than the file", with(22, 9)},
        {"pixel offset past the end", with(10, static_cast<uint32_t>(valid.size() + 1))},
        {"pixel offset huge", with(10, 0xFFFFFFF0u)},
        {"pixel offset inside the header", with(10, 20)},
        {"pixel offset inside the table", with(10, 14 + 40 + 4)},
        {"pixel offset below the file header", with(10, 4)},
        {"colours used 300", with(14 + 32, 300)},
        {"colours used huge", with(14 + 32, 0xFFFFFFFFu)},
        {"colours used beyond the file", with(14 + 32, 200)},
        {"header size huge", with(14, 0x7FFFFFFFu)},
        {"header size 0", with(14, 0)},
        {"header size 64", with(14, 64)},
        {"3 bits per pixel", with(14 + 14, 3, 2)},
        {"JPEG compression", with(14 + 16, 4)},
        {"bit fields on 1 bit", with(14 + 16, 3)},
        {"run-length on 1 bit", with(14 + 16, 2)},
        {"run-length top-down", rle},
        {"core header, table cut", core},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case makes the first record belong to this file. The messages
        // are checked before ReadImage tries the same file again.
        CMessageRecorder rec;
        const std::string path = dir.File("bad.bmp");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        // Starting from a loaded picture shows that a refused file does not clear or half replace
        // it.
        CDibImage image(good.GetBitmap());
        EXPECT_FALSE(image.ReadFromFile(path));
        ASSERT_EQ(rec.Ids(), std::vector<long>{6001});
        EXPECT_EQ(rec.Records()[0].text, "Nejde zavést ± " + path);
        EXPECT_EQ(image.GetBitmap(), good.GetBitmap());
        EXPECT_FALSE(ReadImage(path));
    }
}

// Every cut of a valid file, and every byte of its headers set to a few
// telling values, is either read or refused; never read past the end (the
// sanitizer build shows that).
TEST(DibImage, SurvivesEveryCutAndHeaderByte)
{
    CTempDir dir;
    // 13 pixels at 4 bits take 8 bytes a row with padding, so the file has 14 + 40 + 64 + 40 = 158
    // bytes. Its small size keeps the loops below, which write a file at each step, short.
    CDibImage colour(MakeCaptureDib(13, 5, 4, ColourPattern));
    ASSERT_TRUE(colour.WriteToFile(dir.File("c.bmp")));
    const std::string valid = ReadFileBytes(dir.File("c.bmp"));
    CMessageRecorder rec;
    // Stops one short of the full length, so each cut lacks at least the last byte and must be
    // refused, including the empty file.
    for (size_t n = 0; n < valid.size(); ++n) {
        ASSERT_TRUE(WriteFileBytes(dir.File("cut.bmp"), valid.substr(0, n)));
        CDibImage image;
        EXPECT_FALSE(image.ReadFromFile(dir.File("cut.bmp"))) << n;
    }
    // One byte is changed at a time in a fresh copy. Many changes leave a readable file, for
    // instance in the resolution fields, so the result is not fixed; only an accepted picture is
    // checked.
    for (size_t i = 0; i < 14 + 40; ++i)
        for (uint8_t v : {0x00, 0x01, 0x02, 0x03, 0x0C, 0x7F, 0x80, 0xFF}) {
            std::string s = valid;
            s[i] = static_cast<char>(v);
            ASSERT_TRUE(WriteFileBytes(dir.File("mut.bmp"), s));
            CDibImage image;
            if (image.ReadFromFile(dir.File("mut.bmp"))) {
                EXPECT_GE(image.GetSize().width, 1);
                // The largest block allowed is a header, 256 table entries of 4 bytes, and 4 bytes
                // for each permitted pixel. A damaged size field must not lead to more memory than
                // that.
                EXPECT_LE(image.GetBitmap().size(), 40u + 1024 + 4 * size_t(kMaxDibPixels));
            }
        }
}

namespace {

// A run-length bitmap block: header, table whose blue byte is the index, data.
CDibBlock RleBlock(int width, int height, int bits, const std::vector<uint8_t>& data)
{
    const int colours = 1 << bits;
    CDibBlock dib(40 + 4 * colours, 0);
    PutLE32(dib.data(), 40);
    PutLE32(dib.data() + 4, width);
    PutLE32(dib.data() + 8, height);
    PutLE16(dib.data() + 12, 1);
    PutLE16(dib.data() + 14, bits);
    // The compression value has to match the depth: 1 for 8 bits, 2 for 4 bits.
    PutLE32(dib.data() + 16, bits == 8 ? 1 : 2);
    for (int i = 0; i < colours; ++i)
        dib[40 + 4 * i] = static_cast<uint8_t>(i);
    dib.insert(dib.end(), data.begin(), data.end());
    return dib;
}

// DibPixel returns red, green, blue, so element 2 is the blue byte in which RleBlock stored the
// index.
int Index(const CDibImage& image, int x, int y)
{
    return DibPixel(image.GetBitmap(), x, y)[2];
}

} // namespace

// Runs that go past the row, moves past the top, data that ends inside an
// absolute run: everything stays inside the picture.
TEST(DibImage, RunLengthData)
{
    // 200 pixels of 7 fill the 4-pixel bottom row and the rest are dropped. 0,0 goes up a line,
    // where 2,9 sets two pixels. 0,2,255,255 moves far outside, so the single pixel of 1,3 is
    // lost, and 0,5 announces five literal pixels with one byte left.
    CDibImage eight(RleBlock(4, 2, 8, {200, 7, 0, 0, 2, 9, 0, 2, 255, 255, 1, 3, 0, 5, 1}));
    ASSERT_FALSE(eight.IsEmpty());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Index(eight, x, 1), 7);  // bottom row
    EXPECT_EQ(Index(eight, 0, 0), 9);
    EXPECT_EQ(Index(eight, 1, 0), 9);
    // A pixel the data never reaches keeps index 0.
    EXPECT_EQ(Index(eight, 2, 0), 0);

    // 4 bits: a run alternates two colours; an absolute run is padded to
    // a 16-bit boundary; its fifth pixel lies past the width.
    CDibImage four(RleBlock(5, 2, 4, {3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 2, 0xAB, 0, 1}));
    ASSERT_FALSE(four.IsEmpty());
    const int bottom[] = {1, 2, 1, 3, 4};
    const int top[] = {10, 11, 0, 0, 0};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(Index(four, x, 1), bottom[x]) << x;
        EXPECT_EQ(Index(four, x, 0), top[x]) << x;
    }

    // Random streams decode to something or nothing, never outside memory.
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> data(next() % 80);
        for (uint8_t& b : data)
            b = static_cast<uint8_t>(next() % 4 == 0 ? next() % 3 : next());
        // Sizes run from 1 x 1 to 19 x 7, and rounds alternate between 4 and 8 bits. The data may
        // be empty; even then the result must be a picture and not an empty object.
        CDibImage image(RleBlock(1 + next() % 19, 1 + next() % 7, round % 2 ? 8 : 4, data));
        EXPECT_FALSE(image.IsEmpty());
    }
}

// Three failures must be told apart by message number: a file that cannot be opened, a path that
// opens but holds no bitmap, and an extension that is not for reading. The first two also carry
// the system's reason on a second line.
TEST(DibImage, OpenFailures)
{
    CTempDir dir;
    CMessageRecorder rec;
    CDibImage image;
    EXPECT_FALSE(image.ReadFromFile(dir.File("missing.bmp")));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6000});
    EXPECT_EQ(rec.Records()[0].text, "Nejde otevřít± " + dir.File("missing.bmp") +
                                         "\nDůvod: soubor nebo složka neexistuje");

    // The recorder is cleared between the steps, since each one expects exactly one message and
    // looks at the first record.
    rec.Clear();
    EXPECT_FALSE(image.ReadFromFile(dir.Path()));  // a directory
    EXPECT_EQ(rec.Ids(), std::vector<long>{6001});
    EXPECT_EQ(rec.Records()[0].text, "Nejde zavést ± " + dir.Path() + "\nDůvod: je to složka");

    // Only bitmap files can be opened; the others are written only.
    rec.Clear();
    ASSERT_TRUE(WriteFileBytes(dir.File("shot.tif"), "II*\0"));
    EXPECT_FALSE(ReadImage(dir.File("shot.tif")));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6004});
    EXPECT_EQ(rec.Records()[0].text, dir.File("shot.tif") + " obsahuje chybné rozšíření");
}
