// Settings texts, the stored port settings and the device list: plain logic.

#include "link/CLinkPort.h"
#include "link/LineSettings.h"
#include "link/PortSettings.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The result is 0 for a good text and -1 for a refused one. The tests look at the other fields
// only after a good parse.
struct Parsed {
    int result;
    uint16_t port;
    CLineConfig config;
};

// The structure is zeroed first, so a field the parser leaves alone reads as 0 and not as a chance
// value.
Parsed Parse(const char* text)
{
    Parsed p {};
    p.result = ParseLineSettings(text, p.port, p.config);
    return p;
}

} // namespace

// No text at all is valid and means COM1 with 9600 baud, 8 data bits, no parity and one stop bit,
// without flow control.
TEST(LineSettings, NullTextGivesDefaults)
{
    Parsed p = Parse(nullptr);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.port, 1);
    EXPECT_EQ(p.config.baudRate, 9600u);
    EXPECT_EQ(p.config.dataBits, 8);
    EXPECT_EQ(p.config.parity, ParityNone);
    EXPECT_EQ(p.config.stopBits, StopOne);
    EXPECT_TRUE(p.config.binary && p.config.rtsDisable && p.config.parityCheck);
    EXPECT_FALSE(p.config.outX || p.config.inX || p.config.outxDsrFlow || p.config.dtrFlow);
    EXPECT_TRUE(p.config.device.empty());
}

TEST(LineSettings, EveryKeywordSetsItsField)
{
    struct Case {
        const char* text;
        uint16_t port;
        uint32_t baud;
        uint8_t bits, parity, stop;
    };
    // Keywords work in either case, and a missing piece keeps its default: the second row names no
    // speed and gets 9600. Empty pieces between colons are skipped, as in the fourth row.
    const Case cases[] = {
        {"COM2:38400:EVEN:BIT7:STOP2", 2, 38400, 7, ParityEven, StopTwo},
        {"com2:odd:bit5:stop1.5", 2, 9600, 5, ParityOdd, StopOneAndHalf},
        {"COM9:110:NONE:BIT6:STOP1", 9, 110, 6, ParityNone, StopOne},
        {"COM1::4800:::BIT8:", 1, 4800, 8, ParityNone, StopOne},
        {"COM3:2400:EVEN:NONE", 3, 2400, 8, ParityNone, StopOne}, // last one wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p = Parse(c.text);
        ASSERT_EQ(p.result, 0);
        EXPECT_EQ(p.port, c.port);
        EXPECT_EQ(p.config.baudRate, c.baud);
        EXPECT_EQ(p.config.dataBits, c.bits);
        EXPECT_EQ(p.config.parity, c.parity);
        EXPECT_EQ(p.config.stopBits, c.stop);
    }
    for (int n = 1; n <= 9; ++n) {
        std::string text = "COM" + std::to_string(n);
        EXPECT_EQ(Parse(text.c_str()).port, n);
    }
    // The parser knows more speeds than the port can use. 14400, 56000, 128000 and 256000 pass
    // here and are refused later by CLinkPort::ParseSettings.
    for (uint32_t baud : {110u, 300u, 600u, 1200u, 2400u, 4800u, 9600u, 14400u, 19200u, 38400u,
                          56000u, 128000u, 256000u}) {
        std::string text = "COM1:" + std::to_string(baud);
        Parsed p = Parse(text.c_str());
        EXPECT_EQ(p.result, 0) << text;
        EXPECT_EQ(p.config.baudRate, baud) << text;
    }
}

TEST(LineSettings, SpeedWithLeadingZerosIsThatSpeed)
{
    EXPECT_EQ(Parse("COM1:038400:EVEN").config.baudRate, 38400u);
    EXPECT_EQ(Parse("COM1:009600").config.baudRate, 9600u);
    // Leading zeros are dropped before the speed is looked up, but the rest must be a known speed:
    // 09601 leaves 9601 and fails, and all zeros leave none. Signs, blanks and a hex prefix are
    // refused too.
    for (const char* bad : {"COM1:000000", "COM1:0", "COM1:09601", "COM1:0x9600", "COM1:-9600",
                            "COM1:+9600", "COM1: 9600"})
        EXPECT_EQ(Parse(bad).result, -1) << bad;
}

TEST(LineSettings, UnknownPiecesFailTheWholeParse)
{
    // One bad piece spoils the whole text, even after good ones, as the X at the end of the last
    // entry shows. Port numbers run from 1 to 9, and a device name without its directory is not
    // taken as a path.
    for (const char* bad : {"COM1:MARK", "COM0", "COM10", "COM1:BIT9", "COM1:STOP3", "ttyUSB0",
                            "COM1:9600:NONE:BIT8:STOP1:X"})
        EXPECT_EQ(Parse(bad).result, -1) << bad;
}

