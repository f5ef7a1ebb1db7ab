/*
 * Converts between packed 9-byte decimal elements and their text, in an escape form for files and
 * a glyph form for display. Formatting starts from the bytes constructor, which copies the
 * caller's elements, and Format then writes the text of one index into the held string. Parsing
 * goes the other way: ParseText replaces the element array with the one value read from the held
 * string. ElementText and ParseElement do the work on a single element, and the class adds the
 * pairing of real and imaginary parts. Because both directions share the held string and the
 * array, one object serves one conversion at a time.
 */
#include "calctext/CNumberText5.h"

#include "calctext/NumberTextScan.h"

#include <cstring>

using namespace numtext;

namespace {

constexpr int kSize = CNumberText5::kElementSize;
constexpr int kMaxValues = 65535;

// Display-form marks (calculator font of the SYMBOLA RK line).
constexpr const char* kGlyphFraction = "\xBB";
constexpr const char* kGlyphExponent = "\xBC";
constexpr char kGlyphImag = static_cast<char>(0xBD);

inline int Hi(uint8_t b) { return b >> 4; }
inline int Lo(uint8_t b) { return b & 0x0F; }

// Nibble j (1-15): j = 1 is byte 1 low nibble, then byte 2 high, byte 2 low ...
int Nibble(const uint8_t* e, int j)
{
    // Nibble 1 shares its byte with the exponent units, so it falls outside the regular pairing
    // used from nibble 2 on.
    if (j == 1)
        return Lo(e[1]);
    // For example j = 14 and j = 15 both give byte 8, high half then low half. A j above 15 would
    // leave the element.
    const uint8_t b = e[j / 2 + 1];
    return (j % 2 == 0) ? Hi(b) : Lo(b);
}

void SetNibble(uint8_t* e, int j, int value)
{
    // Only the addressed half of a byte is replaced, so the exponent units in byte 1 and the
    // neighbouring digit survive in whatever order the fields are written.
    if (j == 1) {
        e[1] = static_cast<uint8_t>((e[1] & 0xF0) | (value & 0x0F));
        return;
    }
    uint8_t& b = e[j / 2 + 1];
    if (j % 2 == 0)
        b = static_cast<uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
    else
        b = static_cast<uint8_t>((b & 0xF0) | (value & 0x0F));
}

// The classes 0x8, 0xD and 0xE are 0x0, 0x5 and 0x6 with the complex flag added, so a flagged real
// part reads the same sign and exponent sign as an unflagged one.
bool IsNegativeExponentClass(int cls) { return cls == 0x0 || cls == 0x5 || cls == 0x8 || cls == 0xD; }
bool IsNegativeSignClass(int cls) { return cls == 0x5 || cls == 0x6 || cls == 0xD || cls == 0xE; }

// The text of one element in escape form or display form.
std::string ElementText(const uint8_t* e, bool display)
{
    std::string out;
    const int cls = Hi(e[0]);
    if (cls == 0xF && Lo(e[0]) != 0)
        return out;
    if (IsNegativeSignClass(cls))
        out += '-';
    if (Lo(e[0]) == 0xA) {
        bool any = false;
        for (int j = 1; j <= 15; ++j)
            if (Nibble(e, j) != 0)
                any = true;
        if (!any)
            return out;
        // The high nibble of byte 1 holds the nibble count minus one, which keeps trailing zeros
        // of a denominator. The stored count can reach 16, so it is held at 15 to stay inside the
        // element.
        int total = 1 + Hi(e[1]);
        if (total > 15)
            total = 15;
        for (int j = 1; j <= total; ++j) {
            int v = Nibble(e, j);
            if (v == 0xA)
                out += display ? kGlyphFraction : kFractionMark;
            else
                out += static_cast<char>('0' + v);
        }
        return out;
    }
    // Decimals store no digit count, so the text ends at the last nonzero digit. An all-zero
    // mantissa writes no digits here, and Format turns an empty result into "0".
    int last = 0;
    for (int j = 1; j <= 15; ++j)
        if (Nibble(e, j) != 0)
            last = j;
    for (int j = 1; j <= last; ++j) {
        out += static_cast<char>('0' + Nibble(e, j));
        // The point follows the first digit only when more digits come, so 1 is written "1" and
        // 1.5 is written "1.5".
        if (j == 1 && last > 1)
            out += '.';
    }
    const int tens = Lo(e[0]);
    const int units = Hi(e[1]);
    if (tens != 0 || units != 0) {
        out += display ? kGlyphExponent : kExponentMark;
        if (!IsNegativeExponentClass(cls)) {
            if (tens != 0)
                out += static_cast<char>('0' + tens);
            out += static_cast<char>('0' + units);
        } else {
            out += '-';
            // Negative exponents are stored as 100 minus their size: tens 9 and units 7 give 100 -
            // 97 = 3, written "-3".
            out += std::to_string(100 - (10 * tens + units));
        }
    }
    return out;
}

size_t FirstNonBlank(const std::string& text)
{
    size_t p = 0;
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    return p;
}

// Decimal escape text -> element. Never fails: characters that mean
// nothing are skipped, digits beyond the 15th are dropped and exponents
// beyond 99 are held at 99, so the element never overflows.
void ParseDecimalElement(const std::string& text, uint8_t* e)
{
    std::memset(e, 0, kSize);
    size_t p = FirstNonBlank(text);
    if (p < text.size() && text[p] == '-') {
        // Class 5 is a negative number with a negative exponent. Adding 0x10 later makes it class
        // 6, just as 0 becomes 1, once the exponent is known to be non-negative.
        e[0] |= 0x50;
        ++p;
    }
    int i = 1;
    bool exponentMet = false;
    for (; p < text.size(); ++p) {
        if (At(text, p, kExponentMark)) {
            exponentMet = true;
            p += 3;
            break;
        }
        const char c = text[p];
        // The characters from ':' to '?' follow '9' in ASCII and stand for nibbles 10 to 15,
        // matching what ElementText writes for them. The decimal point falls outside this range
        // and is skipped, so its position is not recorded.
        if (c >= '0' && c <= '?') {
            if (i <= 15)
                SetNibble(e, i, c - '0');
            ++i;
        }
    }
    if (!exponentMet) {
        e[0] += 0x10;
        return;
    }
    bool negative = false;
    if (p < text.size() && text[p] == '-') {
        negative = true;
        ++p;
    }
    int v = 0;
    for (; p < text.size(); ++p) {
        const char c = text[p];
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            // Clamping after each digit keeps v at 99 or below, so a long run of exponent digits
            // cannot overflow the int.
            if (v > 99)
                v = 99;
        }
    }
    // 10^-0 (or a sign without digits) is exponent 0, non-negative.
    if (negative && v == 0)
        negative = false;
    if (!negative)
        e[0] += 0x10;
    // A negative v is 1 to 99 here, so the stored number always fits two digits. "-1.5\EE-3" gives
    // v = 3 and stored = 97, and the element begins 59 71 50.
    const int stored = negative ? 100 - v : v;
    e[0] = static_cast<uint8_t>((e[0] & 0xF0) | (stored / 10));
    e[1] = static_cast<uint8_t>((e[1] & 0x0F) | ((stored % 10) << 4));
}

