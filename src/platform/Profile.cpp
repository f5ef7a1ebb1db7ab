/*
 * Holds settings as a vector of sections, each with a vector of key and value pairs, and keeps
 * beside each vector a hash index from the folded name to the position in it. Parse and
 * WriteString both store through SectionNamed and SetEntry, so a loaded file and a written setting
 * treat repeated names alike. The getters go through FindValue and fall back to the caller's
 * default. Writes change memory until Save builds the file anew from the vectors, in the order in
 * which names first appeared.
 */
#include "platform/Profile.h"

#include "platform/ReadAll.h"
#include "platform/SaveFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Section and key names ignore the case of A-Z.
std::string Folded(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::atomic<uint64_t> g_fileReads{0};
std::atomic<uint64_t> g_nameComparisons{0};

// True when the text can stand in one line of the file without changing
// its structure (no line break, none of the separators given).
bool Writable(const std::string& text, const char* separators)
{
    // With empty separators strchr can match just the terminating zero, so a value is refused for
    // line breaks and zero bytes alone.
    for (char c : text)
        if (c == '\n' || c == '\r' || c == '\0' || std::strchr(separators, c))
            return false;
    return true;
}

void MakeDirs(const std::string& dir)
{
    // Starting at 1 skips the root slash: "/a/b" makes "/a", then "/a/b". Results are ignored
    // because existing directories fail too; a directory that is really missing shows when the
    // save makes its temporary file.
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
    // A variable that is set but empty counts as unset, here and for the two below.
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
    // Cleared before the open, so each failure below leaves an empty profile. Both go together,
    // since the index holds positions in the vector.
    m_sections.clear();
    m_sectionIndex.clear();
    // Counts attempts: a file that cannot be opened is counted too.
    ++g_fileReads;
    // Opened without waiting: a FIFO nobody writes would block here, and
    // neither it nor a device is a settings file.
    int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Nobody writes a megabyte of settings: only that much is read, so a
    // giant file (one endless line) cannot exhaust memory.
    std::string text;
    int error = 0;
    bool ok = ReadAll(fd, kMaxFile, text, &error);
    ::close(fd);
    if (!ok)
        return false;
    Parse(text);
    return true;
}

void CProfile::Parse(const std::string& text)
{
    // Points into m_sections, which may move when a section is added; each header sets it anew, so
    // it does not go stale. Entries before the first header have no section and are skipped.
    Section* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // The line without the blanks around it, as [b, e).
        size_t b = start, e = end;
        // Moved on before any of the skips below, or a skipped line would be read for ever.
        start = end + 1;
        while (b < e && IsBlank(text[b]))
            ++b;
        while (e > b && IsBlank(text[e - 1]))
            --e;
        if (b == e || text[b] == ';' || text[b] == '#')
            continue;
        if (text[b] == '[') {
            size_t close = text.find(']', b);
            // The search runs through the whole text, so a bracket at or after e belongs to a
            // later line.
            if (close == std::string::npos || close >= e)
                continue;
            current = &SectionNamed(Trim(text.substr(b + 1, close - b - 1)));
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them: "a=b=c" gives key "a"
        // and value "b=c". With eq == b the key would be empty.
        size_t eq = text.find('=', b);
        if (!current || eq == std::string::npos || eq >= e || eq == b)
            continue;
        SetEntry(*current, Trim(text.substr(b, eq - b)), Trim(text.substr(eq + 1, e - eq - 1)));
    }
}

bool CProfile::Save(int* error) const
{
    size_t slash = m_path.rfind('/');
    // A bare name or a file directly under the root has no directory to make.
    if (slash != std::string::npos && slash > 0)
        MakeDirs(m_path.substr(0, slash));
    std::string text;
    for (const auto& s : m_sections) {
        text += '[';
        text += s.name;
        text += "]\n";
        for (const auto& [k, v] : s.entries) {
            text += k;
            text += '=';
            text += v;
            text += '\n';
        }
        text += '\n';
    }
    CSaveFile save;
    if (!SaveWholeFile(save, m_path, text.data(), text.size())) {
        if (error)
            *error = save.Error();
        return false;
    }
    return true;
}

uint64_t CProfile::FileReads()
{
    return g_fileReads;
}

uint64_t CProfile::NameComparisons()
{
    return g_nameComparisons;
}

bool CProfile::NameEqual::operator()(const std::string& a, const std::string& b) const
{
    ++g_nameComparisons;
    return a == b;
}

const CProfile::Section* CProfile::Find(const std::string& section) const
{
    auto it = m_sectionIndex.find(Folded(section));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

// Null when the section or the key is missing. The pointer goes into the stored entries, so use it
// before the profile is changed or loaded again.
const std::string* CProfile::FindValue(const std::string& section, const std::string& key) const
{
    const Section* s = Find(section);
    if (!s)
        return nullptr;
    auto it = s->index.find(Folded(key));
    return it == s->index.end() ? nullptr : &s->entries[it->second].second;
}

// The name keeps the spelling it was first seen with. The reference holds until another section is
// added, as the vector may then move.
CProfile::Section& CProfile::SectionNamed(const std::string& section)
{
    std::string folded = Folded(section);
    auto it = m_sectionIndex.find(folded);
    if (it != m_sectionIndex.end())
        return m_sections[it->second];
    // The size before push_back is the position the new section gets, so the index is filled
    // first.
    m_sectionIndex.emplace(std::move(folded), m_sections.size());
    m_sections.push_back(Section{section, {}, {}});
    return m_sections.back();
}

// A repeated key replaces the value but keeps its place and first spelling: "Port=1" and then
// "PORT=2" leave the one entry "Port=2".
void CProfile::SetEntry(Section& section, const std::string& key, const std::string& value)
{
    std::string folded = Folded(key);
    auto it = section.index.find(folded);
    if (it != section.index.end()) {
        section.entries[it->second].second = value;
        return;
    }
    section.index.emplace(std::move(folded), section.entries.size());
    section.entries.emplace_back(key, value);
}

bool CProfile::HasKey(const std::string& section, const std::string& key) const
{
    // A key with an empty value, as in "Port=", does exist.
    return FindValue(section, key) != nullptr;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    const std::string* value = FindValue(section, key);
    return value ? *value : defaultValue;
}

int CProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const
{
    const std::string* v = FindValue(section, key);
    if (!v)
        return defaultValue;
    const char* p = v->c_str();
    char* end = nullptr;
    errno = 0;
    // Reading stops at the first character that is no digit, so "38400,2" gives 38400. The
    // comparisons with the int limits matter where long is wider than int; numbers beyond them
    // give the default.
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
