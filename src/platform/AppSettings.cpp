/*
 * Moves the program's settings between the fields of an object and the keys of a CProfile. Load
 * and Save each build their own profile for the path and leave the field work to Read and Write.
 * Read checks what it takes, so an unusable value ends up as its default. Save loads the file
 * before it writes into the profile and saves it, which keeps foreign keys alive.
 */
#include "platform/AppSettings.h"

#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/MessageIds.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

const char kOption[] = "Option";
const char kView[] = "View";
const char kRecent[] = "Recent File List";
const char kSettings[] = "Settings";

const char kDefaultCommOption[] = "COM1,38400,2";

// Reads up to count decimal numbers separated by commas, the way "%d,%d,..."
// scanning does: blanks before a number are skipped, the comma must follow
// the number directly. Returns how many were read; later ones stay untouched.
int ScanNumbers(const std::string& text, int* out, int count)
{
    const char* p = text.c_str();
    int read = 0;
    while (read < count) {
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
        // number.
        errno = 0;
        long n = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE || n < INT_MIN || n > INT_MAX)
            break;
        out[read++] = static_cast<int>(n);
        p = end;
        if (read < count) {
            if (*p != ',')
                break;
            ++p;
        }
    }
    return read;
}

bool AllDigits(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool UsablePortName(const std::string& s)
{
    // The port name goes into the ":"-separated line settings of a transfer,
    // so it must not carry a separator (or anything unprintable) of its own.
    if (s.empty())
        return false;
    for (unsigned char c : s)
        if (c == ':' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    // Four numbers of up to 11 characters, three commas and the closing zero take 48 bytes, so 64
    // is enough for the formats used here. Arguments the format does not name are ignored.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

} // namespace

// The port and the baud rate decide success; a missing or odd parity only becomes 2. "COM1,9600"
// gives parity 2 and so does "COM1,9600,7", while "COM1, 9600,0" fails because AllDigits takes no
// blank.
bool CAppSettings::ParseCommOption(const std::string& text, std::string& port, std::string& baud,
                                   int& parity)
{
    size_t first = text.find(',');
    if (first == std::string::npos || first == 0)
        return false;
    std::string newPort = text.substr(0, first);
    std::string rest = text.substr(first + 1);
    size_t second = rest.find(',');
    std::string newBaud = rest.substr(0, second);
    int newParity = 2;
    if (second != std::string::npos) {
        int value = 0;
        if (ScanNumbers(rest.substr(second + 1), &value, 1) == 1)
            newParity = value;
    }
    // At most nine digits, so the rate stays below 1000000000 and fits a 32-bit int.
    if (!UsablePortName(newPort) || !AllDigits(newBaud) || newBaud.size() > 9)
        return false;
    if (newParity < 0 || newParity > 2)
        newParity = 2;
    port = newPort;
    baud = newBaud;
    parity = newParity;
    return true;
}

std::string CAppSettings::FormatCommOption() const
{
    return portName + "," + baudText + "," + std::to_string(parity);
}

// The reset to a fresh object comes first: it empties recentFiles, which is only appended to
// below, and supplies the values that stay when a check fails.
void CAppSettings::Read(const CProfile& profile)
{
    *this = CAppSettings();

    std::string comm = profile.GetString(kOption, "CommOption", kDefaultCommOption);
    if (!ParseCommOption(comm, portName, baudText, parity))
        ParseCommOption(kDefaultCommOption, portName, baudText, parity);

    fontHeight = profile.GetInt(kOption, "Font", -16);
    // Font heights of the editor lie between -42 and -10; anything far outside
    // would make the editor unusable.
    if (fontHeight == 0 || fontHeight < -200 || fontHeight > 200)
        fontHeight = -16;

    int image[2] = {1, 1};
    // Both numbers must be there and positive; "2,0" keeps 1 and 1 rather than yielding a zero
    // denominator.
    if (ScanNumbers(profile.GetString(kOption, "Image", "1,1"), image, 2) == 2 && image[0] > 0 &&
        image[1] > 0) {
        imageNumerator = image[0];
        imageDenominator = image[1];
    }

    toolBar = profile.GetInt(kView, "ToolBar", 1) != 0 ? 1 : 0;
    statusBar = profile.GetInt(kView, "StatusBar", 1) != 0 ? 1 : 0;

    int calc[4] = {3, 0, -1, -1};
    // One number is enough: "2" sets modelLine to 2 and takes the rest from the preset calc. A
    // first number outside 1 to 3 discards the whole entry.
    if (ScanNumbers(profile.GetString(kView, "Calculator", "3,0,-1,-1"), calc, 4) >= 1 &&
        calc[0] >= 1 && calc[0] <= 3) {
        modelLine = calc[0];
        keypadShown = calc[1] != 0 ? 1 : 0;
        keypadLeft = calc[2];
        keypadTop = calc[3];
    }

    int rect[4] = {0, 0, 0, 0};
    // The four numbers are left, top, width and height. Left and top may be negative, width and
    // height must be from 1 to 32767; otherwise hasFrameRect stays false and Write stores an empty
    // value.
    if (ScanNumbers(profile.GetString(kView, "MainFrameRect", ""), rect, 4) == 4 && rect[2] > 0 &&
        rect[3] > 0 && rect[2] <= 32767 && rect[3] <= 32767 && rect[0] > -32768 &&
        rect[0] < 32768 && rect[1] > -32768 && rect[1] < 32768) {
        hasFrameRect = true;
        frameLeft = rect[0];
        frameTop = rect[1];
        frameWidth = rect[2];
        frameHeight = rect[3];
    }

    frameType = profile.GetInt(kView, "MainFrameType", 0);
    if (frameType < 0 || frameType > 2)
        frameType = 0;

    windowArrange = profile.GetInt(kView, "WindowArrange", 0);
    if (windowArrange != 57651 && windowArrange != 57652)
        windowArrange = 57650;

    // Empty slots are skipped, so File1 and File3 alone become entries 0 and 1, and the next Write
    // stores them as File1 and File2.
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        std::string file = profile.GetString(kRecent, "File" + std::to_string(i), "");
        if (!file.empty())
            recentFiles.push_back(file);
    }

    previewPages = profile.GetInt(kSettings, "PreviewPages", 0);
    if (previewPages < 0 || previewPages > 2)
        previewPages = 0;
}

void CAppSettings::Write(CProfile& profile) const
{
    profile.WriteString(kOption, "CommOption", FormatCommOption());
    profile.WriteString(kOption, "Font", Format("%d", fontHeight));
    profile.WriteString(kOption, "Image", Format("%d,%d", imageNumerator, imageDenominator));
    profile.WriteString(kView, "ToolBar", Format("%d", toolBar));
    profile.WriteString(kView, "StatusBar", Format("%d", statusBar));
    profile.WriteString(kView, "Calculator",
                        Format("%d,%d,%d,%d", modelLine, keypadShown, keypadLeft, keypadTop));
    profile.WriteString(kView, "MainFrameRect",
                        hasFrameRect ? Format("%d,%d,%d,%d", frameLeft, frameTop, frameWidth,
                                              frameHeight)
                                     : std::string());
    profile.WriteString(kView, "MainFrameType", Format("%d", frameType));
    profile.WriteString(kView, "WindowArrange", Format("%d", windowArrange));
    // A file name with a line break cannot stand in the file; it is left out.
    std::vector<std::string> files;
    for (const std::string& file : recentFiles)
        if (file.find_first_of("\r\n") == std::string::npos &&
            static_cast<int>(files.size()) < kMaxRecentFiles)
            files.push_back(file);
    // All four slots are written, the unused ones empty, so that names from a longer earlier list
    // do not remain in the profile.
    for (int i = 0; i < kMaxRecentFiles; ++i)
        profile.WriteString(kRecent, "File" + std::to_string(i + 1),
                            i < static_cast<int>(files.size()) ? files[i] : "");
    // A value of 0 is written only when the key is already there, to replace an older number;
    // otherwise no key is added.
    if (previewPages != 0 || profile.HasKey(kSettings, "PreviewPages"))
        profile.WriteString(kSettings, "PreviewPages", Format("%d", previewPages));
}

bool CAppSettings::Load(const std::string& path)
{
    CProfile profile(path);
    bool ok = profile.Load();
    Read(profile); // an empty profile gives the defaults
    return ok;
}

bool CAppSettings::Save(const std::string& path,
                        const std::function<void(CProfile&)>& more) const
{
    // Keep what else the file holds (keys of other parts of the program).
    CProfile profile(path);
    // Must come before Write, whose HasKey test looks at what was loaded.
    profile.Load();
    Write(profile);
    if (more)
        more(profile);
    int error = 0;
    if (!profile.Save(&error)) {
        ShowFileError(kMsgSettingsNotSaved, path, error);
        return false;
    }
    return true;
}
