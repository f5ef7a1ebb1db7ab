/*
 * Sorts the arguments of a subcommand in one pass into operands and name/value pairs, checked
 * against the option table given at construction. Has and Value then search those pairs, so they
 * find nothing before Parse has run. Parse stops at the first mistake and leaves its text in
 * m_error.
 */
#include "cli/CArgs.h"

#include "cli/CliText.h"

const CArgs::Option* CArgs::Find(const std::string& name) const
{
    for (const Option& option : m_options)
        if (name == option.name)
            return &option;
    return nullptr;
}

bool CArgs::Parse(int argc, char** argv, int first)
{
    bool optionsEnded = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // "-" alone is an operand (no command reads standard input, but
            // a file may be called that).
            m_operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The table is searched for "--help" only, so the short form is renamed before the lookup.
        if (arg == "-h")
            arg = "--help";
        std::string name = arg, value;
        bool inlineValue = false;
        size_t equals = arg.find('=');
        // Only the first "=" splits: "--out=a=b" gives "--out" and "a=b". inlineValue tells
        // "--out=", an empty value, from "--out", which takes the next argument.
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        const Option* option = Find(name);
        if (!option) {
            m_error = CliText("cli.args.unknown", name.c_str());
            return false;
        }
        if (option->takesValue) {
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    m_error = CliText("cli.args.needsvalue", name.c_str());
                    return false;
                }
                // The next argument is taken whatever it looks like, even "--"; advancing i keeps
                // it from being parsed again.
                value = argv[++i];
            }
        } else if (inlineValue) {
            m_error = CliText("cli.args.novalue", name.c_str());
            return false;
        }
        m_given.emplace_back(name, value);
    }
    return true;
}

bool CArgs::Has(const std::string& name) const
{
    for (const auto& given : m_given)
        if (given.first == name)
            return true;
    return false;
}

std::string CArgs::Value(const std::string& name, const std::string& fallback) const
{
    // The loop runs on so that a later pair wins. A bare flag is stored with an empty value, so
    // for a given flag this returns "" and not the fallback.
    std::string value = fallback;
    for (const auto& given : m_given)
        if (given.first == name)
            value = given.second;
    return value;
}
