/*
 * Shows systems of equations in the editor: for each header its size, the general equation for
 * that number of rows, then the elements. EquationTemplate builds the equation as token bytes,
 * which TokenBytesToText turns into text. The element labels come from the row and column stored
 * in each block, not from the record number.
 */
#include "items/CTlv4SimultaneousEquation.h"

#include "calctext/TokenConvert.h"
#include "platform/EditBuffer.h"

namespace {

const char kCoefficients[] = "abcdefg";
const char kVariables[] = "XYZTUV";
const char kSubscript[] = "\x7F\xA3";  // the two-byte code after each coefficient
const char kPlus = '\x89';

// "a<row>=" for column 1 ... "z<row>="; columns outside that by position.
std::string ElementLabel(int row, int column)
{
    // Row 2, column 3 gives "c2="; row 2, column 27 gives "[2,27]=".
    if (column >= 1 && column <= 26)
        return std::string(1, static_cast<char>('a' + column - 1)) + std::to_string(row) + "=";
    return "[" + std::to_string(row) + "," + std::to_string(column) + "]=";
}

} // namespace

CTelvaObject* CTlv4SimultaneousEquation::NewInstance() const
{
    return new CTlv4SimultaneousEquation;
}

std::string CTlv4SimultaneousEquation::EquationTemplate(int unknowns)
{
    // The upper limit comes from the letter tables: six unknowns use up kVariables, and the
    // constant takes kCoefficients[6], the last letter there.
    if (unknowns < 2 || unknowns > 6)
        return std::string();
    // Two unknowns give a X plus b Y = c, with the two bytes of kSubscript after each of a, b and
    // c.
    std::string bytes;
    for (int k = 0; k < unknowns; ++k) {
        if (k > 0)
            bytes += kPlus;
        bytes += kCoefficients[k];
        bytes += kSubscript;
        bytes += kVariables[k];
    }
    bytes += '=';
    bytes += kCoefficients[unknowns];
    bytes += kSubscript;
    return bytes;
}

void CTlv4SimultaneousEquation::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    for (int header = 0; header < GetHeaderCount(); ++header) {
        int rows = 0, columns = 0;
        GetDimensions(header, &rows, &columns);
        edit->InsertAtCaret("Simultaneous Equation:" + std::to_string(rows) + " unknown\r\n");
        edit->InsertAtCaret(std::to_string(rows) + " rows, " + std::to_string(columns) + " Columns\r\n");
        // Systems of other sizes have no equation of their own; their
        // elements are still shown.
        std::string equation = EquationTemplate(rows);
        if (!equation.empty())
            edit->InsertAtCaret(TokenBytesToText(equation, 4, true) + "\r\n");
        int records = GetRecordCount(header);
        for (int r = 0; r < records; ++r) {
            std::string value;
            int row = 0, column = 0;
            if (!DisplayElement(header, r, &value, &row, &column))
                return;
            edit->InsertAtCaret(ElementLabel(row, column) + value + "\r\n");
        }
    }
}
