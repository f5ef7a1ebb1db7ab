// The family A factory: the two-character code of a header selects the
// class. Also the hand-over points the item file readers call.

#include "familya/CTelvaObject3.h"
#include "familya/CTelvaObject3.h"
#include "familya/CTlv3All.h"
#include "familya/CTlv3BackUp.h"
#include "familya/CTlv3Display.h"
#include "familya/CTlv3Equation.h"
#include "familya/CTlv3Factor.h"
#include "familya/CTlv3FunctionMemory.h"
#include "familya/CTlv3GraphFunction.h"
#include "familya/CTlv3Matrix.h"
#include "familya/CTlv3Program.h"
#include "familya/CTlv3Range.h"
#include "familya/CTlv3Statistics.h"
#include "familya/CTlv3Table.h"
#include "familya/CTlv3VariableMemory.h"
#include "familya/FamilyAConvert.h"

#include <cstring>

namespace {

// Gives every item class the same plain function signature, so that one table can hold a maker for
// each of them. The caller owns the new item.
template <class T>
CTelvaObject3* Make()
{
    return new T;
}

struct CodeEntry {
    const char* code;
    CTelvaObject3* (*make)();
};

// Looked up in this order; the first match wins.
const CodeEntry kCodes[] = {
    {"P1", Make<CTlv3ProgramOne>},
    {"PZ", Make<CTlv3ProgramAll>},
    {"EN", Make<CTlv3EditorOne>},
    {"EP", Make<CTlv3EditorPasswordOne>},
    {"FN", Make<CTlv3EditorAll>},
    {"FP", Make<CTlv3EditorPasswordAll>},
    {"F1", Make<CTlv3FunctionMemoryOne>},
    {"F6", Make<CTlv3FunctionMemoryAll>},
    {"G1", Make<CTlv3GraphFunctionOne>},
    {"GA", Make<CTlv3GraphFunctionAll>},
    {"A1", Make<CTlv3DynamicGraphOne>},
    {"AA", Make<CTlv3DynamicGraphAll>},
    {"AM", Make<CTlv3VariableMemory>},
    {"DM", Make<CTlv3VariableMemory>},
    {"AD", Make<CTlv3VariableMemory>},
    {"M1", Make<CTlv3MatrixOne>},
    {"MA", Make<CTlv3MatrixAll>},
    {"SS", Make<CTlv3StatisticsSdData>},
    {"SR", Make<CTlv3StatisticsRegData>},
    {"GR", Make<CTlv3Range>},
    {"GF", Make<CTlv3Factor>},
    {"GT", Make<CTlv3TableFunctionOne>},
    {"GP", Make<CTlv3TableFunctionAll>},
    {"RT", Make<CTlv3TableRecursion>},
    {"SD", Make<CTlv3EquationSimultaneous>},
    {"PD", Make<CTlv3EquationPolynomial>},
    {"AL", Make<CTlv3All>},
    {"BU", Make<CTlv3BackUp>},
    {"DD", Make<CTlv3DisplayData>},
    {"DC", Make<CTlv3DisplayColor>},
};

// Compares exactly two bytes, so the header needs no terminator but must have two readable bytes.
// A null header or an unknown code gives null.
const CodeEntry* FindCode(const uint8_t* header)
{
    if (!header)
        return nullptr;
    for (const CodeEntry& e : kCodes)
        if (std::memcmp(header, e.code, 2) == 0)
            return &e;
    return nullptr;
}

} // namespace

CTelvaObject3* CreateFamilyAItem(const uint8_t* header, uint16_t length)
{
    // FindCode reads two bytes without knowing the length, so a shorter header has to be turned
    // away first.
    if (length < 2)
        return nullptr;
    const CodeEntry* e = FindCode(header);
    return e ? e->make() : nullptr;
}

// A null list from the item can mean either that it stands for nothing or that its conversion
// failed; the conversion failure flag tells the two apart. *items stays null on every path but a
// successful, non-empty conversion.
bool ConvertFamilyAItem(CTelvaObject3* item, CItemList** items)
{
    *items = nullptr;
    if (!item)
        return true;
    // The flag lives outside the item, so one left set by an earlier conversion would make this
    // one count as failed.
    familya::ResetConversionFailure();
    CItemList* list = item->ConvertToCatalogList();
    if (familya::ConversionFailed()) {
        if (list)
            DestroyList(list);
        return false;
    }
    // An "AL" whose members all convert to nothing, for example just a "BU", gives an empty list
    // instead of null; the caller gets null for both.
    if (list && list->empty()) {
        DestroyList(list);
        list = nullptr;
    }
    *items = list;
    return true;
}

bool IsFamilyACode(const uint8_t* code)
{
    const CodeEntry* e = FindCode(code);
    return e && std::strcmp(e->code, "BU") != 0;
}

bool IsScreenImageCode(const uint8_t* code)
{
    return code && code[0] == 'D' && (code[1] == 'D' || code[1] == 'C');
}
