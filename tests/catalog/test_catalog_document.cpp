// The catalog document without its window: opening and saving by
// extension, the empty document, the save name proposal, a new program,
// the paste and new-item rules and what the observers hear.

#include "CatalogTestSupport.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Any failure of stat counts as absent, a missing parent directory included, which is what the
// "none/new.cat" case further down relies on.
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

    // The flag is set before each save so that the check after it shows Save clearing it. The
    // three names cover both file kinds, with the case of the extension varied.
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
    // The .tlv goes back out byte for byte as it was read, even though the same document was saved
    // as "a.CAT" just before.
    EXPECT_EQ(ReadFileBytes(dir.File("b.Tlv")), ReadFileBytes(DataFile("familyb/values-sample.tlv")));
    EXPECT_TRUE(messages.Records().empty());
    // Seven notices: one Loaded, then Modified and Saved for each of the three names. Save clears
    // the flag without a Modified of its own.
    EXPECT_EQ(changes.Kinds(),
              (std::vector<CCatalogChange::Kind> {
                  CCatalogChange::Kind::Loaded, CCatalogChange::Kind::Modified, CCatalogChange::Kind::Saved,
                  CCatalogChange::Kind::Modified, CCatalogChange::Kind::Saved, CCatalogChange::Kind::Modified,
                  CCatalogChange::Kind::Saved}));

    // Any other extension: 6004, and the document stays as it was.
    catalog.SetModified(true);
    // Drops the seven notices and the Modified that the line above sent, so an empty list at the
    // end means the two refusals told nobody.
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
        // Written anew in each pass, since the IDOK pass deletes it.
        ASSERT_TRUE(WriteFileBytes(file, "old"));
        CCatalog catalog(ItemFamily::B);
        // A null list gives an empty document that counts as unmodified, so the flag has to be set
        // by hand to see Save clear it.
        catalog.NewDocument(ItemFamily::B, nullptr);
        EXPECT_FALSE(catalog.IsModified());
        catalog.SetModified(true);
        // The question comes up inside Save, so the answer has to be waiting before the call.
        messages.Answer(answer);
        SaveOutcome outcome = catalog.Save(file);
        EXPECT_EQ(outcome, answer == IDOK ? SaveOutcome::EmptyDeleted : SaveOutcome::EmptyKept);
        ASSERT_EQ(messages.Ids(), std::vector<long> {6102});
        EXPECT_EQ(messages.Records()[0].text, file + " žádný předmět. Smazat soubor ?");
        EXPECT_EQ(Exists(file), answer != IDOK);
        EXPECT_FALSE(catalog.IsModified());
    }
}

// NewDocument moves the items out of the list it is given: received still owns its list
// afterwards, but the list is empty. The modified flag follows from the content, set here for
// three items and clear for the null list in the test above.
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
    // Loaded alone: the flag that NewDocument sets is not reported as a separate Modified.
    EXPECT_EQ(changes.Kinds(), std::vector<CCatalogChange::Kind> {CCatalogChange::Kind::Loaded});
}

