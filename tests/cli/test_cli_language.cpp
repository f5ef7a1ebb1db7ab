// The command line speaks the language the locale, VX380_LANG or the
// settings file choose: the core's messages come from that table.

#include "CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(CliLanguage, CoreMessagesComeInTheChosenLanguage)
{
    CTempDir dir;
    const std::string missing = dir.File("missing.cat");
    const std::string english = "vx380cli: Cannot open " + missing + ": Reason: no such file or folder\n";
    const std::string czech = "vx380cli: Nejde otevřít± " + missing + ": Důvod: soubor nebo složka neexistuje\n";
    const std::string iniEn = dir.File("en.ini"), iniAuto = dir.File("auto.ini");
    std::ofstream(iniEn) << "[Option]\nLanguage=en\n";
    std::ofstream(iniAuto) << "[Option]\nLanguage=auto\n";
    const std::string noIni = "VX380_INI=" + dir.File("none.ini");

    struct Case {
        std::vector<std::string> env;
        const std::string& err;
    };
    const Case cases[] = {
        {{"LANG=en_US.UTF-8"}, english},
        {{"LANG=cs_CZ.UTF-8"}, czech},
        {{"LANG=de_DE.UTF-8"}, english},
        {{"LANG="}, english},
        {{"LC_ALL=cs_CZ.UTF-8", "LANG=en_US.UTF-8"}, czech},
        {{"LC_MESSAGES=en_US.UTF-8", "LANG=cs_CZ.UTF-8"}, english},
        {{"VX380_LANG=en", "LANG=cs_CZ.UTF-8"}, english},
        {{"VX380_LANG=cs", "LANG=en_US.UTF-8"}, czech},
        {{"VX380_INI=" + iniEn, "LANG=cs_CZ.UTF-8"}, english},
        {{"VX380_INI=" + iniAuto, "LANG=cs_CZ.UTF-8"}, czech},
        {{"VX380_INI=" + iniEn, "VX380_LANG=cs"}, czech},
    };
    for (const Case& c : cases) {
        CliOptions options;
        // Nothing of the test's own environment decides.
        options.env = {noIni, "VX380_LANG=", "LC_ALL=", "LC_MESSAGES="};
        options.env.insert(options.env.end(), c.env.begin(), c.env.end());
        CliResult result = RunCli({"list", missing}, options);
        std::string joined;
        for (const std::string& e : c.env)
            joined += e + " ";
        EXPECT_EQ(result.status, 1) << joined;
        EXPECT_EQ(result.err, c.err) << joined;
    }
}

} // namespace
