// Window mode started with files as its parameters ("Open With" in a file manager).
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include "cli/command_line.h"
#include "engine/input_files.h"
#include "gui/input_queue.h"
#include "gui/lone_file_start.h"
#include "gui/main_window.h"
#include "gui_support.h"

TEST_F(MainWindowTest, ALoneExistingPcxFileIsAddedWithItsFolderProposed) {
    std::filesystem::create_directories(folder_ + "in/");
    const std::string file = WriteSmallPcx(folder_ + "in/Picture.PCX");
    // Started from a terminal in folder_, a relative path names the same file.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    for (const std::string& parameter : {file, std::string("in/Picture.PCX"), std::string("./in/../in/Picture.PCX")}) {
        OpenWindow();
        ProgramParameters = {parameter};
        EXPECT_TRUE(AddLoneFileParameter()) << parameter;
        EXPECT_EQ(MainWindow.inputBox->text().toStdString(), file) << parameter;
        EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_ + "in/") << parameter;
        EXPECT_EQ(InputFiles.count(file), 1u) << parameter;
    }
    std::filesystem::current_path(before);
    ProgramParameters.clear();
}

TEST_F(MainWindowTest, SeveralFilesAreQueued_OtherParametersLeaveTheWindowEmpty) {
    const std::string a = WriteSmallPcx(folder_ + "a.pcx");
    const std::string b = WriteSmallPcx(folder_ + "b.pcx");
    WriteSmallPcx(folder_ + "picture.bmp");
    { std::ofstream empty(folder_ + "empty.pcx"); }
    struct Case {
        std::vector<std::string> parameters;
        std::vector<std::string> queued;
    };
    const Case cases[] = {
        {{}, {}},                                         // no parameters
        {{folder_ + "missing.pcx"}, {}},                  // no such file
        {{folder_ + "picture.bmp"}, {}},                  // not an input extension
        {{folder_ + "empty.pcx"}, {}},                    // an empty file
        {{"-d"}, {}},                                     // an option
        {{""}, {}},
        {{a, b}, {a, b}},                                 // "Open With" on two files
        {{b, folder_ + "missing.pcx", a, a}, {a, b}},     // the missing one left out, a twice is once
    };
    for (const Case& c : cases) {
        OpenWindow();
        ProgramParameters = c.parameters;
        const std::string shown = c.parameters.empty() ? "(none)" : c.parameters.front();
        AddLoneFileParameter();
        WaitForQueueWalk();
        std::vector<std::string> queued;
        for (const auto& [path, entry] : InputFiles) queued.push_back(path);
        EXPECT_EQ(queued, c.queued) << shown;
        EXPECT_EQ(MainWindow.inputBox->text(), QueueSummary()) << shown;
        EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), c.queued.empty() ? "" : folder_) << shown;
    }
    ProgramParameters.clear();
}
