// The three keypad layouts and what the keypad window does with them.
#include "calctext/KeypadLayouts.h"

#include "calctext/CalcCharset.h"
#include "calctext/CalcCommandMenus.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenTables.h"

#include <iterator>

namespace {

// Shorthand of the code tables below.
constexpr uint16_t T(int token) { return static_cast<uint16_t>(kTokenCommandBase + token); }
constexpr uint16_t N = kKeyNone;
// Backspace and space are ordinary character codes below 0x100, so KeyLegend has to name them
// itself.
constexpr uint16_t BS = 0x08;
constexpr uint16_t SP = ' ';
constexpr uint16_t SH = kKeyShift;
constexpr uint16_t AL = kKeyAlpha;
constexpr uint16_t LK = kKeyAlphaLock;
// The arrows are key presses, not characters: left is 0x100 + 0x25 = 0x125, which KindOfKeyCode
// tells apart by bit 0x100.
constexpr uint16_t LF = kKeyPressBase + kVirtualKeyLeft;
constexpr uint16_t UP = kKeyPressBase + kVirtualKeyUp;
constexpr uint16_t RT = kKeyPressBase + kVirtualKeyRight;
constexpr uint16_t DN = kKeyPressBase + kVirtualKeyDown;

// clang-format off

// The grids every keypad shares in its codes: the function keys, which
// send nothing, and the cursor keys.
constexpr uint16_t kFunctionKeys5[3 * 5] = {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N};
constexpr uint16_t kFunctionKeys6[3 * 6] = {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N};
// The same pair stands on each plane, so the arrows send the same code while SHIFT or ALPHA is
// latched.
constexpr uint16_t kUpDown[3 * 2] = {UP, DN, UP, DN, UP, DN};
constexpr uint16_t kLeftRight[3 * 2] = {LF, RT, LF, RT, LF, RT};

// The function keys have code 0 on each plane, so their legends can come only from a table like
// this.
constexpr const char* kFunctionLegends5[5] = {"F1", "F2", "F3", "F4", "F5"};
constexpr const char* kFunctionLegends6[6] = {"F1", "F2", "F3", "F4", "F5", "F6"};

// Keypad 1 (rk-3100G).
constexpr uint16_t k1Numbers[3 * 4 * 5] = {
    '7', '8', '9', BS, N,   '4', '5', '6', T(0xA9), T(0xB9),
    '1', '2', '3', T(0x89), T(0x99),   '0', '.', T(0x0F), T(0x87), N,

    N, N, N, N, N,   N, N, N, '{', '}',
    N, N, N, '[', ']',   N, T(0x3D), T(0xD0), T(0xC0), T(0x0D),

    'M', 'N', 'O', N, N,   'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y',   'Z', SP, N, N, N,
};
// Keypads 1 and 2 share this table. The key at row 1, column 1 sends nothing on any plane; keypad
// 2 gives it a legend through k2FunctionLegends.
constexpr uint16_t k1Functions[3 * 2 * 6] = {
    'X', T(0x95), T(0x85), T(0x81), T(0x82), T(0x83),   T(0xBB), N, '(', ')', ',', T(0x0E),
    N, T(0xB5), T(0xA5), T(0x91), T(0x92), T(0x93),   N, N, T(0x96), T(0x9B), N, N,
    'A', 'B', 'C', 'D', 'E', 'F',   'G', 'H', 'I', 'J', 'K', 'L',
};
// SHIFT keeps its code on each plane, so a second press releases it. The key below it is ALPHA on
// planes 0 and 2 but A-LOCK on plane 1, which is how SHIFT followed by ALPHA locks the letters.
constexpr uint16_t k1Modifiers[3 * 2 * 4] = {
    SH, N, N, N,   AL, T(0x8B), T(0xA8), N,
    SH, N, N, N,   LK, T(0x86), T(0xB8), N,
    SH, N, N, N,   AL, N, N, N,
};

// Each row gives origin, key size, gaps, columns and rows, then codes and legends. The order of
// the grids counts where their areas overlap, as those of the two cursor grids do.
constexpr KeyGrid kKeypad1[] = {
    {13, 208, 38, 26, 10, 14, 5, 4, k1Numbers, nullptr},
    {13, 132, 30, 18, 10, 18, 6, 2, k1Functions, nullptr},
    {13, 60, 30, 18, 10, 18, 4, 2, k1Modifiers, nullptr},
    {13, 20, 30, 14, 15, 0, 5, 1, kFunctionKeys5, kFunctionLegends5},
    {190, 55, 40, 15, 0, 30, 1, 2, kUpDown, nullptr},
    {174, 72, 17, 27, 40, 0, 2, 1, kLeftRight, nullptr},
};

// Keypad 2 (RKC-5600).
constexpr uint16_t k2Numbers[3 * 4 * 5] = {
    '7', '8', '9', BS, N,   '4', '5', '6', T(0xA9), T(0xB9),
    '1', '2', '3', T(0x89), T(0x99),   '0', '.', T(0x0F), T(0x87), T(0x0D),

    N, N, N, N, N,   N, N, N, '{', '}',
    N, N, N, '[', ']',   N, T(0x3D), T(0xD0), T(0xC0), T(0x0D),

    'M', 'N', 'O', N, N,   'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y',   'Z', SP, N, N, N,
};
constexpr uint16_t k2Modifiers[3 * 2 * 4] = {
    SH, N, N, N,   AL, T(0x8B), T(0xA8), N,
    SH, N, N, N,   LK, T(0x86), T(0xB8), N,
    SH, N, N, N,   AL, T(0xCD), T(0xCE), N,
};

// Entries left out are null, which makes KeyLegend fall back to the key's code. Only row 0, column
// 4 needs a text, since its code is 0. Keypad 3 uses this table too.
constexpr const char* k2NumberLegends[4 * 5] = {
    nullptr, nullptr, nullptr, nullptr, "AC/ON",
};
// The literal is split before the D because D is a hex digit and would otherwise be read as part
// of the \x94 escape.
constexpr const char* k2FunctionLegends[2 * 6] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   nullptr, "F\xE2\x86\x94" "D",
};
constexpr const char* kModifierLegends[2 * 4] = {
    nullptr, "OPTN", "VARS", "MENU",   nullptr, nullptr, nullptr, "EXIT",
};

