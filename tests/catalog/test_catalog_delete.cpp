// Delete of a selection: entries and items from the last record to the
// first, emptied items and then emptied groups removed with them. Run
// under the sanitizer build too: the parent of a removed item is found
// before the item is freed.

#include "CatalogTestSupport.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Case {
    const char* what;
    const char* fixture;
    std::vector<std::string> selected;  // number paths of the selected lines
    std::string listing;                // the document afterwards
};

TEST(CatalogDelete, RemovesEntriesItemsAndTheGroupsTheyEmpty)
{
    const Case cases[] = {
        {"the last entry of a matrix", "familyb/values-sample.cat", {"2.1"},
         "1  - List File\n1.1    - FILE1\n1.1.1        List 1\n1.1.2        List 2\n2    Var mem\n3  - Y=Data\n"
         "3.1      V-Window\n"},
        {"one list of a list file", "familyb/values-sample.cat", {"1.1.2"},
         "1  - List File\n1.1    - FILE1\n1.1.1        List 1\n2  - Matrix\n2.1      Mat A\n3    Var mem\n"
         "4  - Y=Data\n4.1      V-Window\n"},
        // The item loses its last entry, then the group its last child.
        {"the last lists of a list file", "familyb/values-sample.cat", {"1.1.1", "1.1.2"},
         "1  - Matrix\n1.1      Mat A\n2    Var mem\n3  - Y=Data\n3.1      V-Window\n"},
        {"the last child of a group", "familyb/values-sample.cat", {"4.1"},
         "1  - List File\n1.1    - FILE1\n1.1.1        List 1\n1.1.2        List 2\n2  - Matrix\n2.1      Mat A\n"
         "3    Var mem\n"},
        // The child line below the selected group is left out: the group goes once.
        {"a group with one selected child", "familyb/values-sample.cat", {"1", "1.1.2"},
         "1  - Matrix\n1.1      Mat A\n2    Var mem\n3  - Y=Data\n3.1      V-Window\n"},
        {"a whole item and entries around it", "familyb/whole-document.cat", {"1.1", "3", "5.2", "8"},
         "1  - List File\n1.1    - FILE1\n1.1.1        List 1\n1.1.2        List 2\n2    Var mem\n3  - Y=Data\n"
         "3.1      V-Window\n4    Pict1\n5    GMEM1\n"},
        // Groups inside groups go up to the top.
        {"the only list of a SYMBOLA RK list file", "familyc/items.cat", {"2.1.1"},
         "1  - Program\n1.1      PROG1\n2  - List\n2.1      List 2\n3  - Matrix\n3.1      MAT_A\n4  - Y=Data\n"
         "4.1    - V-Window\n4.1.1        VWIN\n4.2    - Graph Function\n4.2.1        1\n4.3    - RecursionRange\n"
         "4.3.1        RECRG\n5  - Picture\n5.1      PICT1\n6    DynaMem\n7    Algebra\n"},
        {"two of three children of a SYMBOLA RK group", "familyc/items.cat", {"5.1.1", "5.3", "6.1"},
         "1  - Program\n1.1      PROG1\n2  - List File\n2.1    - File 2\n2.1.1        List 1\n3  - List\n"
         "3.1      List 2\n4  - Matrix\n4.1      MAT_A\n5  - Y=Data\n5.1    - Graph Function\n5.1.1        1\n"
         "6    DynaMem\n7    Algebra\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageRecorder messages;
        CCatalog catalog;
        ASSERT_TRUE(OpenFixture(catalog, c.fixture));
        CCatalogOutline outline(catalog.Items());
        outline.UnfoldAll();
        outline.ClearSelection();
        for (const std::string& path : c.selected) {
            size_t index = outline.FindPath(path);
            ASSERT_NE(index, std::string::npos) << path;
            outline.Select(index);
        }
        CChangeRecorder changes(catalog);
        catalog.Delete(outline.SelectionRecords());
        ASSERT_EQ(changes.changes.size(), 1u);
        const CCatalogChange& change = changes.changes[0];
        EXPECT_EQ(change.kind, CCatalogChange::Kind::Removed);
        EXPECT_TRUE(catalog.IsModified());
        EXPECT_TRUE(messages.Records().empty());
        EXPECT_EQ(Listing(catalog.Items()), c.listing);
        // What the change says is gone is gone, what it says changed is there.
        CCatalogOutline rebuilt(catalog.Items());
        rebuilt.UnfoldAll();
        for (const CCatalogOutline::Line& line : rebuilt.Lines()) {
            EXPECT_EQ(std::count(change.gone.begin(), change.gone.end(), line.item), 0);
        }
        outline.Rebuild(&change);
        EXPECT_EQ(outline.SelectedLines().size(), catalog.IsEmpty() ? 0u : 1u);
    }
}

// Records the document no longer holds (a stale selection) change nothing.
TEST(CatalogDelete, StaleRecordsAreSkipped)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    CSelectionRecord matrix = RecordAt(catalog.Items(), "2");
    catalog.Delete({matrix});
    const std::string once = Listing(catalog.Items());
    CChangeRecorder changes(catalog);
    catalog.Delete({matrix, {nullptr, -1}});
    EXPECT_EQ(Listing(catalog.Items()), once);
    EXPECT_TRUE(changes.changes.empty());
}

} // namespace
