#pragma once
// Ctrl+C (SIGINT) and SIGTERM end every command at once with nothing
// written: the handler removes the temporary file of a save in progress
// (platform/TempFiles.h), says "cancelled" and ends the program by the
// signal (status 130 or 143). Ending from the handler reaches a command
// wherever it is, in a long conversion or blocked reading a pipe, without
// a check in every loop of the core.
//
// A transfer defers the signal instead: the first one only sets a flag,
// the progress reports it and the link ends the conversation as the
// desktop program's "Storno" does (the port is closed, the calculator
// sees the line drop); the command then ends by the signal. A second
// signal ends the program at once.

// Installs the handler; the earlier the better, as every step from then on
// can be ended.
void InstallSignalHandlers();
// The line said when a signal ends a command ("cancelled" in the chosen
// language); set once the language is known.
void SetCancelledText(const char* text);

// While deferred, a first signal only sets the flag.
void DeferSignals(bool defer);
// Whether a signal came.
bool Interrupted();

// Ends the program by the signal that came (saying "cancelled" first when
// `say`). Only after Interrupted().
[[noreturn]] void EndBySignal(bool say);
