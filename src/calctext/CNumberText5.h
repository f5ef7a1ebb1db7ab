#pragma once
// CNumberText5: the 9-byte numbers ("elements") of the SYMBOLA RK line.
//
// Element: byte 0 high nibble = class (0x8 complex flag on the real part;
// 0/1/5/6 = sign and exponent sign), byte 0 low nibble = exponent tens
// (0xA = fraction), byte 1 = exponent units | mantissa digit 1, bytes 2-8 =
// digits 2-15. A complex value is two elements: real part (flag set) and
// imaginary part. An array of n values that holds a complex value is 2n
// elements: the n real parts followed by the n imaginary parts.
//
// Text forms: escape form for files ("-1.5\EE-3", "1\ab/c10", "3+2\{i}")
// and display form (calculator-font codes of the SYMBOLA RK line: 0xBB
// fraction mark, 0xBC exponent mark, 0xBD imaginary unit).
// Nothing here fails; text that does not fit is cut (see ParseText).

#include "calctext/CCalcText.h"

#include <cstdint>
#include <string>
#include <vector>

class CNumberText5 : public CCalcText {
public:
    static constexpr int kElementSize = 9;

    CNumberText5();
    // From escape text (for ParseText).
    explicit CNumberText5(const std::string& text);
    explicit CNumberText5(const char* text);
    // From `count` values at `elements`. When any of the first `count`
    // elements has the complex flag, 2*count elements are copied (real
    // parts, then imaginary parts). `availableBytes` is the size of the
    // caller's buffer: elements beyond it read as zero.
    CNumberText5(const uint8_t* elements, int count, size_t availableBytes = SIZE_MAX);

    // Text of value `index` (0-based; for a complex array the imaginary part
    // is element index + count) in escape form, stored as the held string.
    // A zero (also a complex zero) gives "0"; an index out of range "".
    virtual void FormatFileText(int index);
    // The same in display form; an empty result becomes "0".
    virtual void FormatDisplayText(int index);
    // Held escape text -> a new array of 1 element (real) or 2 (complex:
    // real part with the complex flag, then the imaginary part). Never
    // fails: unknown characters are skipped, mantissa digits beyond 15 are
    // dropped, exponents beyond +-99 are clamped to +-99.
    virtual void ParseText();
    // The held string.
    virtual std::string GetText() const;
    // The element array; `count` receives the number of ELEMENTS in it
    // (after ParseText: 1 real, 2 complex). nullptr/0 when there are none.
    virtual const uint8_t* GetBytes(int& count) const;

    // Number of values (n of the constructor; 1 after ParseText).
    int GetValueCount() const { return m_count; }
    // True when the array holds imaginary parts (2 * value count elements).
    bool IsComplex() const { return m_complex; }

    // Convenience: escape text of one value given as real part (and the
    // imaginary part when `imag` is not null).
    static std::string FileTextOf(const uint8_t* real, const uint8_t* imag);
    static std::string DisplayTextOf(const uint8_t* real, const uint8_t* imag);

private:
    int m_initialLength = 0;
    std::vector<uint8_t> m_elements;  // m_count or 2 * m_count elements
    int m_count = 0;
    bool m_complex = false;
    std::string m_realText;
    std::string m_imagText;

    void Format(int index, bool display);
    static std::string TextOf(const uint8_t* real, const uint8_t* imag, bool display);
};
