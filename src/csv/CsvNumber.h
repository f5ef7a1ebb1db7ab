#pragma once
// The cell forms of the 9-byte SYMBOLA RK elements in CSV files.
//
// Decimal cells: optional sign, digits, optional "." and digits, optional
// "E"/"e" with optional sign and at most two exponent digits (leading zeros
// not counted), for example 1.5, -2.5E-03, 1.2E12. Fraction cells: "=3/4",
// "=-3/4", "=1+1/2", "=-1-1/2".

#include <cstdint>
#include <string>

constexpr int kCsvElementSize = 9;

// The text of an element, or "" when it has no cell form (complex parts,
// errors, empty markers, nibbles that are no digits).
std::string CsvCellFromElement(const uint8_t* element);

// Reads a non-empty cell into `element`; false when the cell is no number
// the element can hold (syntax, more than 15 significant digits are
// rounded, exponents outside -99..99 and fractions of more than 10 nibbles
// are refused).
bool CsvElementFromCell(const std::string& cell, uint8_t* element);

// The marker of a grid place without a value: byte 0 = 0xF0, the rest 0.
void MakeCsvEmptyMarker(uint8_t* element);
bool IsCsvEmptyMarker(const uint8_t* element);
