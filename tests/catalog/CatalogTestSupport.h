#pragma once
// Shared pieces of the catalog tests: the fixtures of tests/data read into
// a catalog, the document shown as the command line lists it, an observer
// that records what it hears.

#include "catalog/CCatalog.h"
#include "catalog/CCatalogOutline.h"

#include <string>
#include <vector>

// A file of tests/data.
std::string DataFile(const std::string& name);

// The catalog of a fixture (its messages are the caller's to record).
bool OpenFixture(CCatalog& catalog, const std::string& name);

// Every line unfolded, one per line: the number path, a space and the
// line's text ("2.1.1        List 1").
std::string Listing(CItemList* list);

// The line of the fully unfolded outline with this number path.
CSelectionRecord RecordAt(CItemList* list, const std::string& path);

// Copies of the lines named by number paths, as Copy makes them.
CItemList* CopyOf(CItemList* list, const std::vector<std::string>& paths);

class CChangeRecorder : public ICatalogObserver {
public:
    explicit CChangeRecorder(CCatalog& catalog) : m_catalog(catalog) { catalog.AddObserver(this); }
    ~CChangeRecorder() override { m_catalog.RemoveObserver(this); }
    CChangeRecorder(const CChangeRecorder&) = delete;
    CChangeRecorder& operator=(const CChangeRecorder&) = delete;

    void CatalogChanged(CCatalog&, const CCatalogChange& change) override { changes.push_back(change); }

    std::vector<CCatalogChange::Kind> Kinds() const;

    std::vector<CCatalogChange> changes;

private:
    CCatalog& m_catalog;
};
