// Platform services: file sizes, the data folder, the runtime folder and instance guard, file times.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/identity.h"
#include "base/platform.h"
#include "support/support.h"

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// FileSize codes its answer: a byte count for a file, -1 for a missing path (the empty path
// included) and -2 for a folder.
TEST(Platform, FileSizeTellsFilesFoldersAndMissingPaths) {
    TempDir dir;
    WriteFile(dir / "five", std::string("12345"));
    WriteFile(dir / "empty", std::string());
    EXPECT_EQ(FileSize(dir / "five"), 5);
    EXPECT_EQ(FileSize(dir / "empty"), 0);
    EXPECT_EQ(FileSize(dir / "missing"), -1);
    EXPECT_EQ(FileSize(dir.path()), -2);
    EXPECT_EQ(FileSize(""), -1);
}

// The data folder is the configuration home, then the vendor name, then the application name, with
// a trailing slash. A FileSize of -2 afterwards shows the folder was really made.
TEST(Platform, DataFolderIsCreatedBelowTheConfigHome) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", (dir / "conf").c_str(), 1);
    CreateFolder(dir / "conf");
    EXPECT_EQ(FindDataFolder("Quillon", "lumadex"), dir / "conf/Quillon/lumadex/");
    EXPECT_EQ(FileSize(dir / "conf/Quillon/lumadex"), -2);
    // A second call finds what the first made.
    EXPECT_EQ(FindDataFolder("Quillon", "lumadex"), dir / "conf/Quillon/lumadex/");

    // With XDG_CONFIG_HOME unset, the expected value shows the fallback is $HOME/.config/, with a
    // trailing slash.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(ApplicationDataFolder(), dir / "home/.config/");
}

TEST(Platform, DataFolderIsMadeWithTheMissingFoldersAboveIt) {
    TempDir dir;
    // A configuration home that does not exist yet, several levels deep.
    setenv("XDG_CONFIG_HOME", (dir / "new/account/conf").c_str(), 1);
    // Every missing level from the temporary folder down to the application folder is made.
    EXPECT_EQ(FindDataFolder("Quillon", "lumadex"), dir / "new/account/conf/Quillon/lumadex/");
    EXPECT_EQ(FileSize(dir / "new/account/conf/Quillon/lumadex"), -2);

    // A new account: a home folder without ~/.config.
    unsetenv("XDG_CONFIG_HOME");
    // The home folder exists but has no .config folder, so FindDataFolder must make .config as
    // well.
    CreateFolder(dir / "home");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(FindDataFolder("Quillon", "lumadex"), dir / "home/.config/Quillon/lumadex/");
    EXPECT_EQ(FileSize(dir / "home/.config/Quillon/lumadex"), -2);
}

// The folder is absolute and ends in a slash, so callers can append a file name to it directly.
TEST(Platform, ProgramFolderEndsInSlash) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
}

TEST(Platform, ModificationTimeRoundTripsInLocalSeconds) {
    TempDir dir;
    WriteFile(dir / "f", std::string("x"));
    const std::int64_t when = 1700000000;  // local-time seconds
    // Writing a time and reading it back must give the same number. A missing file reads as -1.
    ASSERT_TRUE(SetFileModificationTime(dir / "f", when));
    EXPECT_EQ(FileModificationTime(dir / "f"), when);
    EXPECT_EQ(FileModificationTime(dir / "missing"), -1);
}

