/*
 * Reads and writes text files line by line through a 4096-byte input buffer, and splits lines into
 * fields. ReadLine refills the buffer and copies from it; Read drains it before going to the
 * input, so both may be mixed on one file. With m_readPos and m_fill both at kBufferSize the
 * buffer is empty and more input may follow, while an m_fill below kBufferSize marks the end of
 * the file. Once m_failureShown is set, ReadLine refuses to go on.
 */
#include "items/CTextFile.h"

#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {


// Makes room for `needed` bytes: by doubling, but never beyond the longest
// line taken (a string's own growth would double past it).
void GrowLine(std::string& line, size_t needed)
{
    if (needed <= line.capacity())
        return;
    size_t want = std::min<size_t>(std::max(needed, 2 * line.capacity()), CTextFile::kMaxLineBytes);
    if (want >= 2 * line.capacity()) {
        line.reserve(want);
        return;
    }
    // The limit has cut the doubling short: a capacity of 200 MiB would go to 400 MiB, but `want`
    // is about 256 MiB. A new string reserves that from a small capacity, so its growth rule
    // cannot exceed it.
    std::string bigger;
    bigger.reserve(want);
    bigger = line;
    line.swap(bigger);
}

} // namespace

bool CTextFile::Open(const std::string& fileName, OpenMode mode)
{
    m_lineCounter = 0;
    m_blockBytes = 0;
    // Equal positions force a refill at the first read, and the full m_fill keeps ReadLine from
    // taking the empty buffer for the end of the file.
    m_readPos = m_fill = kBufferSize;
    // The line buffer reads ahead; a position taken behind it must still
    // be there in a stream.
    SetInputLookBehind(kBufferSize);
    return OpenFile(fileName, mode == modeRead);
}

bool CTextFile::CreateForSave(const std::string& fileName)
{
    m_lineCounter = 0;
    m_readPos = m_fill = kBufferSize;
    return CreateFileForSave(fileName);
}

void CTextFile::Close()
{
    CloseFile();
    m_readPos = m_fill = kBufferSize;
}

uint64_t CTextFile::GetFileSize()
{
    return InputSize();
}

uint64_t CTextFile::GetBytesLeft(uint64_t window)
{
    uint64_t unread = m_readPos < m_fill ? m_fill - m_readPos : 0;
    // Unread buffer bytes count towards the window: with 300 unread and a window of 1000, only 700
    // are asked of the input.
    return unread + InputRemaining(window > unread ? window - unread : 0);
}

void CTextFile::ShowLineError(int lineNumber)
{
    if (m_failureShown)
        return;
    ShowErrorWith(FileMessageDetail(m_fileName, 0), kMsgFixLine, lineNumber);
    m_failureShown = true;
}

bool CTextFile::LineTooLong()
{
    ++m_lineCounter;
    ShowErrorWith(FileMessageDetail(m_fileName, kErrorLineTooLong), kMsgFixLine, m_lineCounter);
    m_failureShown = true;
    m_readPos = m_fill = kBufferSize;
    return false;
}

bool CTextFile::ChargeBlockBytes(uint64_t bytes)
{
    uint64_t limit = GetFileSize() * kBlockBytesPerFileByte + kBlockBytesSlack;
    // Testing `bytes` first keeps `limit - bytes` from wrapping below zero. A file of 1000 bytes
    // allows 8000 + 4194304 = 4202304 bytes in total; a refused charge is not added.
    if (bytes > limit || m_blockBytes > limit - bytes)
        return false;
    m_blockBytes += bytes;
    return true;
}

bool CTextFile::Flush()
{
    // Cleared so that the message cannot carry an errno left by an earlier call.
    errno = 0;
    if (!m_file || std::fflush(m_file) != 0) {
        ShowFileError(kMsgCannotSave, m_fileName, m_file ? errno : 0);
        m_failureShown = true;
        return false;
    }
    return true;
}

// Collects pieces until an LF or the end of the file; a 5000-byte line that begins with a fresh
// buffer takes 4096 bytes, then 904. At the end of the file it returns true with an empty line, so
// callers must test for that.
bool CTextFile::ReadLine(std::string& line)
{
    line.clear();
    if (m_failureShown)
        return false;
    if (!m_file)
        return ReadFailed();
    for (;;) {
        if (m_readPos >= m_fill) {
            if (m_fill < kBufferSize)
                break;  // the last read came short: end of file
            size_t got = 0;
            if (!ReadInput(m_buffer, kBufferSize, &got)) {
                m_readPos = m_fill = kBufferSize;
                return ReadFailed();
            }
            // A file of 8192 bytes fills the buffer twice; the third read gets 0, and an m_fill of
            // 0 ends the loop.
            m_fill = static_cast<uint16_t>(got);
            m_readPos = 0;
            continue;
        }
        // Take the rest of the line (or of the buffer) in one piece.
        const char* start = m_buffer + m_readPos;
        size_t avail = m_fill - m_readPos;
        const void* lf = std::memchr(start, '\n', avail);
        size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) + 1 : avail;
        if (line.size() + take > kMaxLineBytes) {
            line.clear();
            line.shrink_to_fit();
            return LineTooLong();
        }
        GrowLine(line, line.size() + take);
        line.append(start, take);
        m_readPos = static_cast<uint16_t>(m_readPos + take);
        if (lf)
            break;
    }
    ++m_lineCounter;
    return true;
}