TEST(LineSettings, FlowControlKeywords)
{
    // One keyword turns on both directions and fills in the characters and limits that go with
    // them.
    Parsed on = Parse("COM1:XON");
    EXPECT_TRUE(on.config.outX && on.config.inX);
    EXPECT_EQ(on.config.xonChar, 0x11);
    EXPECT_EQ(on.config.xoffChar, 0x13);
    EXPECT_EQ(on.config.xonLimit, 128);
    EXPECT_EQ(on.config.xoffLimit, 128);

    // The later keyword wins and also clears the characters and limits, so nothing of the earlier
    // XON stays behind.
    Parsed off = Parse("COM1:XON:XOFF");
    EXPECT_FALSE(off.config.outX || off.config.inX);
    EXPECT_EQ(off.config.xonChar, 0);
    EXPECT_EQ(off.config.xoffChar, 0);
    EXPECT_EQ(off.config.xonLimit, 0);

    // This pair uses the DSR and DTR lines but shares the limit fields with XON, so CSOFF has to
    // clear them as well.
    Parsed cs = Parse("COM1:CSON");
    EXPECT_TRUE(cs.config.outxDsrFlow && cs.config.dtrFlow);
    EXPECT_EQ(cs.config.xonLimit, 128);
    Parsed csOff = Parse("COM1:CSON:CSOFF");
    EXPECT_FALSE(csOff.config.outxDsrFlow || csOff.config.dtrFlow);
    EXPECT_EQ(csOff.config.xoffLimit, 0);
}

TEST(LineSettings, DevicePathStandsForThePort)
{
    Parsed p = Parse("/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0:38400:NONE:BIT8:STOP2");
    ASSERT_EQ(p.result, 0);
    // Port 0 means that no COM number was given and the device field holds the path instead.
    EXPECT_EQ(p.port, 0);
    EXPECT_EQ(p.config.device, "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(p.config.baudRate, 38400u);
    EXPECT_EQ(p.config.stopBits, StopTwo);

    // by-path names hold colons of their own.
    p = Parse("/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:9600:EVEN");
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.config.device, "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0");
    EXPECT_EQ(p.config.parity, ParityEven);

    // A COM name after a path replaces it: the number is set and the path is emptied, so the two
    // never stand side by side.
    p = Parse("/dev/ttyACM0:COM3");
    EXPECT_EQ(p.port, 3);
    EXPECT_TRUE(p.config.device.empty());
}

TEST(LineSettings, PortRefusesWhatTermiosCannotDo)
{
    CLinkPort port;
    uint16_t n;
    CLineConfig c;
    // The list type is written out because the compiler cannot deduce one type from string
    // literals and nullptr together. CSOFF is accepted although CSON is not, since it leaves no
    // flow control to provide.
    for (const char* ok : std::initializer_list<const char*>{"COM1:110", "COM1:300", "COM1:600", "COM1:1200", "COM1:2400",
                           "COM1:4800", "COM1:9600", "COM1:19200", "COM1:38400", "COM1:038400",
                           "COM1:XON", "COM1:CSOFF", nullptr})
        EXPECT_EQ(port.ParseSettings(ok, n, c), 0) << (ok ? ok : "null");
    // All but MARK are valid for ParseLineSettings. The port's own check adds what the serial
    // device cannot do.
    for (const char* bad : {"COM1:14400", "COM1:56000", "COM1:128000", "COM1:256000", "COM1:CSON",
                            "COM1:MARK"})
        EXPECT_EQ(port.ParseSettings(bad, n, c), -1) << bad;
}

