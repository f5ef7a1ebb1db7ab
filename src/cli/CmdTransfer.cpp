// receive, send and capture: transfers with the calculator.

#include "cli/CTerminalMessages.h"
#include "cli/CTerminalProgress.h"
#include "catalog/CCatalog.h"
#include "catalog/CatalogFiles.h"
#include "cli/CliSettings.h"
#include "cli/CliText.h"
#include "cli/Commands.h"
#include "cli/Signals.h"
#include "calctext/ModelLine.h"
#include "image/ImageFormat.h"
#include "link/CLinkChannel.h"
#include "transfer/LinkTransfer.h"
#include "link/PortSettings.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The speeds a serial port here can be set to; any other fails only when
// the port opens, with nothing but "port failure" to say why.
const unsigned long kLineSpeeds[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// The options every transfer takes (a capture has its fixed speed).
std::vector<CArgs::Option> LinkOptions(std::vector<CArgs::Option> more, bool speed = true)
{
    std::vector<CArgs::Option> options = {
        {"--help", false},   {"--port", true},       {"--parity", true},
        {"--timeout", true}, {"--byte-pause", true}, {"--packet-pause", true},
    };
    if (speed)
        options.push_back({"--baud", true});
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

bool IsLineSpeed(unsigned long baud)
{
    for (unsigned long speed : kLineSpeeds)
        if (speed == baud)
            return true;
    return false;
}

bool ParseNumber(const std::string& text, unsigned long limit, unsigned long* value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::strtoul(text.c_str(), nullptr, 10);
    return *value <= limit;
}

// The channel set-up from the settings file and the options; false with
// a usage reason.
bool BuildSetup(const CArgs& args, CLinkSetup* setup, uint32_t* timeoutMs, std::string* reason)
{
    *setup = CLinkSetup::FromApplication();
    if (args.Has("--port")) {
        std::string port = args.Value("--port");
        if (CPortSettings::Application().ResolvePortName(port).empty()) {
            *reason = LoadText("cli.values.port");
            return false;
        }
        setup->portName = port;
    }
    unsigned long number = 0;
    if (args.Has("--baud")) {
        if (!ParseNumber(args.Value("--baud"), 4000000, &number) || !IsLineSpeed(number)) {
            *reason = LoadText("cli.values.baud");
            return false;
        }
        setup->baudText = std::to_string(number);
    }
    if (args.Has("--parity")) {
        std::string parity = args.Value("--parity");
        if (parity == "even")
            setup->parityIndex = 0;
        else if (parity == "odd")
            setup->parityIndex = 1;
        else if (parity == "none")
            setup->parityIndex = 2;
        else {
            *reason = LoadText("cli.values.parity");
            return false;
        }
    }
    *timeoutMs = 0;
    if (args.Has("--timeout")) {
        if (!ParseNumber(args.Value("--timeout"), 4000000, &number) || number == 0) {
            *reason = LoadText("cli.values.timeout");
            return false;
        }
        *timeoutMs = static_cast<uint32_t>(number * 1000);
    }
    if (args.Has("--byte-pause")) {
        if (!ParseNumber(args.Value("--byte-pause"), 1000, &number)) {
            *reason = LoadText("cli.values.bytepause");
            return false;
        }
        setup->bytePause = static_cast<uint32_t>(number);
    }
    return true;
}

// The pauses between packets, answers and handshakes; the calculators need
// the standard ones, a simulator none.
bool ApplyPauses(const CArgs& args, CLinkChannel& link, std::string* reason)
{
    if (!args.Has("--packet-pause"))
        return true;
    unsigned long number = 0;
    if (!ParseNumber(args.Value("--packet-pause"), 10000, &number)) {
        *reason = LoadText("cli.values.packetpause");
        return false;
    }
    CLinkTimings timings = link.Timings();
    timings.handshakePause = timings.packetPause = timings.questionPause = static_cast<uint32_t>(number);
    link.SetTimings(timings);
    return true;
}

bool Terminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

// After a transfer that failed: why, in one line. `what` names the
// command ("receive", "send", "capture").
int TransferFailed(const CTerminalProgress& progress, uint32_t timeoutMs, const std::string& what)
{
    if (progress.TimedOut() && !Interrupted())
        return Failed(CliText(("cli." + what + ".timeout").c_str(), static_cast<long>(timeoutMs / 1000)));
    return Failed(LoadText(("cli." + what + ".failed").c_str()));
}

// Runs `transfer` over a channel of `setup` with the terminal's progress,
// the pauses of the options and the deadline. 0 when it succeeded, else
// the status of the failure it has printed.
int RunTransfer(const char* command, const CArgs& args, const CLinkSetup& setup, uint32_t timeoutMs,
                const std::function<bool(CLinkChannel&)>& transfer)
{
    CTerminalProgress progress(Terminal());
    CLinkChannel link(setup, &progress);
    std::string reason;
    if (!ApplyPauses(args, link, &reason))
        return UsageError(command, reason);
    progress.SetDeadline(timeoutMs);
    bool ok = transfer(link);
    progress.Finish();
    return ok ? kExitOk : TransferFailed(progress, timeoutMs, command);
}

// A received list that could not go into the catalog file asked for (its
// data would change in one, and saving anyway was declined, or the write
// failed) is not thrown away: it goes into a raw item file beside it,
// which holds every item exactly. The name is one not taken yet; "" when
// none could be written.
std::string KeepAsRawFile(const std::string& out, CItemList* list)
{
    if (GetItemFileKind(out) != EItemFileKind::Catalog)
        return {};
    std::string base = out.substr(0, out.rfind('.'));
    for (int n = 0; n < 100; ++n) {
        std::string path = base + (n ? "-" + std::to_string(n) : "") + ".tlv";
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0)
            continue;
        return WriteItemFile(path, list) ? path : std::string();
    }
    return {};
}

} // namespace

