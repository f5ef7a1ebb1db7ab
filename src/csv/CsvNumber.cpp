// Elements <-> CSV cells.

#include "csv/CsvNumber.h"

#include <cstring>
#include <vector>

namespace {

// One digit sits in the low nibble of byte 1, the other 14 in bytes 2 to 8.
constexpr int kDigits = 15;
// Limits each part of a fraction as typed, before reduction.
constexpr size_t kFractionDigits = 10;
// Limits the reduced fraction as stored, separators included.
constexpr size_t kFractionNibbles = 10;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Mantissa digits 1-15 into bytes 1 (low nibble) to 8.
void PutDigits(uint8_t* e, const std::vector<uint8_t>& digits)
{
    // Keeps the high nibble, which holds the units digit of the exponent. The vector must have at
    // least 15 entries.
    e[1] = static_cast<uint8_t>((e[1] & 0xF0) | digits[0]);
    for (int k = 2; k <= kDigits; ++k) {
        // Even k goes to the high nibble, odd k to the low one: digits 2 and 3 share byte 2, digit
        // 15 ends in the low nibble of byte 8.
        uint8_t& b = e[2 + (k - 2) / 2];
        if ((k - 2) % 2 == 0)
            b = static_cast<uint8_t>((b & 0x0F) | (digits[k - 1] << 4));
        else
            b = static_cast<uint8_t>((b & 0xF0) | digits[k - 1]);
    }
}

// Nibble k (1-based) of a fraction element: 1 is byte 1's low nibble.
uint8_t FractionNibble(const uint8_t* e, int k)
{
    // DecimalCell reads its mantissa digits through this too, as both forms share the layout.
    if (k == 1)
        return e[1] & 0x0F;
    uint8_t b = e[2 + (k - 2) / 2];
    return (k - 2) % 2 == 0 ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0x0F);
}

// Writes one nibble and keeps its neighbour, so the nibbles can be set in any order. The value
// must be below 16, or it would spill into the other half.
void PutFractionNibble(uint8_t* e, int k, uint8_t nibble)
{
    if (k == 1) {
        e[1] = static_cast<uint8_t>((e[1] & 0xF0) | nibble);
        return;
    }
    uint8_t& b = e[2 + (k - 2) / 2];
    if ((k - 2) % 2 == 0)
        b = static_cast<uint8_t>((b & 0x0F) | (nibble << 4));
    else
        b = static_cast<uint8_t>((b & 0xF0) | nibble);
}

// Turns a fraction element into its cell text. The bytes 1A 23 A4 hold three nibbles, 3, A and 4,
// and give "=3/4".
std::string FractionCell(const uint8_t* e)
{
    int cls = e[0] >> 4;
    bool negative;
    if (cls == 1)
        negative = false;
    else if (cls == 6)
        negative = true;
    else
        return std::string();
    // Nibbles after the first: the element holds 15 nibbles in all.
    int count = (e[1] >> 4) + 1;
    if (count > kDigits)
        return std::string();
    std::vector<std::string> parts(1);
    for (int k = 1; k <= count; ++k) {
        uint8_t n = FractionNibble(e, k);
        // 0x0A separates the parts; other nibbles above 9 make the element unreadable.
        if (n == 0x0A)
            parts.emplace_back();
        else if (n <= 9)
            parts.back().push_back(static_cast<char>('0' + n));
        else
            return std::string();
    }
    // An empty part means a separator at an edge or two in a row.
    for (const std::string& p : parts)
        if (p.empty())
            return std::string();
    if (parts.size() == 2)
        return (negative ? "=-" : "=") + parts[0] + "/" + parts[1];
    // Whole part, numerator, denominator. The sign is repeated before the numerator, as in
    // "=-1-1/2", which is the form FractionElement accepts back.
    if (parts.size() == 3)
        return (negative ? "=-" : "=") + parts[0] + (negative ? "-" : "+") + parts[1] + "/" + parts[2];
    return std::string();
}

