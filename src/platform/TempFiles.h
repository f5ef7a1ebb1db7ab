#pragma once
// The temporary files of saves in progress. A save writes a new file beside
// its target and renames it over the target once complete; a program that
// a signal ends in between must not leave that file behind. Saves make,
// rename and remove their temporary files through these calls, which keep
// a list of the live ones; a signal handler clears it with
// RemoveTempFiles() before the program ends. The ending signals (SIGINT,
// SIGTERM) are held off between making a file and listing it and between
// renaming it and taking it off the list, so a handler never sees a file
// that is not there or misses one that is.

#include <sys/types.h>

// mkstemp() on `pattern` (ending in "XXXXXX"), listed; the descriptor or -1.
int MakeTempFile(char* pattern);
// openat(dir, name, O_CREAT | O_EXCL | flags, mode), listed; the descriptor
// or -1.
int CreateTempFileAt(int dir, const char* name, int flags, mode_t mode);

// rename() of a listed file; off the list once renamed. 0 or -1 (errno).
int RenameTempFile(const char* from, const char* to);
int RenameTempFileAt(int dir, const char* from, const char* to);

// Removes a listed file and takes it off the list.
void RemoveTempFile(const char* name);
void RemoveTempFileAt(int dir, const char* name);

// Removes every listed file. Async-signal-safe.
void RemoveTempFiles();
