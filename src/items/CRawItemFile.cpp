/*
 * Reads and writes byte groups framed by a colon in front and a checksum behind. ReadPacket and
 * WritePacket handle a group in one call; ReadPart and WritePart can spread it over several, with
 * m_checksum carrying the running sum from the partFirst call to the partLast one. All bytes pass
 * through ReadExact and WriteExact of the base class, which show their own messages, while
 * BadFormat reports wrong framing.
 */
#include "items/CRawItemFile.h"

#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <vector>

namespace {

// Blocks this long or longer are summed plainly into a packet's checksum,
// shorter ones by their two's complement; files written so depend on it.
constexpr uint32_t kLongPart = 32767;

// Fuzz builds take any checksum, so that mutated files reach the readers
// behind the framing (anyone can make a file with right sums).
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kCheckSums = false;
#else
constexpr bool kCheckSums = true;
#endif

// How far Remaining looks ahead in an input of unknown size: beyond the
// largest part a reader checks for (a 16 MiB block with its framing).
constexpr uint64_t kLookAhead = (16u << 20) + (64u << 10);

// Sums modulo 256: 200 and 100 give 44.
uint8_t ByteSum(const uint8_t* bytes, uint32_t n)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

} // namespace

void CRawItemFile::ResetReading()
{
    m_checksum = 0;
}

bool CRawItemFile::Open(const std::string& fileName, OpenMode mode)
{
    ResetReading();
    return OpenFile(fileName, mode == modeRead);
}

bool CRawItemFile::CreateForSave(const std::string& fileName)
{
    ResetReading();
    return CreateFileForSave(fileName);
}

void CRawItemFile::Close()
{
    CloseFile();
    ResetReading();
}

// On a stream this tries to fill the look-ahead and so may wait for input; on a regular file it is
// a subtraction. AtEnd does the same.
uint64_t CRawItemFile::Remaining()
{
    return InputRemaining(kLookAhead);
}

bool CRawItemFile::AtEnd()
{
    return Remaining() == 0;
}

bool CRawItemFile::BadFormat()
{
    ShowError(kMsgBadFormat, m_fileName.c_str());
    return false;
}

bool CRawItemFile::ReadPacket(uint8_t* buffer, uint16_t n, uint16_t already)
{
    if (already == 0) {
        uint8_t colon = 0;
        if (!ReadExact(&colon, 1))
            return false;
        if (colon != ':')
            return BadFormat();
    }
    // The clamp keeps n - already from going negative. Bytes already in the buffer still count in
    // the sum below.
    if (already > n)
        already = n;
    if (n > already && !ReadExact(buffer + already, n - already))
        return false;
    uint8_t check = 0;
    if (!ReadExact(&check, 1))
        return false;
    // Bytes 1 and 2 with checksum 253 add up to 256, which is 0 in 8 bits.
    if (kCheckSums && static_cast<uint8_t>(ByteSum(buffer, n) + check) != 0)
        return BadFormat();
    return true;
}

bool CRawItemFile::WritePacket(const uint8_t* buffer, uint16_t n)
{
    // The two's complement of the sum: bytes 10 and 20 give 226, and 30 + 226 is 0 in 8 bits.
    uint8_t check = static_cast<uint8_t>(-ByteSum(buffer, n));
    return WriteExact(":", 1) && WriteExact(buffer, n) && WriteExact(&check, 1);
}

bool CRawItemFile::ReadPart(uint8_t* buffer, uint32_t length, int flags, uint32_t unsummed)
{
    if (flags & partFirst) {
        uint8_t colon = 0;
        if (!ReadExact(&colon, 1))
            return false;
        if (colon != ':')
            return BadFormat();
        m_checksum = 0;
    }
    if (length >= kLongPart) {
        // Long parts go through a work buffer in pieces of 32767 bytes.
        std::vector<uint8_t> work(kLongPart);
        uint32_t done = 0;
        uint8_t sum = 0;
        while (done < length) {
            // A length of 40000 is read as 32767 and then 7233 bytes; the caller's buffer gets a
            // piece only once it has been read completely.
            uint32_t piece = length - done < kLongPart ? length - done : kLongPart;
            if (!ReadExact(work.data(), piece))
                return false;
            for (uint32_t i = 0; i < piece; ++i)
                buffer[done + i] = work[i];
            sum = static_cast<uint8_t>(sum + ByteSum(work.data(), piece));
            done += piece;
        }
        m_checksum = static_cast<uint8_t>(m_checksum + sum);
    } else {
        if (length > 0 && !ReadExact(buffer, length))
            return false;
        // The first `unsummed` bytes are read but left out of the checksum, at most the whole
        // part. A long part sums all its bytes.
        uint32_t skip = unsummed < length ? unsummed : length;
        m_checksum = static_cast<uint8_t>(m_checksum - ByteSum(buffer + skip, length - skip));
    }
    if (flags & partLast) {
        // The length of the last part alone decides the form. Bytes 1 and 2 in a short part leave
        // 253 in m_checksum, stored as it is; a long part with sum 3 leaves 3, stored negated as
        // 253. WritePart follows the same rule, so both must change together.
        uint8_t expected = length >= kLongPart ? static_cast<uint8_t>(-m_checksum) : m_checksum;
        uint8_t check = 0;
        if (!ReadExact(&check, 1))
            return false;
        if (kCheckSums && check != expected)
            return BadFormat();
    }
    return true;
}

bool CRawItemFile::WritePart(const uint8_t* buffer, uint32_t length, int flags)
{
    if (flags & partFirst) {
        if (!WriteExact(":", 1))
            return false;
        m_checksum = 0;
    }
    if (length > 0 && !WriteExact(buffer, length))
        return false;
    uint8_t sum = ByteSum(buffer, length);
    if (length >= kLongPart)
        m_checksum = static_cast<uint8_t>(m_checksum + sum);
    else
        m_checksum = static_cast<uint8_t>(m_checksum - sum);
    // The checksum covers every part since the last partFirst call, so parts have to be written in
    // the order they are read.
    if (flags & partLast) {
        uint8_t check = length >= kLongPart ? static_cast<uint8_t>(-m_checksum) : m_checksum;
        if (!WriteExact(&check, 1))
            return false;
    }
    return true;
}

bool CRawItemFile::Read(void* buffer, uint32_t n, uint32_t* count)
{
    if (count)
        *count = 0;
    size_t got = 0;
    // Fewer bytes at the end of the input are still a success; only a real read error shows the
    // message.
    if (!ReadInput(buffer, n, &got))
        return ReadFailed();
    if (count)
        *count = static_cast<uint32_t>(got);
    return true;
}
