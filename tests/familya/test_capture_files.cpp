// A screen capture from end to end: the simulated calculator sends its
// screen over a pseudo-terminal, the capture makes the bitmap, the image
// object saves it in every format, and ImageMagick (an independent reader)
// must see the calculator's screen in each file, black pixels black.

#include "support/LinkTestHelpers.h"
#include "test_familya_support.h"

#include "image/CDibImage.h"
#include "image/ImageFormat.h"
#include "image/MagickDecode.h"
#include "transfer/LinkTransfer.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

constexpr int kRows = 64;
constexpr int kColumns = 128;

// The calculator's screen: a checker of 4 x 3 cells, a diagonal and a
// frame, so that a mirrored, flipped or inverted picture shows.
bool Black(int x, int y)
{
    if (x == 0 || y == 0 || x == kColumns - 1 || y == kRows - 1)
        return true;
    if (x == 2 * y)
        return true;
    return (x / 4 + y / 3) % 2 == 0 && x > 64;
}

// The screen as a calculator sends it from corner 0 with direction "R":
// the top line first, left to right, the leftmost pixel in bit 7 ... or,
// with reversed bits, in bit 0.
std::string ScreenBytes(bool reversed)
{
    std::string bytes;
    for (int y = 0; y < kRows; ++y)
        for (int xb = 0; xb < kColumns / 8; ++xb) {
            uint8_t b = 0;
            for (int i = 0; i < 8; ++i)
                if (Black(8 * xb + i, y))
                    b |= reversed ? static_cast<uint8_t>(1 << i) : static_cast<uint8_t>(0x80 >> i);
            bytes.push_back(static_cast<char>(b));
        }
    return bytes;
}

// Saves the image in every format and compares what ImageMagick decodes
// from each file with the colours the screen showed.
void ExpectEveryFormatShows(const CDibImage& image, const std::function<std::array<int, 3>(int, int)>& colour,
                            const std::string& what)
{
    CTempDir dir;
    for (const char* name : {"screen.bmp", "screen.tif", "screen.pcx", "screen.png"}) {
        const std::string path = dir.File(name);
        ASSERT_TRUE(WriteImage(image, path)) << name;
        CDecoded decoded;
        ASSERT_TRUE(MagickDecode(path, decoded)) << name;
        ASSERT_EQ(decoded.width, kColumns) << name;
        ASSERT_EQ(decoded.height, kRows) << name;
        int wrong = 0;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                const size_t at = 3 * (static_cast<size_t>(y) * kColumns + static_cast<size_t>(x));
                const std::array<int, 3> expected = colour(x, y);
                for (size_t c = 0; c < 3; ++c)
                    if (std::abs(static_cast<uint8_t>(decoded.rgb[at + c]) - expected[c]) > 1)
                        ++wrong;
            }
        EXPECT_EQ(wrong, 0) << name << " " << what;
    }
}

} // namespace

TEST(CaptureToFiles, EverySavedFormatShowsTheScreenAsTheCalculatorShowedIt)
{
    if (::access("/usr/bin/convert", X_OK) != 0)
        GTEST_SKIP() << "ImageMagick convert is not installed";
    for (bool reversed : {false, true}) {
        CCalcSimulator sim;
        ASSERT_TRUE(sim.OpenPty());
        std::string header = fa::Header("DD", {{2, fa::Byte(kRows)},
                                               {3, fa::Byte(kColumns)},
                                               {4, fa::Byte(0)},
                                               {5, "R"},
                                               {6, fa::Byte(0)},
                                               {7, reversed ? "R" : "N"}});
        sim.Request().SendPacket(header).ExpectByte(0x06).SendPacket(ScreenBytes(reversed)).ExpectByte(0x06);
        CMessageRecorder messages;
        CTestProgress progress;
        CDibBlock bitmap;
        SimRun run = CaptureFromSim(sim, &progress, &bitmap);
        ASSERT_TRUE(run.ok);
        ASSERT_TRUE(run.finished) << sim.Failure();
        EXPECT_TRUE(messages.Records().empty());
        EXPECT_EQ(progress.high, static_cast<uint32_t>(kRows * kColumns / 8));

        CDibImage image(bitmap);
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image.GetSize().width, kColumns);
        EXPECT_EQ(image.GetSize().height, kRows);
        ExpectEveryFormatShows(
            image,
            [](int x, int y) {
                const int v = Black(x, y) ? 0 : 255;
                return std::array<int, 3>{v, v, v};
            },
            reversed ? "(reversed bits)" : "");
        // The bitmap file reads back into the same picture.
        CTempDir dir;
        ASSERT_TRUE(WriteImage(image, dir.File("screen.bmp")));
        auto again = ReadImage(dir.File("screen.bmp"));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetBitmap(), image.GetBitmap());
    }
}

TEST(CaptureToFiles, AColourScreenKeepsItsColoursInEveryFormat)
{
    if (::access("/usr/bin/convert", X_OK) != 0)
        GTEST_SKIP() << "ImageMagick convert is not installed";
    // Three planes (colour codes 1, 2 and 4) that overlap, so that every
    // code 0 ... 7 shows somewhere; sent from corner 1 ("U": column by
    // column from the bottom line up), with reversed bits.
    const int codes[] = {1, 2, 4};
    auto inPlane = [](int plane, int x, int y) {
        switch (plane) {
        case 0:
            return x < 64;
        case 1:
            return y < 32;
        default:
            return (x / 16 + y / 8) % 2 == 0;
        }
    };
    std::string header = fa::Header("DC", {{2, fa::Byte(kRows)},
                                           {3, fa::Byte(kColumns)},
                                           {4, fa::Byte(1)},
                                           {5, "U"},
                                           {6, fa::Byte(0)},
                                           {7, "R"},
                                           {8, fa::Byte(3)}});
    CCalcSimulator sim;
    ASSERT_TRUE(sim.OpenPty());
    sim.Request().SendPacket(header).ExpectByte(0x06);
    for (int plane = 0; plane < 3; ++plane) {
        std::string bytes(1, static_cast<char>(codes[plane]));
        for (int xb = 0; xb < kColumns / 8; ++xb)
            for (int row = 0; row < kRows; ++row) {
                const int y = kRows - 1 - row; // row 0 is the bottom line
                uint8_t b = 0;
                for (int i = 0; i < 8; ++i)
                    if (inPlane(plane, 8 * xb + i, y))
                        b |= static_cast<uint8_t>(1 << i);
                bytes.push_back(static_cast<char>(b));
            }
        // The colour byte is outside the checksum.
        sim.SendBytes(fa::Frame(bytes, 1)).ExpectByte(0x06);
    }
    CMessageRecorder messages;
    CTestProgress progress;
    CDibBlock bitmap;
    SimRun run = CaptureFromSim(sim, &progress, &bitmap);
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_EQ(progress.high, 3u * (kRows * kColumns / 8 + 1));

    CDibImage image(bitmap);
    ASSERT_FALSE(image.IsEmpty());
    ExpectEveryFormatShows(
        image,
        [&](int x, int y) {
            int code = 0;
            for (int plane = 0; plane < 3; ++plane)
                if (inPlane(plane, x, y))
                    code |= codes[plane];
            if (code == 0)
                return std::array<int, 3>{255, 255, 255};
            return std::array<int, 3>{code & 4 ? 255 : 0, code & 2 ? 128 : 0, code & 1 ? 255 : 0};
        },
        "(colour)");
}
