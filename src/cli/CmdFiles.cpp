// list, show and convert: catalog files without a calculator.

#include "calctext/CalcCharset.h"
#include "cli/CTerminalMessages.h"
#include "catalog/CCatalog.h"
#include "catalog/CCatalogOutline.h"
#include "catalog/CatalogFiles.h"
#include "cli/CliSettings.h"
#include "cli/CliText.h"
#include "cli/Commands.h"
#include "platform/EditBuffer.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <memory>

namespace {

// The settings' family, or C where they name none. It is only the starting value for a catalog:
// the commands ask catalog.Family() again after Open and work with that.
ItemFamily FallbackFamily()
{
    ItemFamily family = CurrentFamily();
    return family != ItemFamily::None ? family : ItemFamily::C;
}

std::string UnicodeName(const CCatalogOutline::Line& line, ItemFamily family)
{
    return ShownName(line.name, static_cast<int>(family));
}

// The entry's text as the text window shows it, line ends as "\n". An
// entry of an item that shows all its entries at once (an Alpha memory,
// graph functions) is shown alone, from a copy holding only it.
std::string EntryText(const CCatalogOutline::Line& line, ItemFamily family)
{
    CStringEditBuffer buffer;
    if (line.entry >= 0) {
        int16_t header = static_cast<int16_t>(line.entry);
        // The copy holds one entry, so it is shown as entry 0 whatever its number was: entry 3 of
        // the item is entry 0 of the copy. Where no copy can be made, the item itself shows the
        // entry by its own number.
        std::unique_ptr<CTelvaObject> alone(line.item->Duplicate(&header, 1));
        if (alone)
            alone->ShowInEditor(&buffer, 0);
        else
            line.item->ShowInEditor(&buffer, line.entry);
    } else {
        line.item->ShowInEditor(&buffer, line.entry);
    }
    std::string text = CalcToUnicode(buffer.Text(), static_cast<int>(family));
    std::string out;
    out.reserve(text.size());
    // Turns "\r\n" and a lone "\r" into one "\n" each and keeps a "\n" that stands alone: "A\r\nB"
    // becomes "A\nB".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    // Text without a final line end gets one, so whatever is printed next starts on a new line;
    // empty text stays empty.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

} // namespace

// The outline is unfolded in full first, so nested entries get a line too. The paths printed here
// are the ones `show` and `send` accept as operands.
int RunList(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}});
    int status = 0;
    if (!ParseCommandArgs("list", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 1)
        return UsageError("list", LoadText(args.Operands().empty() ? "cli.missing.file" : "cli.args.toomany"));
    const std::string& path = args.Operands()[0];

    CCatalog catalog(FallbackFamily());
    if (!catalog.Open(path))
        return Failed(CliText("cli.cannotread", path.c_str()));
    CCatalogOutline outline(catalog.Items());
    outline.UnfoldAll();
    // The path column is as wide as the longest path: with "1", "2" and "2.10" it is 4, and
    // shorter paths are padded to it.
    size_t width = 1;
    for (const CCatalogOutline::Line& line : outline.Lines())
        width = std::max(width, line.path.size());
    const int family = static_cast<int>(catalog.Family());
    std::printf("%s\n", ModelLineName(family).c_str());
    for (size_t i = 0; i < outline.Size(); ++i)
        std::printf("%-*s %s\n", static_cast<int>(width), outline.Lines()[i].path.c_str(),
                    outline.ShownText(i, family).c_str());
    return kExitOk;
}