constexpr KeyGrid kKeypad2[] = {
    {14, 188, 36, 18, 12, 17, 5, 4, k2Numbers, k2NumberLegends},
    {13, 119, 31, 18, 9, 17, 6, 2, k1Functions, k2FunctionLegends},
    {13, 50, 31, 18, 9, 17, 4, 2, k2Modifiers, kModifierLegends},
    {13, 22, 31, 16, 9, 0, 6, 1, kFunctionKeys6, kFunctionLegends6},
    {188, 48, 41, 15, 0, 29, 1, 2, kUpDown, nullptr},
    {171, 64, 17, 28, 40, 0, 2, 1, kLeftRight, nullptr},
};

// Keypad 3 (SYMBOLA-RK).
constexpr uint16_t k3Numbers[3 * 4 * 5] = {
    '7', '8', '9', BS, N,   '4', '5', '6', T(0xA9), T(0xB9),
    '1', '2', '3', T(0x89), T(0x99),   '0', '.', T(0x0F), T(0x87), T(0x0D),

    N, N, N, N, N,   N, N, N, '{', '}',
    T(0x151), T(0x140), N, '[', ']',   T(0x150), T(0x3D), T(0xD0), T(0xC0), T(0x0D),

    'M', 'N', 'O', N, N,   'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y',   'Z', SP, '"', N, N,
};
// Unlike k1Functions, row 1, column 1 inserts tokens here (0x8B, with SHIFT 0x86). Keypads 1 and 2
// have those two in their modifier grids, at the place where keypad 3 shows the F-D legend
// instead.
constexpr uint16_t k3Functions[3 * 2 * 6] = {
    'X', T(0x95), T(0x85), T(0x81), T(0x82), T(0x83),   T(0xBB), T(0x8B), '(', ')', ',', T(0x0E),
    N, T(0xB5), T(0xA5), T(0x91), T(0x92), T(0x93),   N, T(0x86), T(0x96), T(0x9B), N, N,
    'A', 'B', 'C', 'D', 'E', 'F',   'G', 'H', 'I', 'J', 'K', 'L',
};
constexpr uint16_t k3Modifiers[3 * 2 * 4] = {
    SH, N, N, N,   AL, N, T(0xA8), N,
    SH, N, N, N,   LK, N, T(0xB8), N,
    SH, N, N, N,   AL, T(0xCD), T(0xCE), N,
};
constexpr const char* k3ModifierLegends[2 * 4] = {
    nullptr, "OPTN", "VARS", "MENU",   nullptr, "F\xE2\x86\x94" "D", nullptr, "EXIT",
};

constexpr KeyGrid kKeypad3[] = {
    {13, 208, 38, 26, 10, 14, 5, 4, k3Numbers, k2NumberLegends},
    {13, 132, 30, 18, 10, 18, 6, 2, k3Functions, nullptr},
    {13, 60, 30, 18, 10, 18, 4, 2, k3Modifiers, k3ModifierLegends},
    {13, 20, 30, 13, 10, 0, 6, 1, kFunctionKeys6, kFunctionLegends6},
    {190, 55, 40, 15, 0, 30, 1, 2, kUpDown, nullptr},
    {174, 72, 17, 27, 40, 0, 2, 1, kLeftRight, nullptr},
};

