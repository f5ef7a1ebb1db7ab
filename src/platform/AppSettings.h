#pragma once
// The program's settings as kept in the settings file (sections "Option",
// "View", "Recent File List", "Settings"). Read once at start, written once
// at exit. Every value that cannot be used falls back to its default, so a
// damaged file never stops the program.

#include <functional>
#include <string>
#include <vector>

class CProfile;

class CAppSettings {
public:
    // Section "Option"
    std::string portName = "COM1";
    std::string baudText = "38400";
    int parity = 2; // 0 even, 1 odd, 2 none
    int fontHeight = -16; // program editor font height
    int imageNumerator = 1; // the two image values (print scale)
    int imageDenominator = 1;

    // Section "View"
    int toolBar = 1;
    int statusBar = 1;
    int modelLine = 3; // 1 rk-3100G keypad, 2 rk-3100/RKC-5600, 3 SYMBOLA RK
    int keypadShown = 0;
    int keypadLeft = -1; // -1, -1: centre on the main frame
    int keypadTop = -1;
    bool hasFrameRect = false; // "MainFrameRect" empty: no stored placement
    int frameLeft = 0;
    int frameTop = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameType = 0; // 0 normal, 1 minimised, 2 maximised
    int windowArrange = 57650; // 57650 cascade, 57651/57652 tile

    // Section "Recent File List", File1 (newest) .. File4
    static constexpr int kMaxRecentFiles = 4;
    std::vector<std::string> recentFiles;

    // Section "Settings"
    int previewPages = 0;

    // Takes every value from the profile (defaults where missing or unusable).
    void Read(const CProfile& profile);
    // Puts every value into the profile; other keys of the profile stay.
    void Write(CProfile& profile) const;

    // Reads the settings file at path; a missing, empty, unreadable or garbled
    // file gives the defaults. Returns false when the file could not be read.
    bool Load(const std::string& path);
    // Writes the values into the settings file at path, keeping whatever else
    // the file holds; `more` may add keys of other parts of the program to
    // the same file. When the location cannot be written, shows message 6050
    // (with the reason) once and returns false.
    bool Save(const std::string& path,
              const std::function<void(CProfile&)>& more = {}) const;

    // "port,baud,parity" into the three port values; false (values untouched)
    // when the text is unusable.
    static bool ParseCommOption(const std::string& text, std::string& port, std::string& baud,
                                int& parity);
    std::string FormatCommOption() const;
};
