// Adding items to a catalog with the overwrite question: which list item
// holds an entry of the same name, what the question shows, what the
// answer does to the list, and how each item is reported.

#include "CatalogTestSupport.h"
#include "calctext/TokenConvert.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ItemPtr = std::unique_ptr<CTelvaObject>;

// The first (only) item of a copy of the fixture's line `path`.
ItemPtr CopiedItem(const char* fixture, const char* path)
{
    CCatalog source;
    if (!OpenFixture(source, fixture))
        return nullptr;
    ListPtr copy(CopyOf(source.Items(), {path}));
    if (!copy || copy->size() != 1)
        return nullptr;
    ItemPtr item(copy->front());
    copy->clear();
    return item;
}

bool Holds(CItemList* list, CTelvaObject* item)
{
    for (CTelvaObject* q : *list)
        if (q == item || (q->GetChildCount() > 0 && Holds(q->GetChildren(), item)))
            return true;
    return false;
}

ListPtr CopiedList(const char* fixture, const std::vector<std::string>& paths)
{
    CCatalog source;
    if (!OpenFixture(source, fixture))
        return nullptr;
    return ListPtr(CopyOf(source.Items(), paths));
}

const char* const kB = "familyb/whole-document.cat";
const char* const kC = "familyc/items.cat";

// rk-3100/RKC-5600: a program, a list of a list file, a matrix.
const char* const kBDocument =
    "1  - Program\n"
    "1.1      HELLO\n"
    "2  - List File\n"
    "2.1    - FILE1\n"
    "2.1.1        List 1\n"
    "3  - Matrix\n"
    "3.1      Mat A\n";

// A matrix whose name holds the calculator code 0x99.
ItemPtr MatrixNamedWith99()
{
    ItemPtr item = CopiedItem(kB, "3");
    if (item && item->GetHeader(0))
        item->GetHeader(0)[11] = 0x99;
    return item;
}

// The list item of FILE1 on its own, outside the "List File" group.
ListPtr ListOutsideItsGroup()
{
    CCatalog source;
    if (!OpenFixture(source, kB))
        return nullptr;
    ListPtr list(new CItemList);
    list->push_back(RecordAt(source.Items(), "2.1").item->Duplicate());
    return list;
}

