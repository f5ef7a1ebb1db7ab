#pragma once
// The subcommands of vx380cli. Each takes the whole argument vector and
// the index of its first own argument, and returns the exit status.

#include "cli/CArgs.h"
#include "cli/CTerminalMessages.h"
#include "catalog/CCatalog.h"
#include "catalog/CCatalogOutline.h"
#include "catalog/CatalogFiles.h"

#include <cstddef>
#include <string>
#include <vector>

enum ExitStatus {
    kExitOk = 0,
    kExitFailed = 1,
    kExitUsage = 2,
};

// What every command knows of itself: its name and the string table keys
// of its usage line and of the help text shown by --help.
struct CommandInfo {
    const char* name;
    int (*run)(int argc, char** argv, int first);
    const char* summaryKey;
    const char* helpKey;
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
// A failed command: prints `reason` unless a message already told why;
// status 1. After Ctrl+C it ends the program by the signal instead.
int Failed(const std::string& reason);
// --overwrite ask|yes|no into `policy` (left as it is without the option);
// `ask` (when given) is set when "ask" was named. False for another value.
bool ParseOverwrite(const CArgs& args, CTerminalMessages::Policy* policy, bool* ask);
// The lines an operand names: a number path as 'list' shows it ("2.1"),
// else every line whose name (in Unicode or in calculator characters)
// equals it. Empty when nothing matches.
std::vector<size_t> FindLines(const CCatalogOutline& outline, ItemFamily family, const std::string& wanted);
// With entry operands from `first` on, *chosen becomes copies of the
// entries of the document they name, as the catalog view's Copy makes
// them; without, it stays null (the whole document). 0, or the status of a
// failure it has printed.
int ChooseEntries(CCatalog& catalog, const CArgs& args, size_t first, ListPtr* chosen);
// Before a command writes OUT: when the file exists, --overwrite yes lets
// it go on; on a terminal (or with --overwrite ask) the user is asked;
// otherwise, or when the answer is no, the file is kept and the command
// fails. 0, or the status of a failure it has printed.
int CheckExistingOut(const CArgs& args, const std::string& out);
// All a command checks of OUT before any work: the --overwrite value (a
// usage error otherwise), a name of the kind it writes (the message says
// why not) and CheckExistingOut. 0, or the status of a failure it has
// printed.
enum class OutKind { ItemFile, Image };
int CheckOut(const char* command, const CArgs& args, const std::string& out, OutKind kind);
// The entries a conversion left out, one line each on stderr.
void PrintLeftOut(const std::vector<std::string>& names, ItemFamily family);
