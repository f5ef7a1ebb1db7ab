#pragma once
// Choosing the image file format by the file name, and reading or writing
// an image in it.

#include "image/CDibImage.h"

#include <memory>
#include <string>

enum class EImageFormat { None, Bitmap, Tiff, Pcx, Png };

// By the text from the last "." of the path on, letter case ignored:
// ".bmp" and ".dib" (strings 5012, 5013) bitmap, ".tif" (5014) TIFF, ".pcx"
// (5015) PCX, ".png" PNG; anything else, or no ".", none.
EImageFormat GetImageFormat(const std::string& path);

// Reads an image file; only bitmap files can be read. Another extension
// shows "%s obsahuje chybné rozšíření" (6004); a bad file shows the
// bitmap reader's message. None on failure.
std::unique_ptr<CDibImage> ReadImage(const std::string& path);

// Writes image in the format of the path's extension (the TIFF, PCX and
// PNG writers work on a copy of its bitmap). An unknown extension shows
// 6004; a failed write has shown its own message. The file at path is
// only replaced once the new one is complete.
bool WriteImage(const CDibImage& image, const std::string& path);
