// Bitmap files through the reader (ReadImage), and the bytes after the file
// header as a packed bitmap (as a screen capture hands it over). What is
// read is written back, so the normalised form is checked too.
#include "FuzzSupport.h"
#include "image/CDibImage.h"
#include "image/DibFormat.h"
#include "image/ImageFormat.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    // The reader goes by the extension.
    std::string in = InputFile(data, size, ".bmp");
    static const std::string out = ScratchPath("written.bmp");
    if (in.empty() || out.empty())
        return 0;
    if (std::unique_ptr<CDibImage> image = ReadImage(in)) {
        (void)image->GetSize();
        (void)image->GetPalette();
        // What was read is written and read back unchanged.
        if (image->WriteToFile(out)) {
            CDibImage again;
            if (!again.ReadFromFile(out) || again.GetBitmap() != image->GetBitmap())
                std::abort();
        }
    }
    if (size > 14) {
        CDibImage packed(CDibBlock(data + 14, data + size));
        if (!packed.IsEmpty())
            packed.WriteToFile(out);
    }
    std::remove(out.c_str());
    CheckScratchClean();
    return 0;
}
