#pragma once
// An independent reader of picture files for tests: ImageMagick, run as a
// process, decodes a file into 8-bit RGB. Header-only, so that tests of
// other folders (the screen capture saved to files) read files the same way.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Single-quotes a path for the shell.
inline std::string Quoted(const std::string& path)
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

// The ImageMagick program name (/usr/bin first), or "" when missing.
inline std::string MagickTool(const char* name)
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

// A decoded picture: 3 bytes a pixel, the top line first.
struct CDecoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::array<uint8_t, 3> At(int x, int y) const
    {
        const uint8_t* p = rgb.data() + 3 * (static_cast<size_t>(y) * width + x);
        return {p[0], p[1], p[2]};
    }
};

// Decodes a file with ImageMagick into 8-bit RGB. False when it cannot.
inline bool MagickDecode(const std::string& path, CDecoded& out)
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
