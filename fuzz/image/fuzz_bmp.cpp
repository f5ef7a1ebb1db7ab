// Bitmap files through the reader (ReadImage), and the bytes after the file
// header as a packed bitmap (as a screen capture hands it over). What is
// read is written back, so the normalised form is checked too.
#include "QuietMessages.h"
#include "image/CDibImage.h"
#include "image/DibFormat.h"
#include "image/ImageFormat.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string TempPath(const char* name)
{
    return "/tmp/vx380-fuzzbmp-" + std::to_string(::getpid()) + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    static const std::string in = TempPath(".bmp");
    static const std::string out = TempPath("-out.bmp");
    static const bool cleanup = std::atexit([] {
        std::remove(in.c_str());
        std::remove(out.c_str());
    }) == 0;
    (void)cleanup;
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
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
    return 0;
}
