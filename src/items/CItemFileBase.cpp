/*
 * Gives an item file channel one open file, for reading or for saving, and turns failures into
 * shown messages. ReadInput takes a regular file straight from stdio, but a stream through m_kept,
 * which PullStream fills and DropKeptBefore trims. The stream positions keep the order m_keptStart
 * <= m_position <= m_streamRead, and seeking works only inside that span. A save runs from
 * CreateFileForSave over Write to CommitSave or AbandonSave, with m_saving telling that the FILE
 * belongs to m_save.
 */
#include "items/CItemFileBase.h"

#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace {

// The largest value, so that the minimum taken in ReadInput falls on the look-behind position
// instead.
constexpr uint64_t kNoMark = UINT64_MAX;
// A stream is read in pieces of at most this much.
constexpr size_t kStreamPiece = 1u << 20;

} // namespace

CItemFileBase::~CItemFileBase()
{
    CloseFile();
}

bool CItemFileBase::OpenFile(const std::string& fileName, bool forRead)
{
    CloseFile();
    m_fileName = fileName;
    m_failureShown = false;
    m_readError = 0;
    m_stream = false;
    m_kept.clear();
    m_keptStart = m_streamRead = m_position = m_fileSize = 0;
    // A mark of 0 keeps a stream's bytes from the start until KeepInputFrom or KeepNoInput moves
    // it.
    m_mark = 0;
    m_streamEnd = false;
    m_file = std::fopen(fileName.c_str(), forRead ? "rbe" : "w+be");
    // Taken at once, because the calls below may change errno before the message is shown.
    int error = errno;
    struct stat st {};
    if (m_file && ::fstat(::fileno(m_file), &st) == 0) {
        m_stream = !S_ISREG(st.st_mode);
        if (!m_stream)
            m_fileSize = static_cast<uint64_t>(st.st_size);
        // Records are a few bytes each, and a pipe gives small pieces:
        // larger reads cost fewer calls.
        std::setvbuf(m_file, nullptr, _IOFBF, 64 * 1024);
        // Opening a directory for reading can succeed and fail only at the first read, so it is
        // refused here with a clear reason.
        if (S_ISDIR(st.st_mode)) {
            std::fclose(m_file);
            m_file = nullptr;
            error = EISDIR;
        }
    }
    if (!m_file) {
        ShowFileError(kMsgCannotOpen, fileName, error);
        m_failureShown = true;
        return false;
    }
    return true;
}

bool CItemFileBase::CreateFileForSave(const std::string& fileName)
{
    CloseFile();
    m_fileName = fileName;
    m_failureShown = false;
    m_stream = false;
    if (!m_save.Begin(fileName)) {
        ShowFileError(m_save.MessageFor(kMsgCannotOpen, kMsgCannotSave), fileName, m_save.Error());
        m_failureShown = true;
        return false;
    }
    // From here on CloseFile has to go through AbandonSave: the FILE is m_save's and must not be
    // closed with fclose.
    m_saving = true;
    m_file = m_save.File();
    m_tempName = m_save.TempName();
    return true;
}

bool CItemFileBase::CommitSave()
{
    m_file = nullptr;
    m_tempName.clear();
    // Cleared before Commit, so that a later CloseFile or the destructor does not abandon a save
    // that has already ended.
    bool saving = m_saving;
    m_saving = false;
    if (!saving || !m_save.Commit()) {
        ShowFileError(kMsgCannotSave, m_fileName, saving ? m_save.Error() : 0);
        m_failureShown = true;
        return false;
    }
    return true;
}

void CItemFileBase::AbandonSave()
{
    m_save.Abandon();
    m_saving = false;
    m_file = nullptr;
    m_tempName.clear();
}

void CItemFileBase::CloseFile()
{
    // Closing without CommitSave throws the save away; it never commits it.
    if (m_saving) {
        AbandonSave();
        return;
    }
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_kept.clear();
    // clear alone would keep the capacity, which may be large after a long stream.
    m_kept.shrink_to_fit();
}

bool CItemFileBase::ReadFailed()
{
    // m_readError is still 0 when the input merely ended too early, as in ReadExact; the message
    // is then given error 0.
    ShowFileError(kMsgCannotLoad, m_fileName, m_readError);
    m_failureShown = true;
    return false;
}

bool CItemFileBase::Write(const void* buffer, uint32_t n)
{
    bool ok;
    int error = 0;
    if (m_saving) {
        ok = m_save.Write(buffer, n);
        error = m_save.Error();
    } else {
        // Cleared first, so that a short write which sets no errno does not report an older error.
        errno = 0;
        ok = m_file && (n == 0 || std::fwrite(buffer, 1, n, m_file) == n);
        error = m_file ? errno : EBADF;
    }
    if (!ok) {
        ShowFileError(kMsgCannotSave, m_fileName, error);
        m_failureShown = true;
    }
    return ok;
}

// --- Reading -------------------------------------------------------------

bool CItemFileBase::ReadExact(void* buffer, uint32_t n)
{
    uint32_t count = 0;
    if (!Read(buffer, n, &count))
        return false;
    if (count < n)
        return ReadFailed();
    return true;
}

