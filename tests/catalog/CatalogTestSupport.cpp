/*
 * Lets tests name catalog lines by number path and compare whole documents as text. Listing and
 * RecordAt each build a fresh outline and unfold it fully, so a path such as 2.1.1 counts the
 * lines as they stand at that call, and paths shift once earlier lines are removed.
 */
#include "CatalogTestSupport.h"

std::string DataFile(const std::string& name)
{
    return std::string(VX380_TEST_DATA) + "/" + name;
}

bool OpenFixture(CCatalog& catalog, const std::string& name)
{
    return catalog.Open(DataFile(name));
}

std::string Listing(CItemList* list)
{
    CCatalogOutline outline(list);
    outline.UnfoldAll();
    std::string text;
    for (size_t i = 0; i < outline.Size(); ++i)
        text += outline.Lines()[i].path + " " + outline.Text(i) + "\n";
    return text;
}

CSelectionRecord RecordAt(CItemList* list, const std::string& path)
{
    CCatalogOutline outline(list);
    outline.UnfoldAll();
    size_t index = outline.FindPath(path);
    // An unknown path gives a null item with entry -1, which CopyOf hands on to CopySelection as
    // it is.
    if (index == std::string::npos)
        return {nullptr, -1};
    return {outline.Lines()[index].item, outline.Lines()[index].entry};
}

CItemList* CopyOf(CItemList* list, const std::vector<std::string>& paths)
{
    std::vector<CSelectionRecord> records;
    for (const std::string& path : paths)
        records.push_back(RecordAt(list, path));
    return CopySelection(records);
}

std::vector<CCatalogChange::Kind> CChangeRecorder::Kinds() const
{
    std::vector<CCatalogChange::Kind> kinds;
    for (const CCatalogChange& change : changes)
        kinds.push_back(change.kind);
    return kinds;
}
