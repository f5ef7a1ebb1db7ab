#pragma once
// The user's port settings, alive for the whole run: the port name, the
// speed text and the parity choice of the port dialog (stored together as
// "Option"/"CommOption"), and what a port name means on this machine.
//
// Settings file keys (section "Serial"):
//   COM1 ... COM9  device path of each port name; defaults
//                  COM1-COM4 = /dev/ttyUSB0-3, COM5-COM9 = /dev/ttyS0-4
//   BytePause      milliseconds after every byte sent to a SYMBOLA RK
//                  calculator, 1 to 1000, default 1
// A device path (such as /dev/serial/by-id/...) may stand wherever a port
// name does.

#include "platform/ModelLineTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CProfile;

class CPortSettings {
public:
    static constexpr int kPortCount = 9;
    static constexpr uint32_t kDefaultBytePause = 1;
    static constexpr uint32_t kMaxBytePause = 1000;

    CPortSettings();

    // The settings the port dialog edits and every transfer reads.
    static CPortSettings& Application();

    const std::string& PortName() const { return m_portName; }
    void SetPortName(const std::string& name) { m_portName = name; }
    const std::string& BaudText() const { return m_baudText; }
    void SetBaudText(const std::string& text) { m_baudText = text; }
    // 0 = even, 1 = odd, 2 = none (the order of the dialog's buttons).
    int16_t ParityIndex() const { return m_parityIndex; }
    void SetParityIndex(int16_t index) { m_parityIndex = index; }

    // "COM1,38400,2": port name, speed text, parity index.
    std::string CommOption() const;
    // Takes a stored "CommOption" text by the settings file's rule
    // (CAppSettings::ParseCommOption); an unusable one gives the defaults.
    void SetCommOption(const std::string& text);

    // Device path of "COMn" (1 ... 9); "" for another number.
    std::string DevicePath(int portNumber) const;
    void SetDevicePath(int portNumber, const std::string& path);
    static std::string DefaultDevicePath(int portNumber);
    // The device a port name stands for: "COMn" (any letter case) through
    // the table above, an absolute path as it stands; "" for anything else.
    std::string ResolvePortName(const std::string& name) const;

    uint32_t BytePause() const { return m_bytePause; }
    void SetBytePause(uint32_t ms);

    // The speed a model line chooses: "9600" (string 40440) for both
    // rk-3100/RKC-5600 lines, the rk-3100G keypad included, "38400" (40441)
    // for the SYMBOLA RK line.
    static std::string LineSpeed(ModelLine line);
    // Sets the speed text to the line's.
    void ApplyModelLine(ModelLine line);

    void Load(const CProfile& profile);
    void Save(CProfile& profile) const;

    // What the port dialog offers.
    static std::vector<std::string> BaudChoices();
    // "COM1" ... "COM4", then the given devices.
    static std::vector<std::string> PortChoices(const std::vector<std::string>& devices);

    // The serial devices present on this machine: the stable names under
    // /dev/serial/by-id first, then USB adapters (ttyUSB, ttyACM), other
    // serial drivers (ttyAMA, rfcomm) and the built-in ports (ttyS) that
    // have a UART behind them. The roots are parameters for tests.
    // Devices whose path could not be stored as a port name are left out.
    static std::vector<std::string> EnumerateDevices(const std::string& devRoot = "/dev",
                                                     const std::string& sysRoot = "/sys");
    // The device node a link such as /dev/serial/by-id/... points to (its
    // full path), or "" when the path is no link or points nowhere.
    static std::string DeviceBehind(const std::string& path);
    // Whether a port name survives the stored "CommOption" text and the
    // line settings: not empty, no "," or ":" and nothing unprintable.
    static bool IsStorablePortName(const std::string& name);

private:
    std::string m_portName;
    std::string m_baudText;
    int16_t m_parityIndex;
    std::string m_devices[kPortCount];
    uint32_t m_bytePause = kDefaultBytePause;
};

// The user chose a calculator (the model line command, the command line's
// choice for a send): it becomes the current model line and the port
// settings of the run take its speed. False, with nothing changed, when it
// is the line chosen already.
bool ChooseModelLine(ModelLine line);
