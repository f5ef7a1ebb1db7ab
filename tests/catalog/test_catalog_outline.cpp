// The catalog view's lines without a window: markers and text, the kinds
// that never unfold and the children never shown, unfolding and folding,
// the rebuild after a change, selection records and Copy.

#include "CatalogTestSupport.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

// Each line's text carries its marker, " + " folded, " - " unfolded and blanks for neither, so
// comparing texts checks the folding state as well.
std::vector<std::string> Texts(const CCatalogOutline& outline)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < outline.Size(); ++i)
        texts.push_back(outline.Text(i));
    return texts;
}

// A view: rebuilds its outline on every change, as the window will.
class CViewOfCatalog : public ICatalogObserver {
public:
    // m_catalog stands before outline in the class, so it is set first. Registering waits for the
    // constructor's body, when the outline exists, because a notice runs Rebuild on it at once.
    explicit CViewOfCatalog(CCatalog& catalog) : m_catalog(catalog), outline(catalog.Items())
    {
        catalog.AddObserver(this);
    }
    // The catalog must outlive the view, as the destructor still calls it. The tests declare the
    // catalog first, so it goes last.
    ~CViewOfCatalog() override { m_catalog.RemoveObserver(this); }
    // The catalog is given the view's address, and a copy would not be registered there.
    CViewOfCatalog(const CViewOfCatalog&) = delete;
    CViewOfCatalog& operator=(const CViewOfCatalog&) = delete;
    void CatalogChanged(CCatalog&, const CCatalogChange& change) override
    {
        // Runs inside the call that changed the catalog, so the outline is up to date when that
        // call returns.
        outline.Rebuild(&change);
        ++rebuilds;
    }

private:
    CCatalog& m_catalog;

public:
    CCatalogOutline outline;
    int rebuilds = 0;
};

TEST(CatalogOutline, ClosedKindsStayOneLineAndSpecialChildrenAreNotShown)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyc/items.cat"));
    CCatalogOutline outline(catalog.Items());
    EXPECT_EQ(Texts(outline), (std::vector<std::string> {" + Program", " + List File", " + List", " + Matrix",
                                                         " + Y=Data", " + Picture", "   DynaMem", "   Algebra"}));
    // DynaMem and Algebra are groups with children all the same.
    EXPECT_GT(outline.Lines()[6].item->GetChildCount(), 0);
    EXPECT_GT(outline.Lines()[7].item->GetChildCount(), 0);
    EXPECT_FALSE(outline.Unfold(6));
    EXPECT_FALSE(outline.Unfold(7));

    // "Y=Data" holds a special of the recursion settings besides its three
    // shown children.
    CTelvaObject* drawData = outline.Lines()[4].item;
    ASSERT_EQ(drawData->GetChildCount(), 4);
    ASSERT_TRUE(outline.Unfold(4));
    EXPECT_EQ(Texts(outline), (std::vector<std::string> {" + Program", " + List File", " + List", " + Matrix",
                                                         " - Y=Data", "   + V-Window", "   + Graph Function",
                                                         "   + RecursionRange", " + Picture", "   DynaMem",
                                                         "   Algebra"}));
    for (size_t i = 5; i <= 7; ++i) {
        EXPECT_EQ(outline.Lines()[i].parent, 4u);
        EXPECT_EQ(outline.Lines()[i].depth, 1);
        EXPECT_EQ(outline.Lines()[i].path, "5." + std::to_string(i - 4));
    }
    // An entry line: two spaces more, no marker of its own.
    ASSERT_TRUE(outline.Unfold(6));
    // A name starts after 3 blanks plus 2 for each depth, here 3 + 2 * 2 = 7.
    EXPECT_EQ(outline.Text(7), "       1");
    EXPECT_EQ(outline.Lines()[7].entry, 0);
    EXPECT_EQ(outline.Lines()[7].path, "5.2.1");
    EXPECT_FALSE(outline.Unfold(7));

    CCatalog backup;
    ASSERT_TRUE(OpenFixture(backup, "familyc/backup.cat"));
    CCatalogOutline single(backup.Items());
    // UnfoldAll too leaves the closed kinds alone, so the backup stays one line without a marker.
    single.UnfoldAll();
    EXPECT_EQ(Texts(single), std::vector<std::string> {"   Backup"});
}

