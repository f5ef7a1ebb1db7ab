/*
 * Turns a header block into a new item object of the matching class and answers questions about
 * its four-byte tag. CreateFamilyCItem finds the tag in the tag table and makes backup, add-in,
 * class-set and special items directly; main-memory headers go on to a second lookup by type
 * number and file-name prefix. Both lookups walk constant tables from the front, so the order of
 * the entries is part of the logic. A null result means either that the header makes no item or
 * that the allocation failed.
 */
#include "items/familyc/FamilyCTypes.h"

#include "items/familyc/FamilyCFiles.h"
#include "items/familyc/CTlv5Addin.h"
#include "items/familyc/CTlv5AlgebraReplay.h"
#include "items/familyc/CTlv5BackUp.h"
#include "items/familyc/CTlv5ClassSet.h"
#include "items/familyc/CTlv5Equation.h"
#include "items/familyc/CTlv5GraphFunction.h"
#include "items/familyc/CTlv5HexMemory.h"
#include "items/familyc/CTlv5LabelledValues.h"
#include "items/familyc/CTlv5List.h"
#include "items/familyc/CTlv5ProgramFile.h"
#include "items/familyc/CTlv5Special.h"
#include "items/familyc/CTlv5TokenMemory.h"
#include "items/familyc/CTlv5VariableMemory.h"

#include <cstring>
#include <new>

// The order must match the FamilyCTag enum, because FindFamilyCTag returns the index plus one:
// "MCS1" at index 1 gives 2, kTagMcs.
const char* const g_familyCTags[8] = {"MDL1", "MCS1", "BKU1", "ADD1", "BKU2", "ADD2", "SET1", "END1"};

namespace {

template <typename T>
CTelvaObject5* Make()
{
    // The nothrow form turns a lack of memory into null, so callers test one value instead of
    // catching an exception.
    return new (std::nothrow) T;
}

// The main-memory type table: type number (signed), the start of the file
// name (null: any name) and the class. Searched in this order, so the more
// particular names come first ("D_MEMG" before "D_MEM").
struct McsType {
    int type;
    const char* prefix;
    CTelvaObject5* (*make)();
};

// A null prefix accepts any name and must stay last within its type. Type -2 has no such entry, so
// an unlisted name there makes no item.
const McsType kMcsTypes[] = {
    {0, nullptr, Make<CTlv5VariableMemory>},
    {1, nullptr, Make<CTlv5ProgramFile>},
    {2, "AN", Make<CTlv5RecursionFunction>},
    {2, "BN", Make<CTlv5RecursionFunction>},
    {2, "CN", Make<CTlv5RecursionFunction>},
    {2, nullptr, Make<CTlv5GraphFunction>},
    {4, nullptr, Make<CTlv5FunctionMemory>},
    {5, "VMEM", Make<CTlv5ViewWindow>},
    {5, "VWIN", Make<CTlv5ViewWindow>},
    {5, "FACTOR", Make<CTlv5GraphFactor>},
    {5, nullptr, Make<CTlv5List>},
    {6, "POLYCOEF", Make<CTlv5Equation>},
    {6, "POLYRSLT", Make<CTlv5Equation>},
    {6, "SIMLCOEF", Make<CTlv5Equation>},
    {6, "SIMLRSLT", Make<CTlv5Equation>},
    {6, nullptr, Make<CTlv5Matrix>},
    {7, nullptr, Make<CTlv5Picture>},
    {-2, "RANGE", Make<CTlv5TableRange>},
    {-2, "RECRG", Make<CTlv5RecursionRange>},
    {-2, "var", Make<CTlv5CasVarMemory>},
    {-2, "ANS", Make<CTlv5AlgebraAns>},
    {-2, "eqn", Make<CTlv5AlgebraEqn>},
    {-2, "REPLAYI", Make<CTlv5AlgebraInputReplay>},
    {-2, "REPLAYO", Make<CTlv5AlgebraOutputReplay>},
    {-2, "GMEM", Make<CTlv5GraphMemory>},
    {-2, "D_MEMG", Make<CTlv5DynaGraphMemory>},
    {-2, "D_MEM", Make<CTlv5DynaMemory>},
};

CTelvaObject5* CreateMcsItem(const uint8_t* header)
{
    // The byte is read signed so that 0xFE matches the table's -2; unsigned it would be 254 and
    // match nothing.
    int type = static_cast<int8_t>(header[CTlv5Mcs::kTypeNumber]);
    const uint8_t* name = header + CTlv5Mcs::kFileName;
    for (const McsType& entry : kMcsTypes) {
        if (entry.type != type)
            continue;
        if (entry.prefix) {
            size_t n = std::strlen(entry.prefix);
            // The length test keeps the comparison inside the name field. Whatever follows the
            // prefix is ignored, and case counts.
            if (n > CTlv5Mcs::kNameWidth || std::memcmp(name, entry.prefix, n) != 0)
                continue;
        }
        return entry.make();
    }
    return nullptr;
}

} // namespace

int FindFamilyCTag(const uint8_t* header)
{
    if (!header)
        return kTagNone;
    for (int i = 0; i < 8; ++i)
        if (std::memcmp(header, g_familyCTags[i], 4) == 0)
            return i + 1;
    return kTagNone;
}

CTelvaObject5* CreateFamilyCItem(const uint8_t* header, uint16_t length)
{
    if (!header || length < CTelvaObject5::kHeaderSize)
        return nullptr;
    switch (FindFamilyCTag(header)) {
    case kTagMcs:
        return CreateMcsItem(header);
    case kTagBackUp:
        return Make<CTlv5BackUp>();
    case kTagAddin:
        return Make<CTlv5Addin>();
    case kTagClassBku:
    case kTagClassAdd:
        return Make<CTlv5ClassSet>();
    case kTagSpecial:
        return Make<CTlv5Special>();
    default:
        return nullptr;  // the model packet, the end block, unknown tags
    }
}

void MakeFamilyCEndBlock(uint8_t block[38])
{
    std::memset(block, 0xFF, 38);
    std::memcpy(block, "END1", 4);
}

bool IsFamilyCPacketTag(const uint8_t* tag, int length)
{
    // Tags are four characters long, so a longer comparison would run past them. Shorter input
    // matches as a beginning: "BK" is accepted.
    if (!tag || length < 1 || length > 4)
        return false;
    for (const char* t : g_familyCTags)
        if (std::memcmp(tag, t, static_cast<size_t>(length)) == 0)
            return true;
    return false;
}
