#pragma once
// The warning sound of the catalog windows (a failed CSV write, the
// directory chooser's complaints). Tests put a counter in its place.

#include <functional>

void WarningSound();
// Replaces the sound (an empty function restores the system's beep);
// returns the one before.
std::function<void()> SetWarningSound(std::function<void()> sound);
