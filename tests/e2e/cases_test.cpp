// Walks every folder of tests/cases/ and runs it as one test: the folder's parameters, the exact
// standard output, the exit code (0 unless the folder's exit file says otherwise) and the files
// that must (or must not) exist afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {
// The case folders are read from the source tree named by LUMADEX_SOURCE_DIR, not from the folder
// the test runs in.
const fs::path CasesRoot = fs::path(LUMADEX_SOURCE_DIR) / "tests" / "cases";

// Only directories become cases, sorted by name so that test order and names do not depend on the
// filesystem's listing order. The error_code overload leaves the list empty instead of throwing
// when the root is missing.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(CasesRoot, error))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every "{work}" is replaced first, then every "{exe}". The next search starts after the inserted
// value, so a value that itself contains the token is not replaced again. For example,
// "{work}a.pcx" with work "/tmp/w/" gives "/tmp/w/a.pcx".
std::string Substitute(std::string text, const std::string& work, const std::string& exe) {
    for (const auto& [token, value] : {std::pair<std::string, std::string>{"{work}", work}, {"{exe}", exe}}) {
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
            text.replace(at, token.size(), value);
    }
    return text;
}

// One entry per line; a final line end does not start another entry.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // Empty lines in the middle are kept as empty entries, so "a\n\nb" gives "a", "" and "b".
        // An empty text gives no entries.
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The folder keeps its trailing '/', so "/build/lumadex" gives "/build/". A path with no '/' gives
// an empty string, because npos plus one wraps to 0.
std::string ExeFolder() {
    const std::string exe = LUMADEX_EXE;
    return exe.substr(0, exe.rfind('/') + 1);
}

// googletest names allow only letters, digits and '_', so every other byte becomes '_'. For
// example, "crop-8.x" becomes "crop_8_x".
std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class CommandLineCase : public testing::TestWithParam<std::string> {};

TEST_P(CommandLineCase, Runs) {
    const fs::path folder = CasesRoot / GetParam();
    // Both files are required: ASSERT ends the case at once, so nothing runs without them.
    ASSERT_TRUE(fs::exists(folder / "args")) << folder << " has no args file";
    ASSERT_TRUE(fs::exists(folder / "stdout")) << folder << " has no stdout file";

    TempDir work;
    // The optional "in" tree is copied into a fresh temporary folder, so the program can write its
    // outputs without touching the source tree.
    if (fs::is_directory(folder / "in"))
        fs::copy(folder / "in", work.path(), fs::copy_options::recursive);
    const std::string exe = ExeFolder();

    std::vector<std::string> args;
    // Each line is one parameter, so spaces inside a line need no quoting, and an empty middle
    // line passes an empty parameter.
    for (const std::string& line : SplitLines(ReadFile((folder / "args").string())))
        args.push_back(Substitute(line, work.path(), exe));

    RunOptions options;
    options.workingDirectory = work.path();
    const RunResult result = RunLumadex(args, options);

    // A run that had to be stopped has no meaningful exit code or output, so the checks below are
    // skipped.
    ASSERT_FALSE(result.timedOut) << "the run did not end";
    // std::stoi skips leading blanks and stops at the line end, so "1\n" gives 1. Text that is not
    // a number throws, which fails the case.
    const int expectedExit = fs::exists(folder / "exit") ? std::stoi(ReadFile((folder / "exit").string())) : 0;
    EXPECT_EQ(result.exitCode, expectedExit) << "standard error:\n" << result.err;
    // Standard output is compared byte for byte after the same substitution, so expected text can
    // name the temporary folder as {work}.
    EXPECT_EQ(result.out, Substitute(ReadFile((folder / "stdout").string()), work.path(), exe));

    if (fs::exists(folder / "files")) {
        for (const std::string& raw : SplitLines(ReadFile((folder / "files").string()))) {
            if (raw.empty()) continue;
            const bool mustBeAbsent = raw[0] == '!';
            const std::string path = Substitute(mustBeAbsent ? raw.substr(1) : raw, work.path(), exe);
            // A relative path is appended to work.path() by plain string joining, which relies on
            // that path ending in '/'.
            const std::string full = !path.empty() && path[0] == '/' ? path : work.path() + path;
            if (mustBeAbsent) EXPECT_FALSE(fs::exists(full)) << full << " must not exist";
            else EXPECT_TRUE(fs::exists(full)) << full << " must exist";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineCase, testing::ValuesIn(CaseNames()), TestName);
// With no case folders the suite has no values, and this macro keeps googletest from reporting
// that as an error.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CommandLineCase);
}  // namespace