int RunReceive(int argc, char** argv, int first)
{
    CArgs args(LinkOptions({{"--overwrite", true}, {"--quiet", false}}));
    int status = 0;
    if (!ParseCommandArgs("receive", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 1)
        return UsageError("receive", LoadText(args.Operands().empty() ? "cli.missing.out" : "cli.args.toomany"));
    const std::string& out = args.Operands()[0];
    CLinkSetup setup;
    uint32_t timeoutMs = 0;
    std::string reason;
    if (!BuildSetup(args, &setup, &timeoutMs, &reason))
        return UsageError("receive", reason);
    // Say what is wrong with OUT before the calculator has sent anything.
    if (int refused = CheckOut("receive", args, out, OutKind::ItemFile))
        return refused;
    if (!CheckCanCreate(out))
        return Failed("");

    CItemList* received = nullptr;
    int failed = RunTransfer("receive", args, setup, timeoutMs,
                             [&](CLinkChannel& link) { return ReceiveTransfer(link, &received); });
    ListPtr list(received);
    if (failed)
        return failed;
    // A transfer may succeed with nothing: a wire item that stood for nothing.
    if (!list || list->empty()) {
        ShowError(kMsgNoData);
        return Failed("");
    }
    CCatalog catalog;
    catalog.NewDocument(FamilyOfList(list.get(), ItemFamily::C), list.get());
    if (catalog.Save(out) != SaveOutcome::Written) {
        std::string kept = KeepAsRawFile(out, catalog.Items());
        if (!kept.empty()) {
            Note(CliText("cli.receive.keptraw", kept.c_str()));
            return kExitFailed;
        }
        return Failed(CliText("cli.cannotwrite", out.c_str()));
    }
    const long count = static_cast<long>(catalog.Items()->size());
    if (!args.Has("--quiet"))
        Note(CliText(CountKey("cli.received", count).c_str(), count, out.c_str()));
    return kExitOk;
}

int RunSend(int argc, char** argv, int first)
{
    CArgs args(LinkOptions({{"--model", true}, {"--overwrite", true}, {"--quiet", false}}));
    int status = 0;
    if (!ParseCommandArgs("send", args, argc, argv, first, &status))
        return status;
    if (args.Operands().empty())
        return UsageError("send", LoadText("cli.missing.file"));
    const std::string& path = args.Operands()[0];
    CLinkSetup setup;
    uint32_t timeoutMs = 0;
    std::string reason;
    if (!BuildSetup(args, &setup, &timeoutMs, &reason))
        return UsageError("send", reason);
    ItemFamily target = ItemFamily::None;
    if (args.Has("--model") &&
        (target = ItemFamilyFromCode(ParseModelLine(args.Value("--model")))) == ItemFamily::None)
        return UsageError("send", LoadText("cli.values.model"));
    CTerminalMessages::Policy policy = CTerminalMessages::Policy::Ask;
    if (!ParseOverwrite(args, &policy, nullptr))
        return UsageError("send", LoadText("cli.values.overwrite"));

    ItemFamily fallback = CurrentFamily() != ItemFamily::None ? CurrentFamily() : ItemFamily::C;
    CCatalog catalog(fallback);
    if (!catalog.Open(path))
        return Failed(CliText("cli.cannotread", path.c_str()));
    const ItemFamily family = catalog.Family();
    ListPtr chosen;
    if (int status = ChooseEntries(catalog, args, 1, &chosen))
        return status;
    CItemList* list = chosen ? chosen.get() : catalog.Items();
    if (!HasAnyHeader(list))
        return Failed(CliText("cli.nothingtosend", path.c_str()));

    // The calculator's line: as asked, else the line of the settings file
    // (as the desktop program sends; the rk-3100G keypad takes the
    // rk-3100/RKC-5600 items).
    bool asked = target != ItemFamily::None;
    if (!asked)
        target = CurrentFamily();
    if (target != family) {
        if (!asked && AskQuestion(kMsgConvertForSend, MB_OKCANCEL) != IDOK)
            return Failed(LoadText("cli.send.notconverted"));
        std::vector<std::string> leftOut;
        ListPtr converted(ConvertItems(list, target, &leftOut));
        if (!converted)
            return Failed(LoadText("cli.conversionfailed"));
        PrintLeftOut(leftOut, catalog.Family());
        chosen = std::move(converted);
        list = chosen.get();
    }
    // A calculator of another line than the settings' runs at its line's
    // speed, as choosing the line in the desktop program sets it.
    ModelLine line = LineForFamily(target, GetCurrentModelLine());
    if (ChooseModelLine(line) && !args.Has("--baud"))
        setup.baudText = CPortSettings::Application().BaudText();
    setup.modelLine = line;

    CTerminalMessages* messages = CTerminalMessages::Current();
    if (messages) {
        messages->SetOverwritePolicy(policy);
        messages->SetNameFamily(target);
    }
    // The desktop program asks the user to make the calculator ready; here
    // the command itself is the answer, so a terminal only gets the hint.
    if (Terminal())
        Note(CTerminalMessages::OneLine(FormatMessage(kMsgPrepareCalculator)));
    if (int failed = RunTransfer("send", args, setup, timeoutMs,
                                 [list](CLinkChannel& link) { return SendTransfer(link, list); }))
        return failed;
    if (messages && messages->OverwriteCancelled())
        return Failed(LoadText("cli.send.stopped"));
    const long count = static_cast<long>(list->size());
    if (!args.Has("--quiet"))
        Note(CliText(CountKey("cli.sent", count).c_str(), count));
    return kExitOk;
}

int RunCapture(int argc, char** argv, int first)
{
    CArgs args(LinkOptions({{"--overwrite", true}}, false));
    int status = 0;
    if (!ParseCommandArgs("capture", args, argc, argv, first, &status))
        return status;
    if (args.Operands().size() != 1)
        return UsageError("capture", LoadText(args.Operands().empty() ? "cli.missing.out" : "cli.args.toomany"));
    const std::string& out = args.Operands()[0];
    CLinkSetup setup;
    uint32_t timeoutMs = 0;
    std::string reason;
    if (!BuildSetup(args, &setup, &timeoutMs, &reason))
        return UsageError("capture", reason);
    if (int refused = CheckOut("capture", args, out, OutKind::Image))
        return refused;
    if (!CheckCanCreate(out))
        return Failed("");

    CDibBlock bitmap;
    if (int failed = RunTransfer("capture", args, setup, timeoutMs,
                                 [&](CLinkChannel& link) { return CaptureTransfer(link, &bitmap); }))
        return failed;
    CDibImage image(std::move(bitmap));
    if (image.IsEmpty())
        return Failed(LoadText("cli.capture.nopicture"));
    if (!WriteImage(image, out))
        return Failed(CliText("cli.cannotwrite", out.c_str()));
    return kExitOk;
}
