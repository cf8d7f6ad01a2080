// Window mode started with one file as its only parameter ("Open With" in a file manager).
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include "cli/command_line.h"
#include "engine/input_files.h"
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

TEST_F(MainWindowTest, OtherParametersLeaveTheWindowEmpty) {
    const std::string pcx = WriteSmallPcx(folder_ + "a.pcx");
    WriteSmallPcx(folder_ + "picture.txt");
    std::filesystem::create_directories(folder_ + "folder.pcx");
    { std::ofstream empty(folder_ + "empty.pcx"); }
    const std::vector<std::vector<std::string>> cases = {
        {},                                   // no parameters
        {folder_ + "missing.pcx"},            // no such file
        {folder_ + "picture.txt"},            // not an input extension
        {folder_ + "folder.pcx"},             // a folder
        {folder_ + "empty.pcx"},              // an empty file
        {pcx, pcx},                           // two parameters
        {"-d"},                               // an option
        {""},
    };
    for (const auto& parameters : cases) {
        OpenWindow();
        ProgramParameters = parameters;
        const std::string shown = parameters.empty() ? "(none)" : parameters.front();
        EXPECT_FALSE(AddLoneFileParameter()) << shown;
        EXPECT_EQ(MainWindow.inputBox->text(), "") << shown;
        EXPECT_EQ(MainWindow.folderBox->currentText(), "") << shown;
        EXPECT_TRUE(InputFiles.empty()) << shown;
    }
    ProgramParameters.clear();
}
