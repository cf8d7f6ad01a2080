// Start-up: identity texts, the image-number maps, the reset of the conversion job.
#include <gtest/gtest.h>

#include "base/identity.h"
#include "app/startup.h"
#include "engine/run_state.h"
#include "engine/input_files.h"
#include "engine/job.h"

// By these cases, MakeVersionText puts the hundreds digit before the point and the tens digit
// after it, and adds a third part only for a nonzero units digit. So 271 becomes "2.7.1" while 270
// stays "2.7" and 300 stays "3.0".
TEST(Identity, VersionTextAndTitle) {
    struct Case { int version; const char* text; };
    for (const Case& c : {Case{270, "2.7"}, Case{271, "2.7.1"}, Case{300, "3.0"}, Case{305, "3.0.5"}})
        EXPECT_EQ(MakeVersionText(c.version), c.text) << c.version;
    EXPECT_EQ(MakeTitle(), "Quillon PCX to JPG 2.7");
}

// Besides the fixed numbers, the loop requires every toolbar icon to equal its menu icon plus 24.
// For "About" that gives 28 + 24 = 52. The size check first makes sure both maps hold the same
// names.
TEST(StartupTables, ImageNumbers) {
    CreateStartupTables();
    EXPECT_EQ(ButtonImages.size(), 3u);
    EXPECT_EQ(ButtonImages.at("Convert"), 2);
    EXPECT_EQ(ButtonImages.at("InFolder"), 4);
    EXPECT_EQ(MenuIcons.size(), 23u);
    EXPECT_EQ(MenuIcons.at("New"), 5);
    EXPECT_EQ(MenuIcons.at("Convert"), 18);
    EXPECT_EQ(MenuIcons.at("Preview"), 23);  // a number that was free: no other picture moves
    EXPECT_EQ(MenuIcons.at("Email"), 25);    // 24 is not used
    EXPECT_EQ(MenuIcons.at("About"), 28);
    ASSERT_EQ(ToolbarIcons.size(), MenuIcons.size());
    for (const auto& [name, number] : MenuIcons) EXPECT_EQ(ToolbarIcons.at(name), number + 24) << name;
    EXPECT_EQ(ToolbarIcons.at("About"), 52);
}

TEST(ResetRunState, EmptiesTheJobButKeepsTheDebugWord) {
    CreateStartupTables();
    // Every field gets a non-default value so that each reset is visible. Job and InputFiles are
    // globals, so the debug word is cleared at the end to keep it out of later tests.
    Job.debugWord = "DEBUG";
    Job.commandLineInput = "a.pcx";
    Job.currentOutputFolder = "/tmp/";
    Job.outputExtension = "jpg";
    Job.counter = 7;
    Job.targetDepth = 24;
    Job.consoleMode = 1;
    InputFiles["/tmp/a.pcx"] = {1, "", ""};
    ResetRunState();
    EXPECT_EQ(Job.debugWord, "DEBUG");
    EXPECT_TRUE(Job.commandLineInput.empty());
    EXPECT_TRUE(Job.currentOutputFolder.empty());
    EXPECT_TRUE(Job.outputExtension.empty());
    EXPECT_EQ(Job.counter, 1);
    EXPECT_EQ(Job.targetDepth, 0);
    EXPECT_EQ(Job.consoleMode, 0);
    // The reset draws a new random number, and this test only pins its range of 1 to 99999.
    EXPECT_GE(Job.randomNumber, 1);
    EXPECT_LE(Job.randomNumber, 99999);
    EXPECT_TRUE(InputFiles.empty());
    // The reset fills the program folder again rather than clearing it, and gives it a trailing
    // slash.
    EXPECT_FALSE(Job.programFolder.empty());
    EXPECT_EQ(Job.programFolder.back(), '/');
    Job.debugWord.clear();
}
