// simulate: a calculator on a pseudo-terminal, to try the program without one.

#include "cli/CTerminalMessages.h"
#include "catalog/CatalogFiles.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "cli/Signals.h"
#include "calctext/ModelLine.h"
#include "sim/SimulatorScripts.h"
#include "sim/CCalcSimulator.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr unsigned long kDefaultStepSeconds = 600;

// The calculator's last packets (an end packet is never answered) must
// reach the program before this end of the terminal goes away, or the
// program reads a hang-up instead. So wait until the program has closed
// the port: while it has it open, the port's lock (or its exclusive mode)
// keeps us out.
void LingerUntilClosed(const std::string& device, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != EBUSY)
            return;
        if (fd >= 0) {
            bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (free)
                return;
        }
        ::poll(nullptr, 0, 20);
    }
}

bool ParseSeconds(const std::string& text, unsigned long* value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::strtoul(text.c_str(), nullptr, 10);
    return *value > 0;
}

} // namespace

int RunSimulate(int argc, char** argv, int first)
{
    CArgs args({{"--help", false},
                {"--pty", false},
                {"--send", true},
                {"--receive", true},
                {"--screen", false},
                {"--colour", false},
                {"--color", false},
                {"--model", true},
                {"--exists", true},
                {"--speed", true},
                {"--pace", false},
                {"--once", false},
                {"--step-timeout", true}});
    int status = 0;
    if (!ParseCommandArgs("simulate", args, argc, argv, first, &status))
        return status;
    if (!args.Operands().empty())
        return UsageError("simulate", "unexpected argument " + args.Operands()[0]);
    if (!args.Has("--pty"))
        return UsageError("simulate", "--pty is needed (the calculator lives on a new pseudo-terminal)");
    int roles = args.Has("--send") + args.Has("--receive") + args.Has("--screen");
    if (roles != 1)
        return UsageError("simulate", "choose one of --send FILE, --receive FILE and --screen");
    ItemFamily model = ItemFamily::None;
    if (args.Has("--model") &&
        (model = ItemFamilyFromCode(ParseModelLine(args.Value("--model")))) == ItemFamily::None)
        return UsageError("simulate", "--model takes rk or symbola");
    EExistsAnswer exists = EExistsAnswer::None;
    if (args.Has("--exists")) {
        std::string answer = args.Value("--exists");
        if (answer == "yes")
            exists = EExistsAnswer::Yes;
        else if (answer == "no")
            exists = EExistsAnswer::No;
        else if (answer == "cancel")
            exists = EExistsAnswer::Cancel;
        else
            return UsageError("simulate", "--exists takes the answer the program gives: yes, no or cancel");
        if (!args.Has("--receive"))
            return UsageError("simulate", "--exists goes with --receive");
    }
    std::string speed = args.Value("--speed");
    unsigned long number = 0;
    if (!speed.empty() && (!ParseSeconds(speed, &number) || speed.size() > 6))
        return UsageError("simulate", "--speed takes a line speed such as 9600");
    unsigned long stepSeconds = kDefaultStepSeconds;
    if (args.Has("--step-timeout") && !ParseSeconds(args.Value("--step-timeout"), &stepSeconds))
        return UsageError("simulate", "--step-timeout takes a number of seconds");

    CCalcSimulator sim;
    sim.SetStepTimeout(static_cast<int>(stepSeconds * 1000));
    sim.SetLinePace(args.Has("--pace"));
    std::string what;
    if (args.Has("--screen")) {
        bool colour = args.Has("--colour") || args.Has("--color");
        ScriptCalculatorScreen(sim, colour);
        what = colour ? "sends its screen (colour)" : "sends its screen";
    } else {
        bool sends = args.Has("--send");
        std::string path = sends ? args.Value("--send") : args.Value("--receive");
        int family = 0;
        ListPtr list(ReadItemFile(path, CodeOf(CurrentFamily()), &family));
        if (!list)
            return Failed("cannot read " + path);
        if (model == ItemFamily::None)
            model = ItemFamilyFromCode(family);
        if (model != ItemFamilyFromCode(family)) {
            ListPtr converted(ConvertForLine(list.get(), family, CodeOf(model)));
            if (!converted)
                return Failed("the conversion failed");
            list = std::move(converted);
        }
        std::vector<CRecordingChannel::Packet> packets;
        if (!RecordSend(list.get(), model, &packets))
            return Failed("cannot make the packets of " + path);
        if (!speed.empty() && model != ItemFamily::C)
            return UsageError("simulate", "--speed is for the SYMBOLA RK line");
        if (sends)
            ScriptCalculatorSends(sim, packets, model, speed);
        else
            ScriptCalculatorTakes(sim, packets, model, exists);
        what = (sends ? "sends " : "takes a send of ") + std::to_string(list->size()) + " item(s) of " + path;
        what = ModelLineName(CodeOf(model)) + " " + what;
    }

    if (!sim.OpenPty())
        return Failed("the system gives no pseudo-terminal");
    std::printf("%s\n", sim.DevicePath().c_str());
    std::fflush(stdout);
    if (::isatty(STDERR_FILENO))
        Note("the calculator (" + what + ") is on " + sim.DevicePath() + "; Ctrl+C ends it");

    // The script runs on the simulator's thread; Finish waits for its end
    // on a thread of its own so that Ctrl+C is noticed here meanwhile.
    int wake[2];
    if (::pipe(wake) != 0)
        return Failed("cannot wait for the calculator");
    std::atomic<bool> done {false};
    bool ran = false;
    // The loop below ends the run on a signal, as the script allows.
    DeferSignals(true);
    if (!sim.Start())
        return Failed("the calculator did not start");
    std::thread waiter([&] {
        ran = sim.Finish(INT_MAX);
        done = true;
        char c = 1;
        (void)!::write(wake[1], &c, 1);
    });

    bool reported = false;
    for (;;) {
        if (Interrupted()) {
            std::fflush(stdout);
            std::fflush(stderr);
            // The script may still be running: end here, the system closes
            // the terminal.
            if (done)
                std::_Exit(ran ? kExitOk : kExitFailed);
            EndBySignal(false);
        }
        if (done && !reported) {
            waiter.join();
            reported = true;
            if (ran)
                Note("the calculator's part is done");
            else
                PrintReason("the calculator's part failed: " + sim.Failure());
            if (args.Has("--once")) {
                LingerUntilClosed(sim.DevicePath(), static_cast<int>(stepSeconds * 1000));
                return ran ? kExitOk : kExitFailed;
            }
        }
        pollfd p {wake[0], POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            char drain[8];
            (void)!::read(wake[0], drain, sizeof drain);
        }
    }
}
