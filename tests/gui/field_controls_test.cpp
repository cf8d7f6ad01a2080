// The input box, the recent output folders and the two file dialogs of window mode.
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <QLineEdit>
#include <QMainWindow>

#include "engine/input_files.h"
#include "engine/job.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "gui_support.h"
#include "settings/folder_texts.h"
#include "settings/settings.h"

// Traced first row: /B/ matches /b/ ignoring case, so that old field goes and the new spelling
// leads, giving /B/, /a/, /c/. In the second row /x/ is new, and with room for 3 the oldest field,
// /c/, falls off. An empty folder returns false and leaves the list as it was.
TEST(RememberOutputFolder, KeepsTheNewestFirstWithoutCaseDuplicates) {
    ResetWindowModeState();
    struct Case {
        const char* before;
        int number;
        const char* folder;
        const char* after;
        bool result;
    };
    const Case cases[] = {
        {"/a/\t/b/\t/c/", 3, "/B/", "/B/\t/a/\t/c/", true},
        {"/a/\t/b/\t/c/", 3, "/x/", "/x/\t/a/\t/b/", true},
        {"/a/\t/b/", 3, "", "/a/\t/b/", false},
        {"", 5, "/a/", "/a/", true},
        {"/a/\t\t  /b/  \t/c/", 5, "/d/", "/d/\t/a/\t/b/\t/c/", true},  // empty fields are no entries
        {"/a/\t/b/\t/c/\t/d/", 2, "/c/", "/c/\t/a/", true},             // only the first N old fields
        {"/café/", 5, "/CAFÉ/", "/CAFÉ/", true},                          // beyond ASCII too
    };
    for (const Case& c : cases) {
        Settings.file.recentOutFolders = c.before;
        // The setting is a uint8_t, so the count goes through a cast.
        Settings.advanced.outFoldersNumber = static_cast<std::uint8_t>(c.number);
        EXPECT_EQ(RememberOutputFolder(c.folder), c.result) << c.folder;
        EXPECT_EQ(Settings.file.recentOutFolders, c.after) << c.before << " + " << c.folder;
    }
}

// All 49 ordered pairs of the seven spellings name the same folder. Each pair must leave one
// entry, in the normalized form of whichever spelling came second, ahead of /other/.
TEST(RememberOutputFolder, EverySpellingOfAFolderIsOneEntry) {
    ResetWindowModeState();
    Settings.advanced.outFoldersNumber = 5;
    const char* spellings[] = {"/home/ann/out",      "/home/ann/out/",   "/home//ann/out",
                               "/home/ann/./out/",   "/home/ann/out//.", "/HOME/Ann/out",
                               "//home/./ann//out/"};
    for (const char* first : spellings)
        for (const char* second : spellings) {
            // The list is reset for each pair, so every pair starts from one unrelated entry.
            Settings.file.recentOutFolders = "/other/";
            EXPECT_TRUE(RememberOutputFolder(first));
            EXPECT_TRUE(RememberOutputFolder(second));
            const std::string expected = NormalFolderText(second) + "\t/other/";
            EXPECT_EQ(Settings.file.recentOutFolders, expected) << first << " then " << second;
        }
}

// Fields are counted by tab, empty ones included. Index 1 is the empty field between the two tabs
// and index 3 lies beyond the end, so both read as empty; the spaces around /a/ are trimmed.
TEST(RecentOutputFolder, ReadsTrimmedTabFields) {
    ResetWindowModeState();
    Settings.file.recentOutFolders = " /a/ \t\t/c/";
    EXPECT_EQ(RecentOutputFolder(0), "/a/");
    EXPECT_EQ(RecentOutputFolder(1), "");
    EXPECT_EQ(RecentOutputFolder(2), "/c/");
    EXPECT_EQ(RecentOutputFolder(3), "");
}

// Selection compares text exactly, unlike the recent list. /PICS/B/ finds no row and falls back to
// row 0, as an empty current folder does; refreshing does not add the current folder, so the count
// stays 2.
TEST_F(MainWindowTest, RefreshSelectsTheCurrentFolderByExactText) {
    Settings.file.recentOutFolders = "/pics/a/\t/pics/b/";
    OpenWindow();
    struct Case {
        const char* current;
        int selected;
    };
    for (const Case c : {Case{"/pics/b/", 1}, Case{"/PICS/B/", 0}, Case{"", 0}}) {
        Job.currentOutputFolder = c.current;
        RefreshOutputFolderList();
        EXPECT_EQ(MainWindow.folderBox->currentIndex(), c.selected) << c.current;
        EXPECT_EQ(MainWindow.folderBox->count(), 2);
    }
}

TEST_F(MainWindowTest, AnAddedFileFillsTheInputBoxAndProposesItsFolder) {
    OpenWindow();
    // The upper-case extension .PCX is still accepted.
    const std::string file = WriteSmallPcx(folder_ + "one.PCX");
    ASSERT_TRUE(AddInputFile(file));
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), file);
    // Only the leading part is compared: the folder of the file now heads the recent list.
    EXPECT_EQ(Settings.file.recentOutFolders.substr(0, folder_.size()), folder_);
    EXPECT_EQ(Job.currentOutputFolder, folder_);
    EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_);

    // With a folder already shown, a second file leaves it alone.
    const std::string other = folder_ + "sub/";
    std::filesystem::create_directories(other);
    const std::string second = WriteSmallPcx(other + "two.pcx");
    // The input box still follows the newest file, even though the folder box does not change.
    ASSERT_TRUE(AddInputFile(second));
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), second);
    EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_);
}

