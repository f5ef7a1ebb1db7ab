/*
 * Converts numbers between escape text and the calculator's packed decimal bytes, and packs error
 * codes and short strings into the same 10-byte form as a long real. Reading starts from the held
 * text: ParseValue fills m_bytes and sets m_used, which stays 0 when nothing could be read.
 * Showing starts from m_bytes: FormatPart puts token bytes, not yet readable text, into m_held,
 * and FormatValueText converts those. A complex value is two real parts in a row, read into one
 * object but shown through two.
 */
#include "calctext/CNumberText4.h"

#include "calctext/NumberTextScan.h"
#include "calctext/TokenConvert.h"

#include <cstring>

using namespace numtext;

namespace {

// Token codes of the rk-3100/RKC-5600 line that number texts are made of.
constexpr char kTokMinus = static_cast<char>(0x99);
constexpr char kTokPlus = static_cast<char>(0x89);
constexpr char kTokExponent = 0x0F;
constexpr char kTokFraction = static_cast<char>(0xBB);
constexpr char kTokImag[2] = {0x7F, 0x50};

inline int Hi(uint8_t b) { return b >> 4; }
inline int Lo(uint8_t b) { return b & 0x0F; }
inline char Digit(int d) { return static_cast<char>('0' + d); }

void AppendDecimal(std::string& out, int value)
{
    out += std::to_string(value);
}

void AppendImag(std::string& out)
{
    out.append(kTokImag, 2);
}

// Nibbles above 9 are not refused, so 0xFF gives 165; FormatFraction limits the count it reads
// this way.
int Bcd2(uint8_t b) { return Hi(b) * 10 + Lo(b); }
// Keeps only the last two decimal digits: 97 becomes 0x97, 103 becomes 0x03.
uint8_t ToBcd2(int v) { return static_cast<uint8_t>(((v / 10) % 10) << 4 | (v % 10)); }

// Digit i (1-13) of a short real.
int ShortDigit(const uint8_t* b, int i)
{
    // Byte 0 has digit 1 in its high nibble and the flag in its low one. Digits 2 to 13 fill bytes
    // 1 to 6, so digit 5 is the low nibble of byte 2.
    if (i == 1)
        return Hi(b[0]);
    return (i % 2 == 0) ? Hi(b[i / 2]) : Lo(b[i / 2]);
}

// Digit i (2-15) of a long real (digit 1 is byte 0 as a whole).
int LongDigit(const uint8_t* b, int i)
{
    return (i % 2 == 0) ? Hi(b[i / 2]) : Lo(b[i / 2]);
}

// Fraction nibble i (1 = byte 0 low nibble, then byte 1 high, byte 1 low ...).
int FractionNibble(const uint8_t* b, int i)
{
    if (i == 1)
        return Lo(b[0]);
    return (i % 2 == 0) ? Hi(b[i / 2]) : Lo(b[i / 2]);
}

// Replaces one half of a byte and keeps the other, so neighbouring digits and the flag can be
// stored in any order.
void SetNibble(uint8_t* b, int byteIndex, bool high, int value)
{
    if (high)
        b[byteIndex] = static_cast<uint8_t>((b[byteIndex] & 0x0F) | (value << 4));
    else
        b[byteIndex] = static_cast<uint8_t>((b[byteIndex] & 0xF0) | (value & 0x0F));
}

// Modes 1 and 2 give no text for a zero. Mode 2 always writes a sign, so that the part can follow
// a real part, and modes from 2 up end with the imaginary token.
std::string FormatShortReal(const uint8_t* b, int mode)
{
    std::string out;
    int n = 13;
    // Drops trailing zeros but never digit 1, so a stored 1.500 shows as 1.5 and a zero still has
    // its 0.
    while (n > 1 && ShortDigit(b, n) == 0)
        --n;
    const int d1 = ShortDigit(b, 1);
    const bool zero = (n == 1 && d1 == 0);
    if (zero && (mode == 1 || mode == 2))
        return out;
    const int flag = Lo(b[0]);
    if (flag == 5 || flag == 6)
        out += kTokMinus;
    else if (mode == 2)
        out += kTokPlus;
    // An imaginary part of exactly 1 shows as the bare imaginary token, without the digit.
    if (!(mode >= 2 && n == 1 && d1 == 1 && b[7] == 0))
        out += Digit(d1);
    if (n > 1) {
        out += '.';
        for (int i = 2; i <= n; ++i)
            out += Digit(ShortDigit(b, i));
    }
    const int e = Bcd2(b[7]);
    if (b[7] != 0) {
        out += kTokExponent;
        // Flags 1 and 6 mean a non-negative exponent, stored as it is. Otherwise the byte holds
        // 100 minus the size of the exponent: 0x97 shows as minus 3.
        if (flag == 1 || flag == 6) {
            out += kTokPlus;
            AppendDecimal(out, e);
        } else {
            out += kTokMinus;
            AppendDecimal(out, 100 - e);
        }
    }
    // In mode 3 a zero shows as a plain 0 without the token.
    if (mode >= 2 && !zero)
        AppendImag(out);
    return out;
}

// Follows the same mode rules as FormatShortReal, but n counts the digits after the point, so it
// may fall to 0. Digit 1 fills byte 0 as a whole; FormatPart comes here only when that byte is
// below 0x10.
std::string FormatLongReal(const uint8_t* b, int mode)
{
    std::string out;
    int n = 14;
    while (n > 0 && LongDigit(b, n + 1) == 0)
        --n;
    const bool zero = (n == 0 && b[0] == 0);
    if (zero && (mode == 1 || mode == 2))
        return out;
    const int flags = Hi(b[8]);
    if (flags == 0x5 || flags == 0xD)
        out += kTokMinus;
    else if (mode == 2)
        out += kTokPlus;
    if (!(mode >= 2 && n == 0 && b[0] == 1 && Lo(b[8]) == 1 && b[9] == 0))
        out += Digit(b[0]);
    if (n > 0) {
        out += '.';
        for (int i = 2; i <= n + 1; ++i)
            out += Digit(LongDigit(b, i));
    }
    // The exponent is stored with 100 added, in the low nibble of byte 8 and the two digits of
    // byte 9: 103 shows as plus 3, 97 as minus 3. 100 is exponent 0, and 0 occurs in the all-zero
    // form; neither shows an exponent.
    const int d = Lo(b[8]) * 100 + Bcd2(b[9]);
    if (d != 0 && d != 100) {
        out += kTokExponent;
        out += d < 100 ? kTokMinus : kTokPlus;
        AppendDecimal(out, d < 100 ? 100 - d : d - 100);
    }
    if (mode >= 2 && !zero)
        AppendImag(out);
    return out;
}

// The last byte counts the nibbles after the first one, and the byte before it holds the sign and
// the 0xA mark. A nibble of 0xB is the fraction separator, so 3, 0xB, 4 with a count of 2 is three
// quarters written as 3 over 4.
std::string FormatFraction(const uint8_t* b, int length, int mode)
{
    std::string out;
    const int flags = Hi(b[length - 2]);
    if (flags == 0x5 || flags == 0xD)
        out += kTokMinus;
    else if (mode == 2)
        out += kTokPlus;
    // A damaged count must not walk into the mark and count bytes.
    int further = Bcd2(b[length - 1]);
    if (further > 2 * length - 6)
        further = 2 * length - 6;
    for (int i = 1; i <= further + 1; ++i) {
        int v = FractionNibble(b, i);
        if (v == 0xB)
            out += kTokFraction;
        else
            out += Digit(v);
    }
    if (mode >= 2)
        AppendImag(out);
    return out;
}

// Escape text -> short (8 bytes) or long (10 bytes) real.
bool ParseDecimal(const std::string& text, bool longForm, bool complexFlag, uint8_t* out)
{
    const int size = longForm ? 10 : 8;
    std::memset(out, 0, static_cast<size_t>(size));
    // Only this exact text gives the all-zero long form; 0.0 runs through the loop and gets the
    // stored exponent 100.
    if (longForm && text == "0")
        return true;
    const int maxDigits = longForm ? 15 : 13;
    // Moves only forwards, from mantissa to mark, optional sign and digits; this is how a second
    // mark or a misplaced sign is refused.
    enum { expNone, expMark, expSigned, expDigits } expState = expNone;
    int i = 1;  // next mantissa digit
    bool negative = false, negativeExp = false;
    bool lastWasFirstDigit = false, pointSeen = false, anyDigit = false;
    int k = 0;
    for (size_t p = 0; p < text.size();) {
        const char c = text[p];
        if (IsBlank(c)) {
            ++p;
            continue;
        }
        if (At(text, p, kExponentMark)) {
            if (expState != expNone)
                return false;
            expState = expMark;
            lastWasFirstDigit = false;
            p += 3;
            continue;
        }
        if (c == '+' || c == '-') {
            if (expState == expMark) {
                negativeExp = (c == '-');
                expState = expSigned;
            } else if (expState == expNone && i == 1) {
                if (c == '-')
                    negative = true;
            } else {
                return false;
            }
            lastWasFirstDigit = false;
            ++p;
            continue;
        }
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (expState != expNone) {
                if (expState == expDigits)
                    return false;
                // All further digits (blanks skipped) form the exponent count.
                for (; p < text.size(); ++p) {
                    if (IsBlank(text[p]))
                        continue;
                    if (text[p] < '0' || text[p] > '9')
                        break;
                    // Stops adding once k is above 1000, so a long run of digits cannot overflow;
                    // such a value is refused below anyway.
                    if (k <= 1000)
                        k = k * 10 + (text[p] - '0');
                }
                expState = expDigits;
                continue;
            }
            // Surplus digits make the whole text fail instead of being rounded away.
            if (i > maxDigits)
                return false;
            const int d = c - '0';
            if (longForm) {
                if (i == 1)
                    out[0] = static_cast<uint8_t>(d);
                else
                    SetNibble(out, i / 2, i % 2 == 0, d);
            } else {
                if (i == 1)
                    SetNibble(out, 0, true, d);
                else
                    SetNibble(out, i / 2, i % 2 == 0, d);
            }
            lastWasFirstDigit = (i == 1);
            ++i;
            ++p;
            continue;
        }
        if (c == '.') {
            // The point has no place in the stored form, so it must come right after the first
            // digit, blanks aside: 1.5 passes, 12.5 is refused.
            if (!lastWasFirstDigit || pointSeen)
                return false;
            pointSeen = true;
            lastWasFirstDigit = false;
            ++p;
            continue;
        }
        return false;
    }
    if (k > 100)
        return false;
    if (k == 0)
        negativeExp = false;  // 10^-0 is 10^0
    // 10^-100 would be stored as exponent 000 (short: 00), which reads and
    // shows as "no exponent": refuse it rather than change the value.
    if (negativeExp && k == 100 && anyDigit)
        return false;
    if (longForm) {
        if (negative)
            out[8] |= 0x50;
        // For -1.5 the last two bytes become 51 00, and with exponent -3 they become 50 97. The
        // complex flag turns the sign nibble 0 into 8 and 5 into D, the values FormatLongReal
        // tests for.
        if (anyDigit) {
            int d = 100 + (negativeExp ? -k : k);
            if (d < 0 || d > 999)
                return false;
            out[8] = static_cast<uint8_t>((out[8] & 0xF0) | (d / 100));
            out[9] = ToBcd2(d % 100);
            if (complexFlag)
                out[8] |= 0x80;
        }
        return true;
    }
    // Short form: the byte holds 00-99, so +100 has no place.
    if (!negativeExp && k > 99)
        return false;
    // Only the high nibble of byte 0 counts here, because the low one is kept for the flag.
    bool mantissaZero = true;
    for (int b = 0; b < 7; ++b)
        if ((b == 0 ? Hi(out[0]) : out[b]) != 0)
            mantissaZero = false;
    // The flag joins both signs: 0 or 5 for the mantissa, plus 1 for a non-negative exponent. So
    // -1.5 gives 16 50 and zeros, while -1.5 with exponent -3 gives 15 50, zeros and 97.
    int flag = negative ? 5 : 0;
    // Exponent 0 is a non-negative exponent; a zero keeps the all-zero form.
    if (!negativeExp && (k > 0 || expState != expNone || !mantissaZero))
        flag += 1;
    SetNibble(out, 0, false, flag);
    out[7] = negativeExp ? ToBcd2((100 - k) % 100) : ToBcd2(k);
    return true;
}

