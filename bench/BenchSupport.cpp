#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        char pattern[] = "/tmp/vx380-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path = made;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& BenchDir()
{
    static ScratchDir dir;
    return dir.path;
}

CCountingMessages::CCountingMessages() : m_previous(SetMessageHandler(this)) {}

CCountingMessages::~CCountingMessages()
{
    SetMessageHandler(m_previous);
}

int CCountingMessages::Show(MessageKind, long id, const std::string&, int buttons)
{
    ++m_count;
    m_lastId = id;
    return buttons == MB_OK ? IDOK : IDYES;
}
