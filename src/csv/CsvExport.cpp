// CSV export: collect records, write one file per matrix, list or list
// file.

#include "csv/CsvExport.h"

#include "csv/CsvMessages.h"
#include "csv/CsvNumber.h"
#include "items/familyc/CTlv5List.h"
#include "items/familyc/CTlv5Matrix.h"
#include "items/familyc/ModelConversion.h"
#include "platform/Messages.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the matrices, lists and list files of an item tree into CSV files in one directory.
// Collect walks the tree into flat records that point into the items' own data, CsvFileText
// renders one record or a run of them as text, and WriteOne settles the file name with the host
// before WriteFile stores the text. The items, or their converted copy, must therefore outlive the
// records. A Step result carries success, cancellation or failure back to the loop in ExportCsv.
constexpr int kMaxDimension = 255;
constexpr size_t kNameWidth = 8;
// Names this long are cut to 8 characters before their extension.
constexpr size_t kLongName = 14;
// A front end that keeps offering unusable names is stopped after this.
constexpr int kMaxOffers = 64;

bool BeginsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsListFileKind(const std::string& kind)
{
    return BeginsWith(kind, "FILE") || BeginsWith(kind, "File");
}

bool IsReal(const uint8_t* e)
{
    // Only the first byte of the element decides: 0x00 to 0x1F and 0x50 to 0x6F count as real, so
    // 0x20 or 0x70 does not.
    return e[0] <= 0x1F || (e[0] >= 0x50 && e[0] <= 0x6F);
}

bool AllReal(const uint8_t* elements, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!IsReal(elements + kCsvElementSize * i))
            return false;
    return true;
}

// "taken" means the walk may go on, even when the record was passed over; "stop" makes the whole
// collection fail.
enum Outcome { taken, stop };

Outcome AddRecord(std::vector<CsvRecord>& records, const std::string& kind, const std::string& entry, int rows,
                  int columns, const uint8_t* elements)
{
    if (rows == 0 || columns == 0 || !elements)
        return taken; // nothing to write
    // The order of the tests matters: an oversized record fails the export even if its elements
    // are not real, whereas one that is passed over never counts towards the record limit. A
    // matrix of 255 rows is accepted, one of 256 is not.
    if (rows > kMaxDimension || columns > kMaxDimension)
        return stop;
    if (!AllReal(elements, static_cast<size_t>(rows) * columns))
        return taken;
    if (records.size() >= static_cast<size_t>(kCsvMaxRecords))
        return stop;
    // The element pointer is stored without copying the data, and both names are cut to 8 bytes.
    records.push_back({kind.substr(0, kNameWidth), entry.substr(0, kNameWidth), rows, columns, elements});
    return taken;
}

// Walks groups depth first, so records keep the order of the items. A false return can leave
// records half filled; CollectCsvRecords clears them.
bool Collect(CItemList* items, std::vector<CsvRecord>& records)
{
    for (CTelvaObject* item : *items) {
        // Tested before descending, so a group of another family also ends the walk.
        if (item->GetFamily() != 5)
            return false;
        if (item->GetChildCount() > 0) {
            if (!Collect(item->GetChildren(), records))
                return false;
            continue;
        }
        std::string kind = item->GetDisplayName();
        if (kind == "Matrix") {
            auto* matrix = dynamic_cast<CTlv5Matrix*>(item);
            for (int h = 0; matrix && h < matrix->GetHeaderCount(); ++h) {
                int rows = 0, columns = 0;
                uint32_t size = 0;
                const uint8_t* data = matrix->GetElementData(h, &rows, &columns, &size);
                // The elements start 16 bytes into the matrix data, and the block must hold that
                // header plus rows times columns elements. The product is computed in 64 bits so
                // that large dimensions cannot wrap round and pass the test.
                if (!data || size < 16 + static_cast<uint64_t>(kCsvElementSize) * rows * columns)
                    continue;
                if (AddRecord(records, kind, matrix->GetEntryName(h), rows, columns, data + 16) == stop)
                    return false;
            }
        } else if (kind == "List" || IsListFileKind(kind)) {
            auto* list = dynamic_cast<CTlv5List*>(item);
            for (int h = 0; list && h < list->GetHeaderCount(); ++h) {
                int count = 0;
                uint32_t size = 0;
                const uint8_t* data = list->GetElementData(h, &count, &size);
                // The same test for a list, whose elements start after 14 bytes; a block that is
                // too short is passed over without ending the export.
                if (!data || size < 14 + static_cast<uint64_t>(kCsvElementSize) * count)
                    continue;
                // A list becomes a record of count rows and one column, which lets CsvFileText
                // treat it as a narrow matrix.
                if (AddRecord(records, kind, list->GetEntryName(h), count, 1, data + 14) == stop)
                    return false;
            }
        }
    }
    return true;
}

