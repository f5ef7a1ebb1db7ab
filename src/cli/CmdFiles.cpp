// list, show and convert: catalog files without a calculator.

#include "calctext/CalcCharset.h"
#include "cli/CItemTree.h"
#include "cli/CTerminalMessages.h"
#include "catalog/CatalogFiles.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "platform/EditBuffer.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <cstdio>
#include <memory>

namespace {

int FallbackFamily()
{
    return CodeOf(CurrentFamily());
}

// The entry's text as the text window shows it, line ends as "\n".
std::string EntryText(const CItemTree& tree, const CItemTree::Line& line)
{
    CStringEditBuffer buffer;
    line.item->ShowInEditor(&buffer, line.entry);
    std::string text = CalcToUnicode(buffer.Text(), tree.Family());
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

} // namespace

int RunList(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}});
    int status = 0;
    if (!ParseCommandArgs("list", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 1)
        return UsageError("list", args.Operands().empty() ? "missing FILE" : "too many arguments");
    const std::string& path = args.Operands()[0];

    int family = 0;
    ListPtr list(ReadItemFile(path, FallbackFamily(), &family));
    if (!list)
        return Failed("cannot read " + path);
    CItemTree tree(list.get(), family);
    size_t width = 1;
    for (const CItemTree::Line& line : tree.Lines())
        width = std::max(width, line.path.size());
    std::printf("%s\n", ModelLineName(family).c_str());
    for (const CItemTree::Line& line : tree.Lines())
        std::printf("%-*s %s\n", static_cast<int>(width), line.path.c_str(), tree.Text(line).c_str());
    return kExitOk;
}

int RunShow(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}});
    int status = 0;
    if (!ParseCommandArgs("show", args, argc, argv, first, &status))
        return status;
    if (args.Operands().empty())
        return UsageError("show", "missing FILE");
    const std::string& path = args.Operands()[0];

    int family = 0;
    ListPtr list(ReadItemFile(path, FallbackFamily(), &family));
    if (!list)
        return Failed("cannot read " + path);
    CItemTree tree(list.get(), family);

    // The leaves to show, in the order asked for.
    std::vector<size_t> leaves;
    bool named = args.Operands().size() > 1;
    if (!named) {
        for (size_t i = 0; i < tree.Lines().size(); ++i)
            if (tree.Lines()[i].depth == 0)
                for (size_t leaf : tree.Leaves(i))
                    leaves.push_back(leaf);
    }
    for (size_t a = 1; a < args.Operands().size(); ++a) {
        std::vector<size_t> found = tree.Find(args.Operands()[a]);
        if (found.empty())
            return Failed("no entry " + args.Operands()[a] + " in " + path);
        for (size_t index : found)
            for (size_t leaf : tree.Leaves(index))
                leaves.push_back(leaf);
    }

    // Entries without a text form: each named one is an error, in a
    // listing of everything they are passed over.
    std::vector<size_t> shown;
    for (size_t index : leaves) {
        const CItemTree::Line& line = tree.Lines()[index];
        if (line.item->CanOpenEntry(0, 0, line.entry)) {
            shown.push_back(index);
        } else if (named) {
            ShowError(kMsgNoTextForm, tree.UnicodeName(line).c_str());
            return Failed("");
        }
    }
    if (shown.empty()) {
        if (!leaves.empty())
            ShowError(kMsgNoTextForm, tree.UnicodeName(tree.Lines()[leaves.front()]).c_str());
        return Failed(path + " holds nothing to show");
    }
    for (size_t index : shown) {
        const CItemTree::Line& line = tree.Lines()[index];
        if (shown.size() > 1)
            std::printf("%s== %s %s ==\n", index == shown.front() ? "" : "\n", line.path.c_str(),
                        tree.UnicodeName(line).c_str());
        std::fputs(EntryText(tree, line).c_str(), stdout);
    }
    return kExitOk;
}

int RunConvert(int argc, char** argv, int first)
{
    CArgs args({{"--help", false}, {"--model", true}});
    int status = 0;
    if (!ParseCommandArgs("convert", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 2)
        return UsageError("convert", args.Operands().size() < 2 ? "missing IN or OUT" : "too many arguments");
    const std::string& in = args.Operands()[0];
    const std::string& out = args.Operands()[1];
    int target = 0;
    if (args.Has("--model")) {
        target = ParseModelLine(args.Value("--model"));
        if (!target)
            return UsageError("convert", "--model takes rk or symbola");
    }
    if (CheckItemFileKind(out) == EItemFileKind::None)
        return Failed("");

    int family = 0;
    ListPtr list(ReadItemFile(in, FallbackFamily(), &family));
    if (!list)
        return Failed("cannot read " + in);
    if (list->empty())
        return Failed(in + " holds no items; nothing written");
    if (target && target != family) {
        ListPtr converted(ConvertForLine(list.get(), family, target));
        if (!converted)
            return Failed("the conversion failed");
        list = std::move(converted);
    }
    if (!WriteItemFile(out, list.get()))
        return Failed("cannot write " + out);
    return kExitOk;
}