TEST(CatalogAdd, OverwriteQuestionAndResultByKindEntryAndAnswer)
{
    struct Case {
        const char* what;
        std::function<ListPtr()> document;
        std::function<ItemPtr()> item;
        int answer;            // to 6101
        const char* question;  // the name it shows; null: not asked
        AddResult result;
        std::string listing;   // the document afterwards; "" unchanged
    };
    auto bDocument = [] { return CopiedList(kB, {"1", "2.1.1", "3"}); };
    auto cDocument = [] { return CopiedList(kC, {"1", "4"}); };
    const Case cases[] = {
        {"the same program, OK", bDocument, [] { return CopiedItem(kB, "1.1"); }, IDOK, "HELLO", AddResult::Merged, ""},
        {"the same program, Cancel", bDocument, [] { return CopiedItem(kB, "1.1"); }, IDCANCEL, "HELLO",
         AddResult::Declined, ""},
        {"another program joins the program item", bDocument,
         [] { return CopiedItem("familyb/texts-memories.cat", "1.2"); }, IDOK, nullptr, AddResult::Merged,
         "1  - Program\n1.1      HELLO\n1.2      LOOP\n2  - List File\n2.1    - FILE1\n2.1.1        List 1\n"
         "3  - Matrix\n3.1      Mat A\n"},
        // A group is asked for by its own name.
        {"the same list, OK", bDocument, [] { return CopiedItem(kB, "2.1.1"); }, IDOK, "List File",
         AddResult::Merged, ""},
        {"another list of the list file", bDocument, [] { return CopiedItem(kB, "2.1.2"); }, IDCANCEL, nullptr,
         AddResult::Merged,
         "1  - Program\n1.1      HELLO\n2  - List File\n2.1    - FILE1\n2.1.1        List 1\n2.1.2        List 2\n"
         "3  - Matrix\n3.1      Mat A\n"},
        {"a kind the document lacks", bDocument, [] { return CopiedItem(kB, "4"); }, IDCANCEL, nullptr,
         AddResult::Added, std::string(kBDocument) + "4    Var mem\n"},
        {"the variables are asked for by their kind", [] { return CopiedList(kB, {"4"}); },
         [] { return CopiedItem(kB, "4"); }, IDCANCEL, "Var mem", AddResult::Declined, ""},
        {"into an empty document", [] { return ListPtr(new CItemList); }, [] { return CopiedItem(kB, "3.1"); },
         IDCANCEL, nullptr, AddResult::Added, "1  - Matrix\n1.1      Mat A\n"},
        {"a name with the code 0x99 is asked as escape text", [] {
             ListPtr list(new CItemList);
             list->push_back(MatrixNamedWith99().release());
             return list;
         },
         MatrixNamedWith99, IDOK, "\x99", AddResult::Merged, ""},
        // The group cannot go into an item of another kind; the list in it can.
        {"a list file group where the list stands alone", ListOutsideItsGroup,
         [] { return CopiedItem(kB, "2.1.1"); }, IDOK, "List File", AddResult::Merged, ""},
        {"SYMBOLA RK: the same program, OK", cDocument, [] { return CopiedItem(kC, "1.1"); }, IDOK, "PROG1",
         AddResult::Merged, ""},
        {"SYMBOLA RK: the same program, Cancel", cDocument, [] { return CopiedItem(kC, "1"); }, IDCANCEL, "PROG1",
         AddResult::Declined, ""},
        {"SYMBOLA RK: a list file the document lacks", cDocument, [] { return CopiedItem(kC, "2.1.1"); }, IDOK,
         nullptr, AddResult::Added,
         "1  - Program\n1.1      PROG1\n2  - Matrix\n2.1      MAT_A\n3  - List File\n3.1    - File 2\n"
         "3.1.1        List 1\n"},
    };
    for (const Case& c : cases) {
        for (bool take : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (take ? " (with ownership)" : ""));
            CMessageRecorder messages;
            ListPtr document = c.document();
            ItemPtr item = c.item();
            ASSERT_TRUE(document && item);
            const std::string before = Listing(document.get());

            CTelvaObject* found = CCatalog::FindSameEntry(document.get(), item.get());
            EXPECT_EQ(found != nullptr, c.question != nullptr);
            std::string name = c.question ? c.question : "";
            if (name == "\x99")
                name = TokenBytesToText(item->GetEntryName(0), 4, false);
            messages.Answer(c.answer);
            CAddOutcome outcome = CCatalog::AddItemWithPrompt(document.get(), item.get(), take);
            if (take && outcome.result != AddResult::Failed)
                (void)item.release();  // the list took it, or it is gone

            EXPECT_EQ(outcome.result, c.result);
            ASSERT_NE(outcome.item, nullptr);
            EXPECT_TRUE(Holds(document.get(), outcome.item));
            if (c.question) {
                ASSERT_EQ(messages.Ids(), std::vector<long> {6101});
                EXPECT_EQ(name.find('\x99'), std::string::npos);
                EXPECT_EQ(messages.Records()[0].text, "\u00A0\u00A0\u00A0Přepsat " + name + " ?");
                EXPECT_EQ(messages.Records()[0].buttons, MB_OKCANCEL);
            } else {
                EXPECT_TRUE(messages.Records().empty());
            }
            EXPECT_EQ(Listing(document.get()), c.listing.empty() ? before : c.listing);
        }
    }
}

// The innermost item of a copy (groups of one child descended).
CTelvaObject* Inner(CTelvaObject* item)
{
    while (item->GetChildCount() == 1)
        item = item->GetChildren()->front();
    return item;
}