// Escape text -> fraction of `length` bytes (8 or 10).
bool ParseFraction(const std::string& text, int length, uint8_t* out)
{
    std::memset(out, 0, static_cast<size_t>(length));
    out[length - 2] = 0x0A;
    // Nibbles may fill everything before the mark byte: 11 of them in 8 bytes, 15 in 10 bytes. The
    // first is the low half of byte 0.
    const int maxNibbles = 2 * length - 5;
    int i = 1;
    for (size_t p = 0; p < text.size() && i <= maxNibbles;) {
        const char c = text[p];
        int value = -1;
        if (IsBlank(c)) {
            ++p;
            continue;
        }
        if (At(text, p, kFractionMark)) {
            value = 0xB;
            p += std::strlen(kFractionMark);
        } else if (c >= '0' && c <= '9') {
            value = c - '0';
            ++p;
        } else if (c == '+' || c == '-') {
            // A sign counts only before the first nibble; it goes into the mark byte, whose low
            // half must stay 0xA for FormatPart to see a fraction.
            if (i != 1)
                return false;
            if (c == '-')
                out[length - 2] |= 0x50;
            ++p;
            continue;
        } else {
            return false;
        }
        if (i == 1)
            SetNibble(out, 0, false, value);
        else
            SetNibble(out, i / 2, i % 2 == 0, value);
        ++i;
    }
    // i is one past the last nibble, and the first is not counted: three nibbles leave i at 4 and
    // store 2.
    out[length - 1] = ToBcd2(i >= 2 ? i - 2 : 0);
    return true;
}

