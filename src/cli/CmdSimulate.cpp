// simulate: a calculator on a pseudo-terminal, to try the program without one.

#include "cli/CTerminalMessages.h"
#include "catalog/CatalogFiles.h"
#include "cli/CliSettings.h"
#include "cli/CliText.h"
#include "cli/Commands.h"
#include "cli/Signals.h"
#include "calctext/ModelLine.h"
#include "platform/StringTable.h"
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
    // `waited` adds up only the 20 ms pauses, so the limit is a rough one: 600000 ms gives 30000
    // tries.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // EBUSY means the port is held in exclusive mode, so keep waiting; any other failure, such
        // as a device that is gone, ends the wait.
        if (fd < 0 && errno != EBUSY)
            return;
        if (fd >= 0) {
            // A lock that can be had at once means nobody else holds one. Closing the descriptor
            // gives it back.
            bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (free)
                return;
        }
        ::poll(nullptr, 0, 20);
    }
}

// Digits only, six at most and not zero. The cap keeps the later step to milliseconds inside an
// int: 999999 s is 999999000 ms, below 2147483647. --speed is checked here too, but is passed on
// as text.
bool ParseSeconds(const std::string& text, unsigned long* value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::strtoul(text.c_str(), nullptr, 10);
    return *value > 0;
}

} // namespace

// Checks the options, gives the simulator its script, opens the terminal and prints its path, then
// waits for the script. Without --once the command goes on after the script's end until a signal
// stops it.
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
        return UsageError("simulate", CliText("cli.args.unexpected", args.Operands()[0].c_str()));
    if (!args.Has("--pty"))
        return UsageError("simulate", LoadText("cli.sim.needspty"));
    // Each Has() counts as 0 or 1, so none (0) and two at once (2) are both refused.
    int roles = args.Has("--send") + args.Has("--receive") + args.Has("--screen");
    if (roles != 1)
        return UsageError("simulate", LoadText("cli.sim.roles"));
    ItemFamily model = ItemFamily::None;
    if (args.Has("--model") &&
        (model = ItemFamilyFromCode(ParseModelLine(args.Value("--model")))) == ItemFamily::None)
        return UsageError("simulate", LoadText("cli.values.model"));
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
            return UsageError("simulate", LoadText("cli.values.exists"));
        if (!args.Has("--receive"))
            return UsageError("simulate", LoadText("cli.sim.existswith"));
    }
    std::string speed = args.Value("--speed");
    unsigned long number = 0;
    if (!speed.empty() && (!ParseSeconds(speed, &number) || speed.size() > 6))
        return UsageError("simulate", LoadText("cli.values.speed"));
    unsigned long stepSeconds = kDefaultStepSeconds;
    if (args.Has("--step-timeout") && !ParseSeconds(args.Value("--step-timeout"), &stepSeconds))
        return UsageError("simulate", LoadText("cli.values.steptimeout"));

    CCalcSimulator sim;
    sim.SetStepTimeout(static_cast<int>(stepSeconds * 1000));
    sim.SetLinePace(args.Has("--pace"));
    std::string what;
    if (args.Has("--screen")) {
        bool colour = args.Has("--colour") || args.Has("--color");
        ScriptCalculatorScreen(sim, colour);
        what = LoadText(colour ? "cli.sim.screencolour" : "cli.sim.screen");
    } else {
        bool sends = args.Has("--send");
        std::string path = sends ? args.Value("--send") : args.Value("--receive");
        int family = 0;
        ListPtr list(ReadItemFile(path, CodeOf(CurrentFamily()), &family));
        if (!list)
            return Failed(CliText("cli.cannotread", path.c_str()));
        if (model == ItemFamily::None)
            model = ItemFamilyFromCode(family);
        // They differ only if --model asked for another family. The converted list then replaces
        // the one that was read, so the packets and the count below come from the converted items.
        if (model != ItemFamilyFromCode(family)) {
            ListPtr converted(ConvertForLine(list.get(), family, CodeOf(model)));
            if (!converted)
                return Failed(LoadText("cli.conversionfailed"));
            list = std::move(converted);
        }
        std::vector<CRecordingChannel::Packet> packets;
        // The list is recorded as the packets of a send, and both roles use them: one script sends
        // them, the other takes them.
        if (!RecordSend(list.get(), model, &packets))
            return Failed(CliText("cli.sim.packets", path.c_str()));
        // This has to wait until here, since without --model the family is known only from the
        // file.
        if (!speed.empty() && model != ItemFamily::C)
            return UsageError("simulate", LoadText("cli.sim.speedline"));
        if (sends)
            ScriptCalculatorSends(sim, packets, model, speed);
        else
            ScriptCalculatorTakes(sim, packets, model, exists);
        long count = static_cast<long>(list->size());
        what = CliText(CountKey(sends ? "cli.sim.sends" : "cli.sim.takes", count).c_str(), count, path.c_str());
        what = ModelLineName(CodeOf(model)) + " " + what;
    }

    if (!sim.OpenPty())
        return Failed(LoadText("cli.sim.nopty"));
    // The path has a line of its own on stdout and is flushed at once, so a caller reading through
    // a pipe gets it while the simulator runs.
    std::printf("%s\n", sim.DevicePath().c_str());
    std::fflush(stdout);
    if (::isatty(STDERR_FILENO))
        Note(CliText("cli.sim.on", what.c_str(), sim.DevicePath().c_str()));

    // The script runs on the simulator's thread; Finish waits for its end
    // on a thread of its own so that Ctrl+C is noticed here meanwhile.
    int wake[2];
    if (::pipe(wake) != 0)
        return Failed(LoadText("cli.sim.cannotwait"));
    std::atomic<bool> done {false};
    // Needs no atomic of its own: the waiter writes it before setting `done`, and it is read here
    // only after `done` was seen true.
    bool ran = false;
    // The loop below ends the run on a signal, as the script allows.
    DeferSignals(true);
    if (!sim.Start())
        return Failed(LoadText("cli.sim.nostart"));
    std::thread waiter([&] {
        ran = sim.Finish(INT_MAX);
        done = true;
        char c = 1;
        (void)!::write(wake[1], &c, 1);
    });

    // Keeps later passes from joining the thread again and repeating the message.
    bool reported = false;
    for (;;) {
        if (Interrupted()) {
            // _Exit flushes no streams, so it is done by hand. It runs no destructors either,
            // which matters while the waiter is not joined: destroying a joinable std::thread
            // terminates the program.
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
                Note(LoadText("cli.sim.done"));
            else
                PrintReason(CliText("cli.sim.failed", sim.Failure().c_str()));
            if (args.Has("--once")) {
                // The step timeout limits this wait as well: the default of 600 s gives the
                // program about ten minutes to close the port.
                LingerUntilClosed(sim.DevicePath(), static_cast<int>(stepSeconds * 1000));
                return ran ? kExitOk : kExitFailed;
            }
        }
        // Waits for the waiter's byte, but 200 ms at most, so that Interrupted() is asked again
        // about five times a second.
        pollfd p {wake[0], POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            // The byte must be taken out, or poll would return at once on every later pass and the
            // loop would spin.
            char drain[8];
            (void)!::read(wake[0], drain, sizeof drain);
        }
    }
}
