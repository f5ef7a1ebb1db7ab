/*
 * Shows coefficient matrices as equations and derives the result header that belongs to a
 * coefficient header. The view chooses between the simultaneous and the polynomial layout by the
 * first letter of the entry name, prints a general pattern built from token bytes, and then lists
 * the elements the data really holds. Result matrices are told apart by their file name and are
 * neither opened nor shown.
 */
#include "items/familyc/CTlv5Equation.h"

#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {

// Bytes per matrix element.
constexpr int kElement = 9;
// Token codes of the patterns: '+', '^' and the subscript n.
constexpr char kPlus = static_cast<char>(0x89);
constexpr char kPower = static_cast<char>(0xA8);
const std::string kSubscriptN("\x7F\xA3", 2);
constexpr const char* kUnknowns = "XYZTUV";

// "aX^2+bX+c=0" and so on, as token bytes.
std::string PolynomialPattern(int degree)
{
    std::string tokens;
    for (int k = 0; k <= degree; ++k) {
        if (k > 0)
            tokens += kPlus;
        // One letter per coefficient. Degree 3 gives "aX^3+bX^2+cX+d=0", with X left out of the
        // last term and no exponent on the one before it.
        tokens += static_cast<char>('a' + k);
        int power = degree - k;
        if (power >= 1)
            tokens += 'X';
        if (power >= 2) {
            tokens += kPower;
            tokens += std::to_string(power);
        }
    }
    return tokens + "=0";
}

// "anX+bnY=cn" and so on for 2 to 6 unknowns, as token bytes.
std::string SimultaneousPattern(int unknowns)
{
    std::string tokens;
    for (int k = 0; k < unknowns; ++k) {
        if (k > 0)
            tokens += kPlus;
        tokens += static_cast<char>('a' + k);
        tokens += kSubscriptN;
        // The table has six letters, so more than six unknowns would read past it; the view asks
        // for 2 to 6 only.
        tokens += kUnknowns[k];
    }
    tokens += '=';
    // The right side takes the next free letter: three unknowns give "anX+bnY+cnZ=dn".
    tokens += static_cast<char>('a' + unknowns);
    return tokens + kSubscriptN;
}

} // namespace

CTelvaObject* CTlv5Equation::NewInstance() const
{
    return new (std::nothrow) CTlv5Equation;
}

bool CTlv5Equation::IsResultMatrix(int header)
{
    std::string name = FileNameBytes(header);
    return name.find("POLYRSLT") != std::string::npos || name.find("SIMLRSLT") != std::string::npos;
}

bool CTlv5Equation::CanOpenEntry(int, int, int entry)
{
    return !IsResultMatrix(entry);
}

bool CTlv5Equation::MakeResultHeader(int header, std::vector<uint8_t>& result)
{
    result.clear();
    const uint8_t* h = HeaderField(header, 0, kHeaderSize);
    // The second half of the 8-character file name decides, so polynomial and simultaneous
    // coefficients both pass.
    if (!h || std::memcmp(h + kFileName + 4, "COEF", 4) != 0)
        return false;
    result.assign(h, h + kHeaderSize);
    // Changes the copy only; the item's own header keeps its capacity.
    PutBig(0, result.data() + kCapacity, 4);
    std::memcpy(result.data() + kFileName + 4, "RSLT", 4);
    return true;
}

void CTlv5Equation::ShowInEditor(IEditBuffer* edit, int header)
{
    int rows = 0, columns = 0;
    uint32_t size = 0;
    const uint8_t* data = GetElementData(header, &rows, &columns, &size);
    // The test against kElements also keeps the subtraction below from wrapping.
    if (!edit || !data || size < kElements || IsResultMatrix(header))
        return;
    size_t available = size - kElements;
    size_t total = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    // Limits the list to whole elements present. A 3 x 4 matrix has 12 elements, but with 100
    // bytes available only 100 / 9 = 11 are shown.
    int n = static_cast<int>(total <= available / kElement ? total : available / kElement);
    CElementTexts texts(data + kElements, n, available);

    if (GetEntryName(header).rfind('S', 0) == 0) {
        Show(edit, Format("Simultaneous Equation:%d unknown\r\n", rows));
        Show(edit, Format("%d rows, %d Columns\r\n", rows, columns));
        if (rows >= 2 && rows <= 6)
            Show(edit, DisplayText(reinterpret_cast<const uint8_t*>(SimultaneousPattern(rows).data()),
                                   SimultaneousPattern(rows).size()) + "\r\n");
        for (int i = 0; i < n; ++i) {
            // Elements are stored row by row: with 4 columns, i = 5 is row 1, column 1 and is
            // shown as "b2=". Without columns n is 0, so the division is not reached.
            int row = i / columns, column = i % columns;
            Show(edit, Format("%c%d=", 'a' + column % 26, row + 1) + texts.DisplayText(i) + "\r\n");
        }
        return;
    }

    // A polynomial has one coefficient more than its degree, so 3 columns mean degree 2.
    if (columns == 3)
        Show(edit, "Polynomial Equation:Square\r\n");
    else if (columns == 4)
        Show(edit, "Polynomial Equation:Cubic\r\n");
    else
        Show(edit, Format("Polynomial Equation:Degree %d\r\n", columns - 1));
    // Fewer than 2 columns leave no unknown, and more than 26 would run past the letter z.
    if (columns >= 2 && columns <= 26) {
        std::string pattern = PolynomialPattern(columns - 1);
        Show(edit, DisplayText(reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size()) + "\r\n");
    }
    for (int i = 0; i < n; ++i)
        Show(edit, Format("%c=", 'a' + (i % columns) % 26) + texts.DisplayText(i) + "\r\n");
}
