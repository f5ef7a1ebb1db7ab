#pragma once
// CTokenEscapeText: token bytes <-> escape text (the backslash names that
// catalog files hold, e.g. "\Disp", "\EE", "\{i}"), converted in place in
// the held string. The escape name of 0x0D is CR LF itself.
// Usage as CTokenDisplayText.

#include "calctext/CCalcText.h"

class CTokenEscapeText : public CCalcText {
public:
    CTokenEscapeText() = default;
    explicit CTokenEscapeText(const char* text) : CCalcText(text ? std::string(text) : std::string()) {}
    explicit CTokenEscapeText(const std::string& text) : CCalcText(text) {}
    CTokenEscapeText(const void* data, size_t length) : CCalcText(data, length) {}

    // Held token bytes -> escape text for line 4 or 5 (other: empty).
    virtual void BytesToText(int line);
    // The same for the current model line (2 or 3; other values: empty).
    virtual void BytesToText();
    // Held escape text -> token bytes for line 4 or 5 (other: empty).
    virtual void TextToBytes(int line);
    // The same for the current model line (2 or 3; other values: empty).
    virtual void TextToBytes();
};
