#pragma once
// The options and operands of one subcommand. Options are "--name value",
// "--name=value" or bare "--name" flags, in any order among the operands;
// "--" ends the options. Unknown options and missing values are errors.

#include <string>
#include <vector>

class CArgs {
public:
    struct Option {
        const char* name;  // "--port"
        bool takesValue;
    };

    CArgs(std::vector<Option> options) : m_options(std::move(options)) {}

    // Parses argv[first ...]; false with Error() set on a mistake.
    bool Parse(int argc, char** argv, int first);

    bool Has(const std::string& name) const;
    // The last value given for the option, or `fallback`.
    std::string Value(const std::string& name, const std::string& fallback = "") const;
    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string& Error() const { return m_error; }

private:
    const Option* Find(const std::string& name) const;

    std::vector<Option> m_options;
    std::vector<std::pair<std::string, std::string>> m_given;
    std::vector<std::string> m_operands;
    std::string m_error;
};
