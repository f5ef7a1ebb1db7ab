#pragma once
// CSV import: one file becomes one matrix, one list or the lists of one
// list file of the SYMBOLA RK line, as the items of a new catalog document
// of model line 5.
//
// First the file is checked row by row: at most 255 rows (a further row
// holding a value is an error), cells up to the target's column limit (255
// for a matrix, 1 for a list, 20 for a list file; further cells are not
// read), every non-empty cell a number. Then the grid (rows x columns below
// 7277) is built into data blocks, which the family's own receive routine
// reads back through a replaying capture channel.
//
// Errors show "Chyba CSV: řádek %d[,sloupec %d]", 6311 "Memory Error" for
// a grid too large, 6000 for a file that cannot be opened; no document is
// made. An import that finds no value ends without a message.

#include "items/CTelvaObject.h"

#include <string>

struct CsvImportTarget {
    enum Kind { list, listFile, matrix };
    Kind kind = list;
    int listNumber = 1;     // 1-20 (list)
    int listFileNumber = 1; // 1-6 (list, list file)
    int matrixNumber = 1;   // 1-26: matrix A-Z
};

constexpr int kCsvMaxRows = 255;
constexpr int kCsvMaxCells = 7277;
constexpr int kCsvMaxBlocks = 21;

// The items read from the file, or null (error shown, or nothing to make).
CItemList* ImportCsvFile(const std::string& path, const CsvImportTarget& target);
// The same from bytes in memory.
CItemList* ImportCsvBytes(const std::string& bytes, const CsvImportTarget& target);
