#pragma once
// What the fuzz targets share: a message handler that keeps quiet, the
// input as a file the readers can open by name, and a private folder for
// what the targets write. Nothing stays behind when the process ends,
// however it ends (normal exit, a crash, a time-out, a kill).

#include <cstddef>
#include <cstdint>
#include <string>

// How the quiet handler answers questions: with the safest button (Cancel,
// No), or agreeing (OK, Yes) so that a conversation goes on.
enum class FuzzAnswers { Safest, Agree };

// Installs the handler that shows nothing (once; later calls change the
// answers). With `verbose` each message's number goes to stderr.
void InstallQuietMessages(FuzzAnswers answers = FuzzAnswers::Safest, bool verbose = false);

// Puts the input into this process's in-memory file and returns a name
// that opens it: "/proc/self/fd/N", or with a `suffix` (".bmp", for readers
// that go by the extension) a link of that name in the scratch folder.
// "" when the file cannot be made.
std::string InputFile(const uint8_t* data, size_t size, const char* suffix = "");

// A path in this process's private scratch folder (made on first use).
// "" when the folder cannot be made.
std::string ScratchPath(const char* name);

// Aborts (a finding) when the scratch folder holds anything but the input
// links: what a target wrote must be gone, and the program's writers must
// not leave their temporary files behind.
void CheckScratchClean();
