/*
 * Cuts the text of a complex number into real and imaginary texts in one left-to-right pass,
 * gathering characters in a buffer that goes to an output at a splitting sign, at the imaginary
 * mark or at the end.
 */
#include "calctext/NumberTextScan.h"

namespace numtext {

void SplitComplexText(const std::string& text, std::string& realText, std::string& imagText)
{
    realText.clear();
    imagText.clear();
    std::string buffer;
    int digits = 0;
    bool split = false;     // a sign after digits ended the real part
    bool seenImag = false;  // an imaginary mark ended a part
    bool afterExponent = false;
    for (size_t p = 0; p < text.size();) {
        if (At(text, p, kExponentMark)) {
            buffer += kExponentMark;
            p += std::strlen(kExponentMark);
            afterExponent = true;
            continue;
        }
        if (At(text, p, kFractionMark)) {
            buffer += kFractionMark;
            p += std::strlen(kFractionMark);
            afterExponent = false;
            continue;
        }
        if (At(text, p, kImaginaryMark)) {
            // No digit in this part yet: in "2-\{i}" the buffer holds "-" and becomes "-1".
            if (digits == 0)
                buffer += '1';
            imagText = buffer;
            buffer.clear();
            digits = 0;
            seenImag = true;
            afterExponent = false;
            p += std::strlen(kImaginaryMark);
            continue;
        }
        char c = text[p++];
        if (c == '+' || c == '-') {
            // This sign leads a part or, as in "1\EE-3", an exponent, so it must not split.
            if (afterExponent || digits == 0) {
                buffer += c;
            } else {
                realText = buffer;
                buffer.assign(1, c);
                split = true;
                digits = 0;
            }
            afterExponent = false;
            continue;
        }
        if (c >= '0' && c <= '9')
            ++digits;
        // A blank keeps the flag, so the sign in "\EE -3" still counts as the exponent's.
        if (!IsBlank(c))
            afterExponent = false;
        buffer += c;
    }
    if (!buffer.empty()) {
        // Without a split the rest is real, even after an imaginary part: "2\{i}+3" gives real
        // "+3" and imaginary "2".
        if (!split)
            realText = buffer;
        else if (!seenImag)
            imagText = buffer;
    }
}

}  // namespace numtext
