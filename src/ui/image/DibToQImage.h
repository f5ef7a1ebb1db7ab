#pragma once
// The one conversion of the core's bitmaps into what Qt draws: the view,
// the clipboard and printing all show the picture through it, so they
// cannot disagree about its colours or its orientation.

#include "platform/DibBlock.h"

#include <QImage>

// A packed device-independent bitmap in the core's form (1, 4 or 8 bits
// with their colour table, or 24 bits; rows bottom-up) as a QImage with the
// top line first: indexed for the palette depths, so the colour table
// stays the picture's own. A null QImage when the block is no such bitmap.
QImage DibToQImage(const CDibBlock& block);
