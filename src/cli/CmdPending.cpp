// Commands whose core parts this build does not have yet.
#include "cli/Commands.h"
#include "cli/CTerminalMessages.h"

#include <cstdio>
#include <string>

namespace {

// Looks through the arguments by hand instead of through ParseCommandArgs, so an unknown option is
// no usage error here. A help option anywhere from `first` on is enough to end with kExitOk.
int NotAvailable(const char* command, int argc, char** argv, int first, const char* what)
{
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(FindCommand(command)->help, stdout);
            return kExitOk;
        }
    }
    return Failed(std::string(command) + ": " + what + " is not available in this build");
}

} // namespace

int RunCsvExport(int argc, char** argv, int first) { return NotAvailable("csv-export", argc, argv, first, "CSV export"); }
