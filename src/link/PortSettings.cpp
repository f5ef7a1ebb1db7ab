/*
 * Holds the port name, speed text, parity index and nine device paths of the run, loads and saves
 * them through a CProfile, and finds the serial devices of the machine. Name, speed and parity are
 * stored as one comma-separated text, which is checked when it is read back, while their setters
 * take values as given. Application() gives the shared object, and ChooseModelLine changes its
 * speed along with the current model line. ResolvePortName turns the chosen name into a path
 * through the device table, and the enumeration functions are static and leave the settings alone.
 */
#include "link/PortSettings.h"

#include "calctext/ModelLine.h"
#include "platform/AppSettings.h"
#include "platform/Profile.h"
#include "platform/MessageIds.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace {

// This text must itself pass CAppSettings::ParseCommOption, because SetCommOption falls back to it
// without checking the second result. The constructor starts from the same three values.
const char kDefaultCommOption[] = "COM1,38400,2";
const char kSection[] = "Serial";

// "COMn" with n 1..9, any letter case; 0 for anything else.
int ComNumber(const std::string& name)
{
    // The length test comes first so that name[3] exists; it also rules out "COM10".
    if (name.size() != 4 || strncasecmp(name.c_str(), "COM", 3) != 0)
        return 0;
    if (name[3] < '1' || name[3] > '9')
        return 0;
    return name[3] - '0';
}

// "ttyUSB10" sorts after "ttyUSB9".
bool NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // When both names have a digit here, the whole digit runs are compared as numbers;
        // otherwise one character is compared.
        if (isdigit(static_cast<unsigned char>(a[i])) && isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            // Leading zeros go, so "007" counts as "7" and an all-zero run becomes empty, which
            // sorts before every other number.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // Without leading zeros the longer run is the larger number: "9" comes before "10"
            // since 1 < 2. Comparing text instead of converting means a long serial number in a
            // device name cannot overflow.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // All compared parts are equal, so the name with less left over comes first. Equal names give
    // false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// A ttyS device node exists for every possible 8250 port; only those with
// a detected UART (type not 0) are real.
bool HasUart(const std::string& sysRoot, const std::string& name)
{
    std::ifstream in(sysRoot + "/class/tty/" + name + "/type");
    int type = 0;
    // A type file that is missing or holds no number counts as no UART.
    return in && (in >> type) && type != 0;
}

} // namespace

CPortSettings::CPortSettings()
    : m_portName("COM1"), m_baudText("38400"), m_parityIndex(2)
{
    for (int i = 0; i < kPortCount; ++i)
        m_devices[i] = DefaultDevicePath(i + 1);
}

CPortSettings& CPortSettings::Application()
{
    // Created on the first call and kept until the program ends.
    static CPortSettings settings;
    return settings;
}

std::string CPortSettings::CommOption() const
{
    return m_portName + "," + m_baudText + "," + std::to_string(m_parityIndex);
}

void CPortSettings::SetCommOption(const std::string& stored)
{
    // One rule for the stored text, the settings file's: a port name that
    // could slip keywords into the line settings (":"), an empty or
    // non-decimal speed, and so on give the default text as a whole.
    std::string port, baud;
    int parity = 2;
    if (!CAppSettings::ParseCommOption(stored, port, baud, parity))
        CAppSettings::ParseCommOption(kDefaultCommOption, port, baud, parity);
    // All three values are replaced together, so a bad text never leaves a mix of old and default
    // settings.
    m_portName = port;
    m_baudText = baud;
    m_parityIndex = static_cast<int16_t>(parity);
}

std::string CPortSettings::DevicePath(int portNumber) const
{
    if (portNumber < 1 || portNumber > kPortCount)
        return std::string();
    return m_devices[portNumber - 1];
}

void CPortSettings::SetDevicePath(int portNumber, const std::string& path)
{
    // Another number is ignored. The path is not checked here, but Load accepts only an absolute
    // one, so a relative path would last only until the next load.
    if (portNumber >= 1 && portNumber <= kPortCount)
        m_devices[portNumber - 1] = path;
}

std::string CPortSettings::DefaultDevicePath(int portNumber)
{
    if (portNumber >= 1 && portNumber <= 4)
        return "/dev/ttyUSB" + std::to_string(portNumber - 1);
    if (portNumber >= 5 && portNumber <= kPortCount)
        return "/dev/ttyS" + std::to_string(portNumber - 5);
    return std::string();
}

std::string CPortSettings::ResolvePortName(const std::string& name) const
{
    // ComNumber's 0 doubles as "no COM name": "com3" gives the third table entry, while "COM10"
    // falls through and ends as "".
    if (int n = ComNumber(name))
        return DevicePath(n);
    if (!name.empty() && name[0] == '/')
        return name;
    return std::string();
}

void CPortSettings::SetBytePause(uint32_t ms)
{
    // 0 becomes 1 and 5000 becomes 1000, so there is at least one millisecond after a byte.
    m_bytePause = std::clamp<uint32_t>(ms, 1, kMaxBytePause);
}