// Returns 0 at the end, on an error and beyond the limit alike; callers tell these apart by
// m_readError.
size_t CItemFileBase::PullStream(size_t n)
{
    if (m_streamEnd || m_readError)
        return 0;
    // One byte beyond the limit tells an input that goes on from one that
    // ends right there.
    if (m_streamRead > kMaxStreamBytes) {
        m_readError = kErrorTooLarge;
        return 0;
    }
    // With a limit of 100 and 98 bytes taken, a request for 50 is cut to 3; if all 3 arrive, the
    // next call refuses the input.
    n = static_cast<size_t>(std::min<uint64_t>(n, kMaxStreamBytes + 1 - m_streamRead));
    size_t old = m_kept.size();
    m_kept.resize(old + n);
    errno = 0;
    size_t got = std::fread(m_kept.data() + old, 1, n, m_file);
    m_kept.resize(old + got);
    m_streamRead += got;
    // fread comes back short only at the end of the input or on an error.
    if (got < n) {
        if (std::ferror(m_file))
            m_readError = errno != 0 ? errno : EIO;
        else
            m_streamEnd = true;
    }
    return got;
}

void CItemFileBase::DropKeptBefore(uint64_t position)
{
    uint64_t base = m_streamRead - m_kept.size(); // where m_kept[0] stands
    if (position > m_streamRead)
        position = m_streamRead;
    // The start only moves forward. It may run ahead of m_kept[0], as dropped bytes stay in the
    // vector until the erase below.
    if (position > m_keptStart)
        m_keptStart = position;
    // The bytes go once they are half of what is held, so each is moved
    // at most about once.
    size_t dead = static_cast<size_t>(m_keptStart - base);
    // With 10000 bytes held, 4500 dead ones wait, while 6000 are erased and the remaining 4000
    // move to the front.
    if (dead >= 4096 && dead >= m_kept.size() / 2)
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(dead));
}

bool CItemFileBase::ReadInput(void* buffer, size_t n, size_t* got)
{
    *got = 0;
    if (!m_file) {
        m_readError = EBADF;
        return false;
    }
    if (!m_stream) {
        errno = 0;
        size_t done = n ? std::fread(buffer, 1, n, m_file) : 0;
        *got = done;
        m_position += done;
        if (done < n && std::ferror(m_file)) {
            m_readError = errno != 0 ? errno : EIO;
            return false;
        }
        return true;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < n) {
        // Bytes already pulled are served first, as after a seek back. With 100 bytes taken and 60
        // held, m_kept[0] is byte 40, so position 70 is found at index 30.
        if (m_position < m_streamRead) {
            uint64_t base = m_streamRead - m_kept.size();
            size_t take = static_cast<size_t>(std::min<uint64_t>(m_streamRead - m_position, n - done));
            std::memcpy(out + done, m_kept.data() + (m_position - base), take);
            m_position += take;
            done += take;
            continue;
        }
        if (PullStream(std::min(n - done, kStreamPiece)) == 0)
            break;
    }
    *got = done;
    // The inner minimum keeps the subtraction from wrapping: at position 10 with a look-behind of
    // 64 the result is 0.
    uint64_t behind = m_position - std::min<uint64_t>(m_position, m_lookBehind);
    DropKeptBefore(std::min(m_mark, behind));
    // An error after all n bytes were delivered is not reported yet; PullStream then gives nothing
    // more and a later read fails.
    return done == n || m_readError == 0;
}

bool CItemFileBase::TellInput(uint64_t* position)
{
    *position = m_position;
    return m_file != nullptr;
}

bool CItemFileBase::SeekInput(uint64_t position)
{
    if (!m_file)
        return false;
    if (m_stream) {
        if (position < m_keptStart || position > m_streamRead)
            return false;
        m_position = position;
        return true;
    }
    if (position > static_cast<uint64_t>(LONG_MAX) || std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    // fseek clears the end-of-file mark but not the error mark, which would make ReadInput take a
    // later short read for a failure.
    std::clearerr(m_file);
    m_position = position;
    return true;
}

void CItemFileBase::KeepInputFrom(uint64_t position)
{
    // Bytes before m_keptStart are gone, so the mark cannot lie there. Nothing is dropped until
    // the next ReadInput.
    m_mark = std::max(position, m_keptStart);
}

void CItemFileBase::KeepNoInput()
{
    m_mark = kNoMark;
}

uint64_t CItemFileBase::InputSize()
{
    if (m_stream)
        return m_streamRead;
    return m_file ? m_fileSize : 0;
}

uint64_t CItemFileBase::InputRemaining(uint64_t window)
{
    if (!m_file)
        return 0;
    if (!m_stream)
        return m_position < m_fileSize ? m_fileSize - m_position : 0;
    // Reads ahead into m_kept without moving m_position. With a window of 100 and 30 bytes ahead,
    // 70 more are asked for; the loop also stops when the stream gives nothing.
    while (m_streamRead - m_position < window) {
        uint64_t missing = window - (m_streamRead - m_position);
        if (PullStream(static_cast<size_t>(std::min<uint64_t>(missing, kStreamPiece))) == 0)
            break;
    }
    return m_streamRead - m_position;
}
