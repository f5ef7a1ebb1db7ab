/*
 * Shows the equations of an item in the editor. The number of elements of a header picks a title
 * and a general equation from a table, and the coefficients follow whether or not the table has an
 * entry. The equations are kept as token bytes and pass through TokenBytesToText before they are
 * shown.
 */
#include "items/CTlv4PolynomialEquation.h"

#include "calctext/TokenConvert.h"
#include "platform/EditBuffer.h"

namespace {

// Titles and equations (token bytes: 0xA8 power, 0x89 plus) by the number
// of coefficients.
struct Polynomial {
    int coefficients;
    const char* title;
    const char* equation;
};
// The strings are split after the escapes because a hexadecimal escape takes in all the
// hexadecimal digits behind it: unsplit, the 2 after \xA8 or the b after \x89 would become part of
// the escape.
const Polynomial kPolynomials[] = {
    {3, "Polynomial Equation:Square", "aX\xA8"
                                      "2\x89"
                                      "bX\x89"
                                      "c=0"},
    {4, "Polynomial Equation:Cubic", "aX\xA8"
                                     "3\x89"
                                     "bX\xA8"
                                     "2\x89"
                                     "cX\x89"
                                     "d=0"},
};

// "a=" ... "z="; beyond that the position.
std::string CoefficientLabel(int index)
{
    // Index 0 gives "a=", 25 gives "z=" and 26 gives "[27]=".
    if (index < 26)
        return std::string(1, static_cast<char>('a' + index)) + "=";
    return "[" + std::to_string(index + 1) + "]=";
}

} // namespace

CTelvaObject* CTlv4PolynomialEquation::NewInstance() const
{
    return new CTlv4PolynomialEquation;
}

// The header argument is not used: the whole item is shown.
void CTlv4PolynomialEquation::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    for (int header = 0; header < GetHeaderCount(); ++header) {
        int count = GetRecordCount(header);
        const Polynomial* form = nullptr;
        for (const Polynomial& p : kPolynomials)
            if (p.coefficients == count)
                form = &p;
        // Other degrees have no equation of their own; their coefficients
        // are still shown.
        if (form) {
            edit->InsertAtCaret(std::string(form->title) + "\r\n");
            edit->InsertAtCaret(TokenBytesToText(form->equation, 4, true) + "\r\n");
        } else {
            edit->InsertAtCaret("Polynomial Equation:\r\n");
        }
        for (int r = 0; r < count; ++r) {
            std::string value;
            if (!DisplayElement(header, r, &value, nullptr, nullptr))
                return;
            edit->InsertAtCaret(CoefficientLabel(r) + value + "\r\n");
        }
    }
}
