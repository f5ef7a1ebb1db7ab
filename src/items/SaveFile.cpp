/*
 * Replaces a file by way of a temporary one. The stream and name from CreateTempBeside go, once
 * the content is written, to either ReplaceWithTemp or DiscardTemp; both close the stream, so it
 * must not be used afterwards.
 */
#include "items/SaveFile.h"

#include "platform/TempFiles.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

FILE* CreateTempBeside(const std::string& target, std::string& tempName)
{
    std::string pattern = target + ".XXXXXX";
    // The X characters are overwritten in place, which needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = MakeTempFile(name.data());
    if (fd < 0)
        return nullptr;
    // mkstemp makes the file private; give it what the old file had, or
    // what a newly created file would get.
    struct stat st {};
    mode_t mode;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    (void)fchmod(fd, mode);
    FILE* file = fdopen(fd, "w+b");
    if (!file) {
        close(fd);
        RemoveTempFile(name.data());
        return nullptr;
    }
    tempName = name.data();
    return file;
}

bool ReplaceWithTemp(FILE* file, const std::string& tempName, const std::string& target)
{
    bool ok = file != nullptr;
    if (file) {
        if (std::fflush(file) != 0 || std::ferror(file))
            ok = false;
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on incomplete content.
        if (ok && fsync(fileno(file)) != 0)
            ok = false;
        if (std::fclose(file) != 0)
            ok = false;
    }
    if (ok && RenameTempFile(tempName.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok)
        RemoveTempFile(tempName.c_str());
    return ok;
}

void DiscardTemp(FILE* file, const std::string& tempName)
{
    if (file)
        std::fclose(file);
    if (!tempName.empty())
        RemoveTempFile(tempName.c_str());
}
