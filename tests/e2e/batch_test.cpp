// Batch runs of the real program: inputs named every way over a small tree, the plan's refusals
// and --dry-run, names and bytes alike whatever the number of jobs, failures that leave the
// others converted, Ctrl+C in the middle, and pictures whose steps would be too large.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/identity.h"
#include "base/platform.h"
#include "support/support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
    // The error_code overloads end the walk quietly when a folder is missing or cannot be read,
    // returning the files found so far instead of throwing.
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).string());
    // The paths are sorted by bytes, so the comparisons below do not depend on the order in which
    // the file system lists entries.
    std::sort(files.begin(), files.end());
    return files;
}

// Builds a width x height RGB picture, three bytes per pixel, row by row; the seed shifts the
// pattern, so pictures with different seeds differ while each one is reproducible.
std::vector<std::uint8_t> Photo(int width, int height, int seed) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>((x * (c + 1) + y * (3 - c) + seed * 37 + ((x * y) >> 4)) & 0xFF);
    return rgb;
}

void WriteCard(const std::string& path, int width = 16, int height = 8) {
    // Creates any missing parent folders, so cards can be written deep in a tree.
    fs::create_directories(fs::path(path).parent_path());
    WriteFile(path, EncodePcx(MakeTestCard(width, height)));
}

// A small tree: good pictures at three levels, an empty one, a broken one and a text file.
class BatchRun : public ::testing::Test {
protected:
    // The tree holds eight files: four good pictures (c with an upper-case extension), an empty
    // .pcx, a broken .pcx, a .txt that folder walks must pass over, and a .bmp; list.txt names one
    // file, a comment, a blank line and a folder.
    void SetUp() override {
        WriteCard(work / "tree/a.pcx");
        WriteFile(work / "tree/b.pcx", EncodePcx(MakeRgbPcx(12, 10, Photo(12, 10, 2))));
        WriteCard(work / "tree/sub/c.PCX", 20, 6);
        WriteCard(work / "tree/sub/deep/d.pcx", 7, 7);
        WriteFile(work / "tree/sub/empty.pcx", "");
        WriteFile(work / "tree/broken.pcx", "this is not a picture at all");
        WriteFile(work / "tree/sub/notes.txt", "not a list anybody named");  // folders hold only *.pcx
        WriteFile(work / "tree/photo.bmp", "BM");
        WriteFile(work / "list.txt", "tree/a.pcx\n# a comment\n\ntree/sub\n");
        fs::create_directories(work / "out");
    }
    // Runs the program from the temporary folder, so the relative input names in the cases resolve
    // there, and feeds input to its standard input.
    RunResult Run(std::vector<std::string> args, const std::string& input = "") {
        RunOptions options;
        options.workingDirectory = work.path();
        options.standardInput = input;
        return RunLumadex(args, options);
    }
    TempDir work;
};

