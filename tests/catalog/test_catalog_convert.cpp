// Conversion of a catalog to the other model line, with the entries it
// leaves out; paste of items of the other line.

#include "CatalogTestSupport.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CatalogConvert, ReportsExactlyTheEntriesLeftOut)
{
    struct Case {
        const char* fixture;
        ItemFamily target;
        // Compared as an ordered list, so the names must come in document order and spelled as the
        // source line shows them: "V-Window" from one line, "VWIN" from the other.
        std::vector<std::string> leftOut;
        std::string listing;  // the converted document
    };
    const Case cases[] = {
        // A complex list, a view window, a picture, a graph memory, a backup.
        {"familyb/whole-document.cat", ItemFamily::C, {"List 2", "V-Window", "Pict1", "GMEM1", "BACKUP"},
         "1  - Program\n1.1      HELLO\n2  - List\n2.1      List 1\n3  - Matrix\n3.1      MAT_A\n4  - Alpha-Mem\n"
         "4.1      A\n4.2      B\n5  - Y=Data\n5.1    - Graph Function\n5.1.1        1\n5.1.2        2\n"},
        {"familyb/texts-memories.cat", ItemFamily::C, {"GMEM1", "DYN", "BACKUP"},
         "1  - Program\n1.1      HELLO\n1.2      LOOP\n2  - F-Mem\n2.1      FMEM1\n3  - Y=Data\n"
         "3.1    - Graph Function\n3.1.1        1\n3.1.2        2\n3.2    - Recursion Function\n3.2.1        AN\n"},
        // A complex list, a view window, a picture and the two closed kinds;
        // the special of "Y=Data" is never shown, so never named.
        {"familyc/items.cat", ItemFamily::B, {"List 2", "VWIN", "PICT1", "DynaMem", "Algebra"},
         "1  - Program\n1.1      PROG1\n2  - List File\n2.1    - File 2\n2.1.1        List 1\n3  - Matrix\n"
         "3.1      Mat A\n4  - Y=Data\n4.1      Graph Function\n4.2      Recursion Range\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        CMessageRecorder messages;
        CCatalog catalog;
        ASSERT_TRUE(OpenFixture(catalog, c.fixture));
        // Registered after the fixture is opened, so only what the conversion reports is recorded.
        // Declared after the catalog, it is also destroyed first and can still remove itself as
        // observer.
        CChangeRecorder changes(catalog);
        // The old entry must be gone afterwards: the conversion replaces the caller's list instead
        // of appending to it.
        std::vector<std::string> leftOut = {"stale"};
        EXPECT_TRUE(catalog.ConvertToLine(c.target, &leftOut));
        EXPECT_EQ(leftOut, c.leftOut);
        EXPECT_EQ(catalog.Family(), c.target);
        EXPECT_TRUE(catalog.IsModified());
        EXPECT_EQ(Listing(catalog.Items()), c.listing);
        EXPECT_EQ(changes.Kinds(), std::vector<CCatalogChange::Kind> {CCatalogChange::Kind::Converted});
        // A partial loss is told through the list alone; message 6301 is kept for a conversion
        // that leaves nothing.
        EXPECT_TRUE(messages.Records().empty());
    }
}

// A recursion function of the SYMBOLA RK line converts only beside the
// special that holds its recursion type; the special is no shown entry,
// but the function is judged with it.
TEST(CatalogConvert, AnEntryKeptBySettingsBesideItIsNotReported)
{
    CTempDir dir;
    std::string text = ReadFileBytes(DataFile("familyc/items.cat"));
    // Changes the first match only. The assertion leaves just the lambda, so a missing text marks
    // the test failed while the lines after the call still run.
    auto replace = [&text](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("File Name:1\r\n", "File Name:AN\r\n");
    replace("Number:1\r\nRecrTypeData:0\r\n", "Number:48\r\nRecrTypeData:1\r\n");  // "SET10", type 1
    ASSERT_TRUE(WriteFileBytes(dir.File("recursion.cat"), text));
    // Searched after both replacements, because they change the length of the text and an earlier
    // offset would no longer fit.
    const size_t special = text.find("%Header Record\r\nFormat:SET1");
    ASSERT_NE(special, std::string::npos);
    // Cuts out the one special record: everything before its header is joined to everything from
    // the next header on. The search starts at special + 1 so that it does not find the same
    // header again, and it relies on another record following.
    ASSERT_TRUE(WriteFileBytes(dir.File("alone.cat"),
                               text.substr(0, special) + text.substr(text.find("%Header Record", special + 1))));

    CMessageRecorder messages;
    for (const char* file : {"recursion.cat", "alone.cat"}) {
        SCOPED_TRACE(file);
        CCatalog catalog;
        ASSERT_TRUE(catalog.Open(dir.File(file)));
        // Both files must show the function before converting, so a difference afterwards comes
        // from the conversion and not from reading the file.
        ASSERT_NE(Listing(catalog.Items()).find("5.2.1        AN\n"), std::string::npos);
        std::vector<std::string> leftOut;
        ASSERT_TRUE(catalog.ConvertToLine(ItemFamily::B, &leftOut));
        bool withSpecial = std::string(file) == "recursion.cat";
        std::vector<std::string> expected = {"List 2", "VWIN", "PICT1", "DynaMem", "Algebra"};
        if (!withSpecial)
            expected.insert(expected.begin() + 2, "AN");
        EXPECT_EQ(leftOut, expected);
        EXPECT_EQ(Listing(catalog.Items()).find("Recursion Function") != std::string::npos, withSpecial);
    }
}

TEST(CatalogConvert, NothingKeptLeavesAnEmptyDocumentOfTheOtherLine)
{
    for (const char* fixture : {"familyc/backup.cat", "familyb/images-picture.cat"}) {
        SCOPED_TRACE(fixture);
        CMessageRecorder messages;
        CCatalog catalog;
        ASSERT_TRUE(OpenFixture(catalog, fixture));
        ItemFamily target = OtherFamily(catalog.Family());
        std::vector<std::string> leftOut = {"stale"};
        // False does not mean the document is untouched: it ends up empty and already belongs to
        // the target line. The list of names is emptied too, since message 6301 stands for the
        // whole loss.
        EXPECT_FALSE(catalog.ConvertToLine(target, &leftOut));
        EXPECT_EQ(messages.Ids(), std::vector<long> {6301});
        EXPECT_TRUE(leftOut.empty());
        EXPECT_TRUE(catalog.IsEmpty());
        EXPECT_EQ(catalog.Family(), target);
        // For the export's own message the loss may be left unsaid.
        CCatalog again;
        // A second catalog is needed because the first one has just been emptied by its
        // conversion.
        ASSERT_TRUE(OpenFixture(again, fixture));
        messages.Clear();
        // The last argument silences message 6301. The result is an empty list, not null; null is
        // the answer for items already of the target line, as checked below.
        ListPtr quiet(ConvertItems(again.Items(), target, nullptr, false));
        ASSERT_TRUE(quiet);
        EXPECT_TRUE(quiet->empty());
        EXPECT_TRUE(messages.Records().empty());
    }
    // The own line is no conversion.
    CMessageRecorder messages;
    CCatalog same;
    ASSERT_TRUE(OpenFixture(same, "familyc/items.cat"));
    EXPECT_TRUE(same.ConvertToLine(ItemFamily::C));
    EXPECT_FALSE(same.IsModified());
    EXPECT_EQ(ConvertItems(same.Items(), ItemFamily::C), nullptr);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(CatalogConvert, PasteOfTheOtherLineAsksConvertsAndNamesWhatItLeftOut)
{
    CMessageRecorder messages;
    CCatalog rk;
    ASSERT_TRUE(OpenFixture(rk, "familyb/values-sample.cat"));
    ListPtr copies(CopyOf(rk.Items(), {"1", "4.1"}));  // two lists (one complex) and a view window
    ASSERT_TRUE(copies);

    CCatalog symbola;
    ASSERT_TRUE(OpenFixture(symbola, "familyc/items.cat"));
    const std::string before = Listing(symbola.Items());
    int closed = 0;
    messages.Answer(IDCANCEL);
    // Declining question 6300 still returns true, so the result alone does not tell whether
    // anything was pasted. The callback must not run in that case.
    EXPECT_TRUE(symbola.Paste(copies.get(), nullptr, nullptr, [&closed] { ++closed; }));
    EXPECT_EQ(messages.Ids(), std::vector<long> {6300});
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Listing(symbola.Items()), before);
    EXPECT_FALSE(symbola.IsModified());

    messages.Clear();
    std::vector<CAddOutcome> outcomes;
    std::vector<std::string> leftOut;
    // No answer is queued this time, so the paste relies on the recorder's default reply letting
    // it go ahead. The callback then runs exactly once.
    EXPECT_TRUE(symbola.Paste(copies.get(), &outcomes, &leftOut, [&closed] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(leftOut, (std::vector<std::string> {"List 2", "V-Window"}));
    // Two items were pasted, but the view window drops out in the conversion, before the adding,
    // so only the list item has an outcome.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, AddResult::Merged);
    std::string expected = before;
    // Item 3 holds List 2 as 3.1, so the new list becomes 3.2, right before item 4. The List 1
    // already at 2.1.1 belongs to a list file and raises no overwrite question.
    expected.insert(expected.find("4  - Matrix"), "3.2      List 1\n");
    EXPECT_EQ(Listing(symbola.Items()), expected) << "list 1 of no list file joins the lists";
    EXPECT_TRUE(symbola.IsModified());
    EXPECT_EQ(copies->size(), 2u) << "the copy list stays as it was";

    // Nothing of it has a counterpart: 6301, nothing added.
    CCatalog pictures;
    ASSERT_TRUE(OpenFixture(pictures, "familyb/images-picture.cat"));
    ListPtr picture(CopyOf(pictures.Items(), {"1"}));
    messages.Clear();
    // Emptied first, so that the check below speaks of this paste and not of the one before.
    outcomes.clear();
    EXPECT_TRUE(symbola.Paste(picture.get(), &outcomes));
    EXPECT_EQ(messages.Ids(), (std::vector<long> {6300, 6301}));
    EXPECT_TRUE(outcomes.empty());
}

} // namespace
