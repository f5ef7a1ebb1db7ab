#pragma once
// CSV export of the lists, matrices and list files among the selected
// items (SYMBOLA RK items; rk-3100/RKC-5600 items are converted first).
//
// Each matrix and each list goes into its own file named after its entry
// ("MAT_A.CSV", "List3.CSV"); the lists of one list file go into one file
// named after it ("File2.CSV"), list k in column k. Rows end with a single
// carriage return, cells are separated by ",", empty cells at the end of a
// row are left out.
//
// Files are written inside the chosen directory: names lose spaces, the
// characters \ / : * ? < > | and control characters, and "." and ".." are
// never taken. Each file goes through the program's save routine
// (platform/SaveFile.h): a link in the directory keeps pointing where it
// did, and the file it points to is replaced.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <string>
#include <vector>

// What the front end answers for the export (dialog 3096 and the warning
// sound).
class ICsvExportHost {
public:
    enum Answer { answerSave, answerSkip, answerCancel };
    virtual ~ICsvExportHost() = default;
    // The file `name` exists in the directory: "Ulož" with the name the
    // user gives (preset with `name`), "&Přeskoč" or "Storno".
    virtual Answer AskExistingFile(std::string& name) = 0;
    // Writing a file failed.
    virtual void Beep() {}
    // The file `name` was written; `replaced`: over a file that was there.
    virtual void Saved(const std::string& name, bool replaced)
    {
        (void)name;
        (void)replaced;
    }
};

// One list or matrix to export.
struct CsvRecord {
    std::string kind;  // "Matrix", "List" or the list file's name, 8 characters at most
    std::string entry; // the entry name, 8 characters at most
    int rows = 0;
    int columns = 0;
    const uint8_t* elements = nullptr; // rows x columns, row by row
};

constexpr int kCsvMaxRecords = 180;

// The records of the items (groups walked), in order. False (6310 shown)
// when an item is not of the SYMBOLA RK line, a list or matrix has more
// than 255 rows or columns, or there are more than 180 records. Lists and
// matrices holding anything but real numbers are passed over.
bool CollectCsvRecords(CItemList* items, std::vector<CsvRecord>& records);

// The file name for a name: without spaces, \ / : * ? < > | and control
// characters.
std::string CleanCsvFileName(const std::string& name);

// Exports the items into `directory`. Nothing exportable shows 6310; a file
// that cannot be created shows 6033 and ends the export; a failed write
// beeps, shows 6033 and ends it (6033 names the file and the reason). An
// existing file that may not be replaced is offered again after 6033 says
// why. Files written before a failure stay. True when the export ran to
// its end (also when the user skipped files or cancelled).
bool ExportCsv(CItemList* items, const std::string& directory, ICsvExportHost& host);

// The text of one file: the records [first, first + count) of one list
// file, or one record of a list or matrix.
std::string CsvFileText(const std::vector<CsvRecord>& records, size_t first, size_t count);
