/*
 * Builds argument lists for runs of the program and checks the text and files a run leaves behind.
 * The functions keep no state, so tests can call them in any order. The checks report through
 * their return values and leave the assertion to the caller.
 */
#include "CliTestSupport.h"

#include <dirent.h>
#include <sys/stat.h>

std::string DataFile(const std::string& name)
{
    return std::string(VX380_TEST_DATA) + "/" + name;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A final "\n" adds no empty line: "a\nb\n" gives "a" and "b", and empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Bytes C0 and C1 could only begin overlong forms. The size test refuses a cut-off
        // sequence before the loop below reads past the end: a lone C3 at index 0 has 0 + 1 >= 1.
        if (more < 0 || (more == 1 && c < 0xC2) || (more > 0 && i + static_cast<size_t>(more) >= text.size()))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

bool IsOneLineReason(const std::string& err)
{
    return !err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1 &&
           err.compare(0, 8, "vx380cli") == 0;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> DirectoryEntries(const std::string& dir)
{
    std::vector<std::string> names;
    // A directory that cannot be opened gives an empty list; readdir promises no order.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

std::vector<std::string> FastLink(const std::string& device)
{
    return {"--port", device, "--packet-pause", "0", "--byte-pause", "0"};
}

std::vector<std::string> Args(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
