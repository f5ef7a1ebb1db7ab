#pragma once
// Model line codes used by the text converters, and the rules between a
// model line and the family of items it takes.
//
// The application's current model line (set by the main frame from the
// settings and the user's choice) is 2 for the rk-3100/RKC-5600 line and 3
// for the SYMBOLA RK line; 1 selects the rk-3100G keypad and no name table.
// Callers that name a line explicitly pass the item family: 4 (family B,
// rk-3100/RKC-5600) or 5 (family C, SYMBOLA RK). Any other value selects no
// table: conversions give empty text.

#include "platform/ModelLineTypes.h"

constexpr int kModelLineRk = 2;       // current model line: rk-3100/RKC-5600
constexpr int kModelLineSymbola = 3;  // current model line: SYMBOLA RK
constexpr int kLineFamilyB = 4;       // explicit line: rk-3100/RKC-5600 items
constexpr int kLineFamilyC = 5;       // explicit line: SYMBOLA RK items

// A settings value 1-3 as a model line; anything else gives `fallback`.
ModelLine ModelLineFromCode(int code, ModelLine fallback = ModelLine::Symbola);
// 4 / 5 (3 too) as a family; anything else None.
ItemFamily ItemFamilyFromCode(int code);
// The family of the items a calculator of the line takes and sends: B for
// both rk-3100/RKC-5600 lines (the rk-3100G keypad included), C for SYMBOLA RK.
ItemFamily FamilyOfLine(ModelLine line);
// The other document family (B <-> C); None stays None.
ItemFamily OtherFamily(ItemFamily family);
// The line a transfer of `family`'s items speaks: `current` when it takes
// that family (so the rk-3100G keypad stays itself), else the family's own
// line (Rk for B, Symbola for C).
ModelLine LineForFamily(ItemFamily family, ModelLine current);

// The application-wide current model line (default Symbola): the one place
// the user's choice is kept (the main frame and the command line set it,
// transfers and the text conversions read it). Not thread-safe; the program
// has one thread.
void SetCurrentModelLine(ModelLine line);
ModelLine GetCurrentModelLine();

// Maps a current-model-line value (2, 3) to the explicit line (4, 5).
// 4 and 5 are returned unchanged; every other value gives 0 (no table).
int ExplicitLineOf(int currentLine);

// The token table that an explicit line code selects: 4 and 5 unchanged,
// every other value (the current-line codes 2 and 3 included) 0.
int TableOfExplicitLine(int line);
// The token table of the current model line: 4 or 5 when it is 2 or 3,
// else 0.
int TableOfCurrentLine();
