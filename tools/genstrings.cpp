// Turns resources/strings.txt into a C++ source with the string table.
// Line format: KEY<TAB>TEXT. KEY is a number or a dotted name; TEXT is UTF-8
// and may use the C escapes \n \t \\ \" (it is pasted into a C++ literal).
// Lines that are empty or start with '#' are ignored.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: genstrings IN OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "genstrings: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::map<long, std::string> numbered;
    std::map<std::string, std::string> named;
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
            std::cerr << argv[1] << ":" << lineNo << ": expected KEY<TAB>TEXT\n";
            ok = false;
            continue;
        }
        std::string key = line.substr(0, tab);
        std::string text = line.substr(tab + 1);
        // A bare quote would end the literal early.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\') { ++i; continue; }
            if (text[i] == '"') {
                std::cerr << argv[1] << ":" << lineNo << ": write \\\" for a quote\n";
                ok = false;
            }
        }
        bool isNumber = key.find_first_not_of("0123456789") == std::string::npos;
        if (isNumber) {
            long id = std::stol(key);
            if (!numbered.emplace(id, text).second) {
                std::cerr << argv[1] << ":" << lineNo << ": duplicate id " << id << "\n";
                ok = false;
            }
        } else if (!named.emplace(key, text).second) {
            std::cerr << argv[1] << ":" << lineNo << ": duplicate key " << key << "\n";
            ok = false;
        }
    }
    if (!ok)
        return 1;
    std::string outText;
    outText += "// Generated from resources/strings.txt. Do not edit.\n";
    outText += "#include \"platform/StringTable.h\"\n\n";
    outText += "const StringTableEntry g_numberedStrings[] = {\n";
    for (auto& [id, text] : numbered)
        outText += "    {" + std::to_string(id) + ", \"" + text + "\"},\n";
    outText += "    {-1, nullptr}\n};\n";
    outText += "const unsigned g_numberedStringCount = " + std::to_string(numbered.size()) + ";\n\n";
    outText += "const NamedStringEntry g_namedStrings[] = {\n";
    for (auto& [key, text] : named)
        outText += "    {\"" + key + "\", \"" + text + "\"},\n";
    outText += "    {nullptr, nullptr}\n};\n";
    outText += "const unsigned g_namedStringCount = " + std::to_string(named.size()) + ";\n";

    // Only rewrite when something changed, so dependants are not rebuilt.
    std::ifstream old(argv[2], std::ios::binary);
    std::string oldText((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (oldText != outText) {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << outText;
        if (!out) {
            std::cerr << "genstrings: cannot write " << argv[2] << "\n";
            return 1;
        }
    }
    return 0;
}