// clang-format on

// Keypad 1 has no picture; its grids lie where keypad 3's do.
const KeypadLayout kLayouts[] = {
    {1, 256, 378, false, 4, kKeypad1, std::size(kKeypad1)},
    {2, 256, 325, true, 4, kKeypad2, std::size(kKeypad2)},
    {3, 256, 378, true, 5, kKeypad3, std::size(kKeypad3)},
};

// Token legends where the display name is not what the key shows (a
// fragment of a name, or the newline arrow).
struct TokenLegend {
    // The plain token number, without kTokenCommandBase.
    int token;
    const char* legend;
};
// KeyLegend searches this list before it asks the converter, so an entry replaces the token's
// display name on all three keypads. The key code 0x800D, for example, is token 0x0D and reads
// EXE.
constexpr TokenLegend kTokenLegends[] = {
    {0x0D, "EXE"},
    {0x0F, "EXP"},
    {0x87, "(\xE2\x88\x92)"}, // (−)
    {0x8B, "x\xC2\xB2"}, // x²
    {0x91, "sin\xE2\x81\xBB\xC2\xB9"}, // sin⁻¹
    {0x92, "cos\xE2\x81\xBB\xC2\xB9"},
    {0x93, "tan\xE2\x81\xBB\xC2\xB9"},
    {0x99, "\xE2\x88\x92"}, // −
    {0x9B, "x\xE2\x81\xBB\xC2\xB9"}, // x⁻¹
    {0xA5, "e\xCB\xA3"}, // eˣ
    {0xB5, "10\xCB\xA3"}, // 10ˣ
    {0xBB, "a b/c"},
    {0xCD, "r"},
    {0x150, "i"},
};

// Text made only of blanks has to return early, because substr would throw when given npos as its
// start. The characters removed are ASCII, so no UTF-8 sequence is cut.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

// The order of the tests matters. Token commands can have bit 0x100 set too (0x8151 does), so the
// command range must be ruled out before that bit is read as a key press. What remains is a
// modifier: 0x611 has bits 0x400 and 0x200 but not 0x100.
KeyKind KindOfKeyCode(uint16_t code)
{
    if (code == kKeyNone)
        return KeyKind::None;
    if (code < 0x100)
        return KeyKind::Character;
    if (code >= kKeyCommandFirst)
        return KeyKind::Command;
    if (code & 0x100)
        return KeyKind::KeyPress;
    return KeyKind::Modifier;
}

int PlaneOfKeyCode(uint16_t code)
{
    if (code == kKeyShift)
        return 1;
    if (code == kKeyAlpha || code == kKeyAlphaLock)
        return 2;
    return 0;
}

// Any index out of range, or a grid without codes, gives kKeyNone, so callers need no check of
// their own. The planes lie one after another, each row by row: in k1Numbers plane 2, row 1,
// column 3 is (2 * 4 + 1) * 5 + 3 = 48, the letter S.
uint16_t KeyGrid::CodeAt(int plane, int row, int column) const
{
    if (!codes || plane < 0 || plane >= kKeyPlanes || row < 0 || row >= rows || column < 0 || column >= columns)
        return kKeyNone;
    return codes[(plane * rows + row) * columns + column];
}

// The indexes are not checked. In keypad 1's number grid the key at row 1, column 2 starts at x =
// 13 + 2 * (38 + 10) = 109 and y = 208 + (26 + 14) = 248.
KeyRect KeyGrid::KeyAt(int row, int column) const
{
    return KeyRect{x + column * (keyWidth + gapX), y + row * (keyHeight + gapY), keyWidth, keyHeight};
}

// The gap after the last column and row is taken off again: 5 * 48 - 10 = 230 wide and 4 * 40 - 14
// = 146 high for keypad 1's number grid.
KeyRect KeyGrid::Area() const
{
    return KeyRect{x, y, columns * (keyWidth + gapX) - gapX, rows * (keyHeight + gapY) - gapY};
}

// The result points into the static table, so it stays valid while the program runs and must not
// be freed.
const KeypadLayout* FindKeypadLayout(int number)
{
    for (const KeypadLayout& layout : kLayouts)
        if (layout.number == number)
            return &layout;
    return nullptr;
}

