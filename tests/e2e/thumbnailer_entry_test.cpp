// The thumbnailer entry file managers read (resources/desktop/lumadex.thumbnailer): its keys,
// the names PCX files go by in the shared MIME database, and its Exec line run once the way a
// file manager runs it, each field code one argument.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"

using namespace testing_support;

namespace {

const std::string kEntry = std::string(LUMADEX_SOURCE_DIR) + "/resources/desktop/lumadex.thumbnailer";

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The keys of the one group of the entry; the group's name in "group".
std::map<std::string, std::string> ReadEntry(std::string& group) {
    std::map<std::string, std::string> keys;
    std::ifstream in(kEntry);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            EXPECT_TRUE(group.empty()) << "one group only";
            group = line;
            continue;
        }
        const std::size_t eq = line.find('=');
        EXPECT_NE(eq, std::string::npos) << line;
        if (eq != std::string::npos) {
            EXPECT_TRUE(keys.emplace(line.substr(0, eq), line.substr(eq + 1)).second) << line;
        }
    }
    return keys;
}

// Every name the shared MIME database gives files named *.pcx: their types and the aliases of those.
std::set<std::string> PcxTypesOfTheMimeDatabase() {
    std::set<std::string> types;
    std::ifstream globs("/usr/share/mime/globs2");
    std::string line;
    while (std::getline(globs, line)) {
        const std::vector<std::string> fields = Split(line, ':');  // weight:type:glob
        if (fields.size() >= 3 && fields[2] == "*.pcx") types.insert(fields[1]);
    }
    std::ifstream aliases("/usr/share/mime/aliases");
    while (std::getline(aliases, line)) {
        const std::vector<std::string> fields = Split(line, ' ');  // alias type
        if (fields.size() == 2 && types.count(fields[1])) types.insert(fields[0]);
    }
    return types;
}

TEST(ThumbnailerEntry, HasTheKeysAFileManagerReads) {
    std::string group;
    const std::map<std::string, std::string> keys = ReadEntry(group);
    EXPECT_EQ(group, "[Thumbnailer Entry]");
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.at("TryExec"), "lumadex");
    EXPECT_EQ(keys.at("Exec"), "lumadex --thumbnail %i %o %s");
    const std::string& list = keys.at("MimeType");
    EXPECT_EQ(list.back(), ';');
    const std::vector<std::string> listed = Split(list, ';');
    const std::set<std::string> types(listed.begin(), listed.end());
    EXPECT_EQ(types.size(), listed.size()) << "no type twice";
    EXPECT_TRUE(types.count("image/vnd.zbrush.pcx"));
    EXPECT_TRUE(types.count("image/x-pcx"));
    const std::set<std::string> database = PcxTypesOfTheMimeDatabase();
    if (database.empty()) GTEST_SKIP() << "no shared MIME database here";
    for (const std::string& type : database) EXPECT_TRUE(types.count(type)) << type << " is not listed";
}

TEST(ThumbnailerEntry, ItsExecLineMakesAThumbnail) {
    std::string group;
    const std::map<std::string, std::string> keys = ReadEntry(group);
    TempDir work;
    const std::string input = work / "scan of page 1.pcx";
    const std::string output = work / "thumbnail file.png";
    WriteFile(input, EncodePcx(MakeTestCard(600, 300)));
    // The file manager's expansion: the line split at spaces, each field code replaced by one
    // argument, the program found on the path (here: the build folder).
    std::vector<std::string> words = Split(keys.at("Exec"), ' ');
    ASSERT_FALSE(words.empty());
    for (std::string& word : words) {
        if (word == "%i") word = input;
        else if (word == "%o") word = output;
        else if (word == "%s") word = "128";
        else EXPECT_EQ(word.find('%'), std::string::npos) << "field code " << word << " is not one to use";
    }
    RunOptions options;
    options.executable = std::string(LUMADEX_BUILD_DIR) + "/" + words[0];
    options.workingDirectory = "/";
    const RunResult result = RunLumadex(std::vector<std::string>(words.begin() + 1, words.end()), options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Bitmap png = LoadPicture(output);
    ASSERT_TRUE(png);
    EXPECT_EQ(FreeImage_GetFileType(output.c_str(), 0), FIF_PNG);
    EXPECT_EQ(BitmapWidth(png), 128u);
    EXPECT_EQ(BitmapHeight(png), 64u);
}

}  // namespace
