/*
 * Holds the steps the commands share: reading options, settling what happens to an existing output
 * file, finding catalog entries by path or name, and reporting failure. The checks return an exit
 * status, where kExitOk lets the caller go on and any other value is to be returned as it is;
 * ParseCommandArgs instead answers false and leaves the status in a parameter. CheckOut validates
 * --overwrite before CheckExistingOut acts on it, so commands enter through CheckOut.
 */
#include "calctext/CalcCharset.h"
#include "catalog/CatalogFiles.h"
#include "cli/CTerminalMessages.h"
#include "cli/CTerminalProgress.h"
#include "cli/CliText.h"
#include "cli/Commands.h"
#include "cli/Signals.h"
#include "image/ImageFormat.h"
#include "platform/MessageIds.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Accepts groups of digits parted by single dots: "2" and "2.10" pass, ".1", "1." and "1..2" do
// not.
bool IsNumberPath(const std::string& wanted)
{
    if (wanted.empty() || wanted.front() == '.' || wanted.back() == '.')
        return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        char c = wanted[i];
        if (c == '.' ? wanted[i - 1] == '.' : (c < '0' || c > '9'))
            return false;
    }
    return true;
}

// y (yes, "ano", OK) or n (no, cancel, "storno"); asked again otherwise.
// The end of the input answers no.
bool AskYesNo(const std::string& question)
{
    for (;;) {
        CTerminalProgress::BreakLine();
        std::fprintf(stderr, "vx380cli: %s %s ", question.c_str(), LoadText("cli.choices.yesno"));
        std::fflush(stderr);
        std::string line;
        if (!ReadAnswerLine(line)) {
            std::fprintf(stderr, "\n");
            return false;
        }
        // Answers that come from a pipe are not echoed by a terminal.
        if (!::isatty(STDIN_FILENO))
            std::fprintf(stderr, "%s\n", line.c_str());
        // Only the first letter counts, and 0x20 makes it lower case: "Yes" gives 'y', "OK" gives
        // 'o'. A blank line gives '\0' and is asked again.
        size_t start = line.find_first_not_of(" \t\r");
        char c = start == std::string::npos ? '\0' : static_cast<char>(line[start] | 0x20);
        if (c == 'y' || c == 'a' || c == 'o')
            return true;
        if (c == 'n' || c == 'c' || c == 's')
            return false;
    }
}

} // namespace

// False means the command is over, not that it failed: --help leaves kExitOk in *status. On true,
// *status is untouched.
bool ParseCommandArgs(const char* command, CArgs& args, int argc, char** argv, int first, int* status)
{
    if (!args.Parse(argc, argv, first)) {
        *status = UsageError(command, args.Error());
        return false;
    }
    if (args.Has("--help")) {
        const CommandInfo* info = FindCommand(command);
        std::fputs(info ? LoadText(info->helpKey) : "", stdout);
        *status = kExitOk;
        return false;
    }
    return true;
}

int UsageError(const char* command, const std::string& reason)
{
    std::fprintf(stderr, "%s\n", CliText("cli.usage", command, reason.c_str(), command).c_str());
    return kExitUsage;
}

// A signal goes first, so a command broken off by Ctrl+C ends by the signal instead of giving a
// reason. Nothing is added to a reason already shown, so callers may pass "" after ShowError.
int Failed(const std::string& reason)
{
    if (Interrupted())
        EndBySignal(true);
    if (!ReasonShown())
        PrintReason(reason);
    return kExitFailed;
}

// Without the option, and for "ask", *policy is left alone, so callers must set it beforehand.
// `ask` tells an explicit "ask" from no option and may be null.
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

std::vector<size_t> FindLines(const CCatalogOutline& outline, ItemFamily family, const std::string& wanted)
{
    // A number path wins over an entry of the same name. If no line has that path it is tried as a
    // name, so an entry called "12" can still be found.
    if (IsNumberPath(wanted)) {
        size_t index = outline.FindPath(wanted);
        if (index != std::string::npos)
            return {index};
    }
    std::vector<size_t> found;
    for (size_t i = 0; i < outline.Size(); ++i) {
        const std::string& name = outline.Lines()[i].name;
        // As `list` shows it, by the glyphs of the font codes, or as its bytes.
        if (ShownName(name, static_cast<int>(family)) == wanted ||
            CalcToUnicode(name, static_cast<int>(family)) == wanted || name == wanted)
            found.push_back(i);
    }
    return found;
}

// With no operand from `first` on, *chosen stays empty and the result is kExitOk; the caller then
// takes the whole catalog.
int ChooseEntries(CCatalog& catalog, const CArgs& args, size_t first, ListPtr* chosen)
{
    chosen->reset();
    if (args.Operands().size() <= first)
        return kExitOk;
    CCatalogOutline outline(catalog.Items());
    outline.UnfoldAll();
    std::vector<size_t> lines;
    for (size_t a = first; a < args.Operands().size(); ++a) {
        std::vector<size_t> found = FindLines(outline, catalog.Family(), args.Operands()[a]);
        if (found.empty())
            return Failed(CliText("cli.noentry", args.Operands()[a].c_str(), catalog.Path().c_str()));
        lines.insert(lines.end(), found.begin(), found.end());
    }
    chosen->reset(CopySelection(outline.Records(lines)));
    if (!*chosen)
        return Failed(LoadText("cli.cannotcopy"));
    return kExitOk;
}

int CheckExistingOut(const CArgs& args, const std::string& out)
{
    // A directory in the way is no file to keep: writing says why it fails.
    struct stat st {};
    // lstat does not follow links, so a link whose target is missing still counts as an existing
    // file.
    if (::lstat(out.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return kExitOk;
    CTerminalMessages::Policy policy = CTerminalMessages::Policy::Ask;
    bool ask = false;
    ParseOverwrite(args, &policy, &ask);
    if (policy == CTerminalMessages::Policy::Yes)
        return kExitOk;
    const char* exists = LoadText("dlg.3096.caption");
    // An explicit "ask" asks even if the answers come from a pipe; without the option the question
    // is put only at a terminal, and otherwise the file is kept.
    if (policy == CTerminalMessages::Policy::Ask && (ask || ::isatty(STDIN_FILENO) == 1)) {
        if (AskYesNo(CTerminalMessages::OneLine(FormatMessage(kMsgOverwrite, out.c_str()))))
            return kExitOk;
        return Failed(CliText("cli.out.kept", exists, out.c_str()));
    }
    return Failed(CliText("cli.out.keptyes", exists, out.c_str()));
}

int CheckOut(const char* command, const CArgs& args, const std::string& out, OutKind kind)
{
    CTerminalMessages::Policy policy = CTerminalMessages::Policy::Ask;
    if (!ParseOverwrite(args, &policy, nullptr))
        return UsageError(command, LoadText("cli.values.overwrite"));
    if (kind == OutKind::ItemFile && CheckItemFileKind(out) == EItemFileKind::None)
        return Failed("");
    if (kind == OutKind::Image && GetImageFormat(out) == EImageFormat::None) {
        ShowError(kMsgBadExtension, out.c_str());
        return Failed("");
    }
    // Comes last, so the user is asked about replacing a file only if its name suits the kind of
    // output.
    return CheckExistingOut(args, out);
}

void PrintLeftOut(const std::vector<std::string>& names, ItemFamily family)
{
    for (const std::string& name : names)
        Note(CliText("cli.leftout", ShownName(name, static_cast<int>(family)).c_str()));
}