// A key that sends nothing on this plane still counts as a hit, with code kKeyNone and its
// rectangle.
KeyHit HitTestKeypad(const KeypadLayout& layout, int x, int y, int plane)
{
    for (size_t i = 0; i < layout.gridCount; ++i) {
        const KeyGrid& grid = layout.grids[i];
        if (!grid.Area().Contains(x, y))
            continue;
        // Contains has passed, so both offsets are at least 0 and the division and remainder below
        // give a true cell and a place within it. On keypad 1 the point (190, 80) is 25 below the
        // top of the up/down grid; 25 % 45 is not under the key height of 15, so it lies in a gap,
        // and the left key of the next grid takes it.
        const int dx = x - grid.x;
        const int dy = y - grid.y;
        const int column = dx / (grid.keyWidth + grid.gapX);
        const int row = dy / (grid.keyHeight + grid.gapY);
        // In a gap of this grid: a later grid may still have a key there.
        if (dx % (grid.keyWidth + grid.gapX) >= grid.keyWidth || dy % (grid.keyHeight + grid.gapY) >= grid.keyHeight)
            continue;
        return KeyHit{true, grid.CodeAt(plane, row, column), grid.KeyAt(row, column)};
    }
    return KeyHit{};
}

// A modifier latches its plane, and the next other key, even one with code 0, releases it unless
// the lock is on. Pressing the modifier of the current plane again also returns to plane 0. The
// lock is set only on the way from plane 1 to plane 2, so a locked state is always on plane 2.
void CKeypadPlanes::Press(uint16_t code, const KeyRect& rect)
{
    const int gives = PlaneOfKeyCode(code);
    if (gives == 0 && m_nPlane == 0)
        return;
    const bool modifier = gives != 0;
    // A-LOCK: as if on the SHIFT plane without a lock, then ALPHA.
    if (modifier && (code & kKeyLockBit)) {
        m_nPlane = 1;
        m_bLock = false;
    }
    // Read only after A-LOCK has cleared the lock. Read earlier, an A-LOCK pressed while locked
    // would take the early return below and leave plane 1 latched with the lock on.
    const bool wasLocked = m_bLock;
    if (gives == 2 && m_nPlane == 1)
        m_bLock = true;
    else if (modifier)
        m_bLock = false;
    if (m_bLock && wasLocked)
        return; // letters under the alpha lock keep the plane
    m_latched = KeyRect();
    // From plane 1, ALPHA moves to plane 2 and its key becomes the latched one; from plane 2,
    // ALPHA ends the plane and any lock.
    if (modifier && gives != m_nPlane) {
        m_nPlane = gives;
        m_latched = rect;
    } else {
        m_nPlane = 0;
    }
}

std::string KeyLegend(const KeypadLayout& layout, const KeyGrid& grid, int plane, int row, int column)
{
    // The legend table describes plane 0 only; on the other planes the code alone decides. The
    // bounds are tested here because the table is indexed directly, without the checks CodeAt
    // makes.
    if (plane == 0 && grid.legends && row >= 0 && row < grid.rows && column >= 0 && column < grid.columns)
        if (const char* legend = grid.legends[row * grid.columns + column])
            return legend;
    const uint16_t code = grid.CodeAt(plane, row, column);
    switch (KindOfKeyCode(code)) {
    case KeyKind::None:
        return std::string();
    case KeyKind::Character:
        if (code == BS)
            return "DEL";
        if (code == SP)
            return "SPACE";
        return CalcToUnicode(std::string(1, static_cast<char>(code)), layout.line);
    case KeyKind::KeyPress:
        switch (code - kKeyPressBase) {
        case kVirtualKeyUp:
            return "\xE2\x96\xB2"; // ▲
        case kVirtualKeyDown:
            return "\xE2\x96\xBC"; // ▼
        case kVirtualKeyLeft:
            return "\xE2\x97\x80"; // ◀
        case kVirtualKeyRight:
            return "\xE2\x96\xB6"; // ▶
        default:
            return std::string();
        }
    case KeyKind::Modifier:
        return code == kKeyShift ? "SHIFT" : code == kKeyAlpha ? "ALPHA" : code == kKeyAlphaLock ? "A-LOCK" : "";
    case KeyKind::Command: {
        const int token = code - kTokenCommandBase;
        // Commands from 0x1000 to 0x7FFF give a negative number and those from 0x8400 on exceed
        // the four pages; neither names a token, so they have no legend.
        if (token < 0 || token >= kTokenCommandCount)
            return std::string();
        for (const TokenLegend& legend : kTokenLegends)
            if (legend.token == token)
                return legend.legend;
        std::string bytes;
        // A token of pages 1-3 is two bytes, the page's prefix and then the code: 0x151 becomes
        // the prefix of page 1 followed by 0x51. A page 0 token is its code alone.
        if (token >= 256)
            bytes.push_back(static_cast<char>(TokenPagePrefix(token / 256)));
        bytes.push_back(static_cast<char>(token % 256));
        return Trimmed(CalcToUnicode(TokenBytesToText(bytes, layout.line, true), layout.line));
    }
    }
    return std::string();
}
