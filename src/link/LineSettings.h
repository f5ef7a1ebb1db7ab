#pragma once
// The line settings text of one transfer ("COM1:38400:NONE:BIT8:STOP1")
// and the line configuration it describes.

#include <cstdint>
#include <string>

// What the serial line is set to. Numbering follows the settings text:
// parity none = 0, odd = 1, even = 2; stop bits 0 = one, 1 = one and a
// half, 2 = two.
struct CLineConfig {
    uint32_t baudRate = 0;
    uint8_t dataBits = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;

    bool binary = false;
    bool rtsDisable = false;
    bool parityCheck = false;
    bool outxCtsFlow = false;
    bool outxDsrFlow = false;
    bool dtrDisable = false;
    bool outX = false;  // XON/XOFF on output
    bool inX = false;   // XON/XOFF on input
    bool errorChar = false;
    bool nullStrip = false;
    bool eventChar = false;
    bool dtrFlow = false;
    bool rtsFlow = false;

    uint8_t xonChar = 0;
    uint8_t xoffChar = 0;
    uint16_t xonLimit = 0;
    uint16_t xoffLimit = 0;

    // A device path given in place of "COMn" (port number 0), else empty.
    std::string device;
};

enum : uint8_t { ParityNone = 0, ParityOdd = 1, ParityEven = 2 };
enum : uint8_t { StopOne = 0, StopOneAndHalf = 1, StopTwo = 2 };

// Parses the keywords of a settings text, letter case ignored, pieces
// separated by ':' (empty pieces skipped). Starts from port 1, 9600 baud,
// 8 data bits, no parity, one stop bit; a null text gives just that.
// A piece beginning with '/' names a device path instead of "COMn"; the
// pieces after it that are no keyword belong to the path (device names
// under /dev/serial/by-path contain ':'). A speed written with leading
// zeros ("038400", as calculators send it) is that speed. Returns 0, or -1
// for a piece that is no keyword.
int ParseLineSettings(const char* text, uint16_t& portNumber, CLineConfig& config);
