#pragma once
// The calculator fonts of the program editor. Each model line has its face
// ("VX380GRF" for the rk-3100/RKC-5600 line, "VX380ALG" for SYMBOLA RK);
// both stand for a monospace font that holds the glyphs the character maps
// use (calctext/CalcCharset.h).

#include "platform/ModelLineTypes.h"

#include <QFont>
#include <QString>

// The face of the line: "VX380GRF" for family B, "VX380ALG" otherwise.
QString CalcFontFace(ItemFamily family);

// The editor font of the line with the character height |height| pixels
// (heights are stored negative, as the "Font" setting holds them).
QFont MakeEditorFont(ItemFamily family, int height);

// `base` (a dialog's font) with the face of the line, for fields that
// show calculator text.
QFont MakeCalcFieldFont(const QFont& base, ItemFamily family);

// The font size commands 40410-40417 ("&7" ... "2&7") and their heights;
// 0 for another command.
int FontSizeHeight(int command);
