// The save routine itself: what it refuses before anything is opened, and
// what of the old file it keeps. (Every writer's use of it: the writers'
// table in tests/items.)

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the direct entries of a folder, hidden ones included, so a leftover temporary file shows
// up as one too many. The {} is the default-constructed end iterator.
size_t EntryCount(const std::string& dir)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

} // namespace

TEST(SaveFile, WhatIsNoRegularFileIsRefusedWithoutBeingOpened)
{
    CTempDir dir;
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0755), 0);
    // A FIFO nobody reads: opening it to write would wait for ever.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    // Replacing a device through a link (as root) would destroy it.
    ASSERT_EQ(::symlink("/dev/null", dir.File("null.cat").c_str()), 0);
    // The two links point at each other, so resolving either one ends in ELOOP.
    ASSERT_EQ(::symlink("loop.b", dir.File("loop.a").c_str()), 0);
    ASSERT_EQ(::symlink("loop.a", dir.File("loop.b").c_str()), 0);
    struct Case {
        std::string path;
        CSaveFile::Stage stage;
        int error;
    } cases[] = {
        {dir.File("folder"), CSaveFile::stageRefused, EISDIR},
        {dir.File("folder/"), CSaveFile::stageRefused, EISDIR},
        {dir.File("fifo"), CSaveFile::stageRefused, kErrorNotRegularFile},
        {dir.File("null.cat"), CSaveFile::stageRefused, kErrorNotRegularFile},
        {dir.File("loop.a"), CSaveFile::stageCreate, ELOOP},
        {dir.File("none/x.cat"), CSaveFile::stageCreate, ENOENT},
        {"", CSaveFile::stageCreate, ENOENT},
    };
    // A refused target and a failed creation are told apart by stage. MessageFor returns its first
    // id for stageCreate and its second for the refusals, so "none/x.cat" gives 6000 and the FIFO
    // gives 6002.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CSaveFile save;
        EXPECT_FALSE(save.Begin(c.path));
        EXPECT_EQ(save.FailedStage(), c.stage);
        EXPECT_EQ(save.Error(), c.error);
        EXPECT_EQ(save.File(), nullptr);
        EXPECT_EQ(save.MessageFor(6000, 6002), c.stage == CSaveFile::stageCreate ? 6000 : 6002);
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The five are folder, fifo, null.cat, loop.a and loop.b: no failed Begin left a file behind
    // or created "none".
    EXPECT_EQ(EntryCount(dir.Path()), 5u);
}

TEST(SaveFile, NothingIsReplacedUntilTheCommitAndAFailedStepLeavesNoTrace)
{
    CTempDir dir;
    const std::string path = dir.File("doc.cat");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    {
        CSaveFile save;
        ASSERT_TRUE(save.Begin(path));
        EXPECT_TRUE(save.Replaces());
        ASSERT_TRUE(save.Write("new", 3));
        // Written bytes are not visible under the real name before Commit.
        EXPECT_EQ(ReadFileBytes(path), "old");
        // Dropped without a commit: the old file stays, the temporary goes.
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);

    CSaveFile failing;
    ASSERT_TRUE(failing.Begin(path));
    // Makes the write below fail with EIO. The fault is not reset by hand, yet the writes of fresh
    // further down must succeed.
    SetSaveFault(EIO);
    EXPECT_FALSE(failing.Write("new", 3));
    EXPECT_FALSE(failing.Commit());  // after a failed write, never renamed
    // The stage and error still describe the failed write, although Commit was called after it.
    EXPECT_EQ(failing.FailedStage(), CSaveFile::stageWrite);
    EXPECT_EQ(failing.Error(), EIO);
    EXPECT_EQ(ReadFileBytes(path), "old");
    // The object failing is still alive here, so the temporary was removed by the failure itself
    // and not by the destructor.
    EXPECT_EQ(EntryCount(dir.Path()), 1u);

    CSaveFile fresh;
    ASSERT_TRUE(fresh.Begin(dir.File("new.cat")));
    // Nothing exists under this name yet, so there is no old file to replace.
    EXPECT_FALSE(fresh.Replaces());
    ASSERT_TRUE(fresh.Write("x", 1));
    ASSERT_TRUE(fresh.Commit());
    EXPECT_EQ(ReadFileBytes(dir.File("new.cat")), "x");
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

TEST(SaveFile, TheOwnerOfTheOldFileStaysWhenRootSavesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    CTempDir dir;
    const std::string path = dir.File("theirs.cat");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    // Gives the file an owner and group other than root's 0, so a change of owner can be noticed.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    CSaveFile save;
    ASSERT_TRUE(SaveWholeFile(save, path, "new", 3));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A file newly created by root would normally belong to user 0, so 65534 here shows that the
    // old owner was carried over to the saved file.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(ReadFileBytes(path), "new");
}
