// Replacing files through their own descriptor and reading regular files of bounded size, with
// links and pipes planted the way another account sharing the folder would plant them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/safe_file.h"
#include "support/support.h"

using namespace testing_support;

namespace {

// The names are sorted so the comparison with an expected vector does not depend on directory
// order. Any leftover temporary file shows up as an extra name.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// lstat reports the link itself rather than its target.
bool IsLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Returns only the permission bits, and 0 for a missing path.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Both ways of making the new file: unnamed where the file system allows it, and named.
class SafeFile : public testing::TestWithParam<bool> {
protected:
    // The parameter chooses, through a global, whether the unnamed way may be used. TearDown
    // restores the default and removes the hook so that tests outside this suite are not affected.
    void SetUp() override { SafeFileUnnamedAllowed = GetParam(); }
    void TearDown() override {
        SafeFileUnnamedAllowed = true;
        SafeFileCreatedHook = nullptr;
    }
    TempDir dir;
};

// What the planting hook does, and where.
enum class Plant { LinkAtTarget, LinkAtTemporary };
// The hook's state lives in globals, set for each case before the hook is installed.
Plant Planting;
std::string Victim;
std::string Target;
int HookCalls = 0;

// The hook receives the folder and the temporary name. An empty name, which the check below
// allows, leaves nothing to swap.
void PlantLink(const std::string& folder, const std::string& temporary) {
    ++HookCalls;
    if (Planting == Plant::LinkAtTarget) {
        // The target is replaced by a link to the victim after the new file exists but before it
        // is moved into place.
        std::filesystem::remove(Target);
        std::filesystem::create_symlink(Victim, Target);
    } else if (!temporary.empty()) {
        // Someone who may delete in the folder swaps the new file for a link to the victim.
        const std::string path = folder + "/" + temporary;
        std::filesystem::remove(path);
        std::filesystem::create_symlink(Victim, path);
    }
}

TEST_P(SafeFile, CreatesAndReplacesAndLeavesNoTemporaryFile) {
    // The second text is longer than the first, so a stale tail would show if the old file were
    // overwritten instead of replaced.
    ASSERT_TRUE(WriteFileReplacing(dir / "a.txt", std::string_view("first")));
    EXPECT_EQ(ReadFile(dir / "a.txt"), "first");
    ASSERT_TRUE(WriteFileReplacing(dir / "a.txt", std::string_view("second, longer")));
    EXPECT_EQ(ReadFile(dir / "a.txt"), "second, longer");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST_P(SafeFile, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    WriteFile(dir / "a.txt", "old");
    // The writer returns false after writing part of the data. The save must then fail, keep the
    // old text and remove its new file.
    EXPECT_FALSE(WriteFileReplacing(dir / "a.txt", [](int fd) { return WriteAll(fd, "half") && false; }));
    EXPECT_EQ(ReadFile(dir / "a.txt"), "old");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"a.txt"});
    // A missing parent folder fails, and so does a path that names a folder.
    EXPECT_FALSE(WriteFileReplacing(dir / "missing/a.txt", std::string_view("x")));
    EXPECT_FALSE(WriteFileReplacing(dir.path(), std::string_view("x")));  // no file name
}

TEST_P(SafeFile, ALinkPlantedBetweenCreationAndWriteIsNeverFollowed) {
    const struct { Plant plant; bool saved; } cases[] = {
        // A link at the target is replaced by the new file.
        {Plant::LinkAtTarget, true},
        // A new file swapped for a link is not moved into place (only a named one can be).
        {Plant::LinkAtTemporary, GetParam()},
    };
    // A fresh folder for each case, so a link from one case cannot reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.plant));
        TempDir folder;
        Victim = folder / "victim";
        Target = folder / "out.jpg";
        WriteFile(Victim, "precious");
        chmod(Victim.c_str(), 0600);
        Planting = c.plant;
        HookCalls = 0;
        SafeFileCreatedHook = PlantLink;
        // With LinkAtTemporary, only the named way has a name that can be swapped, so the save
        // then fails. The unnamed way succeeds.
        EXPECT_EQ(WriteFileReplacing(Target, std::string_view("picture data")), c.saved);
        SafeFileCreatedHook = nullptr;
        // The hook ran exactly once, so the planting really happened between creation and the
        // move.
        EXPECT_EQ(HookCalls, 1);
        // The victim keeps both its bytes and its mode: the save neither wrote through the link
        // nor changed its permissions.
        EXPECT_EQ(ReadFile(Victim), "precious");
        EXPECT_EQ(ModeOf(Victim), 0600u);
        if (c.saved) {
            EXPECT_FALSE(IsLink(Target));
            EXPECT_EQ(ReadFile(Target), "picture data");
        }
    }
}

