/*
 * Builds family B graph functions from headers that each bring one formula. ConvertGraphFunctions
 * serves both the single and the all form, which differ in how many headers it visits; the dynamic
 * graph has its own loop with a fixed prefix, mark and option. Both loops pass their data through
 * AddGraphFunction and wrap the finished item in a draw data group.
 */
#include "familya/CTlv3GraphFunction.h"

#include "items/CTlv4Collection.h"
#include "items/CTlv4GraphFunction.h"
#include "familya/FamilyAConvert.h"

#include <string>

using namespace familya;

void AddGraphFunction(CItemBuilder& builder, const std::vector<uint8_t>& data, const std::string& name,
                      const std::string& mark, const std::vector<std::string>& options)
{
    // The header states the size of the block that follows it, so both must come from the same
    // data.
    builder.Header(FunctionHeader("GF", static_cast<uint32_t>(data.size()), name, mark, options));
    builder.Block(data);
}

CItemList* CTlv3GraphFunctionOne::ConvertGraphFunctions(bool allHeaders)
{
    CItemBuilder b(new CTlv4GraphFunction);
    const int count = allHeaders ? GetHeaderCount() : 1;
    int made = 0;
    for (int h = 0; h < count && made < kMaxFunctions; ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        // Skipped headers do not advance made, so the function numbers have no gaps.
        if (!Header(h) || IsEndHeader(bytes, size))
            continue;
        const int type = static_cast<int>(H8(h, 8));
        const std::string colour = GraphColour(static_cast<int>(H8(h, 9)));
        std::vector<std::string> options{Option("GR", colour, Selection(static_cast<int>(H8(h, 7))))};
        // The table option exists only when byte 10 is 0. Bit 0 alone of byte 11 selects it, so 3
        // counts like 1 and 2 like 0.
        if (H8(h, 10) == 0)
            options.push_back(Option("GT", colour, Selection(static_cast<int>(H8(h, 11) & 1))));
        ++made;
        AddGraphFunction(b, TokenData(h), GraphPrefix(type) + std::to_string(made), GraphMark(type), options);
    }
    return ListOf(Group(new CTlv4DrawData, {b.Take()}));
}

CItemList* CTlv3GraphFunctionOne::ConvertToCatalogList()
{
    return ConvertGraphFunctions(false);
}

CItemList* CTlv3GraphFunctionAll::ConvertToCatalogList()
{
    return ConvertGraphFunctions(true);
}

CItemList* CTlv3DynamicGraphAll::ConvertToCatalogList()
{
    CItemBuilder b(new CTlv4GraphFunction);
    int made = 0;
    for (int h = 0; h < GetHeaderCount() && made < CTlv3GraphFunctionOne::kMaxFunctions; ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        if (!Header(h) || IsEndHeader(bytes, size))
            continue;
        ++made;
        AddGraphFunction(b, TokenData(h), "Y" + std::to_string(made), "=", {Option("GY", "BL", "NS")});
    }
    return ListOf(Group(new CTlv4DrawData, {b.Take()}));
}
