/*
 * Turns a colon-separated settings text into a port number and a CLineConfig. ParseLineSettings
 * writes the defaults first, splits the text into non-empty pieces, then looks up each piece in
 * one keyword table and applies it in text order, so a later piece overrides an earlier one of the
 * same kind. A piece that matches no keyword starts a device path, continues one, or ends the
 * parse with an error. Results go straight into the caller's variables, so after -1 they hold the
 * defaults plus the pieces before the bad one.
 */
#include "link/LineSettings.h"

#include <strings.h>

#include <vector>

namespace {

enum class Kind { Port, Speed, Parity, DataBits, StopBits, SoftFlow, Handshake };

struct Keyword {
    const char* text;
    Kind kind;
    uint32_t value;
};

// A piece must match a whole entry, so "COM10" is no keyword. A speed listed here only parses;
// whether the line can run at it is decided later by the device's SupportsLine.
const Keyword kKeywords[] = {
    {"COM1", Kind::Port, 1},       {"COM2", Kind::Port, 2},       {"COM3", Kind::Port, 3},
    {"COM4", Kind::Port, 4},       {"COM5", Kind::Port, 5},       {"COM6", Kind::Port, 6},
    {"COM7", Kind::Port, 7},       {"COM8", Kind::Port, 8},       {"COM9", Kind::Port, 9},
    {"110", Kind::Speed, 110},     {"300", Kind::Speed, 300},     {"600", Kind::Speed, 600},
    {"1200", Kind::Speed, 1200},   {"2400", Kind::Speed, 2400},   {"4800", Kind::Speed, 4800},
    {"9600", Kind::Speed, 9600},   {"14400", Kind::Speed, 14400}, {"19200", Kind::Speed, 19200},
    {"38400", Kind::Speed, 38400}, {"56000", Kind::Speed, 56000}, {"128000", Kind::Speed, 128000},
    {"256000", Kind::Speed, 256000},
    {"NONE", Kind::Parity, ParityNone}, {"EVEN", Kind::Parity, ParityEven},
    {"ODD", Kind::Parity, ParityOdd},
    {"BIT5", Kind::DataBits, 5},   {"BIT6", Kind::DataBits, 6},   {"BIT7", Kind::DataBits, 7},
    {"BIT8", Kind::DataBits, 8},
    {"STOP1", Kind::StopBits, StopOne}, {"STOP1.5", Kind::StopBits, StopOneAndHalf},
    {"STOP2", Kind::StopBits, StopTwo},
    {"XON", Kind::SoftFlow, 1},    {"XOFF", Kind::SoftFlow, 0},
    {"CSON", Kind::Handshake, 1},  {"CSOFF", Kind::Handshake, 0},
};

const Keyword* FindKeyword(const std::string& piece)
{
    for (const Keyword& k : kKeywords)
        if (strcasecmp(k.text, piece.c_str()) == 0)
            return &k;
    // The calculator's model packet carries its speed as six digits with
    // leading zeros; such a text means the speed without them.
    if (piece.size() > 1 && piece[0] == '0' &&
        piece.find_first_not_of("0123456789") == std::string::npos) {
        // "038400" has its first non-zero digit at index 1 and becomes "38400". "000000" has none,
        // becomes empty and matches no speed.
        size_t digits = piece.find_first_not_of('0');
        std::string bare = digits == std::string::npos ? std::string() : piece.substr(digits);
        for (const Keyword& k : kKeywords)
            if (k.kind == Kind::Speed && bare == k.text)
                return &k;
    }
    return nullptr;
}

void SetDefaults(uint16_t& portNumber, CLineConfig& config)
{
    portNumber = 1;
    // A fresh object also clears the device path and flow control left from an earlier parse into
    // the same config.
    config = CLineConfig{};
    config.baudRate = 9600;
    config.dataBits = 8;
    config.parity = ParityNone;
    config.stopBits = StopOne;
    config.binary = true;
    config.rtsDisable = true;
    config.parityCheck = true;
}

} // namespace

int ParseLineSettings(const char* text, uint16_t& portNumber, CLineConfig& config)
{
    SetDefaults(portNumber, config);
    if (!text)
        return 0;

    std::vector<std::string> pieces;
    std::string work(text);
    size_t start = 0;
    // With "COM1:" the last round starts at the end of the text, finds nothing to add and moves
    // start past the end, which stops the loop.
    while (start <= work.size()) {
        size_t colon = work.find(':', start);
        if (colon == std::string::npos)
            colon = work.size();
        if (colon > start)
            pieces.push_back(work.substr(start, colon - start));
        start = colon + 1;
    }

    bool inPath = false;
    for (const std::string& piece : pieces) {
        // Keywords are tried before paths, so in "/dev/ttyS0:9600" the second piece sets the speed
        // and does not extend the path.
        const Keyword* k = FindKeyword(piece);
        if (!k) {
            if (piece[0] == '/') {
                portNumber = 0;
                config.device = piece;
                inPath = true;
                continue;
            }
            if (inPath) {
                // Splitting removed the colon, so it is put back: "/dev/a", "b" becomes
                // "/dev/a:b".
                config.device += ':';
                config.device += piece;
                continue;
            }
            return -1;
        }
        // A keyword closes the path, so in "/dev/ttyS0:9600:foo" the last piece gives -1.
        inPath = false;
        switch (k->kind) {
        case Kind::Port:
            portNumber = static_cast<uint16_t>(k->value);
            // Port number and path exclude each other: a COM name drops an earlier path, and a
            // path sets the number to 0.
            config.device.clear();
            break;
        case Kind::Speed:
            config.baudRate = k->value;
            break;
        case Kind::Parity:
            config.parity = static_cast<uint8_t>(k->value);
            break;
        case Kind::DataBits:
            config.dataBits = static_cast<uint8_t>(k->value);
            break;
        case Kind::StopBits:
            config.stopBits = static_cast<uint8_t>(k->value);
            break;
        case Kind::SoftFlow: {
            bool on = k->value != 0;
            config.outX = config.inX = on;
            config.xonChar = on ? 0x11 : 0;
            config.xoffChar = on ? 0x13 : 0;
            config.xonLimit = config.xoffLimit = on ? 128 : 0;
            break;
        }
        case Kind::Handshake: {
            bool on = k->value != 0;
            // CPosixSerialDevice::SupportsLine refuses a configuration with either of these flags,
            // so CSON parses here but is turned down there.
            config.outxDsrFlow = config.dtrFlow = on;
            bool any = config.outxCtsFlow || config.outxDsrFlow;
            config.xonLimit = config.xoffLimit = any ? 128 : 0;
            break;
        }
        }
    }
    return 0;
}