bool CTextFile::WriteLine(const std::string& text)
{
    return Write(text.data(), static_cast<uint32_t>(text.size())) && Write("\r\n", 2);
}

// True with a short count means the end of the file, so callers compare `*count` with `n`. On
// failure the count stays 0 even if buffered bytes were already copied.
bool CTextFile::Read(void* buffer, uint32_t n, uint32_t* count)
{
    if (count)
        *count = 0;
    if (!m_file)
        return ReadFailed();
    // Bytes still in the line buffer come first.
    uint32_t done = 0;
    auto* out = static_cast<char*>(buffer);
    if (m_readPos < m_fill) {
        uint32_t avail = static_cast<uint32_t>(m_fill - m_readPos);
        uint32_t take = avail < n ? avail : n;
        std::memcpy(out, m_buffer + m_readPos, take);
        m_readPos = static_cast<uint16_t>(m_readPos + take);
        done = take;
    }
    if (done < n) {
        size_t got = 0;
        if (!ReadInput(out + done, n - done, &got))
            return ReadFailed();
        done += static_cast<uint32_t>(got);
    }
    if (count)
        *count = done;
    return true;
}

bool CTextFile::Rewind()
{
    m_readPos = m_fill = kBufferSize;
    m_lineCounter = 0;
    if (!SeekInput(0)) {
        ShowError(kMsgFindFailed, m_fileName.c_str());
        m_failureShown = true;
        return false;
    }
    // A stream goes back to its start once (after the first lines have
    // told what kind of file it is); it need not keep its bytes after that.
    KeepNoInput();
    return true;
}

bool CTextFile::GetReadPosition(uint32_t* position, int* lineNumber)
{
    uint64_t pos = 0;
    if (!TellInput(&pos)) {
        ShowError(kMsgFindFailed, m_fileName.c_str());
        m_failureShown = true;
        return false;
    }
    // The input is ahead of the reader by the unread bytes: after 4096 bytes read and 100 handed
    // out, the position is 4096 - 3996 = 100.
    uint64_t unread = m_readPos < m_fill ? m_fill - m_readPos : 0;
    // The reader may come back here.
    KeepInputFrom(pos - unread);
    if (position)
        *position = static_cast<uint32_t>(pos - unread);
    if (lineNumber)
        *lineNumber = m_lineCounter;
    return true;
}

bool CTextFile::SetReadPosition(uint32_t position, int lineNumber)
{
    m_readPos = m_fill = kBufferSize;
    if (!SeekInput(position)) {
        ShowError(kMsgFindFailed, m_fileName.c_str());
        m_failureShown = true;
        return false;
    }
    m_lineCounter = lineNumber;
    return true;
}

// Field parsing ------------------------------------------------------------

static bool EndsToken(char c)
{
    // A lone LF ends a token too, so that files with Unix line ends read.
    return c == '\r' || c == '\n' || c == '\0';
}

// In "Sheet:3" and a CR, start 0 with ":" gives "Sheet" and 6; start 6 with a tab gives "3" and 7,
// the CR, where a further call returns -1. An empty field before a colon is a valid result.
int GetToken(const std::string& line, int start, const char* delimiter, std::string& token)
{
    token.clear();
    if (start < 0 || static_cast<size_t>(start) >= line.size())
        return -1;
    size_t i = static_cast<size_t>(start);
    if (EndsToken(line[i]))
        return -1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    char delim = delimiter ? delimiter[0] : '\0';
    while (i < line.size()) {
        char c = line[i];
        if (delim != '\0' && c == delim)
            return static_cast<int>(i + 1);
        if (EndsToken(c))
            break;
        token.push_back(c);
        ++i;
    }
    return static_cast<int>(i);
}

static char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool MatchKeyword(const std::string& line, int& position, const char* delimiter, const char* keyword)
{
    std::string token;
    int next = GetToken(line, position, delimiter, token);
    if (next < 0)
        return false;
    // Moves even when the keyword then fails to match, so a caller trying several keywords resets
    // `position` each time.
    position = next;
    size_t n = std::strlen(keyword);
    if (token.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (AsciiUpper(token[i]) != AsciiUpper(keyword[i]))
            return false;
    return true;
}
