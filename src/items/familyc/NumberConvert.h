#pragma once
// Numbers between the two model lines: a value of the rk-3100/RKC-5600
// line (8-byte short or 10-byte long real or fraction) and the 9-byte
// element of the SYMBOLA RK line.
//
// Both directions refuse (return false) a value that the other line
// cannot hold with the same meaning: error values and strings, exponents
// outside -99..99, nibbles that are no digits, fractions with more nibbles
// than the target keeps. Callers then drop the whole header, so a value is
// never changed silently.

#include <cstdint>

// `length` is 8 or 10 (any other length is refused). The element gets no
// complex flag; callers set it.
bool ConvertNumberBToC(const uint8_t* value, unsigned length, uint8_t element[9]);

// Always makes a 10-byte long real or long fraction. The complex flag of
// the element (bit 7 of byte 0) is ignored; callers mark complex parts.
bool ConvertNumberCToB(const uint8_t element[9], uint8_t value[10]);
