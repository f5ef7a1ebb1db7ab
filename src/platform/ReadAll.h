#pragma once
// Reading an open file to its end, never beyond a limit: the buffer grows
// with what arrives, so a FIFO or a device costs no more than it gave.

#include <cerrno>
#include <cstddef>
#include <unistd.h>

// Reads fd until its end or until `limit` bytes are in `bytes` (a
// std::string or std::vector of bytes, emptied first). False on a read
// error, with the error number in *error.
template <class Buffer>
bool ReadAll(int fd, size_t limit, Buffer& bytes, int* error)
{
    constexpr size_t kPiece = 64 * 1024;
    bytes.clear();
    size_t done = 0;
    while (done < limit) {
        if (bytes.size() < done + kPiece)
            bytes.resize(done + kPiece < limit ? done + kPiece : limit);
        ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            bytes.resize(done);
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
}
