#pragma once
// The command line's own texts (help, usage, questions, reasons, summaries)
// come from the string table, keys "cli.*", in the chosen language, so that
// no line mixes languages.

#include <string>

// The text of `key`, formatted printf-style with the arguments.
std::string CliText(const char* key, ...);

// The key of the form of `base` for a count: ".1" for one, ".2" for two to
// four, ".5" for any other count, as Czech counts (English has the same
// text for the last two).
std::string CountKey(const char* base, long count);