// One real part (decimal or fraction); an empty part is zero.
bool ParsePart(const std::string& text, bool longForm, bool complexFlag, uint8_t* out)
{
    bool blank = true;
    for (char c : text)
        if (!IsBlank(c))
            blank = false;
    // Both arguments lead to an all-zero part, and the complex flag is held back so that the part
    // stays all zero.
    if (blank)
        return ParseDecimal(longForm ? "0" : "", longForm, false, out);
    if (IsFractionText(text))
        return ParseFraction(text, longForm ? 10 : 8, out);
    return ParseDecimal(text, longForm, complexFlag, out);
}

}  // namespace

CNumberText4::CNumberText4() = default;

// ParseValue looks at the length taken here, so text that was empty at construction gives no bytes
// for any kind.
CNumberText4::CNumberText4(const std::string& text) : CCalcText(text), m_initialLength(static_cast<int>(text.size())) {}

CNumberText4::CNumberText4(const char* text) : CNumberText4(std::string(text ? text : "")) {}

CNumberText4::CNumberText4(const uint8_t* bytes, int length)
{
    // Bytes of an unfit length are not copied, which leaves nothing for FormatPart to show.
    if (bytes && length > 0 && length <= static_cast<int>(sizeof(m_bytes))) {
        std::memcpy(m_bytes, bytes, static_cast<size_t>(length));
        m_used = static_cast<uint16_t>(length);
    }
}

