#pragma once
// Why a file could not be read or written, in the program's language, and
// the lines a file message adds to its own text: which file, and why.

#include <string>

// The most read from an input of unknown size (a FIFO, a device): 512 MiB,
// room for the longest catalog line and far beyond any document. Beyond it
// the input is refused as too large (kErrorTooLarge), so that an input
// without end ends too.
constexpr unsigned long long kMaxStreamBytes = 1ull << 29;

// Reasons of our own, beside the system's error numbers (errno).
constexpr int kErrorNotRegularFile = -1; // a directory, device, FIFO ... where a file belongs
constexpr int kErrorTooLarge = -2;       // more than the reader takes
constexpr int kErrorLineTooLong = -3;    // a line longer than the file format allows

// The reason for an error number (errno or one of the above); "" for 0.
std::string FileErrorReason(int error);

// "Soubor: <path>" when path is not empty, then "Důvod: <reason>" when
// error is not 0, one per line.
std::string FileMessageDetail(const std::string& path, int error);

// Message id, whose one %s is the file's name, with the reason added.
int ShowFileError(long id, const std::string& path, int error);
