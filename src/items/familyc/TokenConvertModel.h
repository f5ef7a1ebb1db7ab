#pragma once
// Token texts between the two model lines. Token bytes: 0x7F, 0xF7 and
// 0xF9 begin two-byte tokens, every other byte is a token of its own.
//
// Programs: the rk-3100/RKC-5600 tokens f1-f6 (0x14-0x19), VarList1-6
// (0xF7B2-B7), File1-6 (0xF7B8-BD) and List1-6 (0x7F6A-6F) are written on
// the SYMBOLA RK line as a two-byte token followed by the digit; the way
// back joins them again. Function texts (function memories, graph and
// recursion functions) keep their tokens. In both cases 0x7F 0xA5 and
// 0x7F 0xA6 trade places, and towards the rk-3100/RKC-5600 line the
// SYMBOLA RK tokens it lacks (0xF9 xx) are left out.
//
// Every input is a data block whose last byte is the end mark; the result
// is the whole converted block, end mark included.

#include <cstdint>
#include <string>

// Program tokens of the rk-3100/RKC-5600 line -> SYMBOLA RK program text
// (without the 10-byte prefix), ending in one 0 byte.
std::string ConvertProgramTokensBToC(const uint8_t* data, uint32_t size);
// SYMBOLA RK program text -> rk-3100/RKC-5600 tokens ending in 0xFF (at
// least that one byte).
std::string ConvertProgramTokensCToB(const uint8_t* data, uint32_t size);

// Function texts: the same size, last byte 0, the swap applied.
std::string ConvertFunctionTokensBToC(const uint8_t* data, uint32_t size);
// Function texts: 0xF9 tokens left out, the swap applied, ending in 0xFF.
std::string ConvertFunctionTokensCToB(const uint8_t* data, uint32_t size);

// Exchanges 0x7F 0xA5 and 0x7F 0xA6 token by token, in place.
void SwapModelTokens(std::string& tokens);