// Answered OK, the entry of the document holds the pasted data: into the
// item of the same kind, or, when only the pasted group's own entry is of
// the document item's kind, into that.
TEST(CatalogAdd, OverwritingTakesTheNewContents)
{
    struct Case {
        const char* what;
        std::function<ListPtr()> document;
        const char* path;
    };
    const Case cases[] = {
        {"a program", [] { return CopiedList(kB, {"1"}); }, "1.1"},
        {"a list outside its group", ListOutsideItsGroup, "2.1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageRecorder messages;
        ListPtr document = c.document();
        ItemPtr pasted = CopiedItem(kB, c.path);
        ASSERT_TRUE(document && pasted);
        uint32_t size = 0;
        uint8_t* block = Inner(pasted.get())->GetDataBlock(0, &size);
        ASSERT_TRUE(block && size > 1);
        block[size - 1] ^= 0x5A;
        const uint8_t mark = block[size - 1];
        CAddOutcome outcome = CCatalog::AddItemWithPrompt(document.get(), pasted.get(), false);
        EXPECT_EQ(outcome.result, AddResult::Merged);
        EXPECT_TRUE(messages.Saw(6101));
        ASSERT_EQ(document->size(), 1u);
        CTelvaObject* held = document->front();
        uint32_t heldSize = 0;
        const uint8_t* now = held->GetDataBlock(0, &heldSize);
        ASSERT_TRUE(now && heldSize == size);
        EXPECT_EQ(now[size - 1], mark);
    }
}

// A copy that cannot be made fails the call: nothing is appended, and
// with ownership the item stays with the caller.
TEST(CatalogAdd, AFailedCopyAddsNothing)
{
    CMessageRecorder messages;
    ItemPtr backup = CopiedItem("familyb/texts-memories.cat", "6");
    ASSERT_TRUE(backup);
    ListPtr source(new CItemList);
    source->push_back(CopiedItem(kB, "3").release());
    source->push_back(backup.release());
    source->push_back(CopiedItem(kB, "6").release());

    CItemList document;
    std::vector<CAddOutcome> outcomes;
    CTelvaObject::SetAllocationLimitForTesting(4096);
    bool ok = CCatalog::AddItemsWithPrompt(&document, source.get(), false, &outcomes);
    CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX);
    EXPECT_FALSE(ok);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].result, AddResult::Added);
    EXPECT_EQ(outcomes[1].result, AddResult::Failed);
    EXPECT_EQ(outcomes[1].item, nullptr);
    EXPECT_EQ(Listing(&document), "1  - Matrix\n1.1      Mat A\n");
    EXPECT_TRUE(messages.Saw(6036));
    EXPECT_EQ(source->size(), 3u);
    DestroyItems(&document);

    // With ownership the items themselves go in and leave the source.
    CCatalog catalog(ItemFamily::B);
    CChangeRecorder changes(catalog);
    outcomes.clear();
    EXPECT_TRUE(catalog.AddItems(source.get(), true, &outcomes));
    EXPECT_TRUE(source->empty());
    EXPECT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(catalog.Items()->size(), 3u);
    EXPECT_TRUE(catalog.IsModified());
    ASSERT_EQ(changes.changes.size(), 1u);
    EXPECT_EQ(changes.changes[0].kind, CCatalogChange::Kind::Added);
    EXPECT_EQ(changes.changes[0].added, *catalog.Items());
}

TEST(CatalogAdd, EveryItemOfASourceInOrderWithOneQuestionEach)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, kB));
    ListPtr pasted = CopiedList(kB, {"1.1", "3.1", "4"});
    ASSERT_TRUE(pasted);
    const std::string before = Listing(catalog.Items());
    messages.Answer(IDCANCEL);
    messages.Answer(IDOK);
    messages.Answer(IDCANCEL);
    std::vector<CAddOutcome> outcomes;
    EXPECT_TRUE(catalog.AddItems(pasted.get(), false, &outcomes));
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].result, AddResult::Declined);
    EXPECT_EQ(outcomes[1].result, AddResult::Merged);
    EXPECT_EQ(outcomes[2].result, AddResult::Declined);
    EXPECT_EQ(messages.Ids(), (std::vector<long> {6101, 6101, 6101}));
    EXPECT_EQ(Listing(catalog.Items()), before);
    EXPECT_EQ(pasted->size(), 3u) << "without ownership the copy list stays";
    EXPECT_TRUE(catalog.IsModified());
}

} // namespace