TEST(PortSettings, CommOptionReading)
{
    struct Case {
        const char* stored;
        const char* port;
        const char* baud;
        int parity;
    };
    // A bad port name or speed discards the whole text and gives COM1,38400,2. A missing or
    // unknown parity choice resets only itself to 2, as COM3,4800 keeps its port and speed.
    const Case cases[] = {
        {"COM2,9600,1", "COM2", "9600", 1},
        {"COM3,4800,0", "COM3", "4800", 0},
        {",9600,1", "COM1", "38400", 2},       // empty port name
        {"COM2", "COM1", "38400", 2},          // no comma
        {"", "COM1", "38400", 2},
        {"COM3,4800", "COM3", "4800", 2},      // no parity part
        {"COM2,,1", "COM1", "38400", 2},       // empty speed
        {"COM2,96a0,1", "COM1", "38400", 2},   // a speed that is no number
        {"COM1:XON,9600,1", "COM1", "38400", 2}, // keywords in the port name
        {"COM2,9600,7", "COM2", "9600", 2},    // no such parity choice
        {"COM2,9600,x", "COM2", "9600", 2},
        {"/dev/serial/by-id/usb-A-if00,38400,0", "/dev/serial/by-id/usb-A-if00", "38400", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CPortSettings s;
        // A fresh object already holds the defaults, so without this other name a fallback that
        // changed nothing would go unnoticed.
        s.SetPortName("X");
        s.SetCommOption(c.stored);
        EXPECT_EQ(s.PortName(), c.port);
        EXPECT_EQ(s.BaudText(), c.baud);
        EXPECT_EQ(s.ParityIndex(), c.parity);
    }
    CPortSettings s;
    EXPECT_EQ(s.CommOption(), "COM1,38400,2");
    s.SetCommOption("COM4,1200,0");
    EXPECT_EQ(s.CommOption(), "COM4,1200,0");
}

TEST(PortSettings, ProfileRoundTrip)
{
    CTempDir dir;
    std::string path = dir.File("VX380.INI");
    {
        std::ofstream out(path);
        out << "[Option]\nCommOption=COM3,9600,0\n"
               "[Serial]\nCOM3=/dev/ttyACM0\nCOM4=relative/tty\nBytePause=5\n";
    }
    CProfile in(path);
    ASSERT_TRUE(in.Load());
    CPortSettings s;
    s.Load(in);
    EXPECT_EQ(s.CommOption(), "COM3,9600,0");
    EXPECT_EQ(s.DevicePath(3), "/dev/ttyACM0");
    EXPECT_EQ(s.DevicePath(4), "/dev/ttyUSB3");  // relative path refused
    // Without a stored path COM1 to COM4 stand for ttyUSB0 to ttyUSB3, and COM5 to COM9 for ttyS0
    // to ttyS4, which is why COM9 gives ttyS4. Numbers outside 1 to 9 give an empty path.
    EXPECT_EQ(s.DevicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(s.DevicePath(5), "/dev/ttyS0");
    EXPECT_EQ(s.DevicePath(9), "/dev/ttyS4");
    EXPECT_EQ(s.DevicePath(0), "");
    EXPECT_EQ(s.DevicePath(10), "");
    EXPECT_EQ(s.BytePause(), 5u);

    CProfile out(dir.File("out.ini"));
    // Save on the settings only fills the profile object; the file is written by the profile's own
    // Save. The result is read back through a new object, so the values must have reached the
    // disk.
    s.Save(out);
    ASSERT_TRUE(out.Save());
    CProfile back(dir.File("out.ini"));
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetString("Option", "CommOption", ""), "COM3,9600,0");
    EXPECT_EQ(back.GetString("Serial", "COM3", ""), "/dev/ttyACM0");
    // COM9 was not in the file that was loaded, so the default paths are written out along with
    // the chosen ones.
    EXPECT_EQ(back.GetString("Serial", "COM9", ""), "/dev/ttyS4");
    EXPECT_EQ(back.GetInt("Serial", "BytePause", 0), 5);

    // This profile is never loaded and has no file, so every value must come from the defaults.
    CProfile empty(dir.File("missing.ini"));
    CPortSettings d;
    d.Load(empty);
    EXPECT_EQ(d.CommOption(), "COM1,38400,2");
    EXPECT_EQ(d.BytePause(), 1u);

    // The pause is limited at both ends: 0 is raised to 1 and 99999 is lowered to kMaxBytePause.
    d.SetBytePause(0);
    EXPECT_EQ(d.BytePause(), 1u);
    d.SetBytePause(99999);
    EXPECT_EQ(d.BytePause(), CPortSettings::kMaxBytePause);
}

TEST(PortSettings, PortNamesAndChoices)
{
    CPortSettings s;
    s.SetDevicePath(3, "/dev/ttyACM7");
    // COM names are looked up in either case, while a full path passes through unchanged. Anything
    // else gives an empty string, which stands for no device.
    EXPECT_EQ(s.ResolvePortName("COM3"), "/dev/ttyACM7");
    EXPECT_EQ(s.ResolvePortName("com3"), "/dev/ttyACM7");
    EXPECT_EQ(s.ResolvePortName("/dev/serial/by-id/x"), "/dev/serial/by-id/x");
    for (const char* bad : {"COM0", "COM10", "COMX", "ttyUSB0", ""})
        EXPECT_EQ(s.ResolvePortName(bad), "") << bad;

    EXPECT_EQ(CPortSettings::BaudChoices(),
              (std::vector<std::string>{"1200", "2400", "4800", "9600", "38400"}));
    // The choices are the first four COM names followed by the devices handed in; COM5 to COM9
    // remain valid but are not listed.
    EXPECT_EQ(CPortSettings::PortChoices({"/dev/ttyUSB0"}),
              (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB0"}));

    // Every line chooses its speed, the rk-3100G keypad that of its line.
    const std::pair<ModelLine, const char*> speeds[] = {
        {ModelLine::Symbola, "38400"}, {ModelLine::Rk3100G, "9600"}, {ModelLine::Symbola, "38400"},
        {ModelLine::Rk, "9600"}};
    for (const auto& [line, baud] : speeds) {
        s.ApplyModelLine(line);
        EXPECT_EQ(s.BaudText(), baud) << CodeOf(line);
        EXPECT_EQ(CPortSettings::LineSpeed(line), baud) << CodeOf(line);
    }
}

TEST(PortSettings, EnumeratesDevicesThatExist)
{
    namespace fs = std::filesystem;
    // The device and system directories are built from plain files in a temporary place, so the
    // result does not depend on the machine's own ports.
    CTempDir dir;
    std::string dev = dir.File("dev"), sys = dir.File("sys");
    fs::create_directories(dev + "/serial/by-id");
    // Only a known prefix followed by a number counts, which leaves out tty0, ttyUSB, ttyUSBx and
    // null.
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "tty0", "ttyUSB",
                             "ttyUSBx", "null", "rfcomm0"})
        std::ofstream(dev + "/" + name).put('x');
    // A relative link is resolved from its own directory, so two steps up from serial/by-id lead
    // back to the device directory.
    fs::create_symlink("../../ttyUSB2", dev + "/serial/by-id/usb-Telva_Cable_42-if00-port0");
    fs::create_symlink("../../ttyUSB9", dev + "/serial/by-id/usb-Gone-if00-port0"); // unplugged
    // A ttyS node can exist without a port behind it. The type entry decides: ttyS1 with 0 is left
    // out, while ttyS0 with 4 is listed.
    for (auto [name, type] : {std::pair{"ttyS0", "4"}, std::pair{"ttyS1", "0"}}) {
        fs::create_directories(sys + "/class/tty/" + name);
        std::ofstream(sys + "/class/tty/" + name + "/type") << type << "\n";
    }
    // Stable names come first, then the nodes by kind, and within a kind by number, so ttyUSB2
    // stands before ttyUSB10 although text order would turn them round. The device behind a stable
    // name is listed again under its node name.
    std::vector<std::string> want = {
        dev + "/serial/by-id/usb-Telva_Cable_42-if00-port0",
        dev + "/ttyUSB2", dev + "/ttyUSB10", dev + "/ttyACM0", dev + "/rfcomm0", dev + "/ttyS0",
    };
    // Names the stored settings could not hold back are not offered.
    fs::create_symlink("../../ttyUSB2", dev + "/serial/by-id/usb-Odd,Name-if00");
    fs::create_symlink("../../ttyUSB2", dev + "/serial/by-id/usb-Odd:Name-if00");
    EXPECT_EQ(CPortSettings::EnumerateDevices(dev, sys), want);
    EXPECT_TRUE(CPortSettings::EnumerateDevices(dir.File("none"), sys).empty());

    // What a stable name stands for: the device node behind it.
    EXPECT_EQ(CPortSettings::DeviceBehind(dev + "/serial/by-id/usb-Telva_Cable_42-if00-port0"),
              fs::canonical(dev + "/ttyUSB2").string());
    // Only a link that leads to an existing device gives an answer. The unplugged link, the plain
    // node and the missing path all give an empty string.
    EXPECT_EQ(CPortSettings::DeviceBehind(dev + "/serial/by-id/usb-Gone-if00-port0"), "");
    EXPECT_EQ(CPortSettings::DeviceBehind(dev + "/ttyUSB2"), "");
    EXPECT_EQ(CPortSettings::DeviceBehind(dir.File("none")), "");
}

TEST(PortSettings, StorablePortNames)
{
    for (const char* ok : {"COM1", "/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"}) {
        EXPECT_TRUE(CPortSettings::IsStorablePortName(ok)) << ok;
        // It comes back from the stored text as it went in.
        CPortSettings stored, read;
        stored.SetPortName(ok);
        read.SetCommOption(stored.CommOption());
        EXPECT_EQ(read.PortName(), ok);
    }
    // A comma would end the port name early in the stored option, and a colon would do so in a
    // settings text. Control characters, here the line feed and 0x7F, are refused as well, and so
    // is an empty name.
    for (const char* bad : {"", "/dev/a,b", "/dev/serial/by-path/pci-0000:00:14.0", "COM1\n", "/dev/\x7f"})
        EXPECT_FALSE(CPortSettings::IsStorablePortName(bad)) << bad;
}
