// The keypad layouts: keys inside their pictures and apart from each
// other, codes of known kinds only, the hit test with its gaps, the SHIFT
// and ALPHA latching, and the legends the pictures show.

#include "calctext/CalcCommandMenus.h"
#include "calctext/KeypadLayouts.h"
#include "calctext/TokenTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A key keeps its grid index, row and column next to its rectangle, so a test can go back to the
// layout for the code or legend of the same cell. The grid index counts from 0, while the failure
// messages print it plus one.
struct PlacedKey {
    size_t grid;
    int row;
    int column;
    KeyRect rect;
};

// Flattens a layout into one list, grid by grid and row by row. Each cell is listed, also one
// whose code is none on some plane, so the geometry checks cover cells that send nothing.
std::vector<PlacedKey> KeysOf(const KeypadLayout& layout)
{
    std::vector<PlacedKey> keys;
    for (size_t g = 0; g < layout.gridCount; ++g)
        for (int row = 0; row < layout.grids[g].rows; ++row)
            for (int column = 0; column < layout.grids[g].columns; ++column)
                keys.push_back({g, row, column, layout.grids[g].KeyAt(row, column)});
    return keys;
}

bool Overlap(const KeyRect& a, const KeyRect& b)
{
    // Right and bottom edges are exclusive, so keys that only touch do not overlap: x 13 with
    // width 30 ends at 43, and a key starting at 43 fails the test 43 < 43. All four comparisons
    // must hold, since keys in one row share their y range without overlapping.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const KeypadLayout& Layout(int number)
{
    // The tests pass only 1 to 3 here. Numbers without a keypad are checked through
    // FindKeypadLayout directly, because this helper hands back a reference and has no way to say
    // "none".
    const KeypadLayout* layout = FindKeypadLayout(number);
    EXPECT_NE(layout, nullptr) << number;
    return *layout;
}

uint16_t Token(int token)
{
    // Builds the command code a key sends for a token; the code check below reverses it by
    // subtracting the same base. The sum is an int, hence the cast back to the 16 bits of a key
    // code.
    return static_cast<uint16_t>(kTokenCommandBase + token);
}

} // namespace

TEST(KeypadLayouts, ThreeKeypadsAtTheirPictureSizes)
{
    // Keypads are numbered from 1, so 0 is no keypad, just as the first number past the end and a
    // negative one are not.
    EXPECT_EQ(FindKeypadLayout(0), nullptr);
    EXPECT_EQ(FindKeypadLayout(4), nullptr);
    EXPECT_EQ(FindKeypadLayout(-1), nullptr);
    const struct {
        int number;
        int width, height;
        bool picture;
        int line;
    } cases[] = {{1, 256, 378, false, 4}, {2, 256, 325, true, 4}, {3, 256, 378, true, 5}};
    for (const auto& c : cases) {
        const KeypadLayout& layout = Layout(c.number);
        EXPECT_EQ(layout.number, c.number);
        EXPECT_EQ(layout.width, c.width) << c.number;
        EXPECT_EQ(layout.height, c.height) << c.number;
        EXPECT_EQ(layout.hasPicture, c.picture) << c.number;
        EXPECT_EQ(layout.line, c.line) << c.number;
        EXPECT_EQ(layout.gridCount, 6u) << c.number;
    }
    // A few grids as placed on the pictures.
    const KeyGrid& numbers2 = Layout(2).grids[0];
    // The area runs from the first key to the far edge of the last one, without the gap after it.
    // Columns are 48 apart with a gap of 12, so five of them span 5 * 48 - 12 = 228 pixels; four
    // rows 35 apart with a gap of 17 span 123.
    EXPECT_EQ(numbers2.Area(), (KeyRect{14, 188, 5 * 48 - 12, 4 * 35 - 17}));
    const KeyGrid& arrows3 = Layout(3).grids[5];
    EXPECT_EQ(arrows3.KeyAt(0, 1), (KeyRect{231, 72, 17, 27}));
}

