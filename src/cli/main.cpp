// vx380cli: the program's core on the command line, for scripts, for
// machines without a desktop and for reaching a calculator over SSH.

#include "cli/CTerminalMessages.h"
#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "cli/Signals.h"
#include "platform/Language.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const CommandInfo kCommands[] = {
    {"list", RunList, "list FILE",
     "Usage: vx380cli list FILE\n"
     "\n"
     "Prints the items and entries of a catalog file (.cat) or raw item file\n"
     "(.tlv) as the catalog window shows them, everything unfolded: first the\n"
     "model line, then one line per item and entry, each with the number by\n"
     "which other commands can name it (\"2\", \"2.1\").\n"},
    {"show", RunShow, "show FILE [ENTRY...]",
     "Usage: vx380cli show FILE [ENTRY...]\n"
     "\n"
     "Prints the text of entries as the program's text window shows it\n"
     "(programs, lists, matrices, functions, values ...), calculator\n"
     "characters as Unicode look-alikes. ENTRY is a number from 'list'\n"
     "(\"2.1\") or a name; an entry shows its own text only, an item or\n"
     "group all its entries. Without ENTRY every entry that has a text form\n"
     "is shown.\n"},
    {"convert", RunConvert, "convert IN OUT [--model rk|symbola] [--overwrite ask|yes|no]",
     "Usage: vx380cli convert IN OUT [--model rk|symbola] [--overwrite ask|yes|no]\n"
     "\n"
     "Reads IN and writes its items to OUT; the extension of each decides the\n"
     "form (.cat catalog file, .tlv raw item file).\n"
     "  --model rk|symbola  write for this model line (rk = rk-3100/RKC-5600,\n"
     "                      symbola = SYMBOLA RK), converting the items when\n"
     "                      IN belongs to the other line; kinds of data the\n"
     "                      other line does not have are dropped, and each\n"
     "                      entry dropped is named on standard error\n"
     "  --overwrite X   when OUT exists: ask (the default; without a terminal\n"
     "                  the file is kept and nothing written), yes (replace\n"
     "                  it) or no (keep it)\n"},
    {"receive", RunReceive, "receive [--port P] [--baud B] [--parity even|odd|none] OUT",
     "Usage: vx380cli receive [options] OUT\n"
     "\n"
     "Waits for the calculator to send and saves what came to OUT (.cat or\n"
     ".tlv). The model line of the items is the calculator's. Ends with one\n"
     "line on standard error: \"received 8 items into OUT\".\n"
     "  --port P        COM1 ... COM9 (as set up in the settings file) or a\n"
     "                  device path such as /dev/ttyUSB0\n"
     "  --baud B        line speed (1200, 2400, 4800, 9600, 19200, 38400;\n"
     "                  also 110, 300, 600). The rk-3100/RKC-5600 line\n"
     "                  runs at 9600, the SYMBOLA RK line at 38400; the\n"
     "                  settings file holds the speed of its model line\n"
     "  --parity X      even, odd or none\n"
     "  --timeout S     give up after S seconds (default: wait as long as it\n"
     "                  takes)\n"
     "  --packet-pause MS  pause after handshakes, packets and answers\n"
     "                  (default 100; a simulated calculator needs none)\n"
     "  --byte-pause MS pause after every byte sent to a SYMBOLA RK calculator\n"
     "                  (default: BytePause of the settings file)\n"
     "  --overwrite X   when OUT exists: ask (the default; without a terminal\n"
     "                  the file is kept and nothing received), yes (replace\n"
     "                  it) or no (keep it)\n"
     "  --quiet         no summary line at the end\n"
     "Defaults come from the settings file of the desktop program. Ctrl+C\n"
     "cancels; nothing is written then.\n"},
    {"send", RunSend, "send [--port P] [--model rk|symbola] [--overwrite ask|yes|no] FILE [ENTRY...]",
     "Usage: vx380cli send [options] FILE [ENTRY...]\n"
     "\n"
     "Sends the items of FILE (.cat or .tlv), or only the chosen entries (a\n"
     "number from 'list' or a name), to the calculator. Ends with one line\n"
     "on standard error: \"sent 8 items\".\n"
     "  --port, --baud, --parity, --timeout, --packet-pause, --byte-pause\n"
     "                  as for 'receive'\n"
     "  --model rk|symbola  the calculator's model line (default: the model\n"
     "                      line of the settings file); items of the other\n"
     "                      line are converted first, and each entry the\n"
     "                      conversion drops is named on standard error. A\n"
     "                      line other than the settings' runs at its own\n"
     "                      speed (rk 9600, symbola 38400) unless --baud says\n"
     "                      otherwise\n"
     "  --overwrite X   when the calculator already holds an item of that\n"
     "                  name: ask (read the answer from standard input, the\n"
     "                  default), yes (overwrite), no (skip it)\n"
     "  --quiet         no summary line at the end\n"},
    {"capture", RunCapture, "capture [--port P] OUT",
     "Usage: vx380cli capture [options] OUT\n"
     "\n"
     "Captures the calculator's screen into OUT: a Windows bitmap (.bmp,\n"
     ".dib), TIFF (.tif), PCX (.pcx) or PNG (.png) file. The line runs at\n"
     "9600 baud.\n"
     "  --port, --parity, --timeout, --packet-pause, --overwrite   as for\n"
     "                  'receive'\n"},
    {"csv-export", RunCsvExport, "csv-export FILE DIR [ENTRY...]",
     "Usage: vx380cli csv-export [--overwrite ask|yes|no] FILE DIR [ENTRY...]\n"
     "\n"
     "Writes the lists, matrices and list files of FILE (or of the chosen\n"
     "entries, numbers from 'list' or names) as CSV files into DIR. Items of\n"
     "the rk-3100/RKC-5600 line are converted to the SYMBOLA RK line first\n"
     "(each entry the conversion drops is named on standard error); lists\n"
     "and matrices with complex numbers are passed over.\n"
     "  --overwrite X   when a CSV file of that name exists: ask (Enter keeps\n"
     "                  the name, another name saves under it, \"-\" skips the\n"
     "                  file, the end of the input stops the export; the\n"
     "                  default on a terminal), yes (replace it) or no (skip\n"
     "                  it; the default without a terminal)\n"},
    {"csv-import", RunCsvImport, "csv-import CSV (--matrix L | --list N [--file F] | --list-file F) OUT",
     "Usage: vx380cli csv-import [--overwrite ask|yes|no] CSV\n"
     "                           (--matrix L | --list N [--file F] | --list-file F) OUT\n"
     "\n"
     "Reads a CSV file into one matrix, one list or the lists of a list file\n"
     "of the SYMBOLA RK line and saves it to OUT (.cat or .tlv).\n"
     "  --matrix L      matrix A ... Z (a letter, or 1 ... 26)\n"
     "  --list N        list 1 ... 20, of list file F (--file, 1 ... 6,\n"
     "                  default 1)\n"
     "  --list-file F   list file 1 ... 6: every column becomes a list\n"
     "  --overwrite X   when OUT exists: ask (the default; without a terminal\n"
     "                  the file is kept), yes (replace it) or no (keep it)\n"},
    {"simulate", RunSimulate, "simulate --pty [options]",
     "Usage: vx380cli simulate --pty [options]\n"
     "\n"
     "Plays a calculator on a new pseudo-terminal, so that the program can be\n"
     "tried without one. Prints the device path on standard output; give it\n"
     "to the other program as the port (vx380cli receive --port PATH ...).\n"
     "Keeps running until killed or Ctrl+C.\n"
     "  --send FILE     the calculator sends the items of FILE (the program\n"
     "                  receives them)\n"
     "  --receive FILE  the calculator takes a send of the items of FILE\n"
     "                  (what it expects to get)\n"
     "  --screen        the calculator sends a screen image (capture);\n"
     "                  with --colour a colour one\n"
     "  --model rk|symbola  the calculator's model line (default: that of the\n"
     "                  file)\n"
     "  --exists A      answer the first header of a send with \"this name\n"
     "                  exists\" and expect the program's answer A: yes, no\n"
     "                  or cancel (its overwrite question)\n"
     "  --speed B       SYMBOLA RK: ask the program to change to speed B\n"
     "  --pace          bytes go both ways at the pace of a real line: at the\n"
     "                  speed and character format the program has set on the\n"
     "                  port (a byte takes 10 bits at 8N1, 11 at 8N2), so that\n"
     "                  a transfer can be watched and timed as with a\n"
     "                  calculator\n"
     "  --once          end when the calculator's part is over (and the\n"
     "                  program has closed the port); the exit status says\n"
     "                  whether it went as expected\n"
     "  --step-timeout S  how long the calculator waits for the program at a\n"
     "                  step (default 600)\n"},
    {nullptr, nullptr, nullptr, nullptr},
};

