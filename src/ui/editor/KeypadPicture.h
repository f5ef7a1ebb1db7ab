#pragma once
// The pictures of the on-screen keypads, drawn from their layouts: the
// calculator's keyboard at the layout's size, every key at its place with
// its legend, the SHIFT and ALPHA legends above the keys as on the
// calculator. Also the keypad's icon (shown while it is minimised).

#include <QIcon>
#include <QImage>
#include <QString>

struct KeypadLayout;

// The keypad window's title: "rk-3100G", "RKC-5600", "Symbola-RK".
QString KeypadTitle(int keypad);

// The keyboard of `layout`; a null image for a layout without a picture.
QImage DrawKeypadPicture(const KeypadLayout& layout);

// A small calculator keypad.
QIcon KeypadIcon();