// Fraction escape text -> element (at most 15 nibbles; more are dropped).
void ParseFractionElement(const std::string& text, uint8_t* e)
{
    std::memset(e, 0, kSize);
    e[0] = 0x0A;
    size_t p = FirstNonBlank(text);
    // The minus sign is only looked at, not consumed; the loop below passes over it because it
    // yields no nibble value.
    e[0] += (p < text.size() && text[p] == '-') ? 0x60 : 0x10;
    int written = 0;
    while (p < text.size()) {
        int value = -1;
        if (At(text, p, kFractionMark)) {
            value = 0xA;
            p += std::strlen(kFractionMark);
        } else {
            const char c = text[p++];
            if (c >= '0' && c <= '?')
                value = c - '0';
        }
        if (value >= 0 && written < 15) {
            SetNibble(e, written + 1, value);
            ++written;
        }
    }
    // Storing the count minus one lets ElementText restore the full length. "1\ab/c10" writes the
    // nibbles 1, A, 1, 0 and count 3, so the element begins 1A 31 A1 00 and the last zero is kept.
    if (written > 0)
        e[1] = static_cast<uint8_t>((e[1] & 0x0F) | ((written - 1) << 4));
}

void ParseElement(const std::string& text, uint8_t* e)
{
    // The fraction mark alone decides the layout, since both forms use the same digit characters.
    if (text.find(kFractionMark) != std::string::npos)
        ParseFractionElement(text, e);
    else
        ParseDecimalElement(text, e);
}

}  // namespace

CNumberText5::CNumberText5() = default;

CNumberText5::CNumberText5(const std::string& text) : CCalcText(text), m_initialLength(static_cast<int>(text.size())) {}

CNumberText5::CNumberText5(const char* text) : CNumberText5(std::string(text ? text : "")) {}

CNumberText5::CNumberText5(const uint8_t* elements, int count, size_t availableBytes)
{
    // Rejected input leaves the object without elements, so Format gives empty text and GetBytes
    // gives nullptr with 0.
    if (!elements || count <= 0 || count > kMaxValues)
        return;
    const size_t have = availableBytes / kSize;
    const size_t n = static_cast<size_t>(count);
    bool complex = false;
    // The scan covers the value slots only, since the imaginary parts lie after them, and it stops
    // at the end of the caller's buffer.
    for (size_t i = 0; i < n && i < have; ++i)
        if (elements[i * kSize] & 0x80)
            complex = true;
    const size_t total = complex ? 2 * n : n;
    m_elements.assign(total * kSize, 0);
    // The array is zeroed at full size first, so a short buffer only shortens the copy. Two
    // complex values in 27 bytes need four elements but supply three, and the last imaginary part
    // reads as zero.
    const size_t copy = (total < have ? total : have) * kSize;
    std::memcpy(m_elements.data(), elements, copy);
    m_count = count;
    m_complex = complex;
}

