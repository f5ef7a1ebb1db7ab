#pragma once
// Shared helpers of the image tests: screen-capture bitmaps built the way
// the screen items build them, pixel access, and an independent reader
// (ImageMagick, run as a process) for files the writers produce.

#include "MagickDecode.h"
#include "image/CImageFile.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

using CRgb = std::array<uint8_t, 3>;

// Colour i of a capture's table: 0 white, the last black, in between blue
// 255 for bit 0, green 128 for bit 1, red 255 for bit 2.
CRgb CaptureColour(int index, int bits);

// A capture bitmap of width x height at 1 or 4 bits per pixel; pixel(x, y)
// gives the colour index with y = 0 the top line.
CDibBlock MakeCaptureDib(int width, int height, int bits, const std::function<int(int, int)>& pixel);

// The colour of pixel (x, y), y = 0 the top line, of a normalised bitmap.
CRgb DibPixel(const CDibBlock& dib, int x, int y);

// A test pattern with black and white areas and single pixels, so that
// inverted or mirrored pictures show.
int MonoPattern(int x, int y);
int ColourPattern(int x, int y);

// Runs ImageMagick's convert with the arguments (already quoted); true on exit status 0.
bool MagickConvert(const std::string& arguments);

// Writes an 8-bit RGB picture as a binary PPM (for ImageMagick to convert).
bool WritePpm(const std::string& path, int width, int height, const std::function<CRgb(int, int)>& pixel);