TEST(KeypadLayouts, EveryKeyLiesInsideThePictureAndNoTwoOverlap)
{
    for (int number = 1; number <= 3; ++number) {
        const KeypadLayout& layout = Layout(number);
        const std::vector<PlacedKey> keys = KeysOf(layout);
        for (size_t i = 0; i < keys.size(); ++i) {
            const KeyRect& r = keys[i].rect;
            SCOPED_TRACE(testing::Message() << "keypad " << number << " grid " << keys[i].grid + 1 << " row "
                                            << keys[i].row << " column " << keys[i].column);
            EXPECT_FALSE(r.IsEmpty());
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            // The sum is the first pixel past the key, so it may equal the picture width: the
            // key's last pixel is then width - 1.
            EXPECT_LE(r.x + r.width, layout.width);
            EXPECT_LE(r.y + r.height, layout.height);
            // Starting after i tests each pair once and never a key against itself. The list holds
            // the keys of all grids, so keys of different grids are compared too.
            for (size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_FALSE(Overlap(r, keys[j].rect))
                    << "with grid " << keys[j].grid + 1 << " row " << keys[j].row << " column " << keys[j].column;
        }
    }
}

TEST(KeypadLayouts, EveryCodeIsOfAKnownKind)
{
    for (int number = 1; number <= 3; ++number) {
        const KeypadLayout& layout = Layout(number);
        // The family has to match the layout's line, because the token checks below ask for the
        // name by line but for availability by family.
        const ItemFamily family = layout.line == 4 ? ItemFamily::B : ItemFamily::C;
        // These are totals over all planes of one keypad, so they must start at zero for each
        // keypad.
        int shifts = 0, alphas = 0, locks = 0;
        for (const PlacedKey& key : KeysOf(layout))
            for (int plane = 0; plane < kKeyPlanes; ++plane) {
                const uint16_t code = layout.grids[key.grid].CodeAt(plane, key.row, key.column);
                SCOPED_TRACE(testing::Message() << "keypad " << number << " grid " << key.grid + 1 << " plane "
                                                << plane << " code 0x" << std::hex << code);
                switch (KindOfKeyCode(code)) {
                case KeyKind::None:
                    break;
                case KeyKind::Character:
                    // 0x08 is the backspace character; the others are the printable ASCII
                    // characters, from the space to the tilde.
                    EXPECT_TRUE(code == 0x08 || (code >= 0x20 && code <= 0x7E));
                    break;
                case KeyKind::KeyPress:
                    // Once the base is taken off, a key press is a virtual key code, and only the
                    // four arrows, left to down, are expected on a keypad.
                    EXPECT_GE(code - kKeyPressBase, kVirtualKeyLeft);
                    EXPECT_LE(code - kKeyPressBase, kVirtualKeyDown);
                    break;
                case KeyKind::Modifier:
                    // A comparison adds 1 or 0, so one code raises at most one of the three
                    // counters.
                    shifts += code == kKeyShift;
                    alphas += code == kKeyAlpha;
                    locks += code == kKeyAlphaLock;
                    EXPECT_TRUE(code == kKeyShift || code == kKeyAlpha || code == kKeyAlphaLock);
                    break;
                case KeyKind::Command: {
                    // Token commands only, of tokens the keypad's line has
                    // and offers.
                    const int token = code - kTokenCommandBase;
                    // The range is asserted, not just expected, because the lines below use the
                    // number to look up tables. A failure here ends the whole test, including the
                    // keypads still to come.
                    ASSERT_GE(token, 0);
                    ASSERT_LT(token, kTokenCommandCount);
                    // The name is looked up by high and low byte: a one-byte token such as 0xA5
                    // gives 0 and 0xA5.
                    EXPECT_NE(GetTokenName(layout.line, true, token / 256, token % 256), nullptr);
                    EXPECT_TRUE(IsTokenEnabled(family, token));
                    break;
                }
                }
            }
        // SHIFT on every plane, ALPHA on planes 0 and 2, A-LOCK on plane 1.
        EXPECT_EQ(shifts, 3) << number;
        EXPECT_EQ(alphas, 2) << number;
        EXPECT_EQ(locks, 1) << number;
    }
    // Plain numbers instead of the constants pin the code ranges themselves, so moving a base
    // shows up here even when the layouts move with it.
    EXPECT_EQ(KindOfKeyCode(0), KeyKind::None);
    EXPECT_EQ(KindOfKeyCode('7'), KeyKind::Character);
    EXPECT_EQ(KindOfKeyCode(0x125), KeyKind::KeyPress);
    EXPECT_EQ(KindOfKeyCode(0x210), KeyKind::Modifier);
    EXPECT_EQ(KindOfKeyCode(0x611), KeyKind::Modifier);
    EXPECT_EQ(KindOfKeyCode(0x2FF), KeyKind::Modifier);
    EXPECT_EQ(KindOfKeyCode(0x1000), KeyKind::Command);
    // 0x211 and 0x611 both lead to plane 2, since ALPHA and its lock show the same letters. A code
    // that selects no plane, like 0x212, gives plane 0.
    EXPECT_EQ(PlaneOfKeyCode(0x210), 1);
    EXPECT_EQ(PlaneOfKeyCode(0x211), 2);
    EXPECT_EQ(PlaneOfKeyCode(0x611), 2);
    EXPECT_EQ(PlaneOfKeyCode(0x212), 0);
}

TEST(KeypadLayouts, HitTestFindsKeysAndNotTheGapsBetweenThem)
{
    const KeypadLayout& keypad3 = Layout(3);
    const KeyGrid& functions = keypad3.grids[1]; // X log ln sin cos tan
    const KeyRect ln = functions.KeyAt(0, 2);
    // The plane changes only the code found, not the key's area: the same middle pixel gives a
    // different code on each of the three planes. A miss must report code 0.
    const struct {
        int x, y, plane;
        bool hit;
        uint16_t code;
    } cases[] = {
        {ln.x + ln.width / 2, ln.y + ln.height / 2, 0, true, Token(0x85)},
        {ln.x + ln.width / 2, ln.y + ln.height / 2, 1, true, Token(0xA5)},
        {ln.x + ln.width / 2, ln.y + ln.height / 2, 2, true, 'C'},
        {ln.x, ln.y, 0, true, Token(0x85)}, // the first pixel is the key's
        {ln.x + ln.width - 1, ln.y + ln.height - 1, 0, true, Token(0x85)},
        {ln.x + ln.width, ln.y + 5, 0, false, 0}, // the gap to its right
        {ln.x + 5, ln.y + ln.height, 0, false, 0}, // the gap below
        {ln.x - 1, ln.y + 5, 0, false, 0},
        {0, 0, 0, false, 0}, // outside every grid
        {keypad3.width - 1, keypad3.height - 1, 0, false, 0},
        {13 + 2 * 48 + 19, 208 + 3 * 40 + 13, 0, true, Token(0x0F)}, // EXP
        {13 + 19, 60 + 9, 2, true, kKeyShift},
    };
    for (const auto& c : cases) {
        const KeyHit hit = HitTestKeypad(keypad3, c.x, c.y, c.plane);
        EXPECT_EQ(hit.hit, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(hit.code, c.code) << c.x << "," << c.y << " plane " << c.plane;
        // One line checks both outcomes: a hit must return a rectangle around the point, a miss an
        // empty one.
        EXPECT_EQ(c.hit ? hit.rect.Contains(c.x, c.y) : hit.rect.IsEmpty(), true) << c.x << "," << c.y;
    }
    EXPECT_EQ(HitTestKeypad(keypad3, ln.x + 1, ln.y + 1, 0).rect, ln);
    // Keypad 2's "7" and multiplication keys.
    const KeyGrid& numbers2 = Layout(2).grids[0];
    EXPECT_EQ(HitTestKeypad(Layout(2), numbers2.x + 3, numbers2.y + 3, 0).code, '7');
    const KeyRect times = numbers2.KeyAt(1, 3);
    EXPECT_EQ(HitTestKeypad(Layout(2), times.x + 3, times.y + 3, 0).code, Token(0xA9));
}

TEST(KeypadLayouts, ShiftAndAlphaLatchTheirPlanesAndTheLockKeepsAlpha)
{
    // The rectangles are made up and belong to no layout, as Press is simply handed the rectangle
    // of the pressed key. They differ so that the test can tell which key is reported as latched.
    const KeyRect shiftKey{13, 60, 30, 18};
    const KeyRect alphaKey{13, 96, 30, 18};
    const KeyRect other{100, 100, 30, 18};
    // The code and rect are the press; plane, lock and latched are the state expected after it. A
    // null latched stands for no latched key, which the loop compares as an empty rectangle.
    struct Step {
        uint16_t code;
        const KeyRect* rect;
        int plane;
        bool lock;
        const KeyRect* latched;
    };
    // ALPHA pressed while SHIFT is latched must lock just as A-LOCK does, whereas ALPHA alone
    // holds for one key. Under the lock even a key that sends nothing keeps plane 2; only ALPHA or
    // SHIFT ends it.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a key without a latched plane changes nothing", {{'7', &other, 0, false, nullptr}}},
        {"SHIFT, then a key releases it",
         {{kKeyShift, &shiftKey, 1, false, &shiftKey}, {Token(0xA5), &other, 0, false, nullptr}}},
        {"SHIFT twice releases it",
         {{kKeyShift, &shiftKey, 1, false, &shiftKey}, {kKeyShift, &shiftKey, 0, false, nullptr}}},
        {"ALPHA, one letter",
         {{kKeyAlpha, &alphaKey, 2, false, &alphaKey}, {'A', &other, 0, false, nullptr}}},
        {"SHIFT then ALPHA moves to ALPHA",
         {{kKeyShift, &shiftKey, 1, false, &shiftKey}, {kKeyAlpha, &alphaKey, 2, true, &alphaKey}}},
        {"SHIFT, A-LOCK: letters until ALPHA again",
         {{kKeyShift, &shiftKey, 1, false, &shiftKey},
          {kKeyAlphaLock, &alphaKey, 2, true, &alphaKey},
          {'M', &other, 2, true, &alphaKey},
          {'N', &other, 2, true, &alphaKey},
          {kKeyNone, &other, 2, true, &alphaKey},
          {kKeyAlpha, &alphaKey, 0, false, nullptr},
          {'M', &other, 0, false, nullptr}}},
        {"SHIFT under the lock leaves it for SHIFT",
         {{kKeyShift, &shiftKey, 1, false, &shiftKey},
          {kKeyAlphaLock, &alphaKey, 2, true, &alphaKey},
          {kKeyShift, &shiftKey, 1, false, &shiftKey}}},
        {"A-LOCK with the Shift key held and nothing latched",
         {{kKeyAlphaLock, &alphaKey, 2, true, &alphaKey}, {'Q', &other, 2, true, &alphaKey}}},
        {"a key that sends nothing releases SHIFT",
         {{kKeyShift, &shiftKey, 1, false, &shiftKey}, {kKeyNone, &other, 0, false, nullptr}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no latch is carried over from the one before; within a
        // case the steps build on each other.
        CKeypadPlanes planes;
        int index = 0;
        for (const Step& step : c.steps) {
            planes.Press(step.code, *step.rect);
            EXPECT_EQ(planes.Plane(), step.plane) << "step " << index;
            EXPECT_EQ(planes.IsLocked(), step.lock) << "step " << index;
            EXPECT_EQ(planes.LatchedRect(), step.latched ? *step.latched : KeyRect()) << "step " << index;
            ++index;
        }
    }
}

TEST(KeypadLayouts, EveryKeyOfAPictureHasALegend)
{
    // Keypad 1 has no picture and is left out. Only plane 0 is required to have a legend, because
    // a key may have none on the others, like "7" with SHIFT in the table below.
    for (int number : {2, 3}) {
        const KeypadLayout& layout = Layout(number);
        for (const PlacedKey& key : KeysOf(layout))
            EXPECT_FALSE(KeyLegend(layout, layout.grids[key.grid], 0, key.row, key.column).empty())
                << "keypad " << number << " grid " << key.grid + 1 << " row " << key.row << " column " << key.column;
    }
    const KeypadLayout& keypad3 = Layout(3);
    // Legends are UTF-8, and those outside ASCII are spelled as byte escapes, so the comparison
    // does not depend on how the source file is encoded.
    const struct {
        size_t grid;
        int plane, row, column;
        const char* legend;
    } cases[] = {
        {0, 0, 0, 0, "7"},
        {0, 0, 0, 3, "DEL"},
        {0, 0, 0, 4, "AC/ON"},
        {0, 0, 1, 3, "\xC3\x97"}, // ×
        {0, 0, 1, 4, "\xC3\xB7"}, // ÷
        {0, 0, 3, 2, "EXP"},
        {0, 0, 3, 4, "EXE"},
        {0, 1, 3, 2, "\xCF\x80"}, // π
        {0, 1, 2, 0, "List"},
        {0, 2, 3, 1, "SPACE"},
        {0, 1, 0, 0, ""},
        {1, 0, 0, 1, "log"},
        {1, 0, 0, 3, "sin"},
        {1, 1, 0, 2, "e\xCB\xA3"},
        {1, 0, 1, 5, "\xE2\x86\x92"}, // →
        {2, 0, 0, 0, "SHIFT"},
        {2, 1, 1, 0, "A-LOCK"},
        {2, 0, 0, 3, "MENU"},
        {3, 0, 0, 5, "F6"},
        {4, 0, 1, 0, "\xE2\x96\xBC"}, // ▼
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyLegend(keypad3, keypad3.grids[c.grid], c.plane, c.row, c.column), c.legend)
            << "grid " << c.grid + 1 << " plane " << c.plane << " row " << c.row << " column " << c.column;
}