TEST_P(SafeFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    // Under umask 022, a new file gets 0666 & ~022 = 0644, while replaced files keep their old
    // mode. The old umask is restored at the end.
    const mode_t saved = umask(022);
    const struct { const char* name; mode_t before; mode_t after; } cases[] = {
        {"private.jpg", 0600, 0600},
        {"shared.jpg", 0664, 0664},
        {"odd.jpg", 0604, 0604},
        {"new.jpg", 0, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before != 0) {
            WriteFile(dir / c.name, "old");
            chmod((dir / c.name).c_str(), c.before);
        }
        ASSERT_TRUE(WriteFileReplacing(dir / c.name, std::string_view("new")));
        EXPECT_EQ(ModeOf(dir / c.name), c.after);
    }
    umask(saved);
}

TEST_P(SafeFile, TheLongestLegalNameSaves) {
    // The temporary name does not grow with the target's: 255 bytes is the limit of a name.
    for (const std::size_t length : {240u, 244u, 255u}) {
        // The name is length - 4 'n' bytes plus ".jpg", so its length is exactly length.
        const std::string name = std::string(length - 4, 'n') + ".jpg";
        // Each name is saved twice, once creating and once replacing. Exactly three files remain
        // afterwards.
        ASSERT_TRUE(WriteFileReplacing(dir / name, std::string_view("x"))) << length;
        ASSERT_TRUE(WriteFileReplacing(dir / name, std::string_view("y"))) << length;
        EXPECT_EQ(ReadFile(dir / name), "y");
    }
    EXPECT_EQ(FolderEntries(dir.path()).size(), 3u);
}

TEST_P(SafeFile, SeveralThreadsSaveAtOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // Eight threads each make 50 saves over ten names (i % 10), so many saves hit the same name at
    // once. Every save must succeed, and only the ten targets may remain.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                if (!WriteFileReplacing(dir / ("f" + std::to_string(i % 10) + ".txt"), "thread " + std::to_string(t)))
                    ++failures;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(FolderEntries(dir.path()).size(), 10u);
}

// The parameter becomes the "Unnamed" or "Named" suffix of each test name.
INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, SafeFile, testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST(SafeFileRewrite, WritesARegularFileInPlaceButNeverThroughALink) {
    TempDir dir;
    WriteFile(dir / "config.ini", "a much longer old text");
    // The new text is shorter than the old one, so reading back exactly "new" shows the file was
    // truncated.
    EXPECT_TRUE(RewriteFileInPlace(dir / "config.ini", "new"));
    EXPECT_EQ(ReadFile(dir / "config.ini"), "new");
    WriteFile(dir / "victim", "precious");
    std::filesystem::create_symlink(dir / "victim", dir / "link.ini");
    // The link is refused and the victim is untouched. A missing file is not created either.
    EXPECT_FALSE(RewriteFileInPlace(dir / "link.ini", "new"));
    EXPECT_EQ(ReadFile(dir / "victim"), "precious");
    EXPECT_FALSE(RewriteFileInPlace(dir / "missing.ini", "new"));
}

TEST(SafeFileRead, ReadsOnlyRegularFilesUpToTheLimitWithoutWaiting) {
    TempDir dir;
    WriteFile(dir / "small", "[CLI]\n");
    std::filesystem::create_symlink(dir / "small", dir / "link");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    WriteFile(dir / "limit", std::string(1000, 'x'));
    // A large file costs nothing to make: a hole.
    WriteFile(dir / "huge", "");
    // 200 * 1024 * 1024 = 209715200 bytes, far above the 1000-byte limit used below. A file of
    // exactly 1000 bytes still reads.
    ASSERT_EQ(truncate((dir / "huge").c_str(), 200 * 1024 * 1024), 0);
    const struct { std::string path; FileRead result; std::string bytes; } cases[] = {
        {dir / "small", FileRead::Read, "[CLI]\n"},
        {dir / "link", FileRead::Read, "[CLI]\n"},  // a link to a regular file is followed
        {dir / "limit", FileRead::Read, std::string(1000, 'x')},
        {dir / "missing", FileRead::Missing, ""},
        {dir.path(), FileRead::NotRegular, ""},
        {dir / "pipe", FileRead::NotRegular, ""},  // no writer: a blocking open would hang
        {"/dev/zero", FileRead::NotRegular, ""},
        {dir / "huge", FileRead::TooLarge, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadRegularFile(c.path, 1000, bytes), c.result);
        // The two-second bound catches an open of the pipe that would wait for a writer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(bytes, c.bytes);
        struct stat info {};
        const int fd = OpenRegularFile(c.path, &info);
        // OpenRegularFile succeeds for a too-large file as well, so the size limit is applied only
        // by ReadRegularFile.
        EXPECT_EQ(fd >= 0, c.result == FileRead::Read || c.result == FileRead::TooLarge);
        if (fd >= 0) close(fd);
    }
}

}  // namespace
