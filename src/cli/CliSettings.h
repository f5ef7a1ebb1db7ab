#pragma once
// The settings the command line shares with the desktop program: the same
// settings file (VX380.INI, or the file named by VX380_INI), read once at
// start and never written. The port name, speed, parity and device names
// become the defaults of the transfer commands; the model line is the
// current model line.

#include "platform/ModelLineTypes.h"

// Reads the settings file; missing or damaged values give the defaults.
void LoadProgramSettings();

// The family a calculator of the current model line takes: C for the
// SYMBOLA RK line, B for both rk-3100/RKC-5600 lines (the rk-3100G keypad
// included).
ItemFamily CurrentFamily();
