// Folder texts: every spelling of one folder has one normal form, and the recent folders read
// from config.ini keep one entry per folder.
#include <gtest/gtest.h>

#include "settings/configuration.h"
#include "settings/folder_texts.h"
#include "settings/settings.h"
#include "support/support.h"

TEST(NormalFolderText, GivesOneSpellingPerFolder) {
    struct Case {
        const char* typed;
        const char* normal;
    };
    const Case cases[] = {
        {"/home/ann/out", "/home/ann/out/"},
        {"/home/ann/out/", "/home/ann/out/"},
        {"/home//ann///out//", "/home/ann/out/"},
        {"/home/./ann/out/.", "/home/ann/out/"},
        {"//home/ann/./out", "/home/ann/out/"},
        {"/Home/Ann/OUT", "/Home/Ann/OUT/"},  // letter case is kept
        {"/home/ann/../out", "/home/ann/../out/"},  // ".." names another folder only through links
        {"/home/ann/.out", "/home/ann/.out/"},
        {"/home/ann/out./", "/home/ann/out./"},
        {"./out", "out/"},
        {"out", "out/"},
        {"/", "/"},
        {"//./", "/"},
        {".", "./"},
        {"./", "./"},
        {"", ""},
        {"/mnt/my pictures/", "/mnt/my pictures/"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalFolderText(c.typed), c.normal) << c.typed;
}

TEST(SameFolderText, ComparesNormalFormsWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"/tmp/out", "/tmp/out/", true},
        {"/tmp/out/", "/TMP/OUT", true},
        {"/tmp/./out", "/tmp//out/", true},
        {"/tmp/caf\xC3\xA9/", "/TMP/CAF\xC3\x89", true},
        {"/tmp/out/", "/tmp/out2/", false},
        {"/tmp/out", "tmp/out", false},
        {"", "/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameFolderText(c.a, c.b), c.same) << c.a << " | " << c.b;
}

TEST(TidyFolderList, KeepsTheFirstSpellingOfEachFolderInOrder) {
    struct Case {
        const char* list;
        const char* tidy;
    };
    const Case cases[] = {
        {"/p/out\t/p/out/", "/p/out/"},
        {"/p/out/\t/q/\t/p//out\t/p/./out/\t/P/OUT/\t/q", "/p/out/\t/q/"},
        {" /a/ \t\t  \t/b", "/a/\t/b/"},
        {"/a/\t/b/\t/c/", "/a/\t/b/\t/c/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TidyFolderList(c.list), c.tidy) << c.list;
}

TEST(TidyFolderList, RunsWhenConfigurationIsRead) {
    testing_support::TempDir dir;
    const std::string saved = ConfigurationPath;
    ConfigurationPath = dir / "config.ini";
    testing_support::WriteFile(ConfigurationPath,
                               "[File]\r\nRecent Out Folders = /home/ann/out\t/home/ann/out/\t/tmp//x\t/tmp/x/\r\n");
    LoadConfiguration();
    ConfigurationPath = saved;
    EXPECT_EQ(Settings.file.recentOutFolders, "/home/ann/out/\t/tmp/x/");
}