// Writes mantissa and exponent as the shortest text. The caller lets only classes 0, 1, 5 and 6
// through; the class gives the sign of the number and of the exponent.
std::string DecimalCell(const uint8_t* e)
{
    int cls = e[0] >> 4;
    bool negative = cls == 5 || cls == 6;
    bool negativeExponent = cls == 0 || cls == 5;
    // The two exponent digits lie across the bytes: tens in the low nibble of byte 0, units in the
    // high nibble of byte 1.
    int tens = e[0] & 0x0F, units = e[1] >> 4;
    if (tens > 9 || units > 9)
        return std::string();
    std::string digits;
    for (int k = 1; k <= kDigits; ++k) {
        uint8_t d = FractionNibble(e, k);
        if (d > 9)
            return std::string();
        digits.push_back(static_cast<char>('0' + d));
    }
    // Exponent digits 00 with a negative exponent class stand for 10^-100,
    // which no cell can hold (only the zero is written so).
    if (negativeExponent && tens == 0 && units == 0 && digits.find_first_not_of('0') != std::string::npos)
        return std::string();
    std::string text = negative ? "-" : "";
    text += digits[0];
    text += '.';
    text += digits.substr(1);
    // The point stops the stripping, so the digit before it survives: "1.00000000000000" shrinks
    // to "1." and then to "1".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    if (tens != 0 || units != 0) {
        int stored = tens * 10 + units;
        // Negative exponents are stored as 100 plus the exponent, so 97 is shown as E-03. Stored
        // is at least 1 here, which keeps the result within two digits.
        int shown = negativeExponent ? 100 - stored : stored;
        text += 'E';
        if (negativeExponent)
            text += '-';
        text += static_cast<char>('0' + shown / 10 % 10);
        text += static_cast<char>('0' + shown % 10);
    }
    return text;
}

// Digits of a fraction part: leading zeros dropped (none left counts as
// 0), at most 10 digits.
bool FractionNumber(const std::string& digits, uint64_t& value)
{
    // Zeros in front don't use up the limit. Ten digits fit easily into 64 bits, so the sum below
    // can't overflow.
    size_t first = digits.find_first_not_of('0');
    std::string kept = first == std::string::npos ? std::string() : digits.substr(first);
    if (kept.size() > kFractionDigits)
        return false;
    value = 0;
    for (char c : kept)
        value = value * 10 + static_cast<uint64_t>(c - '0');
    return true;
}

std::string DigitsOf(uint64_t value)
{
    return std::to_string(value);
}

// Declared ahead because FractionElement passes on fractions that come out whole.
bool DecimalElement(bool negative, const std::string& integer, const std::string& fraction, int exponent,
                    uint8_t* e);

