#pragma once
// The subcommands of vx380cli. Each takes the whole argument vector and
// the index of its first own argument, and returns the exit status.

#include "cli/CArgs.h"
#include "cli/CTerminalMessages.h"
#include "catalog/CatalogFiles.h"

#include <cstddef>
#include <string>

enum ExitStatus {
    kExitOk = 0,
    kExitFailed = 1,
    kExitUsage = 2,
    kExitCancelled = 130,
};

// What every command knows of itself: its name, the usage line and the
// help text shown by --help.
struct CommandInfo {
    const char* name;
    int (*run)(int argc, char** argv, int first);
    const char* summary;
    const char* help;
};

int RunList(int argc, char** argv, int first);
int RunShow(int argc, char** argv, int first);
int RunConvert(int argc, char** argv, int first);
int RunReceive(int argc, char** argv, int first);
int RunSend(int argc, char** argv, int first);
int RunCapture(int argc, char** argv, int first);
int RunCsvExport(int argc, char** argv, int first);
int RunCsvImport(int argc, char** argv, int first);
int RunSimulate(int argc, char** argv, int first);

// The table of commands (ends with a null name).
const CommandInfo* Commands();
const CommandInfo* FindCommand(const std::string& name);

// Shared steps of the commands.
// Parses the command's arguments; on --help prints its help and sets
// *status to 0, on a mistake prints the one-line reason and sets 2.
// Returns true when the command should run.
bool ParseCommandArgs(const char* command, CArgs& args, int argc, char** argv, int first, int* status);
// A usage mistake: "vx380cli CMD: reason (try ...)", status 2.
int UsageError(const char* command, const std::string& reason);
// A failed command: prints `reason` unless a message already told why
// (or "cancelled" after Ctrl+C); status 1 or 130.
int Failed(const std::string& reason);
// --overwrite ask|yes|no into `policy` (left as it is without the option);
// `ask` (when given) is set when "ask" was named. False for another value.
bool ParseOverwrite(const CArgs& args, CTerminalMessages::Policy* policy, bool* ask);
// With entry operands from `first` on (number paths or names, as "list"
// shows them), `list` (read from `path`) becomes copies of the entries
// named, as the catalog view's Copy makes them. 0, or the status of a
// failure it has printed.
int KeepNamedEntries(ListPtr& list, int family, const CArgs& args, size_t first, const std::string& path);
