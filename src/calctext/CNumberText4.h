#pragma once
// CNumberText4: numbers of the rk-3100/RKC-5600 line (family B items).
//
// Byte formats (BCD): short real 8 bytes, long real 10 bytes, short complex
// 16 (two short reals), long complex 20 (two long reals), short/long
// fractions (8/10 bytes), error values and short strings (10 bytes).
// Number types: 1 short real, 2 long real, 3 short complex, 4 long complex.
// Value kinds: 1 "Value", 2 "Error", 3 "String".
//
// Formatting produces a TOKEN STRING of the rk-3100/RKC-5600 line (digits,
// ".", minus 0x99, plus 0x89, 0x0F "\EE", 0xBB "\ab/c", 7F 50 "\{i}");
// render it with CTokenEscapeText/CTokenDisplayText on line 4, or use the
// FormatValueText helper. Parsing reads ESCAPE TEXT (e.g. "-1.5\EE-3").
//
// Formatting one value:
//   CNumberText4 n(bytes, 8); n.FormatPart(0); tokens = n.GetText();
// Parsing one value:
//   CNumberText4 n(text); n.ParseValue(type, kind);
//   int len; const uint8_t* b = n.GetBytes(len); if (len == 0) -> invalid

#include "calctext/CCalcText.h"

#include <cstdint>
#include <string>

class CNumberText4 : public CCalcText {
public:
    // Number types and value kinds.
    enum { typeShortReal = 1, typeLongReal = 2, typeShortComplex = 3, typeLongComplex = 4 };
    enum { kindValue = 1, kindError = 2, kindString = 3 };
    // Formatting modes.
    enum { modeReal = 0, modeRealPart = 1, modeImagAfterReal = 2, modeImagAlone = 3 };

    CNumberText4();
    // From escape text (for ParseValue).
    explicit CNumberText4(const std::string& text);
    explicit CNumberText4(const char* text);
    // From number bytes (for FormatPart). More than 256 bytes (or a null
    // pointer) leaves the buffer empty, so FormatPart gives empty text.
    CNumberText4(const uint8_t* bytes, int length);

    // The byte buffer -> token string in the held string, chosen by the
    // used length: 8 short real/fraction, 10 long real/fraction, error or
    // short string; any other length or leading byte gives empty text.
    // mode: 0 plain real, 1 real part of a complex value, 2 imaginary part
    // after a non-empty real part, 3 imaginary part alone. Never fails.
    virtual void FormatPart(int mode);
    // The held escape text -> bytes. On success the used length is 8, 10,
    // 16 or 20 (kind 1, type 1-4) or 10 (kinds 2, 3); on any failure 0.
    // Never reads or writes outside its buffers, whatever the text.
    // Kind 3 stores the held bytes as they are (first 9): a caller that holds
    // escape text of a string converts it with CTokenEscapeText (line 4)
    // first, just as it rendered the formatted string with it.
    virtual void ParseValue(int type, int kind);
    // A copy of the held string.
    virtual std::string GetText() const;
    // The byte buffer; `length` receives the used length (0 = invalid).
    virtual const uint8_t* GetBytes(int& length) const;

    // Token string of a whole value of `type` (1-4) with the complex rule
    // (real part mode 1, imaginary part mode 2 after a non-empty real part,
    // else mode 3). `available` is the size of `bytes`; too few bytes give
    // "". A 10-byte error or string value formats as type 2.
    static std::string FormatValueTokens(const uint8_t* bytes, size_t available, int type);
    // FormatValueTokens rendered on the rk-3100/RKC-5600 line as display
    // text (display = true) or escape text (false).
    static std::string FormatValueText(const uint8_t* bytes, size_t available, int type, bool display);
    // Escape text -> bytes of a value into `out`; returns the used length,
    // 0 when the text is invalid or the value needs more than `capacity`.
    static int ParseValueText(const std::string& escapeText, int type, int kind, uint8_t* out, size_t capacity);

private:
    int m_initialLength = 0;
    uint8_t m_bytes[256] = {};
    uint16_t m_used = 0;
    std::string m_realText;
    std::string m_imagText;

    void SplitComplex();
    bool ParseReal(const std::string& text, bool longForm, bool complexFlag, uint8_t* out) const;
};