TEST(CatalogOutline, FoldingRemovesTheLinesBelowAndUnfoldingBringsBackUnfoldedChildren)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    CCatalogOutline outline(catalog.Items());
    ASSERT_TRUE(outline.Unfold(0));  // List File
    ASSERT_TRUE(outline.Unfold(1));  // FILE1
    ASSERT_TRUE(outline.Unfold(4));  // Matrix
    EXPECT_EQ(Texts(outline), (std::vector<std::string> {" - List File", "   - FILE1", "       List 1",
                                                         "       List 2", " - Matrix", "     Mat A", "   Var mem",
                                                         " + Y=Data"}));
    EXPECT_EQ(outline.Lines()[5].parent, 4u);
    EXPECT_FALSE(outline.Fold(2));
    ASSERT_TRUE(outline.Fold(0));
    EXPECT_EQ(Texts(outline), (std::vector<std::string> {" + List File", " - Matrix", "     Mat A", "   Var mem",
                                                         " + Y=Data"}));
    EXPECT_EQ(outline.Lines()[2].parent, 1u) << "parents move up with their lines";
    ASSERT_TRUE(outline.Unfold(0));
    EXPECT_EQ(outline.Text(1), "   - FILE1");
    // Five lines plus FILE1 and its two lists make eight; had FILE1 come back folded, there would
    // be six.
    EXPECT_EQ(outline.Size(), 8u);
    EXPECT_EQ(outline.Lines()[5].parent, 4u);
}

// Enter: the selected leaves are to be opened; "+" lines unfold and "-"
// lines fold, each staying selected.
TEST(CatalogOutline, OpenUnfoldsFoldsAndNamesTheLeaves)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    CCatalogOutline outline(catalog.Items());
    ASSERT_TRUE(outline.Unfold(1));  // Matrix
    outline.ClearSelection();
    outline.Select(0);  // + List File
    outline.Select(1);  // - Matrix
    outline.Select(3);  //   Var mem
    std::vector<CCatalogOutline::Line> leaves = outline.Open();
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].name, "Var mem");
    EXPECT_EQ(Texts(outline), (std::vector<std::string> {" - List File", "   + FILE1", " + Matrix", "   Var mem",
                                                         " + Y=Data"}));
    // Toggling one selected line shifts the others: FILE1 comes in above Matrix and "Mat A" goes
    // out below it, so the selection moves from 0, 1, 3 to 0, 2, 3.
    EXPECT_EQ(outline.SelectedLines(), (std::vector<size_t> {0, 2, 3}));
    // SelectAll is a toggle: with every line selected already, the second call clears the
    // selection.
    outline.SelectAll();
    EXPECT_EQ(outline.SelectedLines().size(), outline.Size());
    outline.SelectAll();
    EXPECT_TRUE(outline.SelectedLines().empty());
}

TEST(CatalogOutline, RebuildAfterAPasteKeepsUnfoldedGroupsTheSelectionAndTheTopLine)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/whole-document.cat"));
    CViewOfCatalog view(catalog);
    CCatalogOutline& outline = view.outline;
    ASSERT_TRUE(outline.Unfold(1));  // List File
    ASSERT_TRUE(outline.Unfold(2));  // FILE1
    // Found by path, since the lines unfolded above have pushed the fifth top item down to index
    // 7.
    const size_t yData = outline.FindPath("5");
    ASSERT_TRUE(outline.Unfold(yData));
    outline.SelectOnly(3);  // List 1
    outline.Select(6);
    outline.SetTopLine(2);
    const std::vector<std::string> before = Texts(outline);

    // A list of the same list file and a program: both merge into items
    // already there, each under an unfolded line.
    CCatalog other;
    ASSERT_TRUE(OpenFixture(other, "familyb/values-sample.cat"));
    ListPtr copies(CopyOf(other.Items(), {"1.1.2"}));
    ASSERT_TRUE(copies);
    CCatalog texts;
    ASSERT_TRUE(OpenFixture(texts, "familyb/texts-memories.cat"));
    ListPtr more(CopyOf(texts.Items(), {"1.2", "2"}));
    ASSERT_TRUE(more);
    // The pointers are put into copies and the old list is then cleared, in that order, so each
    // item is held by one list when Paste takes them.
    copies->insert(copies->end(), more->begin(), more->end());
    more->clear();
    messages.Answer(IDOK);  // List 2 is there already
    ASSERT_TRUE(catalog.Paste(copies.get()));
    EXPECT_GE(view.rebuilds, 1);

    std::vector<std::string> after = Texts(outline);
    EXPECT_EQ(after, (std::vector<std::string> {" + Program", " - List File", "   - FILE1", "       List 1",
                                                "       List 2", " + Matrix", "   Var mem", " - Y=Data",
                                                "     V-Window", "     Graph Function", "   Pict1", "   GMEM1",
                                                "   BACKUP", "   F-mem"}))
        << "the program merged into the folded program item, the function memory came new";
    EXPECT_EQ(messages.Ids(), std::vector<long> {6101});
    EXPECT_EQ(outline.SelectedLines(), std::vector<size_t> {3}) << "the first selected index, alone";
    EXPECT_EQ(outline.TopLine(), 2u);
    EXPECT_EQ(before.size() + 1, after.size());
}

