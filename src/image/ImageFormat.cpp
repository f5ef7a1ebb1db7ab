/*
 * Maps a path's extension to an image format through one small table and picks the reader or
 * writer from the result. Both ReadImage and WriteImage ask GetImageFormat first; reading goes on
 * only for a bitmap, while writing hands the image or its bitmap to the writer of the format
 * found. Failure comes back as null or false.
 */
#include "image/ImageFormat.h"

#include "image/CPcxImage.h"
#include "image/CPngImage.h"
#include "image/CTiffImage.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/MessageIds.h"

#include <strings.h>

namespace {

struct CFormatName {
    long id;            // string with the extension, 0 for none
    const char* fixed;  // extension without a string of its own
    EImageFormat format;
};

const CFormatName kFormats[] = {
    {5012, nullptr, EImageFormat::Bitmap},
    {5013, nullptr, EImageFormat::Bitmap},
    {5014, nullptr, EImageFormat::Tiff},
    {5015, nullptr, EImageFormat::Pcx},
    {0, ".png", EImageFormat::Png},
};

} // namespace

EImageFormat GetImageFormat(const std::string& path)
{
    // The last dot of the whole path counts: "scan.old.PCX" gives ".PCX", and "a.b/c" gives
    // ".b/c", which matches no entry.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return EImageFormat::None;
    const char* extension = path.c_str() + dot;
    for (const CFormatName& f : kFormats) {
        const char* name = f.id ? LoadString(f.id) : f.fixed;
        if (*name && ::strcasecmp(extension, name) == 0)
            return f.format;
    }
    return EImageFormat::None;
}

std::unique_ptr<CDibImage> ReadImage(const std::string& path)
{
    if (GetImageFormat(path) != EImageFormat::Bitmap) {
        ShowError(kMsgBadExtension, path.c_str());
        return nullptr;
    }
    auto image = std::make_unique<CDibImage>();
    if (!image->ReadFromFile(path))
        return nullptr;
    return image;
}

bool WriteImage(const CDibImage& image, const std::string& path)
{
    switch (GetImageFormat(path)) {
    case EImageFormat::Bitmap:
        // The writer is called on a temporary copy, so the caller's const image stays as it is.
        return CDibImage(image).WriteToFile(path);
    case EImageFormat::Tiff:
        return CTiffImage(image.GetBitmap()).WriteToFile(path);
    case EImageFormat::Pcx:
        return CPcxImage(image.GetBitmap()).WriteToFile(path);
    case EImageFormat::Png:
        return CPngImage(image.GetBitmap()).WriteToFile(path);
    // Listed instead of a default, so that compilers can warn when a new format has no case here.
    case EImageFormat::None:
        break;
    }
    ShowError(kMsgBadExtension, path.c_str());
    return false;
}
