#pragma once
// Shared pieces of the command-line tests: fixture paths, output checks.

#include "CliProcess.h"

#include <string>
#include <vector>

// A file of tests/data.
std::string DataFile(const std::string& name);

// The lines of a text.
std::vector<std::string> SplitLines(const std::string& text);

// Whether the text is well-formed UTF-8.
bool IsUtf8(const std::string& text);

// Exactly one line ending in "\n", beginning with "vx380cli".
bool IsOneLineReason(const std::string& err);

// Whether a file exists.
bool Exists(const std::string& path);

// Entries of a directory (names), "." and ".." left out.
std::vector<std::string> DirectoryEntries(const std::string& dir);

// "--port PATH" and the options that make a transfer with the simulated
// calculator quick (no pauses between packets and bytes).
std::vector<std::string> FastLink(const std::string& device);

// Joins the argument lists.
std::vector<std::string> Args(std::vector<std::string> a, const std::vector<std::string>& b);
