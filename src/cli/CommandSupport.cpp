#include "cli/CTerminalMessages.h"
#include "cli/CTerminalProgress.h"
#include "cli/Commands.h"

#include <cstdio>

bool ParseCommandArgs(const char* command, CArgs& args, int argc, char** argv, int first, int* status)
{
    if (!args.Parse(argc, argv, first)) {
        *status = UsageError(command, args.Error());
        return false;
    }
    if (args.Has("--help")) {
        const CommandInfo* info = FindCommand(command);
        std::fputs(info ? info->help : "", stdout);
        *status = kExitOk;
        return false;
    }
    return true;
}

int UsageError(const char* command, const std::string& reason)
{
    std::fprintf(stderr, "vx380cli %s: %s (try 'vx380cli %s --help')\n", command, reason.c_str(), command);
    return kExitUsage;
}

int Failed(const std::string& reason)
{
    if (CTerminalProgress::Interrupted()) {
        PrintReason("cancelled");
        return kExitCancelled;
    }
    if (!ReasonShown())
        PrintReason(reason);
    return kExitFailed;
}