// The list number of an entry name such as "List 3" or "List 12": the
// digit at the sixth character and one more at the seventh; 0 for none.
int ListNumber(const std::string& entry)
{
    if (entry.size() < 6 || entry[5] < '0' || entry[5] > '9')
        return 0;
    int n = entry[5] - '0';
    if (entry.size() > 6 && entry[6] >= '0' && entry[6] <= '9')
        n = n * 10 + (entry[6] - '0');
    return n;
}

std::string Row(const std::vector<std::string>& cells)
{
    // Trailing empty cells are dropped but inner ones keep their commas: "1", "", "2", "" gives
    // "1,,2". A row with nothing but empty cells is still written as a lone carriage return, so
    // the rows below keep their position.
    size_t n = cells.size();
    while (n > 0 && cells[n - 1].empty())
        --n;
    std::string row;
    for (size_t i = 0; i < n; ++i) {
        if (i)
            row += ',';
        row += cells[i];
    }
    row += '\r';
    return row;
}

// --- files -------------------------------------------------------------------

struct Directory {
    // Owns the descriptor, so every return from ExportCsv after the open closes it.
    int fd = -1;
    ~Directory()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool Exists(int dir, const std::string& name)
{
    struct stat st;
    // The link itself is examined, so even a link whose target is missing counts as an existing
    // name.
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// A regular file (no link) that we may write.
bool Writable(int dir, const std::string& name)
{
    // Opened without O_TRUNC, so the probe leaves the contents alone. O_NONBLOCK keeps a FIFO
    // without a reader from blocking the open, and O_NOFOLLOW makes a link fail.
    int fd = ::openat(dir, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool Usable(const std::string& name)
{
    // A name that cleaning would change is refused. As "/" is among the removed characters and "."
    // and ".." are excluded, an accepted name stays inside the directory.
    return !name.empty() && name != "." && name != ".." && CleanCsvFileName(name) == name;
}

enum WriteResult { written, createFailed, writeFailed };

// Through a new file beside the target, renamed over it once complete: a
// failed write leaves any earlier file as it was, and a link in the
// target's place is replaced, never followed.
WriteResult WriteFile(int dir, const std::string& name, const std::string& text)
{
    std::string temp;
    int fd = -1;
    // A leftover temporary file with the same name only moves the counter on; any other error ends
    // the attempts at once.
    for (int i = 0; i < 100 && fd < 0; ++i) {
        temp = ".~" + name + "." + std::to_string(::getpid()) + "." + std::to_string(i);
        fd = CreateTempFileAt(dir, temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return createFailed;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the text, so the loop continues from done. A return of
        // zero counts as failure, which keeps the loop from running for ever.
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    // close comes first in the expression so that it runs even after a failed write; its own error
    // also counts, since some file systems report a write error only there.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        RemoveTempFileAt(dir, temp.c_str());
        return writeFailed;
    }
    if (RenameTempFileAt(dir, temp.c_str(), name.c_str()) != 0) {
        RemoveTempFileAt(dir, temp.c_str());
        // A failed rename is reported as a failed creation, so Finish shows the message instead of
        // beeping.
        return createFailed;
    }
    return written;
}

enum Step { next, cancelled, failed };

Step Finish(WriteResult result, ICsvExportHost& host)
{
    switch (result) {
    case written:
        return next;
    case createFailed:
        ShowError(kMsgSaveFailed);
        return failed;
    case writeFailed:
    default:
        host.Beep();
        return failed;
    }
}

Step WriteOne(int dir, const std::string& base, const std::string& text, ICsvExportHost& host)
{
    // The entry "List 3" becomes "List3.CSV". A name not yet in the directory is written without
    // asking the host.
    std::string name = CleanCsvFileName(base) + ".CSV";
    if (!Exists(dir, name))
        return Finish(WriteFile(dir, name, text), host);
    for (int offers = 0; offers < kMaxOffers; ++offers) {
        std::string answer = name;
        switch (host.AskExistingFile(answer)) {
        case ICsvExportHost::answerSkip:
            return next;
        case ICsvExportHost::answerCancel:
            return cancelled;
        case ICsvExportHost::answerSave:
            break;
        }
        // The extension is added before the length test and so counts towards it; it also
        // guarantees that the rfind below finds a dot.
        if (answer.find('.') == std::string::npos)
            answer += ".CSV";
        // Each of these is offered again as it was changed.
        if (answer.size() >= kLongName) {
            // "MATRIXDATA" has become "MATRIXDATA.CSV", 14 characters, and is offered again as
            // "MATRIXDA.CSV".
            size_t dot = answer.rfind('.');
            name = answer.substr(0, std::min<size_t>(dot, kNameWidth)) + answer.substr(dot);
            continue;
        }
        if (!Usable(answer)) {
            name = CleanCsvFileName(answer);
            continue;
        }
        // Saving under the name of an existing file is the consent to replace it, provided it is a
        // regular file that can be opened for writing; otherwise the same name is offered again.
        if (!Exists(dir, answer) || Writable(dir, answer))
            return Finish(WriteFile(dir, answer, text), host);
        name = answer;
    }
    return cancelled;
}

} // namespace

std::string CleanCsvFileName(const std::string& name)
{
    static const char kForbidden[] = " \\/:*?<>|";
    std::string out;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // The control character test must come first: strchr also matches the terminating zero of
        // its string. Bytes from 0x80 up are kept, so UTF-8 letters survive.
        if (u < 0x20 || u == 0x7F || std::strchr(kForbidden, c))
            continue;
        out.push_back(c);
    }
    return out;
}

bool CollectCsvRecords(CItemList* items, std::vector<CsvRecord>& records)
{
    records.clear();
    if (!items || !Collect(items, records)) {
        // No partial result is left to the caller. An empty but successful collection returns true
        // without a message, and ExportCsv handles that case itself.
        records.clear();
        ShowInfo(kMsgCsvIncompatible, MB_OK);
        return false;
    }
    return true;
}

std::string CsvFileText(const std::vector<CsvRecord>& records, size_t first, size_t count)
{
    std::string text;
    if (first >= records.size())
        return text;
    const CsvRecord& r = records[first];
    // The kind of the first record decides the layout; for a matrix or a plain list, count plays
    // no part.
    if (!IsListFileKind(r.kind)) {
        for (int row = 0; row < r.rows; ++row) {
            std::vector<std::string> cells;
            for (int c = 0; c < r.columns; ++c)
                cells.push_back(CsvCellFromElement(r.elements + kCsvElementSize * (static_cast<size_t>(row) * r.columns + c)));
            text += Row(cells);
        }
        return text;
    }
    int columns = 0, rows = 0;
    for (size_t i = first; i < first + count && i < records.size(); ++i) {
        // The highest list number sets the width and the longest list the height. With only List 1
        // and List 4 there are four columns, the middle two empty.
        columns = std::max(columns, ListNumber(records[i].entry));
        rows = std::max(rows, records[i].rows);
    }
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> cells(static_cast<size_t>(columns));
        for (size_t i = first; i < first + count && i < records.size(); ++i) {
            int k = ListNumber(records[i].entry);
            // An entry without a number has no column and is left out. Lists shorter than the
            // longest leave their cells empty, and if two entries share a number the later one
            // wins.
            if (k >= 1 && row < records[i].rows)
                cells[static_cast<size_t>(k - 1)] = CsvCellFromElement(records[i].elements + kCsvElementSize * static_cast<size_t>(row));
        }
        text += Row(cells);
    }
    return text;
}

bool ExportCsv(CItemList* items, const std::string& directory, ICsvExportHost& host)
{
    // Items of the rk-3100/RKC-5600 line are exported in the form the
    // SYMBOLA RK line gives them.
    CItemList* converted = nullptr;
    // The first item alone decides whether the whole selection is converted.
    if (items && !items->empty() && items->front() && items->front()->GetFamily() == 4) {
        converted = ConvertItemList(items);
        if (!converted)
            return false; // the conversion has shown why
    }
    // Declared before the records, so the converted list is destroyed after them; their element
    // pointers lead into it.
    struct Owner {
        CItemList* list;
        ~Owner() { DestroyList(list); }
    } owner{converted};
    CItemList* source = converted ? converted : items;

    std::vector<CsvRecord> records;
    if (!CollectCsvRecords(source, records))
        return false;
    if (records.empty()) {
        ShowInfo(kMsgCsvIncompatible, MB_OK);
        return false;
    }
    Directory dir;
    // Later file operations are relative to this descriptor, so they stay in the same directory
    // even if its path is renamed meanwhile.
    dir.fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) {
        ShowError(kMsgSaveFailed);
        return false;
    }
    for (size_t i = 0; i < records.size();) {
        const CsvRecord& r = records[i];
        size_t count = 1;
        std::string base = r.entry;
        if (IsListFileKind(r.kind)) {
            // Neighbouring records of the same list file kind share one file: three records of
            // kind "File 2" give count 3 and the base name "File 2". The loop then moves on by
            // count.
            while (i + count < records.size() && records[i + count].kind == r.kind)
                ++count;
            base = r.kind;
        }
        Step step = WriteOne(dir.fd, base, CsvFileText(records, i, count), host);
        if (step == failed)
            return false;
        // Cancelling skips the remaining files but still counts as a completed export; files
        // already written stay.
        if (step == cancelled)
            return true;
        i += count;
    }
    return true;
}
