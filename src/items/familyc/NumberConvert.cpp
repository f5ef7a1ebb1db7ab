// Value conversions between the number formats of the two lines.
//
// A SYMBOLA RK fraction counts its nibbles after the first in one binary
// nibble; an rk-3100/RKC-5600 fraction in one byte of two BCD digits.
// Short reals (8 bytes) keep their flags and exponent in their own places
// (byte 0 low nibble, byte 7), not where long reals keep them.

#include "items/familyc/NumberConvert.h"

#include <cstring>

namespace {

// Nibbles after the first that a fraction may carry on the way to the
// SYMBOLA RK line (what its fraction display takes).
constexpr unsigned kMaxFractionCountToC = 10;
// Nibbles after the first that a long fraction of the rk-3100/RKC-5600
// line holds (15 nibbles in all).
constexpr unsigned kMaxFractionCountToB = 14;

bool IsBcdByte(uint8_t b)
{
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

// Nibble k (k >= 2) of a fraction whose nibble 2 is the high nibble of
// byte `base`.
uint8_t GetNibble(const uint8_t* bytes, unsigned base, unsigned k)
{
    uint8_t b = bytes[base + (k - 2) / 2];
    return (k - 2) % 2 == 0 ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0x0F);
}

void PutNibble(uint8_t* bytes, unsigned base, unsigned k, uint8_t nibble)
{
    uint8_t& b = bytes[base + (k - 2) / 2];
    if ((k - 2) % 2 == 0)
        b = static_cast<uint8_t>((b & 0x0F) | (nibble << 4));
    else
        b = static_cast<uint8_t>((b & 0xF0) | (nibble & 0x0F));
}

bool FractionBToC(const uint8_t* v, unsigned length, uint8_t* e)
{
    if (!IsBcdByte(v[length - 1]))
        return false;
    unsigned count = (v[length - 1] >> 4) * 10u + (v[length - 1] & 0x0F);
    // The nibbles must also lie within the value: nibble 1 in byte 0, the
    // others in bytes 1 .. length - 3.
    if (count > kMaxFractionCountToC || count > 2 * (length - 3))
        return false;
    if ((v[0] >> 4) != 0 || (v[0] & 0x0F) > 9)
        return false;
    bool negative = (v[length - 2] & 0x70) != 0;
    e[0] = negative ? 0x6A : 0x1A;
    e[1] = static_cast<uint8_t>((count << 4) | (v[0] & 0x0F));
    for (unsigned k = 2; k <= count + 1; ++k) {
        uint8_t nibble = GetNibble(v, 1, k);
        if (nibble == 0x0B)
            nibble = 0x0A;
        else if (nibble > 9)
            return false;
        PutNibble(e, 2, k, nibble);
    }
    return true;
}

bool LongRealBToC(const uint8_t* v, uint8_t* e)
{
    if (v[0] > 9)
        return false; // error values and strings have no element form
    for (int i = 1; i <= 7; ++i)
        if (!IsBcdByte(v[i]))
            return false;
    bool zero = true;
    for (int i = 0; i <= 7; ++i)
        zero = zero && v[i] == 0;
    if (zero)
        return true;
    unsigned hundreds = v[8] & 0x0F;
    if (!IsBcdByte(v[9]) || hundreds > 1)
        return false; // exponent 100 or more
    if (hundreds == 0 && v[9] == 0)
        return false; // exponent -100
    bool negative = (v[8] & 0x70) != 0;
    uint8_t cls = hundreds == 1 ? (negative ? 6 : 1) : (negative ? 5 : 0);
    e[0] = static_cast<uint8_t>((cls << 4) | (v[9] >> 4));
    e[1] = static_cast<uint8_t>(((v[9] & 0x0F) << 4) | v[0]);
    std::memcpy(e + 2, v + 1, 7);
    return true;
}

bool ShortRealBToC(const uint8_t* v, uint8_t* e)
{
    uint8_t flag = v[0] & 0x0F;
    if (flag != 0 && flag != 1 && flag != 5 && flag != 6)
        return false;
    if ((v[0] >> 4) > 9)
        return false;
    for (int i = 1; i <= 7; ++i)
        if (!IsBcdByte(v[i]))
            return false;
    bool zero = (v[0] >> 4) == 0;
    for (int i = 1; i <= 6; ++i)
        zero = zero && v[i] == 0;
    if (zero)
        return true;
    // A short real typed without an exponent keeps the "exponent < 0" flag
    // with exponent digits 00; it means 10^0.
    if ((flag == 0 || flag == 5) && v[7] == 0)
        flag = static_cast<uint8_t>(flag + 1);
    e[0] = static_cast<uint8_t>((flag << 4) | (v[7] >> 4));
    e[1] = static_cast<uint8_t>(((v[7] & 0x0F) << 4) | (v[0] >> 4));
    std::memcpy(e + 2, v + 1, 6);
    e[8] = 0;
    return true;
}

} // namespace

bool ConvertNumberBToC(const uint8_t* value, unsigned length, uint8_t element[9])
{
    std::memset(element, 0, 9);
    if (!value || (length != 8 && length != 10))
        return false;
    if ((value[length - 2] & 0x0F) == 0x0A)
        return FractionBToC(value, length, element);
    return length == 10 ? LongRealBToC(value, element) : ShortRealBToC(value, element);
}

bool ConvertNumberCToB(const uint8_t element[9], uint8_t value[10])
{
    std::memset(value, 0, 10);
    if (!element)
        return false;
    unsigned cls = (element[0] >> 4) & 0x07;
    bool negative;
    if (cls == 0 || cls == 1)
        negative = false;
    else if (cls == 5 || cls == 6)
        negative = true;
    else
        return false;

    if ((element[0] & 0x0F) == 0x0A) {
        unsigned count = element[1] >> 4;
        if (count > kMaxFractionCountToB || (element[1] & 0x0F) > 9)
            return false;
        value[0] = element[1] & 0x0F;
        for (unsigned k = 2; k <= count + 1; ++k) {
            uint8_t nibble = GetNibble(element, 2, k);
            if (nibble == 0x0A)
                nibble = 0x0B;
            else if (nibble > 9)
                return false;
            PutNibble(value, 1, k, nibble);
        }
        value[8] = negative ? 0x5A : 0x0A;
        value[9] = static_cast<uint8_t>(((count / 10) << 4) | (count % 10));
        return true;
    }

    uint8_t tens = element[0] & 0x0F;
    uint8_t units = element[1] >> 4;
    uint8_t first = element[1] & 0x0F;
    if (tens > 9 || units > 9 || first > 9)
        return false;
    bool zero = first == 0;
    for (int i = 2; i <= 8; ++i) {
        if (!IsBcdByte(element[i]))
            return false;
        zero = zero && element[i] == 0;
    }
    if (zero)
        return true; // ten zero bytes: the zero of the line
    bool negativeExponent = cls == 0 || cls == 5;
    if (negativeExponent && tens == 0 && units == 0)
        return false; // exponent -100
    value[0] = first;
    std::memcpy(value + 1, element + 2, 7);
    value[8] = static_cast<uint8_t>((negative ? 0x50 : 0x00) | (negativeExponent ? 0 : 1));
    value[9] = static_cast<uint8_t>((tens << 4) | units);
    return true;
}