TEST_F(MainWindowTest, ARefusedFileLeavesTheWindowAlone) {
    OpenWindow();
    const std::string empty = folder_ + "empty.pcx";
    // A zero-byte file with a supported extension sits beside a valid PCX body named .txt. The
    // first is refused for its size, the second only for its extension.
    std::ofstream(empty).close();
    const std::string text = WriteSmallPcx(folder_ + "notes.txt");
    for (const std::string& path : {empty, text}) {
        EXPECT_FALSE(AddInputFile(path));
        EXPECT_EQ(MainWindow.inputBox->text(), "");
        EXPECT_EQ(MainWindow.folderBox->currentText(), "");
    }
}

TEST_F(MainWindowTest, TheInputDialogAddsTheChosenFileAndForgetsTheProposal) {
    OpenWindow();
    const std::string file = WriteSmallPcx(folder_ + "pick.pcx");
    // A stale proposed input path, which choosing a file in the dialog must clear.
    Job.inputPath = "/old/proposal.pcx";
    dialogs_->files.push_back(QString::fromStdString(file));
    EXPECT_TRUE(SelectInputFile());
    EXPECT_EQ(dialogs_->fileTitles, QStringList({"Select Input Files"}));
    // Filters alternate a caption and its patterns, separated by |.
    EXPECT_EQ(dialogs_->fileFilters,
              QStringList({"All Supported Files|*.pcx|ZSoft Paintbrush File|*.pcx|All Files (*.*)|*.*"}));
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), file);
    EXPECT_EQ(Job.inputPath, "");
    EXPECT_FALSE(SelectInputFile());  // cancelled
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), file);
}

TEST_F(MainWindowTest, TheFolderDialogRemembersAnExistingFolderOnly) {
    OpenWindow();
    // Two answers are queued: a folder that does not exist, then folder_ without its trailing
    // slash, as a folder dialog returns it.
    dialogs_->folders = {QString::fromStdString(folder_ + "missing"), QString::fromStdString(folder_.substr(0, folder_.size() - 1))};
    SelectOutputFolder();
    // The missing folder leaves no trace in the recent list.
    EXPECT_EQ(Settings.file.recentOutFolders.find("missing"), std::string::npos);
    SelectOutputFolder();
    EXPECT_EQ(dialogs_->folderTitles, QStringList({"Select Output Folder", "Select Output Folder"}));
    // The accepted folder is stored with its trailing slash added back.
    EXPECT_EQ(Job.currentOutputFolder, folder_);
    EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_);
    EXPECT_EQ(RecentOutputFolder(0), folder_);
}

// The folder dialog answers without the trailing "/"; the conversion that follows remembers the
// folder with it. Both are one entry, and the list shows the folder selected.
TEST_F(MainWindowTest, AChosenFolderAndItsConversionGiveOneEntry) {
    OpenWindow();
    dialogs_->folders = {QString::fromStdString(folder_.substr(0, folder_.size() - 1))};
    SelectOutputFolder();
    EXPECT_EQ(Job.currentOutputFolder, folder_);
    // folder_ followed by ./ is another spelling of the same folder, so it merges with the entry
    // the dialog made.
    RememberOutputFolder(folder_ + "./");
    RefreshOutputFolderList();
    // With no tab in the stored text, the list holds exactly one entry.
    EXPECT_EQ(Settings.file.recentOutFolders, folder_);
    EXPECT_EQ(MainWindow.folderBox->count(), 1);
    EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_);
}

TEST(WatermarkImageFilter, ListsTheFormatsInTheHashedOrder) {
    ResetWindowModeState();
    EXPECT_EQ(WatermarkImageFilter(),
              "All Supported Files|*.jpg;*.jpeg;*.jpe;*.jif;*.png;*.bmp;*.rle;*.dib|JPEG File|*.jpg;*.jpeg;*.jpe;*.jif|"
              "Portable Network Graphics|*.png|Windows or OS/2 Bitmap|*.bmp;*.rle;*.dib|All Files (*.*)|*.*");
}

TEST_F(MainWindowTest, TheWatermarkImageDialogFillsItsBox) {
    // A standalone box: this test never calls OpenWindow, so the watermark dialog is exercised
    // without a main window.
    QLineEdit box;
    // The old text, spaces and all, is replaced rather than merged.
    box.setText("  /old.png ");
    dialogs_->files.push_back("/pics/logo.png");
    EXPECT_TRUE(SelectWatermarkImage(&box));
    EXPECT_EQ(box.text(), "/pics/logo.png");
    EXPECT_EQ(dialogs_->fileTitles, QStringList({"Select Watermark Image"}));
    // The file queue is now empty, so the dialog counts as cancelled: the call returns false and
    // the box keeps the last choice.
    EXPECT_FALSE(SelectWatermarkImage(&box));
    EXPECT_EQ(box.text(), "/pics/logo.png");
}