void PrintOverview(FILE* out)
{
    std::fprintf(out,
                 "Usage: vx380cli COMMAND [options] [arguments]\n"
                 "       vx380cli COMMAND --help\n"
                 "       vx380cli --version\n"
                 "\n"
                 "%s on the command line: catalog files, transfers with the calculator,\n"
                 "screen captures and CSV.\n"
                 "\n"
                 "Commands:\n",
                 LoadString(1000));
    for (const CommandInfo* c = kCommands; c->name; ++c)
        std::fprintf(out, "  %s\n", c->summary);
    std::fprintf(out,
                 "\n"
                 "Port, speed, parity and model line default to the settings file of the\n"
                 "desktop program (VX380.INI; the environment variable VX380_INI names\n"
                 "another). Exit status: 0 success, 1 failure, 2 wrong usage, 130\n"
                 "cancelled with Ctrl+C.\n");
}

} // namespace

const CommandInfo* Commands()
{
    return kCommands;
}

const CommandInfo* FindCommand(const std::string& name)
{
    for (const CommandInfo* c = kCommands; c->name; ++c)
        if (name == c->name)
            return c;
    return nullptr;
}

int main(int argc, char** argv)
{
    // From here on a signal ends the run, even one blocked opening the
    // settings file.
    InstallSignalHandlers();
    // Every text below, the core's messages too, speaks the chosen language.
    SelectLanguage(CProfile::DefaultPath());
    SetCancelledText(LoadText("cli.cancelled"));
    if (argc < 2) {
        PrintOverview(stderr);
        return kExitUsage;
    }
    std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        if (argc > 2 && first == "help" && std::strcmp(argv[2], "--help") != 0) {
            const CommandInfo* command = FindCommand(argv[2]);
            if (!command) {
                std::fprintf(stderr, "vx380cli help: no command %s (try 'vx380cli --help')\n", argv[2]);
                return kExitUsage;
            }
            std::fputs(command->help, stdout);
            return kExitOk;
        }
        PrintOverview(stdout);
        return kExitOk;
    }
    if (first == "--version" || first == "-V") {
        std::printf("vx380cli (%s) %s\n", LoadString(1000), LoadText("dlg.3000.version"));
        return kExitOk;
    }
    const CommandInfo* command = FindCommand(first);
    if (!command) {
        std::fprintf(stderr, "vx380cli: unknown command '%s' (try 'vx380cli --help')\n", first.c_str());
        return kExitUsage;
    }

    CTerminalMessages messages;
    LoadProgramSettings();
    return command->run(argc, argv, 2);
}
