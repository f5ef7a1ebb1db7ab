#include "FuzzSupport.h"

#include "platform/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Answers every question with its safest button and shows nothing.
class CQuietMessages : public IMessageHandler {
public:
    int Show(MessageKind, long, const std::string&, int buttons) override
    {
        switch (buttons) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
        }
    }
};

std::string ScratchName(const char* suffix)
{
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    return base + "/vx380-fuzz-" + std::to_string(getpid()) + suffix;
}

} // namespace

std::string PrepareInput(const uint8_t* data, size_t size, const char* suffix)
{
    static CQuietMessages quiet;
    static bool installed = (SetMessageHandler(&quiet), true);
    (void)installed;
    static std::string name = ScratchName(suffix);
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f)
        return {};
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    return ok ? name : std::string();
}
