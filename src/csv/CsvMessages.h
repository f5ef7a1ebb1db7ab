#pragma once
// The CSV error message, which has no string number of its own: "Chyba
// CSV: řádek %d", followed by ",sloupec %d" when a column is named. It goes
// to the installed message handler as an error with id kMsgCsvError.

#include "platform/MessageIds.h"

constexpr long kMsgCsvError = 0;

// Row and column are 1-based; a column of 0 leaves the column out.
void ShowCsvError(int row, int column);
