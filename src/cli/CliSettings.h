#pragma once
// The settings the command line shares with the desktop program: the same
// settings file (VX380.INI, or the file named by VX380_INI), read once at
// start and never written. The port name, speed, parity and device names
// become the defaults of the transfer commands; the model line is the
// current model line.

// Reads the settings file; missing or damaged values give the defaults.
void LoadProgramSettings();

// The family of the current model line: 5 for the SYMBOLA RK line (3), 4
// for the rk-3100/RKC-5600 line (2); 0 for any other line.
int CurrentFamily();