// The stored length and the marks inside the bytes decide the form; a length other than 8 or 10,
// or an unknown first byte, leaves the text empty. The mode matters only for numbers, not for
// error codes or strings.
void CNumberText4::FormatPart(int mode)
{
    m_held.clear();
    if (m_used == 8) {
        m_held = Lo(m_bytes[6]) == 0xA ? FormatFraction(m_bytes, 8, mode) : FormatShortReal(m_bytes, mode);
    } else if (m_used == 10) {
        // A long real or a fraction keeps a single digit in byte 0, so a high nibble of E or F
        // there is free to mark an error code or a string.
        if (m_bytes[0] < 0x10) {
            m_held = Lo(m_bytes[8]) == 0xA ? FormatFraction(m_bytes, 10, mode) : FormatLongReal(m_bytes, mode);
        } else if (Hi(m_bytes[0]) == 0xE) {
            m_held += Digit(Hi(m_bytes[9]));
            m_held += Digit(Lo(m_bytes[9]));
        } else if (Hi(m_bytes[0]) == 0xF) {
            // Only 9 characters fit behind byte 0, whatever count the nibble claims.
            int n = Lo(m_bytes[0]);
            if (n > 9)
                n = 9;
            m_held.assign(reinterpret_cast<const char*>(m_bytes + 1), static_cast<size_t>(n));
        }
    }
}

void CNumberText4::SplitComplex()
{
    SplitComplexText(m_held, m_realText, m_imagText);
}

bool CNumberText4::ParseReal(const std::string& text, bool longForm, bool complexFlag, uint8_t* out) const
{
    return ParsePart(text, longForm, complexFlag, out);
}

