#pragma once
// Model line codes used by the text converters.
//
// The application's current model line (set by the main frame from the
// settings and the user's choice) is 2 for the rk-3100/RKC-5600 line and 3
// for the SYMBOLA RK line; 1 selects the rk-3100G keypad and no name table.
// Callers that name a line explicitly pass the item family: 4 (family B,
// rk-3100/RKC-5600) or 5 (family C, SYMBOLA RK). Any other value selects no
// table: conversions give empty text.

constexpr int kModelLineRk = 2;       // current model line: rk-3100/RKC-5600
constexpr int kModelLineSymbola = 3;  // current model line: SYMBOLA RK
constexpr int kLineFamilyB = 4;       // explicit line: rk-3100/RKC-5600 items
constexpr int kLineFamilyC = 5;       // explicit line: SYMBOLA RK items

// The application-wide current model line (default 3). Not thread-safe;
// the program has one thread.
void SetCurrentModelLine(int line);
int GetCurrentModelLine();

// Maps a current-model-line value (2, 3) to the explicit line (4, 5).
// 4 and 5 are returned unchanged; every other value gives 0 (no table).
int ExplicitLineOf(int currentLine);

// The token table that an explicit line code selects: 4 and 5 unchanged,
// every other value (the current-line codes 2 and 3 included) 0.
int TableOfExplicitLine(int line);
// The token table of the current model line: 4 or 5 when it is 2 or 3,
// else 0.
int TableOfCurrentLine();
