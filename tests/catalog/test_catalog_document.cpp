// The catalog document without its window: opening and saving by
// extension, the empty document, the save name proposal, a new program,
// the paste and new-item rules and what the observers hear.

#include "CatalogTestSupport.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(CatalogDocument, OpensAndSavesByExtensionWhateverItsCase)
{
    CTempDir dir;
    CMessageRecorder messages;
    CCatalog catalog(ItemFamily::C);
    CChangeRecorder changes(catalog);
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.tlv"));
    EXPECT_EQ(catalog.Family(), ItemFamily::B) << "the line of the first item";
    EXPECT_EQ(catalog.Path(), DataFile("familyb/values-sample.tlv"));
    EXPECT_FALSE(catalog.IsModified());
    const std::string listing = Listing(catalog.Items());

    for (const char* name : {"a.CAT", "b.Tlv", "c.cat"}) {
        catalog.SetModified(true);
        EXPECT_EQ(catalog.Save(dir.File(name)), SaveOutcome::Written) << name;
        EXPECT_FALSE(catalog.IsModified());
        EXPECT_EQ(catalog.Path(), dir.File(name));
        CCatalog back;
        ASSERT_TRUE(back.Open(dir.File(name))) << name;
        EXPECT_EQ(Listing(back.Items()), listing) << name;
        EXPECT_EQ(back.Family(), ItemFamily::B);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("b.Tlv")), ReadFileBytes(DataFile("familyb/values-sample.tlv")));
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_EQ(changes.Kinds(),
              (std::vector<CCatalogChange::Kind> {
                  CCatalogChange::Kind::Loaded, CCatalogChange::Kind::Modified, CCatalogChange::Kind::Saved,
                  CCatalogChange::Kind::Modified, CCatalogChange::Kind::Saved, CCatalogChange::Kind::Modified,
                  CCatalogChange::Kind::Saved}));

    // Any other extension: 6004, and the document stays as it was.
    catalog.SetModified(true);
    changes.changes.clear();
    EXPECT_EQ(catalog.Save(dir.File("d.txt")), SaveOutcome::Failed);
    EXPECT_FALSE(catalog.Open(dir.File("c.catalog")));
    EXPECT_EQ(messages.Ids(), (std::vector<long> {6004, 6004}));
    EXPECT_TRUE(catalog.IsModified());
    EXPECT_EQ(catalog.Path(), dir.File("c.cat"));
    EXPECT_EQ(Listing(catalog.Items()), listing);
    EXPECT_TRUE(changes.changes.empty());
    EXPECT_FALSE(Exists(dir.File("d.txt")));
}

// Saving an empty document writes nothing; the user decides whether the
// old file goes.
TEST(CatalogDocument, AnEmptyDocumentAsksWhetherToDeleteTheFile)
{
    CTempDir dir;
    for (int answer : {IDOK, IDCANCEL}) {
        CMessageRecorder messages;
        const std::string file = dir.File("old.cat");
        ASSERT_TRUE(WriteFileBytes(file, "old"));
        CCatalog catalog(ItemFamily::B);
        catalog.NewDocument(ItemFamily::B, nullptr);
        EXPECT_FALSE(catalog.IsModified());
        catalog.SetModified(true);
        messages.Answer(answer);
        SaveOutcome outcome = catalog.Save(file);
        EXPECT_EQ(outcome, answer == IDOK ? SaveOutcome::EmptyDeleted : SaveOutcome::EmptyKept);
        ASSERT_EQ(messages.Ids(), std::vector<long> {6102});
        EXPECT_EQ(messages.Records()[0].text, file + " žádný předmět. Smazat soubor ?");
        EXPECT_EQ(Exists(file), answer != IDOK);
        EXPECT_FALSE(catalog.IsModified());
    }
}

TEST(CatalogDocument, ANewDocumentTakesTheItemsAndIsModifiedWhenItHoldsAny)
{
    CMessageRecorder messages;
    CCatalog source;
    ASSERT_TRUE(OpenFixture(source, "familyc/items.cat"));
    ListPtr received(CopyOf(source.Items(), {"1", "4", "6"}));
    ASSERT_TRUE(received);
    CCatalog catalog(ItemFamily::B);
    CChangeRecorder changes(catalog);
    catalog.NewDocument(ItemFamily::C, received.get());
    EXPECT_TRUE(received->empty()) << "the items moved to the document";
    EXPECT_EQ(catalog.Items()->size(), 3u);
    EXPECT_EQ(catalog.Family(), ItemFamily::C);
    EXPECT_TRUE(catalog.IsModified());
    EXPECT_TRUE(catalog.Path().empty());
    EXPECT_EQ(changes.Kinds(), std::vector<CCatalogChange::Kind> {CCatalogChange::Kind::Loaded});
}

