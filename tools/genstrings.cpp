// Turns the string tables into a C++ source: resources/strings.txt (Czech,
// the reference) and its translation resources/strings-en.txt (English).
// Line format: KEY<TAB>TEXT. KEY is a number or a dotted name; TEXT is UTF-8
// and may use the C escapes \n \t \\ \" (it is pasted into a C++ literal).
// Lines that are empty or start with '#' are ignored.
// Fails when a key is missing from either table, or when a translation's
// printf conversions differ from the reference's: the program formats the
// translation with the reference's arguments.
#include "../src/platform/FormatConversions.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Table {
    std::map<long, std::string> numbered;
    std::map<std::string, std::string> named;
    std::map<std::string, int> lines; // key as written -> line number
};

bool ReadTable(const char* path, Table& table)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "genstrings: cannot read " << path << "\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) {
            std::cerr << path << ":" << lineNo << ": expected KEY<TAB>TEXT\n";
            ok = false;
            continue;
        }
        std::string key = line.substr(0, tab);
        std::string text = line.substr(tab + 1);
        // A bare quote would end the literal early.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\') { ++i; continue; }
            if (text[i] == '"') {
                std::cerr << path << ":" << lineNo << ": write \\\" for a quote\n";
                ok = false;
            }
        }
        bool isNumber = key.find_first_not_of("0123456789") == std::string::npos;
        if (isNumber) {
            long id = std::stol(key);
            if (!table.numbered.emplace(id, text).second) {
                std::cerr << path << ":" << lineNo << ": duplicate id " << id << "\n";
                ok = false;
            }
            key = std::to_string(id);
        } else if (!table.named.emplace(key, text).second) {
            std::cerr << path << ":" << lineNo << ": duplicate key " << key << "\n";
            ok = false;
        }
        table.lines.emplace(key, lineNo);
    }
    return ok;
}

std::string Joined(const std::vector<std::string>& conversions)
{
    std::string out;
    for (const std::string& c : conversions)
        out += (out.empty() ? "" : " ") + c;
    return out.empty() ? "none" : out;
}

// Every key of `reference` in `other` with the same conversions, and no key
// in `other` alone.
template <class Key>
bool Compare(const std::map<Key, std::string>& reference, const std::map<Key, std::string>& other,
             const char* referencePath, const Table& otherTable, const char* otherPath)
{
    auto keyText = [](const Key& key) {
        if constexpr (std::is_same_v<Key, long>)
            return std::to_string(key);
        else
            return key;
    };
    bool ok = true;
    for (auto& [key, text] : reference) {
        auto found = other.find(key);
        if (found == other.end()) {
            std::cerr << otherPath << ": missing " << keyText(key) << " (" << referencePath
                      << " has it)\n";
            ok = false;
            continue;
        }
        auto want = FormatConversions(text.c_str());
        auto have = FormatConversions(found->second.c_str());
        if (want != have) {
            std::cerr << otherPath << ":" << otherTable.lines.at(keyText(key)) << ": "
                      << keyText(key) << " has the conversions " << Joined(have) << ", "
                      << referencePath << " has " << Joined(want) << "\n";
            ok = false;
        }
    }
    for (auto& entry : other)
        if (!reference.count(entry.first)) {
            std::cerr << otherPath << ":" << otherTable.lines.at(keyText(entry.first)) << ": "
                      << keyText(entry.first) << " is not in " << referencePath << "\n";
            ok = false;
        }
    return ok;
}

std::string TableSource(const Table& table, const std::string& suffix)
{
    std::string out;
    out += "const StringTableEntry g_numberedStrings" + suffix + "[] = {\n";
    for (auto& [id, text] : table.numbered)
        out += "    {" + std::to_string(id) + ", \"" + text + "\"},\n";
    out += "    {-1, nullptr}\n};\n";
    out += "const unsigned g_numberedStringCount" + suffix + " = " +
           std::to_string(table.numbered.size()) + ";\n\n";
    out += "const NamedStringEntry g_namedStrings" + suffix + "[] = {\n";
    for (auto& [key, text] : table.named)
        out += "    {\"" + key + "\", \"" + text + "\"},\n";
    out += "    {nullptr, nullptr}\n};\n";
    out += "const unsigned g_namedStringCount" + suffix + " = " +
           std::to_string(table.named.size()) + ";\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: genstrings CZECH ENGLISH OUT\n";
        return 2;
    }
    Table czech, english;
    bool ok = ReadTable(argv[1], czech);
    ok = ReadTable(argv[2], english) && ok;
    if (!ok)
        return 1;
    ok = Compare(czech.numbered, english.numbered, argv[1], english, argv[2]);
    ok = Compare(czech.named, english.named, argv[1], english, argv[2]) && ok;
    if (!ok)
        return 1;

    std::string outText;
    outText += "// Generated from resources/strings.txt and strings-en.txt. Do not edit.\n";
    outText += "#include \"platform/StringTable.h\"\n\n";
    outText += TableSource(czech, "");
    outText += "\n";
    outText += TableSource(english, "English");

    // Only rewrite when something changed, so dependants are not rebuilt.
    std::ifstream old(argv[3], std::ios::binary);
    std::string oldText((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (oldText != outText) {
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << outText;
        if (!out) {
            std::cerr << "genstrings: cannot write " << argv[3] << "\n";
            return 1;
        }
    }
    return 0;
}
