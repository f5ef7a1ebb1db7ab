#pragma once
// Saving never destroys the previous file: the new content goes to a
// temporary file in the same directory, which replaces the old file only
// once it has been written completely.

#include <cstdio>
#include <string>

// Creates "<target>.XXXXXX" beside the target, opened for reading and
// writing, with the target's permissions (or the usual ones for a new file).
// Null when it cannot be created; `tempName` receives the name.
FILE* CreateTempBeside(const std::string& target, std::string& tempName);

// Flushes and closes `file` (always) and renames `tempName` over `target`.
// False when any step fails; the temporary file is removed then.
bool ReplaceWithTemp(FILE* file, const std::string& tempName, const std::string& target);

// Closes `file` (when open) and removes the temporary file.
void DiscardTemp(FILE* file, const std::string& tempName);
