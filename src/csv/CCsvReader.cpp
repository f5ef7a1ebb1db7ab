#include "csv/CCsvReader.h"

#include "platform/FileErrors.h"

#include <cerrno>
#include <sys/stat.h>

CCsvReader::CCsvReader(std::FILE* file) : m_file(file)
{
    struct stat st {};
    m_stream = file && (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode));
}

CCsvReader::CCsvReader(const char* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}

int CCsvReader::Peek()
{
    if (m_bytes || !m_file)
        return m_at < m_size ? static_cast<unsigned char>(m_bytes[m_at]) : -1;
    if (m_at >= m_fill) {
        if (m_failed)
            return -1;
        // A FIFO or device is read up to the limit for inputs of unknown
        // size: one that goes on without end is refused there.
        if (m_stream && m_total > kMaxStreamBytes) {
            m_failed = true;
            m_error = kErrorTooLarge;
            return -1;
        }
        errno = 0;
        m_fill = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
        m_total += m_fill;
        m_at = 0;
        if (m_fill == 0) {
            m_failed = std::ferror(m_file) != 0;
            if (m_failed)
                m_error = errno != 0 ? errno : EIO;
            return -1;
        }
    }
    return static_cast<unsigned char>(m_buffer[m_at]);
}

int CCsvReader::Next()
{
    int c = Peek();
    if (c >= 0)
        ++m_at;
    return c;
}

CCsvReader::Result CCsvReader::ReadRow(std::vector<std::string>& cells, size_t columnLimit)
{
    cells.clear();
    m_rowHadValues = false;
    m_errorColumn = 0;
    m_beyondColumn = 0;
    if (Peek() < 0)
        return m_failed ? readError : endOfFile;

    std::string cell;
    bool inCell = false;     // a non-empty cell is being read
    bool afterSpaces = false; // the last cell was ended by spaces
    size_t column = 0;       // cells ended so far

    auto endCell = [&](bool empty) {
        ++column;
        if (!empty)
            m_rowHadValues = true;
        if (column <= columnLimit)
            cells.push_back(empty ? std::string() : cell);
        else if (!empty && m_beyondColumn == 0)
            m_beyondColumn = static_cast<int>(column);
        cell.clear();
        inCell = false;
    };

    for (;;) {
        int c = Next();
        if (c < 0 || c == '\r' || c == '\n') {
            if (c == '\r' && Peek() == '\n')
                Next();
            if (inCell)
                endCell(false);
            break;
        }
        if (c == ' ') {
            if (inCell) {
                endCell(false);
                afterSpaces = true;
            }
            continue;
        }
        if (c == ',') {
            if (inCell)
                endCell(false);
            else if (!afterSpaces)
                endCell(true);
            afterSpaces = false;
            continue;
        }
        afterSpaces = false;
        inCell = true;
        if (column < columnLimit) {
            if (cell.size() >= kMaxCell) {
                // The row is refused at this cell: the rest of it need not
                // be read (a device without end would never end it).
                m_errorColumn = static_cast<int>(column + 1);
                m_rowHadValues = true;
                return m_failed ? readError : cellTooLong;
            } else {
                cell.push_back(static_cast<char>(c));
            }
        } else {
            cell.clear(); // beyond the limit: only counted
        }
    }
    return m_failed ? readError : rowRead;
}