TEST(CatalogDocument, SaveNameProposal)
{
    struct Case {
        const char* path;
        const char* title;
        bool replace;
        const char* proposed;
    };
    const Case cases[] = {
        {"/home/u/data.cat", "data.cat", true, "/home/u/data.cat"},
        {"", "Catlg1", true, "Catlg1.cat"},
        {"", "Catalogue1", true, "Catalogu.cat"},
        {"", "my list", true, "my.cat"},
        {"", "a#b", true, "a.cat"},
        {"", "ab%", true, "ab.cat"},
        {"", "x;y", true, "x.cat"},
        {"", "dir/name", true, "dir.cat"},
        {"", "dir\\name", true, "dir.cat"},
        {"", "12345678 9", true, "12345678.cat"},
        {"", "Catlg1", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCatalog::ProposeSaveName(c.path, c.title, c.replace), c.proposed) << c.title;
}

TEST(CatalogDocument, NewProgramOfTheDocumentsLine)
{
    struct Case {
        const char* fixture;  // null: an empty document
        ItemFamily family;
        const char* name;
        int answer;
        AddResult result;
        const char* entry;    // the new program's entry name
    };
    const Case cases[] = {
        {nullptr, ItemFamily::C, "prog2", IDOK, AddResult::Added, "PROG2"},
        {nullptr, ItemFamily::B, "a\\->b", IDOK, AddResult::Added, "A\\->B"},
        {"familyb/whole-document.cat", ItemFamily::B, "loop", IDOK, AddResult::Merged, "LOOP"},
        {"familyb/whole-document.cat", ItemFamily::B, "hello", IDCANCEL, AddResult::Declined, nullptr},
        {"familyc/items.cat", ItemFamily::C, "Prog1", IDOK, AddResult::Merged, "PROG1"},
        {nullptr, ItemFamily::C, "", IDOK, AddResult::None, nullptr},
        {nullptr, ItemFamily::C, "\t\t", IDOK, AddResult::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageRecorder messages;
        CCatalog catalog(c.family);
        if (c.fixture) {
            ASSERT_TRUE(OpenFixture(catalog, c.fixture));
        }
        const std::string before = Listing(catalog.Items());
        messages.Answer(c.answer);
        CAddOutcome outcome = catalog.NewProgram(c.name);
        EXPECT_EQ(outcome.result, c.result);
        if (!c.entry) {
            EXPECT_EQ(Listing(catalog.Items()), before);
            EXPECT_FALSE(catalog.IsModified());
            continue;
        }
        ASSERT_TRUE(outcome.item);
        CTelvaObject* program = outcome.item;
        EXPECT_TRUE(program->IsProgramText());
        EXPECT_EQ(program->GetEntryName(program->GetEntryCount() - 1), c.entry);
        EXPECT_TRUE(catalog.IsModified());
        EXPECT_EQ(messages.Saw(6101), c.result == AddResult::Merged && std::string(c.entry) == "PROG1");
    }
}

TEST(CatalogDocument, PasteAndNewItemRules)
{
    CMessageRecorder messages;
    CCatalog items, backup, empty;
    ASSERT_TRUE(OpenFixture(items, "familyc/items.cat"));
    ASSERT_TRUE(OpenFixture(backup, "familyc/backup.cat"));
    ListPtr someItems(CopyOf(items.Items(), {"1", "4"}));
    ListPtr aBackup(CopyOf(backup.Items(), {"1"}));
    CItemList none;
    ASSERT_TRUE(someItems && aBackup);

    EXPECT_TRUE(items.CanTake(someItems.get()));
    EXPECT_FALSE(items.CanTake(aBackup.get()));
    EXPECT_FALSE(backup.CanTake(someItems.get()));
    EXPECT_TRUE(backup.CanTake(aBackup.get()));
    EXPECT_TRUE(empty.CanTake(aBackup.get()));
    EXPECT_FALSE(items.CanTake(&none));
    EXPECT_FALSE(empty.CanTake(nullptr));

    EXPECT_TRUE(items.CanCreateItem());
    EXPECT_TRUE(empty.CanCreateItem());
    EXPECT_FALSE(backup.CanCreateItem());
}

// Observers hear each change once; one may leave while it is told.
TEST(CatalogDocument, ObserversHearEachChange)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    struct CLeaving : ICatalogObserver {
        int heard = 0;
        void CatalogChanged(CCatalog& c, const CCatalogChange&) override
        {
            ++heard;
            c.RemoveObserver(this);
        }
    } leaving;
    catalog.AddObserver(&leaving);
    CChangeRecorder changes(catalog);
    catalog.AddObserver(&leaving);  // once only
    catalog.SetModified(true);
    catalog.SetModified(true);
    CTelvaObject* matrix = RecordAt(catalog.Items(), "2").item;
    catalog.ItemChanged(matrix);
    catalog.SetModified(false);
    EXPECT_EQ(leaving.heard, 1);
    ASSERT_EQ(changes.Kinds(), (std::vector<CCatalogChange::Kind> {CCatalogChange::Kind::Modified,
                                                                    CCatalogChange::Kind::Replaced,
                                                                    CCatalogChange::Kind::Modified}));
    EXPECT_EQ(changes.changes[1].replaced, std::vector<CTelvaObject*> {matrix});
    EXPECT_TRUE(messages.Records().empty());
}

} // namespace