TEST(CatalogDocument, SaveNameProposal)
{
    struct Case {
        const char* path;
        const char* title;
        // With false and no path the proposal is empty, even for a title that gives a name
        // otherwise.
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

// NewProgram upper-cases the name, so "prog2" becomes the entry PROG2, and either adds a program
// item or merges the entry into one already there. An empty name or one of tabs alone gives None
// and leaves the document untouched.
TEST(CatalogDocument, NewProgramOfTheDocumentsLine)
{
    struct Case {
        const char* fixture;  // null: an empty document
        ItemFamily family;
        const char* name;
        // Queued for every case, although not every case asks: LOOP merges without message 6101.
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
        // The entry is looked for at the end, also after a merge, since a program item can hold
        // several. PROG1 too has to be last once its question is answered with OK.
        EXPECT_EQ(program->GetEntryName(program->GetEntryCount() - 1), c.entry);
        EXPECT_TRUE(catalog.IsModified());
        // Merged covers two ways: LOOP joins the program item without a question, while PROG1
        // brings up 6101 first.
        EXPECT_EQ(messages.Saw(6101), c.result == AddResult::Merged && std::string(c.entry) == "PROG1");
    }
}

// A backup and other items do not mix: a document with ordinary items refuses a backup, one with a
// backup refuses ordinary items but takes a backup, and an empty document takes a backup too.
TEST(CatalogDocument, PasteAndNewItemRules)
{
    CMessageRecorder messages;
    CCatalog items, backup, empty;
    ASSERT_TRUE(OpenFixture(items, "familyc/items.cat"));
    ASSERT_TRUE(OpenFixture(backup, "familyc/backup.cat"));
    ListPtr someItems(CopyOf(items.Items(), {"1", "4"}));
    ListPtr aBackup(CopyOf(backup.Items(), {"1"}));
    CItemList none;
    // Checked first because CanTake also answers false for null, so a failed copy would let the
    // refusals below pass for the wrong reason.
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

// Saving for the other line writes the converted list and only then makes
// it the document's; a conversion that keeps nothing or a failed write
// leaves the document, its line and the file as they were.
TEST(CatalogDocument, SaveForTheOtherLineSwapsOnlyAfterTheWrite)
{
    CTempDir dir;
    CMessageRecorder messages;

    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    // The same conversion done in memory on a second copy gives the reference for the listing
    // after SaveAs and for the file read back.
    CCatalog expected;
    ASSERT_TRUE(OpenFixture(expected, "familyb/values-sample.cat"));
    ASSERT_TRUE(expected.ConvertToLine(ItemFamily::C));
    CChangeRecorder changes(catalog);
    std::vector<std::string> leftOut;
    EXPECT_EQ(catalog.SaveAs(dir.File("sym.cat"), ItemFamily::C, &leftOut), SaveOutcome::Written);
    EXPECT_EQ(leftOut, (std::vector<std::string> {"List 2", "V-Window"}));
    EXPECT_EQ(catalog.Family(), ItemFamily::C);
    EXPECT_EQ(catalog.Path(), dir.File("sym.cat"));
    EXPECT_FALSE(catalog.IsModified());
    EXPECT_EQ(Listing(catalog.Items()), Listing(expected.Items()));
    EXPECT_EQ(changes.Kinds(),
              (std::vector<CCatalogChange::Kind> {CCatalogChange::Kind::Converted, CCatalogChange::Kind::Saved}));
    CCatalog back;
    ASSERT_TRUE(back.Open(dir.File("sym.cat")));
    EXPECT_EQ(back.Family(), ItemFamily::C);
    EXPECT_EQ(Listing(back.Items()), Listing(expected.Items()));
    EXPECT_TRUE(messages.Records().empty());

    // Failures: nothing kept by the conversion (6301), an extension of no
    // file kind (6004, before any conversion), a directory that is not
    // there, and a raw file the writer refuses (a backup not last, 6952).
    struct Case {
        const char* fixture;
        ItemFamily family;
        const char* file;
        // When false, no file is laid down first and the test demands that the failed save leaves
        // none behind.
        bool existing;
        long message;
    };
    const Case cases[] = {
        {"familyb/images-picture.cat", ItemFamily::C, "old.cat", true, 6301},
        {"familyb/images-picture.cat", ItemFamily::C, "new.cat", false, 6301},
        {"familyc/backup.cat", ItemFamily::B, "old.tlv", true, 6301},
        {"familyb/values-sample.cat", ItemFamily::C, "old.txt", true, 6004},
        {"familyb/values-sample.cat", ItemFamily::C, "none/new.cat", false, 6000},
        {"familyb/texts-memories.cat", ItemFamily::B, "old.tlv", true, 6952},
        {"familyb/texts-memories.cat", ItemFamily::B, "new.tlv", false, 6952},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " -> " + c.file);
        const std::string file = dir.File(c.file);
        if (c.existing) {
            ASSERT_TRUE(WriteFileBytes(file, "old bytes"));
        }
        CCatalog document;
        ASSERT_TRUE(OpenFixture(document, c.fixture));
        // Both sides are line B here, so the refusal comes from the writer and not from a
        // conversion.
        if (c.message == 6952) {
            // The backup first, a program behind it.
            ListPtr reordered(CopyOf(document.Items(), {"6", "1"}));
            ASSERT_TRUE(reordered);
            document.NewDocument(ItemFamily::B, reordered.get());
        }
        // Set so that the check below would notice a failed save that clears the flag.
        document.SetModified(true);
        const ItemFamily family = document.Family();
        const std::string path = document.Path();
        const std::string listing = Listing(document.Items());
        // One recorder serves all cases; cleared here, its first message is the one SaveAs sends.
        messages.Clear();
        EXPECT_EQ(document.SaveAs(file, c.family), SaveOutcome::Failed);
        // Has to stop the test when nothing was recorded, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(messages.Records().empty());
        EXPECT_EQ(messages.Ids().front(), c.message);
        EXPECT_EQ(document.Family(), family);
        EXPECT_EQ(document.Path(), path);
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(Listing(document.Items()), listing);
        if (c.existing)
            EXPECT_EQ(ReadFileBytes(file), "old bytes");
        else
            EXPECT_FALSE(Exists(file));
    }
}

// Observers hear each change once; one may leave while it is told.
TEST(CatalogDocument, ObserversHearEachChange)
{
    CMessageRecorder messages;
    CCatalog catalog;
    ASSERT_TRUE(OpenFixture(catalog, "familyb/values-sample.cat"));
    // Removes itself from inside the notice, so the catalog has to cope with its observers
    // changing while it tells them. It is added before the recorder: were the next observer
    // skipped on removal, the first Modified would be missing below.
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
    // The four calls give three notices, as the repeated SetModified(true) is silent. ASSERT
    // guards the index 1 used below.
    ASSERT_EQ(changes.Kinds(), (std::vector<CCatalogChange::Kind> {CCatalogChange::Kind::Modified,
                                                                    CCatalogChange::Kind::Replaced,
                                                                    CCatalogChange::Kind::Modified}));
    EXPECT_EQ(changes.changes[1].replaced, std::vector<CTelvaObject*> {matrix});
    EXPECT_TRUE(messages.Records().empty());
}

} // namespace