bool FractionElement(const std::string& cell, uint8_t* e)
{
    // Starts behind the "=", which the caller has already seen.
    size_t i = 1;
    char sign = 0;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-'))
        sign = cell[i++];
    auto digits = [&cell, &i]() {
        size_t from = i;
        while (i < cell.size() && IsDigit(cell[i]))
            ++i;
        return cell.substr(from, i - from);
    };
    std::string first = digits();
    std::string wholeText, numerator;
    if (i < cell.size() && cell[i] == '/') {
        numerator = first;
    } else if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        // The sign of a mixed number repeats the leading one.
        if (cell[i] != (sign == '-' ? '-' : '+'))
            return false;
        ++i;
        wholeText = first;
        numerator = digits();
        if (i >= cell.size() || cell[i] != '/')
            return false;
    } else {
        return false;
    }
    // Steps over the "/" that both accepted branches stopped at.
    ++i;
    std::string denominatorText = digits();
    if (i != cell.size())
        return false;
    uint64_t whole = 0, num = 0, den = 0;
    if (!FractionNumber(wholeText, whole) || !FractionNumber(numerator, num) || !FractionNumber(denominatorText, den))
        return false;
    // A missing denominator also ends here, since no digits count as 0.
    if (den == 0)
        return false;
    // An improper fraction carries into the whole part: "=7/4" is stored as 1+3/4.
    whole += num / den;
    num %= den;
    bool negative = sign == '-';
    // Without a remainder the value is stored as a decimal, so "=8/4" becomes the element of 2.
    if (num == 0)
        return DecimalElement(negative, DigitsOf(whole), std::string(), 0, e);
    // Euclid's algorithm. Both numbers are non-zero here, so the divisor left in a is at least 1.
    uint64_t a = num, b = den;
    while (b) {
        uint64_t t = a % b;
        a = b;
        b = t;
    }
    num /= a;
    den /= a;
    std::vector<uint8_t> nibbles;
    if (whole != 0) {
        for (char c : DigitsOf(whole))
            nibbles.push_back(static_cast<uint8_t>(c - '0'));
        nibbles.push_back(0x0A);
    }
    for (char c : DigitsOf(num))
        nibbles.push_back(static_cast<uint8_t>(c - '0'));
    nibbles.push_back(0x0A);
    for (char c : DigitsOf(den))
        nibbles.push_back(static_cast<uint8_t>(c - '0'));
    // Measured after reduction: 1234/56789 takes 4 + 1 + 5 = 10 nibbles and fits, 12345/67891
    // takes 11 and is refused.
    if (nibbles.size() > kFractionNibbles)
        return false;
    std::memset(e, 0, kCsvElementSize);
    // The low nibble A marks a fraction; a decimal has an exponent digit from 0 to 9 there.
    // CsvCellFromElement tells the two forms apart by it.
    e[0] = negative ? 0x6A : 0x1A;
    // Must come before the nibbles, as it clears the low half of byte 1. For 1+1/2 the five
    // nibbles give the bytes 1A 41 A1 A2.
    e[1] = static_cast<uint8_t>((nibbles.size() - 1) << 4);
    for (size_t k = 0; k < nibbles.size(); ++k)
        PutFractionNibble(e, static_cast<int>(k + 1), nibbles[k]);
    return true;
}

// Brings the digits into the form d.ddd times a power of ten, rounds to 15 digits and packs them.
// It is shared by plain cells and by fractions that come out whole.
bool DecimalElement(bool negative, const std::string& integerDigits, const std::string& fractionDigits, int exponent,
                    uint8_t* e)
{
    // Zero is complete with this alone, whatever sign or exponent was typed. An exponent out of
    // range also leaves the element cleared, so its former content is lost on failure.
    std::memset(e, 0, kCsvElementSize);
    size_t lead = integerDigits.find_first_not_of('0');
    std::string integer = lead == std::string::npos ? std::string() : integerDigits.substr(lead);
    size_t trail = fractionDigits.find_last_not_of('0');
    std::string fraction = trail == std::string::npos ? std::string() : fractionDigits.substr(0, trail + 1);
    int adjust;
    std::string significant;
    if (!integer.empty()) {
        // The point moves behind the first digit: "250" has adjust 2.
        adjust = static_cast<int>(integer.size()) - 1;
        significant = integer + fraction;
    } else {
        size_t first = fraction.find_first_not_of('0');
        if (first == std::string::npos)
            return true; // zero
        // For "0.025" one zero follows the point, so adjust is -2 and the digits are 25.
        adjust = -static_cast<int>(first) - 1;
        significant = fraction.substr(first);
    }
    std::vector<uint8_t> digits;
    for (char c : significant)
        digits.push_back(static_cast<uint8_t>(c - '0'));
    if (digits.size() > kDigits) {
        // The 16th digit alone decides, so halves round away from zero.
        bool up = digits[kDigits] >= 5;
        digits.resize(kDigits);
        if (up) {
            int k = kDigits - 1;
            while (k >= 0 && digits[k] == 9)
                digits[k--] = 0;
            if (k >= 0) {
                ++digits[k];
            } else {
                // All 15 digits were 9 and are now 0; the carry becomes a leading 1 and raises the
                // exponent by one.
                digits[0] = 1;
                ++adjust;
            }
        }
    }
    digits.resize(kDigits, 0);
    int value = exponent + adjust;
    // Checked after rounding, because a carry can push 99 to 100. The typed exponent alone doesn't
    // decide: 12E98 fits as 1.2E99, 123E98 doesn't.
    if (value < -99 || value > 99)
        return false;
    int cls = negative ? (value >= 0 ? 6 : 5) : (value >= 0 ? 1 : 0);
    // -2.5E-03 has class 5 and stored 97, giving the bytes 59 72 50 and then zeros.
    int stored = value >= 0 ? value : 100 + value;
    e[0] = static_cast<uint8_t>((cls << 4) | (stored / 10));
    // Clears the low nibble, so it has to precede PutDigits, which fills it.
    e[1] = static_cast<uint8_t>((stored % 10) << 4);
    PutDigits(e, digits);
    return true;
}

} // namespace

