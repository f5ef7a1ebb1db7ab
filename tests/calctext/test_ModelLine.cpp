// The rules between the model line the user chose and the family of items
// it takes, sends and shows.

#include "calctext/ModelLine.h"

#include <gtest/gtest.h>

TEST(ModelLine, EachLineTakesTheFamilyOfItsCalculators)
{
    struct Case {
        int code;
        ModelLine line;
        ItemFamily family;
        ItemFamily other;
    } cases[] = {
        // The rk-3100G keypad is an rk-3100/RKC-5600 calculator.
        {1, ModelLine::Rk3100G, ItemFamily::B, ItemFamily::C},
        {2, ModelLine::Rk, ItemFamily::B, ItemFamily::C},
        {3, ModelLine::Symbola, ItemFamily::C, ItemFamily::B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModelLineFromCode(c.code), c.line) << c.code;
        EXPECT_EQ(CodeOf(c.line), c.code);
        EXPECT_EQ(FamilyOfLine(c.line), c.family) << c.code;
        EXPECT_EQ(OtherFamily(c.family), c.other) << c.code;
        // A transfer of the line's own items keeps the line; the other
        // family's items go to that family's line.
        EXPECT_EQ(LineForFamily(c.family, c.line), c.line) << c.code;
        EXPECT_EQ(FamilyOfLine(LineForFamily(c.other, c.line)), c.other) << c.code;
    }
    EXPECT_EQ(LineForFamily(ItemFamily::C, ModelLine::Rk3100G), ModelLine::Symbola);
    EXPECT_EQ(LineForFamily(ItemFamily::B, ModelLine::Symbola), ModelLine::Rk);
    for (int bad : {0, 4, -1})
        EXPECT_EQ(ModelLineFromCode(bad, ModelLine::Rk), ModelLine::Rk) << bad;
    EXPECT_EQ(ItemFamilyFromCode(4), ItemFamily::B);
    EXPECT_EQ(ItemFamilyFromCode(5), ItemFamily::C);
    EXPECT_EQ(ItemFamilyFromCode(3), ItemFamily::A);
    EXPECT_EQ(ItemFamilyFromCode(2), ItemFamily::None);
    EXPECT_EQ(OtherFamily(ItemFamily::None), ItemFamily::None);
}
