#pragma once
// The two words every layer uses for the calculators: the model line the
// user chose and the family of items a line's data belongs to. The rules
// between them (which family a line takes) are in calctext/ModelLine.h.

// The calculator the user chose (the current model line, the "Calculator"
// setting). Rk3100G is the rk-3100G keypad: an rk-3100/RKC-5600
// calculator whose texts the current-line conversions leave empty.
enum class ModelLine : int { Rk3100G = 1, Rk = 2, Symbola = 3 };

// The line an item's or a document's data belongs to (`GetFamily`): family A
// are the wire items of the rk-3100/RKC-5600 link (only during a transfer),
// B the rk-3100/RKC-5600 items, C the SYMBOLA RK items. The numbers are
// those of `GetFamily` and of the text conversions' explicit lines.
enum class ItemFamily : int { None = 0, A = 3, B = 4, C = 5 };

// The numbers behind them, for the settings file, `GetFamily` and the text
// conversions.
constexpr int CodeOf(ModelLine line) { return static_cast<int>(line); }
constexpr int CodeOf(ItemFamily family) { return static_cast<int>(family); }