// The outline is not touched directly: Delete changes the catalog, the notice rebuilds the
// outline, and the rebuild picks the new selection from the old index.
TEST(CatalogOutline, RebuildAfterADeleteSelectsTheLineAtTheSameIndexOrTheLast)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    CViewOfCatalog view(catalog);
    CCatalogOutline& outline = view.outline;
    outline.SetTopLine(3);
    outline.SelectOnly(1);  // Matrix
    catalog.Delete(outline.SelectionRecords());
    EXPECT_EQ(Texts(outline), (std::vector<std::string> {" + List File", "   Var mem", " + Y=Data"}));
    EXPECT_EQ(outline.SelectedLines(), std::vector<size_t> {1});
    EXPECT_EQ(outline.TopLine(), 2u) << "at most the last line";
    // This is the last line, so after the delete index 2 no longer exists and the selection falls
    // back to 1.
    outline.SelectOnly(2);
    catalog.Delete(outline.SelectionRecords());
    EXPECT_EQ(outline.SelectedLines(), std::vector<size_t> {1});
    outline.SelectAll();
    catalog.Delete(outline.SelectionRecords());
    EXPECT_EQ(outline.Size(), 0u);
    EXPECT_TRUE(outline.SelectedLines().empty());
}

// A line below a selected line is left out of the records: a group and
// one of its lists are copied as the group once.
TEST(CatalogOutline, SelectionRecordsLeaveOutLinesUnderASelectedLine)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/whole-document.cat"));
    CCatalogOutline outline(catalog.Items());
    // FindPath needs the inner lines to be present, as "2.1.2" has no line while its parents are
    // folded.
    outline.UnfoldAll();
    outline.ClearSelection();
    for (const char* path : {"2", "2.1.2", "3.1", "5.2"})
        outline.Select(outline.FindPath(path));
    std::vector<CSelectionRecord> records = outline.SelectionRecords();
    // Four lines selected, three records: "2.1.2" lies under "2" and goes with it.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].item, RecordAt(catalog.Items(), "2").item);
    EXPECT_EQ(records[0].entry, -1);
    EXPECT_EQ(records[1].item, RecordAt(catalog.Items(), "3").item);
    // An entry line is recorded as its item plus the entry's index from 0, so "3.1" gives the
    // matrix item with entry 0; -1 stands for a whole item.
    EXPECT_EQ(records[1].entry, 0);
    EXPECT_EQ(records[2].entry, -1);

    ListPtr copies(outline.Copy());
    ASSERT_TRUE(copies);
    // Groups around a partial selection come along as holders only: Y=Data is copied with the
    // Graph Function and without its V-Window. The numbers start anew in the copied list, 5.2
    // becoming 3.1.
    EXPECT_EQ(Listing(copies.get()),
              "1  - List File\n1.1    - FILE1\n1.1.1        List 1\n1.1.2        List 2\n2  - Matrix\n2.1      Mat A\n"
              "3  - Y=Data\n3.1      Graph Function\n");
    EXPECT_EQ(catalog.Items()->size(), 8u) << "the document keeps everything";
}

// Names hold token codes; they show as the calculator draws them. Kind
// names and names kept as escape text stay as they are.
TEST(CatalogOutline, NamesShowTheirCalculatorGlyphs)
{
    struct Case {
        // The hex escape in "M\x0EN" ends at N because N is no hex digit; a letter from A to F
        // there would be read as part of the code.
        const char* name;
        int line;
        const char* shown;
    };
    const Case cases[] = {
        {"M\x0EN", 5, "M\u2192N"},    {"MAT_\xCE", 5, "MAT_\u03B8"}, {"M\x0EN", 4, "M\u2192N"},
        {"V-Window", 4, "V-Window"}, {"A\\->B", 4, "A\\->B"},     {"Y=Data", 5, "Y=Data"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownName(c.name, c.line), c.shown) << c.name;

    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyc/items.cat"));
    CCatalogOutline outline(catalog.Items());
    outline.UnfoldAll();
    // These names have no code to replace, so the markers and the indent must come through
    // ShownText unchanged.
    for (size_t i = 0; i < outline.Size(); ++i)
        EXPECT_EQ(outline.ShownText(i, 5), outline.Text(i)) << "ASCII names";
}

} // namespace

