/*
 * Turns an error number into a reason text through a table and builds the detail lines that
 * ShowFileError adds below a message.
 */
#include "platform/FileErrors.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <cerrno>

namespace {

struct Reason {
    int error;
    long id;
};

// The first match wins. The program's own reasons are negative and so cannot collide with errno
// values, which are positive.
const Reason kReasons[] = {
    {ENOSPC, 6956},
    {EACCES, 6957},
    {EPERM, 6957},
    {ENOENT, 6958},
    {EROFS, 6959},
    {EDQUOT, 6961},
    {EIO, 6962},
    {EISDIR, 6963},
    {ENOTDIR, 6964},
    {ENAMETOOLONG, 6965},
    {kErrorNotRegularFile, 6966},
    {ENXIO, 6966}, // a FIFO nobody reads, a device that is not there
    {EFBIG, 6967},
    {kErrorTooLarge, 6967},
    {ELOOP, 6968},
    {kErrorLineTooLong, 6969},
};

} // namespace

std::string FileErrorReason(int error)
{
    if (error == 0)
        return std::string();
    for (const Reason& r : kReasons)
        if (r.error == error)
            return FormatMessage(r.id);
    return FormatMessage(kMsgOtherError, error);
}

std::string FileMessageDetail(const std::string& path, int error)
{
    std::string detail;
    if (!path.empty())
        detail = FormatMessage(kMsgFileLine, path.c_str());
    if (error != 0) {
        if (!detail.empty())
            detail += '\n';
        detail += FormatMessage(kMsgReasonLine, FileErrorReason(error).c_str());
    }
    return detail;
}

int ShowFileError(long id, const std::string& path, int error)
{
    // The path is left out of the detail because the message text already names the file through
    // its %s.
    return ShowErrorWith(FileMessageDetail(std::string(), error), id, path.c_str());
}