void CNumberText5::Format(int index, bool display)
{
    m_held.clear();
    if (index < 0 || index >= m_count)
        return;
    const uint8_t* e = m_elements.data() + static_cast<size_t>(index) * kSize;
    // A complex array may also hold plain real values. One without the flag is formatted alone and
    // its imaginary slot is ignored. Testing m_complex as well ensures that the imaginary half
    // exists.
    const bool complex = m_complex && (e[0] & 0x80);
    if (!complex) {
        m_held = ElementText(e, display);
        if (m_held.empty())
            m_held = "0";
        return;
    }
    m_realText = ElementText(e, display);
    m_imagText = ElementText(e + static_cast<size_t>(m_count) * kSize, display);
    if (!display) {
        if (!m_imagText.empty())
            m_imagText += kImaginaryMark;
        m_held = m_realText;
        if (!m_imagText.empty()) {
            // A negative imaginary part brings its own sign as the separator, so '+' is added only
            // for the others.
            if (m_imagText[0] != '-')
                m_held += '+';
            m_held += m_imagText;
        }
        // Both parts zero: write the zero so the field is never empty.
        if (m_held.empty())
            m_held = "0";
        return;
    }
    if (!m_imagText.empty()) {
        // Display form drops a coefficient of one and shows the bare unit, or the unit after a
        // minus sign. File form keeps the digit.
        if (m_imagText.find(kGlyphExponent) == std::string::npos && m_imagText == "1")
            m_imagText.assign(1, kGlyphImag);
        else if (m_imagText.find(kGlyphExponent) == std::string::npos && m_imagText == "-1")
            m_imagText = std::string("-") + kGlyphImag;
        else
            m_imagText += kGlyphImag;
    }
    m_held = m_realText;
    if (!m_realText.empty() && !m_imagText.empty() && m_imagText[0] != '-')
        m_held += '+';
    m_held += m_imagText;
    if (m_held.empty())
        m_held = "0";
}

void CNumberText5::FormatFileText(int index)
{
    Format(index, false);
}

void CNumberText5::FormatDisplayText(int index)
{
    Format(index, true);
}

void CNumberText5::ParseText()
{
    m_complex = false;
    if (m_held.find(kImaginaryMark) == std::string::npos) {
        m_elements.assign(kSize, 0);
        ParseElement(m_held, m_elements.data());
    } else {
        SplitComplexText(m_held, m_realText, m_imagText);
        m_elements.assign(2 * kSize, 0);
        ParseElement(m_realText, m_elements.data());
        // The flag goes in after ParseElement, because that call clears the whole element first. A
        // leading byte of 0x10 becomes 0x90, while the imaginary element stays unflagged.
        m_elements[0] |= 0x80;
        ParseElement(m_imagText, m_elements.data() + kSize);
        m_complex = true;
    }
    m_count = 1;
}

std::string CNumberText5::GetText() const
{
    return m_held;
}

const uint8_t* CNumberText5::GetBytes(int& count) const
{
    count = static_cast<int>(m_elements.size() / kSize);
    // The pointer refers to the object's own storage, so it is valid only until ParseText refills
    // the array or the object is destroyed.
    return m_elements.empty() ? nullptr : m_elements.data();
}

std::string CNumberText5::TextOf(const uint8_t* real, const uint8_t* imag, bool display)
{
    if (!real)
        return {};
    uint8_t pair[2 * kSize] = {};
    std::memcpy(pair, real, kSize);
    if (imag) {
        std::memcpy(pair + kSize, imag, kSize);
        // The constructor keeps the second element only when the first carries the flag, so it is
        // forced on here. Without an imaginary part it is cleared, and the value formats as a
        // single element.
        pair[0] |= 0x80;
    } else {
        pair[0] &= 0x7F;
    }
    CNumberText5 number(pair, 1, imag ? sizeof(pair) : static_cast<size_t>(kSize));
    if (display)
        number.FormatDisplayText(0);
    else
        number.FormatFileText(0);
    return number.GetText();
}

std::string CNumberText5::FileTextOf(const uint8_t* real, const uint8_t* imag)
{
    return TextOf(real, imag, false);
}

std::string CNumberText5::DisplayTextOf(const uint8_t* real, const uint8_t* imag)
{
    return TextOf(real, imag, true);
}
