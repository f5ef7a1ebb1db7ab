// vx380cli: the program's core on the command line, for scripts, for
// machines without a desktop and for reaching a calculator over SSH.

#include "cli/CTerminalMessages.h"
#include "cli/CliSettings.h"
#include "cli/CliText.h"
#include "cli/Commands.h"
#include "cli/Signals.h"
#include "platform/Language.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Chooses a command from the first argument and runs it, with one table serving lookup, the
// overview listing and the help of each command. main installs the signal handlers first, then
// selects the language, and only then loads any text, since the strings depend on that choice.
// Help and version requests return before the settings are loaded, while a command gets the whole
// argument vector and its result becomes the exit status.
const CommandInfo kCommands[] = {
    {"list", RunList, "cli.summary.list", "cli.help.list"},
    {"show", RunShow, "cli.summary.show", "cli.help.show"},
    {"convert", RunConvert, "cli.summary.convert", "cli.help.convert"},
    {"receive", RunReceive, "cli.summary.receive", "cli.help.receive"},
    {"send", RunSend, "cli.summary.send", "cli.help.send"},
    {"capture", RunCapture, "cli.summary.capture", "cli.help.capture"},
    {"csv-export", RunCsvExport, "cli.summary.csv-export", "cli.help.csv-export"},
    {"csv-import", RunCsvImport, "cli.summary.csv-import", "cli.help.csv-import"},
    {"simulate", RunSimulate, "cli.summary.simulate", "cli.help.simulate"},
    {nullptr, nullptr, nullptr, nullptr},
};

void PrintOverview(FILE* out)
{
    std::fputs(CliText("cli.overview.head", LoadString(1000)).c_str(), out);
    for (const CommandInfo* c = kCommands; c->name; ++c)
        std::fprintf(out, "  %s\n", LoadText(c->summaryKey));
    std::fputs(LoadText("cli.overview.tail"), out);
}

} // namespace

const CommandInfo* Commands()
{
    return kCommands;
}

const CommandInfo* FindCommand(const std::string& name)
{
    // The null name must be tested before the comparison, because comparing a std::string with a
    // null pointer is undefined.
    for (const CommandInfo* c = kCommands; c->name; ++c)
        if (name == c->name)
            return c;
    return nullptr;
}

int main(int argc, char** argv)
{
    // From here on a signal ends the run, even one blocked opening the
    // settings file.
    InstallSignalHandlers();
    // Every text below, the core's messages too, speaks the chosen language.
    SelectLanguage(CProfile::DefaultPath());
    // Has to follow SelectLanguage; a signal before this point prints the built-in English line.
    SetCancelledText(LoadText("cli.cancelled"));
    // With no command the overview is an error message, so it goes to stderr with status 2; when
    // asked for, it goes to stdout with status 0.
    if (argc < 2) {
        PrintOverview(stderr);
        return kExitUsage;
    }
    std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        // Only the word "help" takes an operand: "help list" prints the help of list, while
        // "--help list" and "help --help" print the overview.
        if (argc > 2 && first == "help" && std::strcmp(argv[2], "--help") != 0) {
            const CommandInfo* command = FindCommand(argv[2]);
            if (!command) {
                std::fprintf(stderr, "%s\n", CliText("cli.help.nocommand", argv[2]).c_str());
                return kExitUsage;
            }
            std::fputs(LoadText(command->helpKey), stdout);
            return kExitOk;
        }
        PrintOverview(stdout);
        return kExitOk;
    }
    if (first == "--version" || first == "-V") {
        std::printf("vx380cli (%s) %s\n", LoadString(1000), LoadText("dlg.3000.version"));
        return kExitOk;
    }
    const CommandInfo* command = FindCommand(first);
    if (!command) {
        std::fprintf(stderr, "%s\n", CliText("cli.unknowncommand", first.c_str()).c_str());
        return kExitUsage;
    }

    CTerminalMessages messages;
    LoadProgramSettings();
    // For "vx380cli list X" index 2 is X; without operands it equals argc, so the command finds
    // none.
    return command->run(argc, argv, 2);
}
