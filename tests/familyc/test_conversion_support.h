#pragma once
// Builders for the model conversion tests: headers and data blocks of both
// lines, and item lists made from them by the families' own receive
// routines (through a replaying capture channel, as a calculator would
// deliver them).

#include "items/CTelvaObject.h"
#include "support/ListOwner.h"
#include "support/ReceivedLists.h"
#include "support/TestBytes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

void Put(Bytes& b, int offset, const std::string& text);

// Family B: a header with Format, type, rest 0xFF (bytes 3-9 zero).
Bytes HeaderB(const char* format, const char* type);
// A real or complex VAL header; `length` 8 or 10.
Bytes ValueHeaderB(const char* type, int rows, int columns, const std::string& name,
                   const std::string& group = "", char variableType = 'R', int length = 10);
// A text or function header whose size field is data size + 2.
Bytes TextHeaderB(const char* format, const char* type, const std::string& name, uint32_t dataSize);
// The value bytes of escape text ("1.5", "-2.5\EE-3", "3\ab/c4") for a
// number type of the line (1 short real, 2 long real); fails the test when
// the text does not parse.
Bytes NumberB(const std::string& text, int type = 2);
// Value records: row, column, value, one after another.
Bytes RecordsB(const std::vector<Bytes>& values, int columns = 1);

// Family C (its MCS1 header is McsHeader of TestBytes.h): the 9-byte element of escape text.
Bytes ElementC(const std::string& text);
Bytes ListDataC(const std::vector<Bytes>& elements);
Bytes MatrixDataC(int rows, int columns, const std::vector<Bytes>& elements);

// Every header of the list (groups walked) with its data blocks joined.
std::vector<Packet> Flatten(CItemList* list);
// Value text of family B value data (all records) or family C elements.
std::vector<std::string> ValuesB(const Bytes& header, const Bytes& data);
std::string TextOfElementC(const uint8_t* element);
// Escape text of a 10-byte long real or fraction.
std::string TextOfValueB(const uint8_t* value);
