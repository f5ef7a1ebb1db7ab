// The type table of the rk-3100/RKC-5600 line: Format code and data type
// of a header select the item class.
#include "items/CTelvaObject4.h"
#include "items/CTlv4BackUp.h"
#include "items/CTlv4DynamicMemory.h"
#include "items/CTlv4Function.h"
#include "items/CTlv4FunctionMemory.h"
#include "items/CTlv4GraphFactor.h"
#include "items/CTlv4GraphFunction.h"
#include "items/CTlv4GraphMemory.h"
#include "items/CTlv4Image.h"
#include "items/CTlv4List.h"
#include "items/CTlv4Matrix.h"
#include "items/CTlv4Memory.h"
#include "items/CTlv4Picture.h"
#include "items/CTlv4PolynomialEquation.h"
#include "items/CTlv4ProgramFile.h"
#include "items/CTlv4RecursionFunction.h"
#include "items/CTlv4RecursionRange.h"
#include "items/CTlv4SimultaneousEquation.h"
#include "items/CTlv4TableRange.h"
#include "items/CTlv4Text.h"
#include "items/CTlv4Value.h"
#include "items/CTlv4VariableMemory.h"
#include "items/CTlv4ViewWindow.h"

#include <cstring>

namespace {

// An entry's position plus one is the format number used in kTypes, so a change of order here
// needs the same change there. "END" becomes 6, which no entry of kTypes has, so such a header
// creates no item.
const char* const kFormats[] = {"TXT", "FNC", "VAL", "IMG", "MEM", "END"};

// Gives the item classes factories of one signature, so that kTypes can hold them as plain
// function pointers.
template <class T>
CTelvaObject4* Make()
{
    return new T;
}

struct TypeEntry {
    int format;            // position in kFormats (1-based)
    const char* dataType;  // null: the Format's general class
    CTelvaObject4* (*make)();
};

// Within a Format the first matching data type wins; the entry without a
// data type comes last and takes every other one.
const TypeEntry kTypes[] = {
    {1, "PG", Make<CTlv4ProgramFile>},
    {1, "FM", Make<CTlv4FunctionMemory>},
    {1, nullptr, Make<CTlv4Text>},
    {2, "GF", Make<CTlv4GraphFunction>},
    {2, "RF", Make<CTlv4RecursionFunction>},
    {2, nullptr, Make<CTlv4Function>},
    {3, "MT", Make<CTlv4Matrix>},
    {3, "LT", Make<CTlv4List>},
    {3, "WD", Make<CTlv4ViewWindow>},
    {3, "FT", Make<CTlv4GraphFactor>},
    {3, "TR", Make<CTlv4TableRange>},
    {3, "RR", Make<CTlv4RecursionRange>},
    {3, "SE", Make<CTlv4SimultaneousEquation>},
    {3, "PE", Make<CTlv4PolynomialEquation>},
    {3, "VM", Make<CTlv4VariableMemory>},
    {3, nullptr, Make<CTlv4Value>},
    {4, "PC", Make<CTlv4Picture>},
    {4, nullptr, Make<CTlv4Image>},
    {5, "GM", Make<CTlv4GraphMemory>},
    {5, "DM", Make<CTlv4DynamicMemory>},
    {5, "BU", Make<CTlv4BackUp>},
    {5, nullptr, Make<CTlv4Memory>},
};

} // namespace

// Null and an unknown code both give 0. The length is not passed in, so the caller must have at
// least three readable bytes.
int FamilyBFormatIndex(const uint8_t* header)
{
    if (!header)
        return 0;
    // The bound must follow the number of entries in kFormats.
    for (int i = 0; i < 6; ++i)
        if (std::memcmp(header, kFormats[i], 3) == 0)
            return i + 1;
    return 0;
}

// "VAL" with "LT" at byte 4 is format 3, passes the "MT" entry and makes a CTlv4List; "VAL" with
// "ZZ" runs on to the null entry and makes a CTlv4Value. The caller owns the new item, which has
// not been given the header.
CTelvaObject4* CreateFamilyBItem(const uint8_t* header, uint16_t length)
{
    // Six bytes cover the code at 0-2 and the data type at 4-5.
    if (!header || length < 6)
        return nullptr;
    int format = FamilyBFormatIndex(header);
    for (const TypeEntry& t : kTypes) {
        if (t.format != format)
            continue;
        if (!t.dataType || std::memcmp(header + 4, t.dataType, 2) == 0)
            return t.make();
    }
    return nullptr;
}
