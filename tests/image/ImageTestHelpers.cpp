#include "ImageTestHelpers.h"

#include "image/DibFormat.h"
#include "image/ImageBytes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

CRgb CaptureColour(int index, int bits)
{
    const int last = (1 << bits) - 1;
    if (index == 0)
        return {255, 255, 255};
    if (index == last)
        return {0, 0, 0};
    return {static_cast<uint8_t>(index & 4 ? 255 : 0), static_cast<uint8_t>(index & 2 ? 128 : 0),
            static_cast<uint8_t>(index & 1 ? 255 : 0)};
}

CDibBlock MakeCaptureDib(int width, int height, int bits, const std::function<int(int, int)>& pixel)
{
    const int colours = 1 << bits;
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    CDibBlock dib(40 + 4 * colours + rowBytes * height, 0);
    PutLE32(dib.data(), 40);
    PutLE32(dib.data() + 4, width);
    PutLE32(dib.data() + 8, height);
    PutLE16(dib.data() + 12, 1);
    PutLE16(dib.data() + 14, bits);
    for (int i = 0; i < colours; ++i) {
        CRgb c = CaptureColour(i, bits);
        dib[40 + 4 * i] = c[2];
        dib[41 + 4 * i] = c[1];
        dib[42 + 4 * i] = c[0];
    }
    uint8_t* rows = dib.data() + 40 + 4 * colours;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            int v = pixel(x, y);
            if (bits == 1)
                row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
            else
                row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4));
        }
    }
    return dib;
}

CRgb DibPixel(const CDibBlock& dib, int x, int y)
{
    CDibInfo info;
    if (!GetDibInfo(dib, info))
        return {1, 2, 3};
    const uint8_t* row = dib.data() + info.pixelOffset +
                         static_cast<size_t>(info.height - 1 - y) * info.rowBytes;
    auto table = [&](unsigned i) -> CRgb {
        const uint8_t* q = dib.data() + 40 + 4 * i;
        return {q[2], q[1], q[0]};
    };
    switch (info.bitCount) {
    case 1:
        return table((row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return table(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
    case 8:
        return table(row[x]);
    case 16: {
        unsigned v = GetLE16(row + 2 * x);
        auto five = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
        return {five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31)};
    }
    default: {
        const uint8_t* q = row + x * (info.bitCount / 8);
        return {q[2], q[1], q[0]};
    }
    }
}

int MonoPattern(int x, int y)
{
    if (y < 4)
        return 0;                       // white band at the top
    if (y >= 60)
        return 1;                       // black band at the bottom
    if (x == y)
        return 1;                       // a diagonal line
    return (x >= 96 && y < 20) ? 1 : 0; // a black block at the top right
}

int ColourPattern(int x, int y)
{
    return ((x / 8) + (y / 8) * 3) % 16;
}

std::string Quoted(const std::string& path)
{
    std::string q = "'";
    for (char c : path) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::string MagickTool(const char* name)
{
    std::string direct = std::string("/usr/bin/") + name;
    if (::access(direct.c_str(), X_OK) == 0)
        return direct;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

bool MagickConvert(const std::string& arguments)
{
    std::string convert = MagickTool("convert");
    if (convert.empty())
        return false;
    std::string command = Quoted(convert) + " " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

bool MagickDecode(const std::string& path, CDecoded& out)
{
    std::string convert = MagickTool("convert");
    if (convert.empty())
        return false;
    // Binary PPM carries the size and the pixels in one stream.
    std::string command = Quoted(convert) + " " + Quoted(path) + " -depth 8 ppm:- 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        data.append(buffer, n);
    if (::pclose(pipe) != 0)
        return false;
    // "P6" w h max, each followed by one white-space byte.
    std::istringstream head(data);
    std::string magic;
    int maxValue = 0;
    head >> magic >> out.width >> out.height >> maxValue;
    if (!head || magic != "P6" || maxValue != 255)
        return false;
    size_t start = static_cast<size_t>(head.tellg()) + 1;
    size_t size = 3 * static_cast<size_t>(out.width) * out.height;
    if (data.size() < start + size)
        return false;
    out.rgb.assign(data.begin() + start, data.begin() + start + size);
    return true;
}

bool WritePpm(const std::string& path, int width, int height, const std::function<CRgb(int, int)>& pixel)
{
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            CRgb c = pixel(x, y);
            f.write(reinterpret_cast<const char*>(c.data()), 3);
        }
    return static_cast<bool>(f);
}
