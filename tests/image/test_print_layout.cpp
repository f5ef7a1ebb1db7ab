// The arithmetic of printing an image: printed size, the device pixels per
// image pixel, the picture's rectangle with its margin and the outline.

#include "image/ImagePrintLayout.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A row is filled by position: the first seven numbers go to ComputeImagePrintLayout in this order
// and the last four are what it must give back, so a field moved here silently changes the meaning
// of the rows.
struct CLayoutCase {
    const char* what;
    int printable, dpiX, dpiY, width, height, n, d;
    int printedWidth, printedHeight, kx, ky;
};

} // namespace

TEST(ImagePrintLayout, SizesAndPixelFactorsOfTheThreeScalesAndOddPrinters)
{
    // Each division drops its remainder. For 3 x 7 at 1/4: 1000 / 4 = 250 wide, 250 * 7 / 3 = 583
    // high, and both factors are 83. With unequal resolutions the height is also scaled by dpiY /
    // dpiX: 2400 * 300 / 600 = 1200. A factor that would come to 0, as 25 / 128 does, is raised to
    // 1.
    const CLayoutCase cases[] = {
        {"128 x 64 at 100% on 600 dpi", 4800, 600, 600, 128, 64, 1, 4, 1200, 600, 9, 9},
        {"the same at 400%", 4800, 600, 600, 128, 64, 1, 2, 2400, 1200, 18, 18},
        {"the same at 1600%", 4800, 600, 600, 128, 64, 1, 1, 4800, 2400, 37, 37},
        {"A4 at 600 dpi", 4792, 600, 600, 128, 64, 1, 1, 4792, 2396, 37, 37},
        {"unequal resolutions keep the proportions", 4800, 600, 300, 128, 64, 1, 1, 4800, 1200, 37, 18},
        {"truncated, not rounded", 1000, 300, 300, 3, 7, 1, 4, 250, 583, 83, 83},
        {"a stored scale of the settings file", 4800, 600, 600, 128, 64, 3, 7, 2057, 1028, 16, 16},
        {"smaller than the picture: one device pixel each", 100, 72, 72, 128, 64, 1, 4, 25, 12, 1, 1},
        {"a colour screen", 4800, 600, 600, 96, 64, 1, 1, 4800, 3200, 50, 50},
    };
    for (const CLayoutCase& c : cases) {
        CImagePrintLayout layout;
        ASSERT_TRUE(ComputeImagePrintLayout(c.printable, c.dpiX, c.dpiY, c.width, c.height, c.n, c.d, layout))
            << c.what;
        EXPECT_EQ(layout.printedWidth, c.printedWidth) << c.what;
        EXPECT_EQ(layout.printedHeight, c.printedHeight) << c.what;
        EXPECT_EQ(layout.kx, c.kx) << c.what;
        EXPECT_EQ(layout.ky, c.ky) << c.what;
        // The pen follows the horizontal factor even where the two differ: 37, not 18, in the 600
        // x 300 dpi row.
        EXPECT_EQ(layout.penWidth, c.kx) << c.what;
        // The picture 6 image pixels in from every side, the outline 2 more.
        EXPECT_EQ(layout.image, (CPrintRect {6 * c.kx, 6 * c.ky, c.printedWidth - 6 * c.kx, c.printedHeight - 6 * c.ky}))
            << c.what;
        EXPECT_EQ(layout.frame, (CPrintRect {4 * c.kx, 4 * c.ky, c.printedWidth - 4 * c.kx, c.printedHeight - 4 * c.ky}))
            << c.what;
    }
}

// Traced in full: 4800 / 4 = 1200 wide, 1200 * 64 / 128 = 600 high, and 1200 / 128 gives the
// factor 9. The picture starts at 6 * 9 = 54 and ends at 1200 - 54 and 600 - 54; the outline uses
// 4 * 9 = 36.
TEST(ImagePrintLayout, TheExampleOfA128By64CaptureAt100Percent)
{
    CImagePrintLayout layout;
    ASSERT_TRUE(ComputeImagePrintLayout(4800, 600, 600, 128, 64, 1, 4, layout));
    EXPECT_EQ(layout.printedWidth, 1200);
    EXPECT_EQ(layout.printedHeight, 600);
    EXPECT_EQ(layout.image, (CPrintRect {54, 54, 1146, 546})); // a margin of 54 device pixels
    EXPECT_EQ(layout.frame, (CPrintRect {36, 36, 1164, 564}));
    EXPECT_EQ(layout.penWidth, 9);
}

TEST(ImagePrintLayout, NothingToPrintForEmptyPicturesAndUnusableNumbers)
{
    struct {
        const char* what;
        // The last two rows have valid signs but overflow: the height needs INT_MAX * INT_MAX *
        // 16384, more than 64 bits hold, and the width INT_MAX * INT_MAX, more than an int holds.
        int printable, dpiX, dpiY, width, height, n, d;
    } refused[] = {
        {"width 0", 4800, 600, 600, 0, 64, 1, 1},
        {"height 0", 4800, 600, 600, 128, 0, 1, 1},
        {"negative size", 4800, 600, 600, -128, 64, 1, 1},
        {"no printable width", 0, 600, 600, 128, 64, 1, 1},
        {"no horizontal resolution", 4800, 0, 600, 128, 64, 1, 1},
        {"no vertical resolution", 4800, 600, 0, 128, 64, 1, 1},
        {"scale 0 / 1", 4800, 600, 600, 128, 64, 0, 1},
        {"scale 1 / 0", 4800, 600, 600, 128, 64, 1, 0},
        {"a height beyond any page", INT_MAX, 1, INT_MAX, 1, 16384, 1, 1},
        {"a width beyond any page", INT_MAX, 600, 600, 128, 64, INT_MAX, 1},
    };
    for (const auto& c : refused) {
        CImagePrintLayout layout;
        // A value no refusal would produce, so the 0 expected below proves that a refused call
        // clears the caller's layout instead of leaving it alone.
        layout.printedWidth = 77;
        EXPECT_FALSE(ComputeImagePrintLayout(c.printable, c.dpiX, c.dpiY, c.width, c.height, c.n, c.d, layout))
            << c.what;
        EXPECT_EQ(layout.printedWidth, 0) << c.what;
    }
}
