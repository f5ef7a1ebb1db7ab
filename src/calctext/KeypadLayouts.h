#pragma once
// The on-screen calculator keypads as data: for keypad 1 (rk-3100G), 2
// (RKC-5600) and 3 (SYMBOLA-RK) a list of key grids over the keypad's
// picture, each key with a code per key plane (0 normal, 1 SHIFT, 2 ALPHA),
// the hit test with its gaps, the latching of the SHIFT and ALPHA planes,
// and the legends the pictures show.
//
// Key codes (16 bits):
//   0                 no key: nothing is sent;
//   0x01-0xFF         a character of that calculator code;
//   0x100 + vk        a key press of virtual key vk (0x125 left, 0x126 up,
//                     0x127 right, 0x128 down, ...);
//   0x200-0xFFF       a modifier (without bit 0x100): 0x210 SHIFT, 0x211
//                     ALPHA, 0x611 ALPHA with bit 0x400 (alpha lock on the
//                     SHIFT plane); others send nothing;
//   0x1000 and above  a command; 0x8000 + token inserts that token.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t kKeyNone = 0;
constexpr uint16_t kKeyPressBase = 0x100;
constexpr uint16_t kVirtualKeyBack = 0x08;
constexpr uint16_t kVirtualKeyReturn = 0x0D;
constexpr uint16_t kVirtualKeyLeft = 0x25;
constexpr uint16_t kVirtualKeyUp = 0x26;
constexpr uint16_t kVirtualKeyRight = 0x27;
constexpr uint16_t kVirtualKeyDown = 0x28;
constexpr uint16_t kKeyShift = 0x210;
constexpr uint16_t kKeyAlpha = 0x211;
constexpr uint16_t kKeyLockBit = 0x400;
constexpr uint16_t kKeyAlphaLock = kKeyAlpha | kKeyLockBit;
constexpr uint16_t kKeyCommandFirst = 0x1000;

constexpr int kKeyPlanes = 3;

enum class KeyKind { None, Character, KeyPress, Modifier, Command };
KeyKind KindOfKeyCode(uint16_t code);
// The plane a modifier latches: 1 for SHIFT, 2 for ALPHA (with or without
// the lock bit), 0 for every other code.
int PlaneOfKeyCode(uint16_t code);

struct KeyRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const KeyRect&) const = default;
};

struct KeyGrid {
    int16_t x; // origin in the picture
    int16_t y;
    int16_t keyWidth;
    int16_t keyHeight;
    int16_t gapX;
    int16_t gapY;
    int16_t columns;
    int16_t rows;
    const uint16_t* codes; // [plane][row][column]
    // Legends of keys whose plane-0 code gives none (keys that send
    // nothing), [row][column]; null where the code gives it.
    const char* const* legends;

    uint16_t CodeAt(int plane, int row, int column) const;
    KeyRect KeyAt(int row, int column) const;
    // What the grid covers: the keys and the gaps between them.
    KeyRect Area() const;
};

struct KeypadLayout {
    int number; // 1-3
    int width; // the keypad's size: its picture's, or for a keypad
    int height; // without one the area its grids need
    bool hasPicture;
    // The explicit line (4, 5) whose names the legends show.
    int line;
    const KeyGrid* grids;
    size_t gridCount;
};

// Keypad 1, 2 or 3; null for any other number.
const KeypadLayout* FindKeypadLayout(int number);

struct KeyHit {
    bool hit = false;
    uint16_t code = kKeyNone;
    KeyRect rect;
};

// The key at (x, y) of the picture on `plane` (0-2): the first grid whose
// key holds the point wins; a point in a gap or outside every grid hits
// nothing.
KeyHit HitTestKeypad(const KeypadLayout& layout, int x, int y, int plane);

// The key planes as SHIFT and ALPHA latch them, with the alpha lock and
// the key that stays shown pressed while its plane is latched.
class CKeypadPlanes {
public:
    int Plane() const { return m_nPlane; }
    bool IsLocked() const { return m_bLock; }
    // The latched SHIFT or ALPHA key (empty when no plane is latched).
    const KeyRect& LatchedRect() const { return m_latched; }

    // The key with `code` at `rect` was pressed.
    void Press(uint16_t code, const KeyRect& rect);
    void Reset() { *this = CKeypadPlanes(); }

private:
    int m_nPlane = 0;
    bool m_bLock = false;
    KeyRect m_latched;
};

// The legend of a key on `plane` as the pictures show it (UTF-8), empty
// when the key has none on that plane.
std::string KeyLegend(const KeypadLayout& layout, const KeyGrid& grid, int plane, int row, int column);