// Works in three passes: collect the leaves, pass over or refuse those without text, then print.
// No entry is printed before every operand has been found and checked, so a mistyped last name
// leaves no half output.
int RunShow(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}});
    int status = 0;
    if (!ParseCommandArgs("show", args, argc, argv, first, &status))
        return status;
    if (args.Operands().empty())
        return UsageError("show", LoadText("cli.missing.file"));
    const std::string& path = args.Operands()[0];

    CCatalog catalog(FallbackFamily());
    if (!catalog.Open(path))
        return Failed(CliText("cli.cannotread", path.c_str()));
    const ItemFamily family = catalog.Family();
    CCatalogOutline tree(catalog.Items());
    tree.UnfoldAll();

    // The leaves to show, in the order asked for.
    std::vector<size_t> leaves;
    bool named = args.Operands().size() > 1;
    if (!named) {
        // Only top lines are asked for their leaves, since these include the leaves of the lines
        // nested below; asking every line would show entries twice.
        for (size_t i = 0; i < tree.Lines().size(); ++i)
            if (tree.Lines()[i].depth == 0)
                for (size_t leaf : tree.Leaves(i))
                    leaves.push_back(leaf);
    }
    // A name may match several lines, and every match is taken. An entry named twice is shown
    // twice.
    for (size_t a = 1; a < args.Operands().size(); ++a) {
        std::vector<size_t> found = FindLines(tree, family, args.Operands()[a]);
        if (found.empty())
            return Failed(CliText("cli.noentry", args.Operands()[a].c_str(), path.c_str()));
        for (size_t index : found)
            for (size_t leaf : tree.Leaves(index))
                leaves.push_back(leaf);
    }

    // Entries without a text form: each named one is an error, in a
    // listing of everything they are passed over.
    std::vector<size_t> shown;
    for (size_t index : leaves) {
        const CCatalogOutline::Line& line = tree.Lines()[index];
        if (line.item->CanOpenEntry(0, 0, line.entry)) {
            shown.push_back(index);
        } else if (named) {
            ShowError(kMsgNoTextForm, UnicodeName(line, family).c_str());
            return Failed("");
        }
    }
    if (shown.empty()) {
        // There are leaves here only when no operand named them, since a named one without text
        // has returned above. The first leaf serves as the example in the message.
        if (!leaves.empty())
            ShowError(kMsgNoTextForm, UnicodeName(tree.Lines()[leaves.front()], family).c_str());
        return Failed(CliText("cli.nothingtoshow", path.c_str()));
    }
    for (size_t index : shown) {
        const CCatalogOutline::Line& line = tree.Lines()[index];
        // A single entry prints without a heading, so the output is its bare text.
        if (shown.size() > 1)
            std::printf("%s== %s %s ==\n", index == shown.front() ? "" : "\n", line.path.c_str(),
                        UnicodeName(line, family).c_str());
        std::fputs(EntryText(line, family).c_str(), stdout);
    }
    return kExitOk;
}

// Options and OUT are settled before IN is opened, so a refused OUT costs no reading.
int RunConvert(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}, {"--model", true}, {"--overwrite", true}});
    int status = 0;
    if (!ParseCommandArgs("convert", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 2)
        return UsageError("convert", LoadText(args.Operands().size() < 2 ? "cli.missing.inout" : "cli.args.toomany"));
    const std::string& in = args.Operands()[0];
    const std::string& out = args.Operands()[1];
    // 0 means no --model was given: the items then keep their family.
    int target = 0;
    if (args.Has("--model")) {
        target = ParseModelLine(args.Value("--model"));
        if (!target)
            return UsageError("convert", LoadText("cli.values.model"));
    }
    if (int refused = CheckOut("convert", args, out, OutKind::ItemFile))
        return refused;

    CCatalog catalog(FallbackFamily());
    if (!catalog.Open(in))
        return Failed(CliText("cli.cannotread", in.c_str()));
    if (catalog.IsEmpty())
        return Failed(CliText("cli.noitems", in.c_str()));
    // Taken before the conversion, because the names left out are still to be read by the family
    // they came from. A --model whose line maps to this same family skips the conversion.
    const ItemFamily from = catalog.Family();
    if (target && ItemFamilyFromCode(target) != from) {
        std::vector<std::string> leftOut;
        if (!catalog.ConvertToLine(ItemFamilyFromCode(target), &leftOut))
            return Failed(LoadText("cli.conversionfailed"));
        PrintLeftOut(leftOut, from);
    }
    if (catalog.Save(out) != SaveOutcome::Written)
        return Failed(CliText("cli.cannotwrite", out.c_str()));
    return kExitOk;
}
