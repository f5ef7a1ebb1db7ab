#pragma once
// The CSV error message, which has no string number of its own: "Chyba
// CSV: řádek %d", followed by ",sloupec %d" when a column is named. It goes
// to the installed message handler as an error with id kMsgCsvError.

#include "platform/MessageIds.h"
#include <string>

constexpr long kMsgCsvError = 0;

// Row and column are 1-based; a column of 0 leaves the column out. A file
// name adds the line "Soubor: <file>" (6954).
void ShowCsvError(int row, int column, const std::string& file = std::string());