// Clears the earlier result first, so a failed call never leaves old bytes behind. The type is
// used for kindValue only; error codes and strings take 10 bytes with any type.
void CNumberText4::ParseValue(int type, int kind)
{
    m_used = 0;
    std::memset(m_bytes, 0, sizeof(m_bytes));
    if (m_initialLength == 0)
        return;
    if (kind == kindError) {
        m_bytes[0] = 0xE0;
        if (m_held.empty())
            return;
        // One character fills the low digit, two fill both: 7 gives 0x07 and 12 gives 0x12, which
        // FormatPart shows as 07 and 12.
        if (m_held.size() == 1)
            m_bytes[9] = static_cast<uint8_t>(m_held[0] - '0');
        else
            m_bytes[9] = static_cast<uint8_t>(((m_held[0] & 0x0F) << 4) | (m_held[1] & 0x0F));
        m_used = 10;
        return;
    }
    if (kind == kindString) {
        size_t n = m_held.size() < 9 ? m_held.size() : 9;
        if (n == 0)
            return;
        // Fills the unused places with 0xFF before the count and characters go in. Text beyond 9
        // characters is cut off, not refused.
        std::memset(m_bytes, 0xFF, 10);
        m_bytes[0] = static_cast<uint8_t>(0xF0 | n);
        std::memcpy(m_bytes + 1, m_held.data(), n);
        m_used = 10;
        return;
    }
    if (kind != kindValue)
        return;
    bool ok = false;
    int used = 0;
    switch (type) {
    case typeShortReal:
        ok = ParseReal(m_held, false, false, m_bytes);
        used = 8;
        break;
    case typeLongReal:
        ok = ParseReal(m_held, true, false, m_bytes);
        used = 10;
        break;
    case typeShortComplex:
        SplitComplex();
        // Each call clears only its own 8 bytes, so the second part does not wipe the first.
        ok = ParseReal(m_realText, false, false, m_bytes) && ParseReal(m_imagText, false, false, m_bytes + 8);
        used = 16;
        break;
    case typeLongComplex:
        SplitComplex();
        // The real part carries the complex flag only when there is imaginary text; without it the
        // second part is stored as all zero.
        ok = ParseReal(m_realText, true, !m_imagText.empty(), m_bytes) &&
             ParseReal(m_imagText, true, true, m_bytes + 10);
        used = 20;
        break;
    default:
        break;
    }
    // A refused text may have left some digits behind, so the buffer is cleared; for a complex
    // value one bad part discards both.
    if (ok)
        m_used = static_cast<uint16_t>(used);
    else
        std::memset(m_bytes, 0, sizeof(m_bytes));
}

std::string CNumberText4::GetText() const
{
    return m_held;
}

// The pointer leads into this object and is valid only while the object lives. It is handed out
// even when length is 0, so callers must check the length.
const uint8_t* CNumberText4::GetBytes(int& length) const
{
    length = m_used;
    return m_bytes;
}

std::string CNumberText4::FormatValueTokens(const uint8_t* bytes, size_t available, int type)
{
    if (!bytes)
        return {};
    const size_t part = (type == typeShortReal || type == typeShortComplex) ? 8 : 10;
    const bool complex = (type == typeShortComplex || type == typeLongComplex);
    // Needs room for both parts of a complex value, 16 or 20 bytes; too few bytes or an unknown
    // type give an empty text.
    if (type < typeShortReal || type > typeLongComplex || available < (complex ? 2 * part : part))
        return {};
    CNumberText4 real(bytes, static_cast<int>(part));
    if (!complex) {
        real.FormatPart(modeReal);
        return real.GetText();
    }
    real.FormatPart(modeRealPart);
    CNumberText4 imag(bytes + part, static_cast<int>(part));
    // The mode depends on whether the real part left any text, so that part must be formatted
    // first.
    imag.FormatPart(real.IsEmpty() ? modeImagAlone : modeImagAfterReal);
    return real.GetText() + imag.GetText();
}

std::string CNumberText4::FormatValueText(const uint8_t* bytes, size_t available, int type, bool display)
{
    return TokenBytesToText(FormatValueTokens(bytes, available, type), 4, display);
}

int CNumberText4::ParseValueText(const std::string& escapeText, int type, int kind, uint8_t* out, size_t capacity)
{
    CNumberText4 number(escapeText);
    number.ParseValue(type, kind);
    int length = 0;
    const uint8_t* bytes = number.GetBytes(length);
    // Returns 0 alike for refused text, a null buffer and too little room, and writes nothing
    // then; a short complex value needs a capacity of 16.
    if (length == 0 || !out || capacity < static_cast<size_t>(length))
        return 0;
    std::memcpy(out, bytes, static_cast<size_t>(length));
    return length;
}