std::string CPortSettings::LineSpeed(ModelLine line)
{
    bool symbola = line == ModelLine::Symbola;
    const char* text = LoadString(symbola ? kStrLineSpeedSymbola : kStrLineSpeedRk);
    // The string table decides the speed; the built-in numbers serve only when its text is empty.
    return *text ? text : (symbola ? "38400" : "9600");
}

void CPortSettings::ApplyModelLine(ModelLine line)
{
    // This replaces a speed the user picked by hand; port name and parity stay.
    m_baudText = LineSpeed(line);
}

bool ChooseModelLine(ModelLine line)
{
    // Leaving early also keeps a speed set by hand when the current line is chosen again.
    if (line == GetCurrentModelLine())
        return false;
    SetCurrentModelLine(line);
    CPortSettings::Application().ApplyModelLine(line);
    return true;
}

void CPortSettings::Load(const CProfile& profile)
{
    SetCommOption(profile.GetString("Option", "CommOption", kDefaultCommOption));
    for (int i = 0; i < kPortCount; ++i) {
        std::string key = "COM" + std::to_string(i + 1);
        std::string path = profile.GetString(kSection, key, DefaultDevicePath(i + 1));
        // Only absolute paths: a relative one would depend on where the
        // program was started.
        m_devices[i] = !path.empty() && path[0] == '/' ? path : DefaultDevicePath(i + 1);
    }
    int pause = profile.GetInt(kSection, "BytePause", static_cast<int>(kDefaultBytePause));
    // A negative number must be caught before the cast: -5 would turn into a huge unsigned value
    // and be clamped to 1000 instead of 1.
    SetBytePause(pause < 1 ? 1 : static_cast<uint32_t>(pause));
}

void CPortSettings::Save(CProfile& profile) const
{
    profile.WriteString("Option", "CommOption", CommOption());
    // Default paths are written too, so the next Load finds an entry for each port.
    for (int i = 0; i < kPortCount; ++i)
        profile.WriteString(kSection, "COM" + std::to_string(i + 1), m_devices[i]);
    profile.WriteInt(kSection, "BytePause", static_cast<int>(m_bytePause));
}

std::vector<std::string> CPortSettings::BaudChoices()
{
    // Each of these is also a keyword of ParseLineSettings and has a termios constant in
    // SerialDevice.cpp.
    return {"1200", "2400", "4800", "9600", "38400"};
}

std::vector<std::string> CPortSettings::PortChoices(const std::vector<std::string>& devices)
{
    // Only four names are offered, though ResolvePortName also knows COM5 to COM9.
    std::vector<std::string> choices = {"COM1", "COM2", "COM3", "COM4"};
    choices.insert(choices.end(), devices.begin(), devices.end());
    return choices;
}

std::vector<std::string> CPortSettings::EnumerateDevices(const std::string& devRoot,
                                                         const std::string& sysRoot)
{
    namespace fs = std::filesystem;
    std::vector<std::string> result;
    std::error_code ec;

    std::vector<std::string> byId;
    // With the error_code form a missing by-id directory does not throw; the loop simply does not
    // run.
    for (fs::directory_iterator it(devRoot + "/serial/by-id", ec), end; !ec && it != end;
         it.increment(ec)) {
        // A link left behind by an unplugged adapter points nowhere.
        if (fs::exists(it->path(), ec) && IsStorablePortName(it->path().string()))
            byId.push_back(it->path().string());
    }
    // Directory entries come in no particular order, so they are sorted for a steady list.
    std::sort(byId.begin(), byId.end(), NaturalLess);
    result.insert(result.end(), byId.begin(), byId.end());

    // The order here is the order of the groups in the result.
    static const char* const kFamilies[] = {"ttyUSB", "ttyACM", "ttyAMA", "rfcomm", "ttyS"};
    std::vector<std::string> names;
    for (fs::directory_iterator it(devRoot, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    for (const char* family : kFamilies) {
        std::string prefix = family;
        std::vector<std::string> found;
        for (const std::string& name : names) {
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
                continue;
            // Only digits may follow the prefix: "ttyS0" stays, while "ttySAC0" also begins with
            // "ttyS" but is dropped at the "A".
            if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
                continue;
            if (prefix == "ttyS" && !HasUart(sysRoot, name))
                continue;
            found.push_back(name);
        }
        std::sort(found.begin(), found.end(), NaturalLess);
        // An adapter with a by-id link is listed twice, as link and as node; DeviceBehind tells
        // which node a link means.
        for (const std::string& name : found)
            result.push_back(devRoot + "/" + name);
    }
    return result;
}

std::string CPortSettings::DeviceBehind(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // canonical would also return a path for a plain device node, so anything that is no link is
    // sorted out first.
    if (!fs::is_symlink(path, ec))
        return std::string();
    // canonical follows the whole chain and needs an existing target: a by-id link to
    // "../../ttyUSB0" gives "/dev/ttyUSB0", a dangling one sets ec.
    fs::path target = fs::canonical(path, ec);
    return ec ? std::string() : target.string();
}

bool CPortSettings::IsStorablePortName(const std::string& name)
{
    if (name.empty())
        return false;
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass; as signed values they
    // would be below 0x20 and refused.
    for (unsigned char c : name)
        if (c == ',' || c == ':' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}
