#include "platform/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxFile = 1u << 20;

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    // Profile section and key names ignore capitalisation.
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// True when the text can stand in one line of the file without changing
// its structure (no line break, none of the separators given).
bool Writable(const std::string& text, const char* separators)
{
    for (char c : text)
        if (c == '\n' || c == '\r' || c == '\0' || std::strchr(separators, c))
            return false;
    return true;
}

void MakeDirs(const std::string& dir)
{
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos == dir.size() || dir[pos] == '/') {
            std::string part = dir.substr(0, pos);
            ::mkdir(part.c_str(), 0755);
        }
    }
}

} // namespace

std::string CProfile::DefaultPath()
{
    if (const char* over = std::getenv("VX380_INI"); over && *over)
        return over;
    std::string dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::string(home) + "/.config";
    else
        dir = ".";
    return dir + "/VX380.INI";
}

bool CProfile::Load()
{
    m_sections.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    // Nobody writes a megabyte of settings: only that much is read, so a
    // huge or endless file (a device, one giant line) cannot exhaust memory.
    std::string text(kMaxFile, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    Section* current = nullptr;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string t = Trim(text.substr(start, end - start));
        start = end + 1;
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            if (close == std::string::npos)
                continue;
            std::string name = Trim(t.substr(1, close - 1));
            current = &SectionNamed(name);
            continue;
        }
        size_t eq = t.find('=');
        if (!current || eq == std::string::npos || eq == 0)
            continue;
        std::string key = Trim(t.substr(0, eq));
        std::string value = Trim(t.substr(eq + 1));
        SetEntry(*current, key, value);
    }
    return true;
}

bool CProfile::Save() const
{
    // A settings file that is a link (kept with the user's other dotfiles)
    // stays a link: the file it points to is replaced, not the link.
    std::string target = m_path;
    struct stat info {};
    if (::lstat(m_path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(m_path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeDirs(target.substr(0, slash));
    std::string temp = target + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const auto& s : m_sections) {
            out << '[' << s.name << "]\n";
            for (const auto& [k, v] : s.entries)
                out << k << '=' << v << '\n';
            out << '\n';
        }
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

const CProfile::Section* CProfile::Find(const std::string& section) const
{
    for (const auto& s : m_sections)
        if (SameName(s.name, section))
            return &s;
    return nullptr;
}

CProfile::Section& CProfile::SectionNamed(const std::string& section)
{
    for (auto& s : m_sections)
        if (SameName(s.name, section))
            return s;
    m_sections.push_back(Section{section, {}});
    return m_sections.back();
}

void CProfile::SetEntry(Section& section, const std::string& key, const std::string& value)
{
    for (auto& [k, v] : section.entries)
        if (SameName(k, key)) {
            v = value;
            return;
        }
    section.entries.emplace_back(key, value);
}

bool CProfile::HasKey(const std::string& section, const std::string& key) const
{
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            if (SameName(k, key))
                return true;
    return false;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            if (SameName(k, key))
                return v;
    return defaultValue;
}

int CProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const
{
    if (!HasKey(section, key))
        return defaultValue;
    std::string v = GetString(section, key, "");
    const char* p = v.c_str();
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || n < -2147483647L - 1 || n > 2147483647L)
        return defaultValue;
    return static_cast<int>(n);
}

bool CProfile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value)
{
    // One entry is one line: a line break in a value (a file name may hold
    // one) would write keys of its own into the file.
    if (!Writable(section, "]") || !Writable(key, "=") || key.empty() || !Writable(value, ""))
        return false;
    SetEntry(SectionNamed(section), key, value);
    return true;
}

bool CProfile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}
