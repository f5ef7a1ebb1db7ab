// Token texts between the two lines (see the header).

#include "items/familyc/TokenConvertModel.h"

namespace {

bool IsPrefix(uint8_t b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9;
}

uint8_t At(const std::string& s, size_t i)
{
    return static_cast<uint8_t>(s[i]);
}

bool IsListDigit(uint8_t b)
{
    return b >= '1' && b <= '6';
}

bool IsDigit(uint8_t b)
{
    return b >= '0' && b <= '9';
}

// Drops every 0xF9 xx token of `body` and appends 0xFF.
std::string WithoutF9Tokens(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 1);
    for (size_t i = 0; i < body.size();) {
        uint8_t b = At(body, i);
        if (IsPrefix(b)) {
            if (i + 1 >= body.size())
                break; // a prefix without its code byte
            if (b != 0xF9)
                out.append(body, i, 2);
            i += 2;
        } else {
            out.push_back(static_cast<char>(b));
            ++i;
        }
    }
    out.push_back(static_cast<char>(0xFF));
    return out;
}

} // namespace

void SwapModelTokens(std::string& tokens)
{
    for (size_t i = 0; i < tokens.size();) {
        uint8_t b = At(tokens, i);
        if (!IsPrefix(b)) {
            ++i;
            continue;
        }
        if (i + 1 >= tokens.size())
            break;
        if (b == 0x7F) {
            uint8_t code = At(tokens, i + 1);
            if (code == 0xA5)
                tokens[i + 1] = static_cast<char>(0xA6);
            else if (code == 0xA6)
                tokens[i + 1] = static_cast<char>(0xA5);
        }
        i += 2;
    }
}

std::string ConvertProgramTokensBToC(const uint8_t* data, uint32_t size)
{
    std::string out;
    if (!data || size == 0)
        return std::string(1, '\0');
    // The last byte is the end mark (0xFF); the SYMBOLA RK text ends in 0.
    uint32_t n = size - 1;
    out.reserve(size + size / 2);
    auto expand = [&out](uint8_t prefix, uint8_t code, int digit) {
        out.push_back(static_cast<char>(prefix));
        out.push_back(static_cast<char>(code));
        out.push_back(static_cast<char>('1' + digit));
    };
    for (uint32_t i = 0; i < n;) {
        uint8_t b = data[i];
        if (!IsPrefix(b)) {
            if (b >= 0x14 && b <= 0x19)
                expand(0xF9, 0x1B, b - 0x14);
            else
                out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break; // a prefix without its code byte
        uint8_t code = data[i + 1];
        if (b == 0xF7 && code >= 0xB2 && code <= 0xB7)
            expand(0xF9, 0x1D, code - 0xB2);
        else if (b == 0xF7 && code >= 0xB8 && code <= 0xBD)
            expand(0xF9, 0x1C, code - 0xB8);
        else if (b == 0x7F && code >= 0x6A && code <= 0x6F)
            expand(0x7F, 0x51, code - 0x6A);
        else {
            out.push_back(static_cast<char>(b));
            out.push_back(static_cast<char>(code));
        }
        i += 2;
    }
    SwapModelTokens(out);
    out.push_back('\0');
    return out;
}

std::string ConvertProgramTokensCToB(const uint8_t* data, uint32_t size)
{
    std::string out;
    if (!data || size == 0)
        return std::string(1, static_cast<char>(0xFF));
    // The last byte is the end mark (0); the result ends in 0xFF.
    uint32_t n = size - 1;
    out.reserve(size);
    for (uint32_t i = 0; i < n;) {
        uint8_t b = data[i];
        if (!IsPrefix(b)) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        uint8_t code = data[i + 1];
        bool digit = i + 2 < n && IsListDigit(data[i + 2]);
        int d = digit ? data[i + 2] - '1' : 0;
        if (b == 0xF9 && (code == 0x1B || code == 0x1C || code == 0x1D)) {
            // Without its digit the token means nothing on the other line.
            if (digit) {
                if (code == 0x1B) {
                    out.push_back(static_cast<char>(0x14 + d));
                } else {
                    out.push_back(static_cast<char>(0xF7));
                    out.push_back(static_cast<char>((code == 0x1C ? 0xB8 : 0xB2) + d));
                }
                i += 3;
            } else {
                i += 2;
            }
            continue;
        }
        // "List " and a single digit 1-6 is List1-6 of the other line; with
        // a second digit (List 12) the "List " token stays, which both lines
        // know with the same meaning.
        if (b == 0x7F && code == 0x51 && digit && !(i + 3 < n && IsDigit(data[i + 3]))) {
            out.push_back(static_cast<char>(0x7F));
            out.push_back(static_cast<char>(0x6A + d));
            i += 3;
            continue;
        }
        out.push_back(static_cast<char>(b));
        out.push_back(static_cast<char>(code));
        i += 2;
    }
    SwapModelTokens(out);
    return WithoutF9Tokens(out);
}

std::string ConvertFunctionTokensBToC(const uint8_t* data, uint32_t size)
{
    if (!data || size == 0)
        return std::string(1, '\0');
    std::string out(reinterpret_cast<const char*>(data), size);
    out.back() = '\0';
    SwapModelTokens(out);
    return out;
}

std::string ConvertFunctionTokensCToB(const uint8_t* data, uint32_t size)
{
    if (!data || size == 0)
        return std::string(1, static_cast<char>(0xFF));
    std::string body(reinterpret_cast<const char*>(data), size - 1);
    SwapModelTokens(body);
    return WithoutF9Tokens(body);
}
