#include "image/ImagePrintLayout.h"

#include <algorithm>
#include <limits>

namespace {

// Far beyond any page, small enough that every sum below stays an int.
constexpr int64_t kMaxDevicePixels = std::numeric_limits<int>::max() / 16;

} // namespace

bool ComputeImagePrintLayout(int printableWidth, int dpiX, int dpiY, int width, int height, int numerator,
                             int denominator, CImagePrintLayout& layout)
{
    layout = CImagePrintLayout {};
    if (printableWidth <= 0 || dpiX <= 0 || dpiY <= 0 || width <= 0 || height <= 0 || numerator <= 0 ||
        denominator <= 0)
        return false;
    // Wide enough for any product of the int arguments.
    using Wide = __int128;
    const Wide w = printableWidth;
    // The height that keeps the proportions at full width.
    const Wide fullHeight = w * dpiY * height / (Wide {dpiX} * width);
    const Wide printedWidth = w * numerator / denominator;
    const Wide printedHeight = fullHeight * numerator / denominator;
    if (printedWidth > kMaxDevicePixels || printedHeight > kMaxDevicePixels)
        return false;
    layout.printedWidth = static_cast<int>(printedWidth);
    layout.printedHeight = static_cast<int>(printedHeight);
    layout.kx = std::max(1, layout.printedWidth / width);
    layout.ky = std::max(1, layout.printedHeight / height);
    const int kx = layout.kx;
    const int ky = layout.ky;
    layout.image = {6 * kx, 6 * ky, layout.printedWidth - 6 * kx, layout.printedHeight - 6 * ky};
    layout.frame = {layout.image.left - 2 * kx, layout.image.top - 2 * ky, layout.image.right + 2 * kx,
                    layout.image.bottom + 2 * ky};
    layout.penWidth = kx;
    return true;
}