// In these cases the exit code is 0 when every input converted or was only skipped, 2 when some
// file failed, and 3 when nothing converted; a folder named in a list keeps its inner layout, so
// tree/sub gives c.jpg and deep/d.jpg.
TEST_F(BatchRun, InputsNamedEveryWay) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* standardInput;
        std::vector<std::string> outputs;  // below out/
        std::vector<std::string> errorLines;
        int exitCode;
    } cases[] = {
        {"one file", {"-i", "tree/a.pcx"}, "", {"a.jpg"}, {}, 0},
        {"a folder, sub-folders kept",
         {"-i", "tree"},
         "",
         {"a.jpg", "b.jpg", "sub/c.jpg", "sub/deep/d.jpg"},
         {"tree/broken.pcx: failed: not a PCX picture that can be read", "tree/sub/empty.pcx: skipped: empty file",
          "Failed: 1, skipped: 1"},
         2},
        {"a folder flattened", {"-i", "tree/sub/", "--no-subfolders"}, "", {"c.jpg", "d.jpg"},
         {"tree/sub/empty.pcx: skipped: empty file", "Failed: 0, skipped: 1"}, 0},
        {"a list file", {"-i", "list.txt"}, "", {"a.jpg", "c.jpg", "deep/d.jpg"}, {"Failed: 0, skipped: 1"}, 0},
        {"a list on standard input", {"-i", "-"}, "tree/b.pcx\n\ntree/a.pcx\n", {"a.jpg", "b.jpg"}, {}, 0},
        {"-i repeated", {"-i", "tree/a.pcx", "-q", "-i", "tree/b.pcx"}, "", {"a.jpg", "b.jpg"}, {}, 0},
        {"names the shell expanded, good and bad",
         {"-i", "tree/a.pcx", "tree/b.pcx", "tree/broken.pcx", "tree/photo.bmp", "tree/missing.pcx"},
         "",
         {"a.jpg", "b.jpg"},
         {"tree/photo.bmp: skipped: not a PCX file", "tree/missing.pcx: skipped: no such file or folder",
          "tree/broken.pcx: failed: not a PCX picture that can be read", "Failed: 1, skipped: 2"},
         2},
        {"the same file twice", {"-i", "tree/a.pcx", "tree/./a.pcx", "tree/a.pcx"}, "", {"a.jpg"},
         {"tree/a.pcx: skipped: named twice", "tree/a.pcx: skipped: the same file as tree/./a.pcx",
          "Failed: 0, skipped: 2"},
         0},
        {"nothing that converts", {"-i", "tree/broken.pcx", "tree/sub/empty.pcx"}, "", {},
         {"Failed: 1, skipped: 1"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // out/ is emptied before each case, so the listing shows only that case's outputs.
        fs::remove_all(work / "out");
        fs::create_directories(work / "out");
        std::vector<std::string> args = c.args;
        // Every case writes into out/ and runs quiet.
        args.insert(args.end(), {"-o", work / "out", "-q"});
        const RunResult result = Run(args, c.standardInput);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(FilesBelow(work / "out"), c.outputs);
        // Each expected line must appear whole on standard error; the order of the lines is not
        // checked.
        for (const std::string& line : c.errorLines)
            EXPECT_NE(result.err.find(line + "\n"), std::string::npos) << line << " in:\n" << result.err;
        // Without expected lines, standard error must be empty: no summary is printed when nothing
        // failed or was skipped.
        if (c.errorLines.empty()) {
            EXPECT_EQ(result.err, "");
        }
        // -q prints nothing on standard output unless nothing converted.
        EXPECT_EQ(result.out, c.outputs.empty() ? "Conversion stopped\n" : "");
    }
}

TEST_F(BatchRun, ALinkBackUpTheTreeIsNotFollowedInALoop) {
    WriteCard(work / "loop/p.pcx");
    fs::create_directories(work / "loop/inner");
    // "up" points back to loop/, so following links would walk the same tree again and again; the
    // run still ends with p.jpg as its only output.
    fs::create_directory_symlink("..", work / "loop/inner/up");
    const RunResult result = Run({"-i", "loop", "-o", work / "out", "-q"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FilesBelow(work / "out"), std::vector<std::string>{"p.jpg"});
}

TEST_F(BatchRun, AFolderThatCannotBeReadIsOneLine) {
    fs::create_directories(work / "tree/locked");
    WriteCard(work / "tree/locked/x.pcx");
    RunOptions options;
    options.workingDirectory = work.path();
    std::vector<std::string> args = {"-i", "tree", "-o", work / "out", "-q"};
    // Running as the superuser, mode 0 would not stop the folder from being read, so the program
    // is run as an account without privileges through setpriv, or the test is skipped when setpriv
    // is missing.
    if (::geteuid() == 0) {
        // The superuser reads every folder: the run goes as an account without privileges, in
        // a tree it may read and an output folder it may write.
        if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "the superuser reads every folder";
        using fs::perms;
        // That account reaches the files only through the "others" bits, so they are added to
        // every entry: read and search on folders, read on files, and full access on out/.
        fs::permissions(work.path(), perms::others_read | perms::others_exec, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(work.path()))
            fs::permissions(entry.path(), entry.is_directory() ? perms::others_read | perms::others_exec : perms::others_read,
                            fs::perm_options::add);
        fs::permissions(work / "out", perms::others_all, fs::perm_options::add);
        options.executable = "/usr/bin/setpriv";
        // setpriv becomes the executable, and its own options come before the program path and the
        // program's arguments.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", LUMADEX_EXE});
    }
    // The mode is set after the permission loop, which would otherwise have given the folder its
    // read bits again.
    ASSERT_EQ(::chmod((work / "tree/locked").c_str(), 0), 0);
    const RunResult result = RunLumadex(args, options);
    ::chmod((work / "tree/locked").c_str(), 0700);
    // The exit code is 2 because broken.pcx fails, and only the four good pictures outside locked/
    // are written.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("tree/locked/: skipped: folder cannot be read: Permission denied\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(FilesBelow(work / "out").size(), 4u);
}

TEST_F(BatchRun, TheLinesOfAFolderRunAndItsTreeBesideTheInputs) {
    // Without -o, each output is written next to its input.
    const RunResult result = Run({"-i", "tree"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.out.find("Import complete, new files added: 5\nConverting...\nConversion complete\n"
                              "Files converted: 4 of 5\n"),
              std::string::npos)
        << result.out;
    // Standard output is a pipe here, so no carriage-return progress line is drawn.
    EXPECT_EQ(result.out.find('\r'), std::string::npos) << "no progress line in a pipe";
    for (const char* made : {"tree/a.jpg", "tree/b.jpg", "tree/sub/c.jpg", "tree/sub/deep/d.jpg"})
        EXPECT_TRUE(FileExists(work / made)) << made;
    EXPECT_FALSE(FileExists(work / "tree/broken.jpg"));
}

TEST_F(BatchRun, ClashingOutputsRefuseTheRunNamingBothInputs) {
    // A.PCX and a.pcx differ only in case, and both would be written as a.jpg; in the flat case
    // --no-subfolders sends both p.pcx files to p.jpg; a fixed mask gives both inputs same.jpg.
    WriteCard(work / "clash/A.PCX");
    WriteCard(work / "clash/a.pcx");
    WriteCard(work / "flat/x/p.pcx");
    WriteCard(work / "flat/y/p.pcx");
    const struct {
        std::vector<std::string> args;
        std::string first, second;
    } cases[] = {
        {{"-i", "clash"}, "clash/A.PCX", "clash/a.pcx"},
        {{"-i", "flat", "--no-subfolders"}, "flat/x/p.pcx", "flat/y/p.pcx"},
        {{"-i", "tree/a.pcx", "tree/b.pcx", "--filename-mask=same.%ext%"}, "tree/a.pcx", "tree/b.pcx"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", work / "out", "-q"});
        const RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << c.first;
        // The refusal is one error line on standard output with exit code 1, naming both inputs
        // and the output path they share.
        EXPECT_EQ(result.out, "Error: Two inputs would be written to the same output: " + c.first + " and " +
                                  c.second + " (" + work.path() + "out/" +
                                  (c.args[1] == "clash" ? "a.jpg" : c.args[1] == "flat" ? "p.jpg" : "same.jpg") + ")\n");
        // The whole run is refused before any file is written.
        EXPECT_EQ(FilesBelow(work / "out"), std::vector<std::string>{}) << "nothing is written";
    }
    // A counter in the mask tells them apart.
    const RunResult counted = Run({"-i", "clash", "-o", work / "out", "-q", "--filename-mask=%filename%-%n%.%ext%"});
    EXPECT_EQ(counted.exitCode, 0) << counted.out;
    EXPECT_EQ(FilesBelow(work / "out"), (std::vector<std::string>{"A-00001.jpg", "a-00002.jpg"}));
}

TEST_F(BatchRun, AnOutputNeverReplacesAnInput) {
    const std::string before = ReadFile(work / "tree/a.pcx");
    // Without -o, the mask %filename%.pcx would put the output of a.pcx at tree/a.pcx itself; the
    // plan is refused with exit code 1, and the input keeps its bytes.
    const RunResult result = Run({"-i", "tree/a.pcx", "tree/b.pcx", "-q", "--filename-mask=%filename%.pcx"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Error: The output of tree/a.pcx would replace the input tree/a.pcx\n");
    EXPECT_EQ(ReadFile(work / "tree/a.pcx"), before);
}

TEST_F(BatchRun, DryRunPrintsEveryPairAndWritesNothing) {
    // Only pictures that would convert are listed, in path order; the empty file in tree/sub does
    // not appear.
    const RunResult result = Run({"-i", "tree/sub", "tree/a.pcx", "-o", work / "out", "-q", "--dry-run"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "tree/a.pcx -> " + work / "out/a.jpg\n" +
                              "tree/sub/c.PCX -> " + work / "out/c.jpg\n" +
                              "tree/sub/deep/d.pcx -> " + work / "out/deep/d.jpg\n");
    EXPECT_EQ(FilesBelow(work / "out"), std::vector<std::string>{});
    // The tree still holds just the eight files from SetUp, so no output was placed beside the
    // inputs either.
    EXPECT_EQ(FilesBelow(work / "tree").size(), 8u);  // the files of SetUp, no output among them
}

TEST_F(BatchRun, SkipExistingKeepsOutputsAndResumesWithTheSameNames) {
    const std::vector<std::string> args = {"-i", "tree/a.pcx", "tree/b.pcx", "-o", work / "out", "-q",
                                           "--filename-mask=%filename%-%n%.%ext%"};
    // The first run writes a-00001.jpg and b-00002.jpg.
    ASSERT_EQ(Run(args).exitCode, 0);
    fs::remove(work / "out/b-00002.jpg");
    // The output of a is replaced by other text, which --skip-existing must leave as it is.
    WriteFile(work / "out/a-00001.jpg", "kept");
    std::vector<std::string> resume = args;
    resume.push_back("--skip-existing");
    const RunResult result = Run(resume);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "tree/a.pcx: skipped: its output exists\nFailed: 0, skipped: 1\n");
    EXPECT_EQ(ReadFile(work / "out/a-00001.jpg"), "kept");
    // b's output comes back under 00002, so counters are given out over the whole plan, skipped
    // files included, and a resumed run reuses the same names.
    EXPECT_TRUE(FileExists(work / "out/b-00002.jpg"));

    // Once everything is there, a resumed run has nothing left to do, and says it is complete.
    resume.erase(std::find(resume.begin(), resume.end(), "-q"));
    const RunResult done = Run(resume);
    EXPECT_EQ(done.exitCode, 0);
    EXPECT_NE(done.out.find("Conversion complete\nFiles converted: 0 of 2\n"), std::string::npos) << done.out;
    EXPECT_EQ(done.err, "tree/a.pcx: skipped: its output exists\ntree/b.pcx: skipped: its output exists\n"
                        "Failed: 0, skipped: 2\n");
}

TEST_F(BatchRun, AnyNumberOfJobsGivesTheSameNamesAndBytes) {
    for (int i = 0; i < 14; ++i) {
        // The names run from p13 down to p0, every third file goes into many/s/, and odd i give
        // RGB photos of growing width while even i give test cards.
        const std::string name = "many/" + std::string(i % 3 == 0 ? "s/" : "") + "p" + std::to_string(13 - i) + ".pcx";
        if (i % 2) WriteFile(work / name, EncodePcx(MakeRgbPcx(40 + i, 30, Photo(40 + i, 30, i))));
        else WriteCard(work / name, 33 + i, 21);
    }
    std::vector<std::vector<std::string>> listings;
    std::vector<std::string> bytes;
    for (const char* jobs : {"1", "4"}) {
        const std::string out = work / (std::string("out-") + jobs);
        fs::create_directories(out);
        // The same run is made with one job and with four jobs, each into its own folder.
        const RunResult result = Run({"-i", "many", "-o", out, "-q", "-j", jobs, "--filename-mask=%n%_%filename%.%ext%"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        listings.push_back(FilesBelow(out));
        std::string all;
        // All outputs are joined in listing order, so one comparison checks every byte.
        for (const std::string& file : listings.back()) all += ReadFile(out + "/" + file);
        bytes.push_back(all);
    }
    EXPECT_EQ(listings[0], listings[1]);
    EXPECT_EQ(bytes[0], bytes[1]);
    // The counter follows the byte order of the paths: "many/p0.pcx" < "many/p11.pcx" < "many/p2.pcx"
    // < ... < "many/s/p7.pcx".
    ASSERT_EQ(listings[0].size(), 14u);
    // Nine files lie directly in many/ and five in many/s/; "s/" sorts after the names that start
    // with a digit, so the last listed is s/00014_p7.jpg.
    EXPECT_EQ(listings[0][0], "00001_p0.jpg");
    EXPECT_EQ(listings[0][1], "00002_p11.jpg");
    EXPECT_EQ(listings[0].back(), "s/00014_p7.jpg");
}

TEST_F(BatchRun, AFolderThatCannotBeMadeFailsOnlyTheFilesThatNeedIt) {
    // A plain file named sub stops the folder out/sub from being created.
    WriteFile(work / "out/sub", "a file where the sub-folder would go");
    const RunResult result = Run({"-i", "tree/a.pcx", "tree", "-o", work / "out", "-q"});
    EXPECT_EQ(result.exitCode, 2);
    // c.PCX and deep/d.pcx both need out/sub and fail, and with broken.pcx that makes three
    // failures.
    EXPECT_NE(result.err.find("tree/sub/c.PCX: failed: the folder " + work / "out/sub cannot be created"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Failed: 3, skipped: 2"), std::string::npos) << result.err;
    // a.jpg and b.jpg are written; the "sub" listed is the blocking file itself.
    EXPECT_EQ(FilesBelow(work / "out"), (std::vector<std::string>{"a.jpg", "b.jpg", "sub"}));
}

// A write that the file system refuses part-way (here a file-size limit, as a full disk would)
// fails that file with its reason and leaves nothing of it; the others are converted.
TEST_F(BatchRun, AWriteRefusedPartWayFailsThatFileAndLeavesNothingOfIt) {
    WriteFile(work / "tree/large.pcx", EncodePcx(MakeRgbPcx(900, 700, Photo(900, 700, 5))));
    RunOptions options;
    options.workingDirectory = work.path();
    // The program runs through /bin/sh so that a file-size limit applies to it alone: trap '' XFSZ
    // ignores the signal that going over the limit would send, so the write fails with "File too
    // large" instead of ending the process, and exec replaces the shell with the program named by
    // $0, passing the rest of the arguments on.
    options.executable = "/bin/sh";
    // 16 blocks: room for the small pictures' JPEGs, not for the large one's.
    const RunResult result = RunLumadex({"-c", "trap '' XFSZ; ulimit -f 16 && exec \"$0\" \"$@\"", LUMADEX_EXE, "-i",
                                         "tree/a.pcx", "tree/b.pcx", "tree/large.pcx", "-o", work / "out", "-q"},
                                        options);
    EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("tree/large.pcx: failed: cannot be written: File too large"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Failed: 1, skipped: 0"), std::string::npos) << result.err;
    // Only a.jpg and b.jpg remain, and nothing of the large picture's output is left in out/.
    EXPECT_EQ(FilesBelow(work / "out"), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(BatchRun, CtrlCLetsTheFilesInFlightFinishAndLeavesNoPartialFile) {
    fs::create_directories(work / "big");
    for (int i = 0; i < 40; ++i)
        WriteFile(work / ("big/f" + std::to_string(100 + i) + ".pcx"), EncodePcx(MakeRgbPcx(900, 700, Photo(900, 700, i))));
    RunOptions options;
    options.workingDirectory = work.path();
    // The interrupt is sent once out/f102.jpg exists, with two jobs at work.
    options.interruptOnceExists = work / "out/f102.jpg";
    const RunResult result = RunLumadex({"-i", "big", "-o", work / "out", "-j", "2"}, options);
    // 130 is the code shells report for a process ended by SIGINT (128 plus 2).
    EXPECT_EQ(result.exitCode, 130) << result.out << result.err;
    EXPECT_NE(result.out.find("Conversion stopped\nFiles converted: "), std::string::npos) << result.out;
    const std::vector<std::string> made = FilesBelow(work / "out");
    // f100 to f102 were written by the time of the interrupt, so there are at least three outputs,
    // and fewer than forty show that the run stopped early.
    EXPECT_GE(made.size(), 3u);
    EXPECT_LT(made.size(), 40u);
    // Every file left is a complete JPEG that loads at full width, so no temporary or half-written
    // file remains.
    for (const std::string& file : made) {
        EXPECT_TRUE(file.ends_with(".jpg")) << file << " is left over";
        const Bitmap picture = LoadPicture(work / ("out/" + file));
        ASSERT_TRUE(picture) << file;
        EXPECT_EQ(FreeImage_GetWidth(picture.get()), 900u) << file;
    }
}

TEST_F(BatchRun, PicturesWhoseStepsAreTooLargeAreRefusedBeforeDecoding) {
    // The two files from WriteMonoBomb have the sides given; small and wide are real pictures that
    // the resize options below would enlarge.
    WriteMonoBomb(work / "bomb40000.pcx", 40000, 40000);
    WriteMonoBomb(work / "bomb65535.pcx", 65535, 65535);
    WriteFile(work / "small.pcx", EncodePcx(MakeRgbPcx(64, 48, Photo(64, 48, 1))));
    WriteFile(work / "wide.pcx", EncodePcx(MakeRgbPcx(200, 130, Photo(200, 130, 3))));
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"-i", "bomb40000.pcx", "--memory=1G"},
         "bomb40000.pcx: failed: converting it to 40000 x 40000 pixels needs 1717 MB, more than the memory budget of 1024 MB"},
        {{"-i", "bomb65535.pcx"},
         "bomb65535.pcx: failed: the output would be 65535 x 65535 pixels, larger than a JPEG can hold (65500 a side)"},
        {{"-i", "small.pcx", "--width=30000", "--height=30000", "--memory=1G"},
         "small.pcx: failed: converting it to 30000 x 30000 pixels needs 2575 MB, more than the memory budget of 1024 MB"},
        {{"-i", "wide.pcx", "--width=60000", "--height=60000", "--memory=4G"},
         "wide.pcx: failed: converting it to 60000 x 60000 pixels needs 10300 MB, more than the memory budget of 4096 MB"},
    };
    // Each case is a one-file run in which nothing converts, so the exit code is 3; --memory sets
    // the budget, which the messages show as 1024 MB for 1G and 4096 MB for 4G.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", work / "out"});
        const RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 3) << c.line;
        // A single-file run prints what it printed for a failed file; the reason goes to the summary.
        EXPECT_NE(result.out.find("Converting...\nConversion stopped\n"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, c.line + "\nFailed: 1, skipped: 0\n");
        // Refused from the header: the run never held more than a small picture.
        EXPECT_LT(result.peakKilobytes, 150 * 1024) << c.line;
    }
    // No case leaves anything in out/.
    EXPECT_EQ(FilesBelow(work / "out"), std::vector<std::string>{});
}

}  // namespace

namespace {

// Two console runs at once, while a window of the same user holds the single-instance guard:
// neither waits for the other or for the window, and both convert everything.
TEST(BatchSideBySide, TwoRunsAtOnceBothConvertWhileAWindowHoldsTheGuard) {
    TempDir work;
    // The temporary folder serves as the runtime folder, and mode 0700 gives only its owner access
    // to it.
    ASSERT_EQ(::chmod(work.path().c_str(), 0700), 0);
    for (const char* set : {"one", "two"}) {
        fs::create_directories(work / (std::string(set) + "/out"));
        for (int i = 0; i < 6; ++i)
            WriteFile(work / (std::string(set) + "/p" + std::to_string(i) + ".pcx"),
                      EncodePcx(MakeRgbPcx(500, 400, Photo(500, 400, i))));
    }
    // The guard as a window takes it, in the runtime folder both runs share.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is saved so that it can be restored once the runs end.
    const std::string savedRuntime = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", work.path().c_str(), 1);
    // This test process takes the guard under the title a window would use, in the shared folder.
    ASSERT_EQ(AcquireInstanceGuard(MakeTitle()), GuardState::Taken);

    RunResult results[2];
    std::thread runs[2];
    const char* sets[2] = {"one", "two"};
    for (int i = 0; i < 2; ++i)
        runs[i] = std::thread([&, i] {
            RunOptions options;
            // Both runs see the runtime folder where the guard is held, and a configuration folder
            // inside the temporary tree.
            options.env = {{"XDG_RUNTIME_DIR", work.path()}, {"XDG_CONFIG_HOME", work / "config"}};
            const std::string set = work / sets[i];
            results[i] = RunLumadex({"-i", set, "-o", set + "/out", "-q", "-j", "1"}, options);
        });
    for (std::thread& run : runs) run.join();
    // The guard is released, and the variable restored, only after both runs have finished.
    ReleaseInstanceGuard();
    if (savedRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
    else ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);

    for (int i = 0; i < 2; ++i) {
        // Both runs exit with 0 and each converts all six pictures, so neither was held back by
        // the guard or by the other run.
        EXPECT_EQ(results[i].exitCode, 0) << sets[i] << ": " << results[i].err;
        EXPECT_EQ(FilesBelow(work / (std::string(sets[i]) + "/out")).size(), 6u) << sets[i];
    }
}

}  // namespace