// Where the runtime files go: the session's runtime folder only when it is a real folder of this
// user with mode 0700, else the user's own cache folder; never a name in the shared /tmp.
TEST(RuntimeFolder, OnlyAPrivateFolderOfThisUserIsUsed) {
    // Running as root, chown to another id succeeds, so a skipped case while running as root
    // counts as a failure.
    const bool root = geteuid() == 0;  // can make a folder that belongs to another account
    // The shared /tmp name of older versions is never made; one an older copy left stays as it was.
    const std::string sharedLock = "/tmp/" + MakeTitle() + "-" + std::to_string(getuid()) + ".lock";
    const bool sharedLockBefore = FileExists(sharedLock);
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> runtime;  // the value of XDG_RUNTIME_DIR, "-" unset
        bool used;                                          // the runtime folder is taken
    };
    // mkdir applies the umask, so chmod afterwards sets the exact mode. Under umask 022, mkdir
    // with 0770 would give 0750, and the test would then check the wrong mode.
    const auto folder = [](const TempDir& dir, mode_t mode) {
        mkdir((dir / "run").c_str(), mode);
        chmod((dir / "run").c_str(), mode);
        return dir / "run";
    };
    const Case cases[] = {
        {"private folder", [&](const TempDir& d) { return folder(d, 0700); }, true},
        {"mode 0755", [&](const TempDir& d) { return folder(d, 0755); }, false},
        {"mode 0770", [&](const TempDir& d) { return folder(d, 0770); }, false},
        {"link to a private folder",
         [](const TempDir& d) {
             // The link points at a real 0700 folder, yet it must be refused. RuntimeFolder has to
             // judge the path itself and not what the link leads to.
             mkdir((d / "real").c_str(), 0700);
             symlink((d / "real").c_str(), (d / "run").c_str());
             return d / "run";
         },
         false},
        {"another account's folder",
         [&](const TempDir& d) {
             const std::string run = folder(d, 0700);
             // "-skip" marks a case that this account cannot build, because chown to another id
             // failed.
             if (chown(run.c_str(), 65534, 65534) != 0) return std::string("-skip");
             return run;
         },
         false},
        {"unset", [](const TempDir&) { return std::string("-"); }, false},
        {"empty", [](const TempDir&) { return std::string(); }, false},
        {"relative", [&](const TempDir& d) { folder(d, 0700); return std::string("run"); }, false},
        {"missing", [](const TempDir& d) { return d / "gone"; }, false},
        {"a file", [](const TempDir& d) { WriteFile(d / "run", std::string("x")); return d / "run"; }, false},
    };
    // Each case gets its own temporary folder, so a folder or lock from one case cannot decide the
    // next.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string runtime = c.runtime(dir);
        if (runtime == "-skip") {
            EXPECT_FALSE(root) << c.what;
            std::printf("skipped \"%s\": no second account can own a folder here\n", c.what);
            continue;
        }
        // "-" unsets the variable. The "empty" case instead sets it to an empty string, and that
        // string is refused too.
        if (runtime == "-") unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // The cache home is inside the case's folder, so the fallback folder, cache plus the
        // application's subfolder, is made where the test can inspect it.
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        const std::string expected = c.used ? dir / "run/" : dir / "cache/lumadex/";
        EXPECT_EQ(RuntimeFolder(), expected) << c.what;
        // lstat checks the folder itself, not a link's target. Mode 0700 and owner euid hold
        // whether the folder was taken or made by RuntimeFolder.
        struct stat info {};
        ASSERT_EQ(lstat(expected.c_str(), &info), 0) << c.what;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << c.what;
        EXPECT_EQ(info.st_uid, geteuid()) << c.what;

        // The guard puts its lock file, the title plus ".lock", in the folder that RuntimeFolder
        // chose.
        ASSERT_EQ(AcquireInstanceGuard(MakeTitle()), GuardState::Taken) << c.what;
        EXPECT_TRUE(FileExists(expected + MakeTitle() + ".lock")) << c.what;
        // Releasing here means the next case acquires from a state where no guard is held.
        ReleaseInstanceGuard();
        // A refused runtime folder gets no lock file, and neither does the folder the link points
        // at.
        if (!c.used) {
            EXPECT_FALSE(FileExists(dir / "run/" + MakeTitle() + ".lock")) << c.what << ": the refused folder is left alone";
            EXPECT_FALSE(FileExists(dir / "real/" + MakeTitle() + ".lock")) << c.what;
        }
    }
    EXPECT_EQ(FileExists(sharedLock), sharedLockBefore);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
}

// The user's own folder when there is no runtime folder: made private, or refused when it is a
// link or belongs to another account.
TEST(RuntimeFolder, TheOwnFolderIsMadePrivateOrRefused) {
    // Skipped cases are accepted only when not running as root.
    const bool root = geteuid() == 0;
    struct Case {
        const char* what;
        // Returns false when chmod, symlink or chown cannot be done by this account.
        std::function<bool(const TempDir&)> prepare;  // false: the case cannot be made here
        const char* cacheVariable;                    // the value of XDG_CACHE_HOME below the folder, nullptr unset
        const char* expected;                         // below the folder, nullptr: none can be had
    };
    const Case cases[] = {
        {"cache home missing several levels", [](const TempDir&) { return true; }, "a/b/cache", "a/b/cache/lumadex/"},
        {"no cache home: ~/.cache", [](const TempDir&) { return true; }, nullptr, "home/.cache/lumadex/"},
        {"own folder with mode 0755",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / "cache/lumadex");
             return chmod((d / "cache/lumadex").c_str(), 0755) == 0;
         },
         "cache", "cache/lumadex/"},
        {"a link to a folder elsewhere",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / "cache");
             mkdir((d / "elsewhere").c_str(), 0700);
             return symlink((d / "elsewhere").c_str(), (d / "cache/lumadex").c_str()) == 0;
         },
         "cache", nullptr},
        {"another account's folder",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / "cache/lumadex");
             return chmod((d / "cache/lumadex").c_str(), 0700) == 0 &&
                    chown((d / "cache/lumadex").c_str(), 65534, 65534) == 0;
         },
         "cache", nullptr},
    };
    // The runtime folder is unset, so RuntimeFolder always falls back to the user's own cache
    // folder.
    unsetenv("XDG_RUNTIME_DIR");
    for (const Case& c : cases) {
        TempDir dir;
        if (!c.prepare(dir)) {
            EXPECT_FALSE(root) << c.what;
            std::printf("skipped \"%s\": no second account can own a folder here\n", c.what);
            continue;
        }
        // HOME is set for each case, because the ~/.cache fallback is resolved from it.
        setenv("HOME", (dir / "home").c_str(), 1);
        if (c.cacheVariable) setenv("XDG_CACHE_HOME", (dir / c.cacheVariable).c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        // When no folder can be had, RuntimeFolder returns an empty string and the guard reports
        // Unavailable. No lock file may appear in the link's target or in the other account's
        // folder.
        if (!c.expected) {
            EXPECT_EQ(RuntimeFolder(), "") << c.what;
            EXPECT_EQ(AcquireInstanceGuard(MakeTitle()), GuardState::Unavailable) << c.what;
            EXPECT_FALSE(FileExists(dir / "elsewhere/" + MakeTitle() + ".lock")) << c.what;
            EXPECT_FALSE(FileExists(dir / "cache/lumadex/" + MakeTitle() + ".lock")) << c.what;
            continue;
        }
        // A folder that was 0755 before must be 0700 afterwards, and it must still be a folder,
        // not a link.
        EXPECT_EQ(RuntimeFolder(), dir / c.expected) << c.what;
        struct stat info {};
        ASSERT_EQ(lstat((dir / c.expected).c_str(), &info), 0) << c.what;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << c.what;
    }
    unsetenv("XDG_CACHE_HOME");
}

