#pragma once
// Reads the rows of a CSV file one at a time, from a file or from memory.
//
// A row ends at a carriage return (a line feed right after it belongs to
// it), at a lone line feed, or at the end of the file. Cells are separated
// by "," or by spaces: each comma ends a cell, so two commas make an empty
// cell; a run of spaces ends a cell like one comma, and spaces next to a
// comma or at either end of the row separate nothing ("1, 2" and "1 2" are
// two cells). A row may be of any length: only the cells up to the
// caller's column limit are kept, each at most 63 characters; the rest of
// the row is read past without being stored.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CCsvReader {
public:
    static constexpr size_t kMaxCell = 63;

    // Reads from an open file (not owned) or from bytes held by the caller.
    explicit CCsvReader(std::FILE* file);
    CCsvReader(const char* bytes, size_t size);

    enum Result { rowRead, endOfFile, cellTooLong, readError };

    // The next row's cells (at most `columnLimit`). cellTooLong: the cell
    // of ErrorColumn() (1-based) of this row has more than 63 characters;
    // the row is read no further.
    Result ReadRow(std::vector<std::string>& cells, size_t columnLimit);
    // Whether the last row read holds a non-empty cell, also beyond the limit.
    bool RowHadValues() const { return m_rowHadValues; }
    int ErrorColumn() const { return m_errorColumn; }
    // After readError: why (errno, or kErrorTooLarge for a FIFO or device
    // that went on beyond kMaxStreamBytes).
    int ReadError() const { return m_error; }
    // The column (1-based) of the first non-empty cell beyond the limit in
    // the last row read, 0 for none.
    int ColumnBeyondLimit() const { return m_beyondColumn; }

private:
    int Next();
    int Peek();

    std::FILE* m_file = nullptr;
    const char* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_at = 0;
    char m_buffer[4096];
    size_t m_fill = 0;
    bool m_failed = false;
    int m_error = 0;
    bool m_stream = false; // not a regular file: read up to kMaxStreamBytes
    uint64_t m_total = 0;
    bool m_rowHadValues = false;
    int m_errorColumn = 0;
    int m_beyondColumn = 0;
};
