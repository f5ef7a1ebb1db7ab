#pragma once
// CTokenDisplayText: token bytes <-> display text (the calculator font's
// character codes shown by the editor and the item views), converted in
// place in the held string.
// Usage: CTokenDisplayText t(bytes, n); t.BytesToText(4); use
// t.GetData()/t.GetLength(). Or CTokenDisplayText t(text); t.TextToBytes(5).

#include "calctext/CCalcText.h"

class CTokenDisplayText : public CCalcText {
public:
    CTokenDisplayText() = default;
    // From a zero-terminated string (nullptr = empty).
    explicit CTokenDisplayText(const char* text) : CCalcText(text ? std::string(text) : std::string()) {}
    explicit CTokenDisplayText(const std::string& text) : CCalcText(text) {}
    // Copies exactly `length` bytes, zero bytes included.
    CTokenDisplayText(const void* data, size_t length) : CCalcText(data, length) {}

    // Held token bytes -> display text for line 4 or 5 (other values: only
    // the line breaks after 0x0C/0x0D are written).
    virtual void BytesToText(int line);
    // The same for the current model line (2 or 3; other values as above).
    virtual void BytesToText();
    // Held display text -> token bytes for line 4 or 5 (other: empty).
    virtual void TextToBytes(int line);
    // The same for the current model line (2 or 3; other values: empty).
    virtual void TextToBytes();
};
