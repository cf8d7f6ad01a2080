// The filename mask and the final output path are kept below the output folder.
#include <gtest/gtest.h>

#include "engine/mask_check.h"

TEST(MaskCheck, RefusesMasksThatClimbOrStartAtTheRoot) {
    const struct { const char* mask; bool inside; } cases[] = {
        {"%filename%.%ext%", true},
        {"", true},
        {"%yyyy%/%mm%/%filename%.%ext%", true},  // sub-folders below the output folder
        {"./%filename%.%ext%", true},
        {"..%filename%.%ext%", true},            // dots inside a name are a name
        {"%filename%...%ext%", true},
        {"a/..b/%n%.%ext%", true},
        {"../../escaped_%filename%.%ext%", false},
        {"..", false},
        {"sub/../../%filename%.%ext%", false},
        {"sub/..", false},
        {"/home/someone/.bashrc", false},
        {"//%filename%.%ext%", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FilenameMaskStaysInside(c.mask), c.inside) << c.mask;
}

TEST(MaskCheck, TheFinalPathMustNameAFileBelowTheFolder) {
    const struct { const char* path; const char* folder; bool inside; } cases[] = {
        {"/out/a.jpg", "/out/", true},
        {"/out/a.jpg", "/out", true},
        {"/out/2026/12/a.jpg", "/out/", true},
        {"/out/..a.jpg", "/out/", true},
        {"/out/../a.jpg", "/out/", false},   // a token value ".." (an input named "...pcx")
        {"/out/sub/../../a.jpg", "/out/", false},
        {"/out/..", "/out/", false},
        {"/out/.", "/out/", false},
        {"/out/", "/out/", false},            // no file name
        {"/out/sub/", "/out/", false},
        {"/outside/a.jpg", "/out", false},
        {"/etc/a.jpg", "/out/", false},
        {"/out/a.jpg", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(OutputPathInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}