void MakeCsvEmptyMarker(uint8_t* element)
{
    std::memset(element, 0, kCsvElementSize);
    // The number writers produce the classes 0, 1, 5 and 6, so no parsed cell can look like this
    // marker.
    element[0] = 0xF0;
}

bool IsCsvEmptyMarker(const uint8_t* element)
{
    if (element[0] != 0xF0)
        return false;
    for (int i = 1; i < kCsvElementSize; ++i)
        if (element[i] != 0)
            return false;
    return true;
}

std::string CsvCellFromElement(const uint8_t* e)
{
    if (!e)
        return std::string();
    uint8_t b0 = e[0];
    // Leaves the high nibbles 0, 1, 5 and 6, the ones the two readers below handle.
    if ((b0 >= 0x20 && b0 <= 0x4F) || b0 >= 0x70)
        return std::string();
    return (b0 & 0x0F) == 0x0A ? FractionCell(e) : DecimalCell(e);
}

// Accepts the whole cell or nothing: a space or other text left over refuses it. The element may
// already be overwritten when false comes back.
bool CsvElementFromCell(const std::string& cell, uint8_t* element)
{
    if (!element || cell.empty())
        return false;
    if (cell[0] == '=')
        return FractionElement(cell, element);
    size_t i = 0;
    bool negative = false;
    if (cell[i] == '+' || cell[i] == '-')
        negative = cell[i++] == '-';
    size_t from = i;
    while (i < cell.size() && IsDigit(cell[i]))
        ++i;
    std::string integer = cell.substr(from, i - from);
    std::string fraction;
    if (i < cell.size() && cell[i] == '.') {
        from = ++i;
        while (i < cell.size() && IsDigit(cell[i]))
            ++i;
        fraction = cell.substr(from, i - from);
    }
    // "5." and ".5" both pass; a lone point or sign doesn't.
    if (integer.empty() && fraction.empty())
        return false;
    int exponent = 0;
    if (i < cell.size() && (cell[i] == 'E' || cell[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < cell.size() && (cell[i] == '+' || cell[i] == '-'))
            negativeExponent = cell[i++] == '-';
        from = i;
        while (i < cell.size() && IsDigit(cell[i]))
            ++i;
        std::string digits = cell.substr(from, i - from);
        if (digits.empty())
            return false;
        // Dropping zeros first lets "E003" count as one digit. The limit of two digits also keeps
        // the sum below small.
        size_t lead = digits.find_first_not_of('0');
        digits = lead == std::string::npos ? std::string() : digits.substr(lead);
        if (digits.size() > 2)
            return false;
        for (char c : digits)
            exponent = exponent * 10 + (c - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != cell.size())
        return false;
    return DecimalElement(negative, integer, fraction, exponent, element);
}
