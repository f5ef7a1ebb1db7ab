#include "cli/CItemTree.h"
#include "cli/CTerminalMessages.h"
#include "cli/CTerminalProgress.h"
#include "cli/Commands.h"

#include <cstdio>
#include <vector>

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

bool ParseOverwrite(const CArgs& args, CTerminalMessages::Policy* policy, bool* ask)
{
    if (!args.Has("--overwrite"))
        return true;
    std::string answer = args.Value("--overwrite");
    if (answer == "yes")
        *policy = CTerminalMessages::Policy::Yes;
    else if (answer == "no")
        *policy = CTerminalMessages::Policy::No;
    else if (answer == "ask") {
        if (ask)
            *ask = true;
    } else
        return false;
    return true;
}

int KeepNamedEntries(ListPtr& list, int family, const CArgs& args, size_t first, const std::string& path)
{
    if (args.Operands().size() <= first)
        return kExitOk;
    CItemTree tree(list.get(), family);
    std::vector<size_t> chosen;
    for (size_t a = first; a < args.Operands().size(); ++a) {
        std::vector<size_t> found = tree.Find(args.Operands()[a]);
        if (found.empty())
            return Failed("no entry " + args.Operands()[a] + " in " + path);
        chosen.insert(chosen.end(), found.begin(), found.end());
    }
    ListPtr copies(tree.CopySelection(chosen));
    if (!copies)
        return Failed("cannot copy the chosen entries");
    list = std::move(copies);
    return kExitOk;
}