// The lock itself: exclusive, and never a link, a folder, a pipe or another account's file.
TEST(InstanceGuard, OnlyARegularFileOfThisUserIsLocked) {
    const bool root = geteuid() == 0;
    TempDir outside;
    WriteFile(outside / "precious", std::string("keep"));
    // Only the "held by another copy" case opens this descriptor. It is closed at the end of every
    // iteration.
    int held = -1;  // the other copy's lock
    struct Case {
        const char* what;
        std::function<bool(const std::string& lock)> plant;  // false: the case cannot be made here
        GuardState expected;
    };
    const Case cases[] = {
        {"nothing there", [](const std::string&) { return true; }, GuardState::Taken},
        {"an empty file left by an earlier copy", [](const std::string& l) { WriteFile(l, std::string()); return true; },
         GuardState::Taken},
        {"held by another copy",
         [&](const std::string& l) {
             // flock locks belong to the open file description, so a second open in this same
             // process conflicts with the guard just as another process would.
             held = open(l.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             return held >= 0 && flock(held, LOCK_EX | LOCK_NB) == 0;
         },
         GuardState::HeldByOther},
        {"a link to a file",
         [&](const std::string& l) { return symlink((outside / "precious").c_str(), l.c_str()) == 0; },
         GuardState::Unavailable},
        {"a dangling link",
         [&](const std::string& l) { return symlink((outside / "planted").c_str(), l.c_str()) == 0; },
         GuardState::Unavailable},
        {"a folder", [](const std::string& l) { return mkdir(l.c_str(), 0700) == 0; }, GuardState::Unavailable},
        {"a named pipe", [](const std::string& l) { return mkfifo(l.c_str(), 0600) == 0; }, GuardState::Unavailable},
        {"another account's file",
         [](const std::string& l) {
             WriteFile(l, std::string());
             return chown(l.c_str(), 65534, 65534) == 0;
         },
         GuardState::Unavailable},
    };
    for (const Case& c : cases) {
        TempDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // The lock path is computed the same way the guard forms it inside the runtime folder.
        const std::string lock = runtime / (MakeTitle() + ".lock");
        if (!c.plant(lock)) {
            EXPECT_FALSE(root) << c.what;
            std::printf("skipped \"%s\": no second account can own a file here\n", c.what);
            continue;
        }
        EXPECT_EQ(AcquireInstanceGuard(MakeTitle()), c.expected) << c.what;
        if (c.expected == GuardState::Taken) {
            // A second holder is refused while the guard is held, and let in once it is released.
            const int other = open(lock.c_str(), O_RDWR);
            ASSERT_GE(other, 0) << c.what;
            EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << c.what;
            // After release, the same non-blocking flock on the other descriptor succeeds.
            ReleaseInstanceGuard();
            EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << c.what;
            close(other);
        }
        // Release is called for every case, including refused ones and after the Taken branch has
        // already released.
        ReleaseInstanceGuard();
        if (held >= 0) close(held);
        held = -1;
    }
    // The precious file is unchanged and the dangling link's target was never created, so the
    // guard followed no link.
    EXPECT_EQ(ReadFile(outside / "precious"), "keep");
    EXPECT_FALSE(FileExists(outside / "planted"));
    unsetenv("XDG_RUNTIME_DIR");
}
