// Cells <-> elements.

#include "csv/CsvNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string Through(const std::string& cell)
{
    uint8_t e[9];
    if (!CsvElementFromCell(cell, e))
        return "refused";
    return CsvCellFromElement(e);
}

TEST(CsvNumber, CellsReadAndWriteBack)
{
    struct Case {
        std::string cell;
        const char* written;
    } cases[] = {
        {"1.5", "1.5"},
        {"-2.5E-3", "-2.5E-03"},
        {"1.2e12", "1.2E12"},
        {"0.000123", "1.23E-04"},
        {"000123.4500", "1.2345E02"},
        {"+5", "5"},
        {"5.", "5"},
        {".5", "5E-01"},
        {"0", "0"},
        {"-0.000", "0"},
        {"1E007", "1E07"},
        {"1E99", "1E99"},
        {"1E-99", "1E-99"},
        {"9.99E-100", "refused"},
        {"1E100", "refused"},
        {"100E98", "refused"},
        {"0.01E-98", "refused"},
        // 17 significant digits keep 15, rounded at the 16th; the exponent
        // counts all 17.
        {"12345678901234567", "1.23456789012346E16"},
        {"12345678901234549", "1.23456789012345E16"},
        {"99999999999999999", "1E17"},
        {"=3/4", "=3/4"},
        {"=6/4", "=1+1/2"},
        {"=-0007/0014", "=-1/2"},
        {"=1+1/2", "=1+1/2"},
        {"=+1+1/2", "=1+1/2"},
        {"=-2-2/3", "=-2-2/3"},
        {"=6/3", "2"},
        {"=0/5", "0"},
        {"=1-1/2", "refused"}, // the sign must repeat
        {"=-1+1/2", "refused"},
        {"=1/0", "refused"},
        {"=1/2/3", "refused"},
        {"=12345678901/2", "refused"}, // 11 digits
        {"=123456/78901", "refused"},  // 12 nibbles
        {"=1234/56789", "=1234/56789"},
        {"", "refused"},
        {"-", "refused"},
        {"E5", "refused"},
        {"1E", "refused"},
        {"1.2.3", "refused"},
        {"1,5", "refused"},
        {"0x10", "refused"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Through(c.cell), c.written) << c.cell;
    EXPECT_EQ(Through(std::string("1\0", 2)), "refused");
    EXPECT_EQ(Through("123.45"), "1.2345E02");
}

TEST(CsvNumber, ElementsWithoutACellFormGiveEmptyCells)
{
    const std::vector<std::vector<uint8_t>> empty = {
        {0xF0, 0, 0, 0, 0, 0, 0, 0, 0},          // empty marker
        {0x91, 0x01, 0, 0, 0, 0, 0, 0, 0},       // real part of a complex value
        {0x20, 0x01, 0, 0, 0, 0, 0, 0, 0},       // class 2
        {0x1A, 0x31, 0x23, 0, 0, 0, 0, 0, 0},    // fraction without a separator
        {0x0A, 0x21, 0xA2, 0, 0, 0, 0, 0, 0},    // fraction of class 0
        {0x10, 0x0C, 0, 0, 0, 0, 0, 0, 0},       // digit C
        {0x10, 0xA1, 0, 0, 0, 0, 0, 0, 0},       // exponent units nibble A
        {0x00, 0x01, 0, 0, 0, 0, 0, 0, 0},       // 10^-100
        {0x50, 0x02, 0x50, 0, 0, 0, 0, 0, 0},    // -2.5 x 10^-100
        // A count of 15 would take a 16th nibble, past the element.
        {0x1A, 0xF1, 0xA1, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
    };
    for (const auto& e : empty)
        EXPECT_EQ(CsvCellFromElement(e.data()), "");
    const uint8_t negative[9] = {0x59, 0x72, 0x50, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CsvCellFromElement(negative), "-2.5E-03");
    const uint8_t zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CsvCellFromElement(zero), "0");
    // The longest fraction the element holds: 15 nibbles, count 14.
    const uint8_t longest[9] = {0x1A, 0xE1, 0x23, 0x4A, 0x56, 0x7A, 0x89, 0x12, 0x34};
    EXPECT_EQ(CsvCellFromElement(longest), "=1234+567/891234");
}

} // namespace
