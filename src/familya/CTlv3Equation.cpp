/*
 * Converts equation coefficients into catalog items, each wrapped in an equation group and
 * returned as a list. Simultaneous equations go through the shared matrix conversion; polynomial
 * ones are built here as a matrix of one row.
 */
#include "familya/CTlv3Equation.h"

#include "items/CTlv4Collection.h"
#include "items/CTlv4PolynomialEquation.h"
#include "items/CTlv4SimultaneousEquation.h"
#include "familya/FamilyAConvert.h"

using namespace familya;

namespace {

bool SimultaneousName(int index, std::string* out)
{
    // Just one matrix, index 0, has a name here; any other index is refused.
    if (index != 0)
        return false;
    *out = "Mat Siml";
    return true;
}

} // namespace

CItemList* CTlv3EquationSimultaneous::ConvertToCatalogList()
{
    CTelvaObject* item = ConvertMatrices(new CTlv4SimultaneousEquation, "SE", "Equation", SimultaneousName);
    return ListOf(Group(new CTlv4Equation, {item}));
}

int CTlv3EquationPolynomial::Coefficients(int header) const
{
    const uint32_t n = H16(header, 4);
    // A count of 2 means three coefficients, while 0 means none at all.
    return n == 0 ? 0 : static_cast<int>(n) + 1;
}

uint32_t CTlv3EquationPolynomial::PacketSize(int header, int)
{
    // With a count of 2, three 10-byte numbers and 2 further bytes make 32; the "R8" form makes
    // 26.
    return (H16(header, 4) + 1) * (IsR8(header) ? 8 : 10) + 2;
}

CItemList* CTlv3EquationPolynomial::ConvertToCatalogList()
{
    const int n = Coefficients(0);
    const bool r8 = IsR8(0);
    uint32_t size = 0;
    const uint8_t* p = Packet(0, 0, &size);
    std::vector<std::vector<uint8_t>> elements;
    for (int k = 0; k < n; ++k) {
        uint8_t number[10];
        // Stops at the first number that cannot be read, so the columns kept run from 1 without a
        // gap.
        if (!PacketNumber(p, size, static_cast<uint32_t>(k), r8, number))
            break;
        elements.push_back(Element(1, static_cast<uint32_t>(k + 1), number));
    }
    CItemBuilder b(new CTlv4PolynomialEquation);
    // The columns are the coefficients that are there, so the item holds
    // exactly rows x columns elements.
    b.Header(ValueHeader("PE", 1, static_cast<uint32_t>(elements.size()), "Mat Poly", "Equation", false));
    for (const auto& e : elements)
        b.Block(e);
    return ListOf(Group(new CTlv4Equation, {b.Take()}));
}
