// csv-import and csv-export: lists and matrices to and from CSV files.

#include "cli/CCsvExportAnswers.h"
#include "cli/CTerminalMessages.h"
#include "catalog/CCatalog.h"
#include "catalog/CatalogFiles.h"
#include "cli/CliText.h"
#include "cli/Commands.h"
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "platform/StringTable.h"

#include <cctype>
#include <cstdlib>
#include <unistd.h>

namespace {

bool ParseRange(const std::string& text, int low, int high, int* value)
{
    // At most two digits get through, so atoi cannot overflow; signs and blanks are refused, and
    // "05" counts as 5.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::atoi(text.c_str());
    // The number is stored before this test, so *value is changed even when the range refuses it,
    // as with 30 for a limit of 20.
    return *value >= low && *value <= high;
}

// "A" ... "Z" (either case) or 1 ... 26.
bool ParseMatrix(const std::string& text, int* value)
{
    // "c" and "C" both give 3. A single digit is no letter and goes on to ParseRange.
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]))) {
        *value = std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1;
        return true;
    }
    return ParseRange(text, 1, 26, value);
}

} // namespace

// Checks the arguments first, then the output, and only then reads the CSV file, so a wrong call
// ends before any conversion. The list is written only once the import has given at least one
// item.
int RunCsvImport(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}, {"--matrix", true}, {"--list", true}, {"--file", true}, {"--list-file", true},
                {"--overwrite", true}});
    int status = 0;
    // False means the command ends here, with status as its exit code.
    if (!ParseCommandArgs("csv-import", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 2)
        return UsageError("csv-import", LoadText(args.Operands().size() < 2 ? "cli.missing.csvout" : "cli.args.toomany"));
    // Each Has adds 0 or 1, so a sum other than 1 catches both a missing target and several at
    // once.
    int targets = args.Has("--matrix") + args.Has("--list") + args.Has("--list-file");
    if (targets != 1)
        return UsageError("csv-import", LoadText("cli.csv.targets"));
    CsvImportTarget target;
    if (args.Has("--matrix")) {
        target.kind = CsvImportTarget::matrix;
        if (!ParseMatrix(args.Value("--matrix"), &target.matrixNumber))
            return UsageError("csv-import", LoadText("cli.values.matrix"));
        // The list file number goes only with --list; refusing it here tells the user instead of
        // silently ignoring it.
        if (args.Has("--file"))
            return UsageError("csv-import", LoadText("cli.csv.filewith"));
    } else if (args.Has("--list")) {
        target.kind = CsvImportTarget::list;
        if (!ParseRange(args.Value("--list"), 1, 20, &target.listNumber))
            return UsageError("csv-import", LoadText("cli.values.list"));
        // Without --file, listFileNumber keeps the value that CsvImportTarget starts with.
        if (args.Has("--file") && !ParseRange(args.Value("--file"), 1, 6, &target.listFileNumber))
            return UsageError("csv-import", LoadText("cli.values.file"));
    } else {
        target.kind = CsvImportTarget::listFile;
        if (!ParseRange(args.Value("--list-file"), 1, 6, &target.listFileNumber))
            return UsageError("csv-import", LoadText("cli.values.listfile"));
        if (args.Has("--file"))
            return UsageError("csv-import", LoadText("cli.csv.filewith"));
    }
    const std::string& csv = args.Operands()[0];
    const std::string& out = args.Operands()[1];
    if (int refused = CheckOut("csv-import", args, out, OutKind::ItemFile))
        return refused;

    ListPtr list(ImportCsvFile(csv, target));
    if (!list)
        return Failed(CliText("cli.novalues", csv.c_str()));
    // An import that succeeds with no items is reported like a failed one, so no empty item file
    // is written.
    if (list->empty())
        return Failed(CliText("cli.novalues", csv.c_str()));
    if (!WriteItemFile(out, list.get()))
        return Failed(CliText("cli.cannotwrite", out.c_str()));
    return kExitOk;
}

// Works on one borrowed pointer, list, which refers to the chosen entries, the whole catalog or a
// converted copy. The catalog and chosen own what it points to and live until the function
// returns.
int RunCsvExport(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}, {"--overwrite", true}});
    int status = 0;
    if (!ParseCommandArgs("csv-export", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() < 2)
        return UsageError("csv-export", LoadText("cli.missing.filedir"));
    CTerminalMessages::Policy policy = CTerminalMessages::Policy::Ask;
    bool interactive = ::isatty(STDIN_FILENO) == 1;
    bool ask = false;
    if (!ParseOverwrite(args, &policy, &ask))
        return UsageError("csv-export", LoadText("cli.values.overwrite"));
    // When ParseOverwrite sets ask, questions are allowed even if standard input is no terminal.
    if (ask)
        interactive = true;
    const std::string& path = args.Operands()[0];
    const std::string& directory = args.Operands()[1];

    CCatalog catalog(ItemFamily::C);
    if (!catalog.Open(path))
        return Failed(CliText("cli.cannotread", path.c_str()));
    ListPtr chosen;
    // The operands from index 2 on choose entries, after the catalog file and the directory. A
    // nonzero status ends the command.
    if (int status = ChooseEntries(catalog, args, 2, &chosen))
        return status;
    // A null chosen stands for the whole catalog.
    CItemList* list = chosen ? chosen.get() : catalog.Items();
    // CSV holds the SYMBOLA RK line's numbers: the export converts items of
    // the other line first, and says what it left out. A conversion that
    // keeps nothing is the export's own "nothing to export".
    if (!list->empty() && FamilyOfList(list, ItemFamily::C) == ItemFamily::B) {
        std::vector<std::string> leftOut;
        ListPtr converted(ConvertItems(list, ItemFamily::C, &leftOut, false));
        // Only null counts as a failure here; an empty result goes on to ExportCsv.
        if (!converted)
            return Failed(CliText("cli.csv.exportfailed", directory.c_str()));
        PrintLeftOut(leftOut, ItemFamily::B);
        // The move frees a list chosen earlier, to which list may still point, so list has to be
        // set again before its next use. The conversion must be done by then, as it reads the old
        // one.
        chosen = std::move(converted);
        list = chosen.get();
    }
    CCsvExportAnswers answers(policy, interactive);
    if (!ExportCsv(list, directory, answers))
        return Failed(CliText("cli.csv.exportfailed", directory.c_str()));
    // Asked separately because ExportCsv can return true after a cancel; the command still ends as
    // failed.
    if (answers.Cancelled())
        return Failed(LoadText("cli.csv.stopped"));
    return kExitOk;
}
