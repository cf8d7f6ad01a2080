// The screenshot mode: the window it shows, the two JPEG files and the web address on them.
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <filesystem>

#include "engine/job.h"
#include "gui/images.h"
#include "gui/main_window.h"
#include "gui/screenshots.h"
#include "gui_support.h"
#include "support/support.h"

namespace {

// Each test starts from the main-window fixture with the built-in pictures loaded and
// Job.debugWord set to a single letter. TearDown empties the word before the base fixture tears
// down, so no later test still sees it.
class ScreenshotsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        LoadBuiltInImages();  // as the screenshot mode loads them before it starts
        Job.debugWord = std::string(1, 'T');  // (a literal here trips a false -Wrestrict in GCC 12)
    }
    void TearDown() override {
        Job.debugWord.clear();
        MainWindowTest::TearDown();
    }
};

// Weighted sum of the three channels on a 0 to 255 scale, and the integer division rounds down:
// white gives 255, and pure red gives 255 · 299 / 1000 = 76.
int Luminance(QRgb pixel) { return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000; }

// MakeScreenshots leaves the main window open, so its place, client size, sample entries and focus
// can still be read after the call.
TEST_F(ScreenshotsTest, TheWindowShowsTheSampleTextsAtItsPlace) {
    MakeScreenshots(folder_);
    ASSERT_NE(MainWindow.window, nullptr);
    EXPECT_EQ(MainWindow.window->frameGeometry().topLeft(), QPoint(400, 400));
    EXPECT_EQ(ClientWidth(), 510);
    EXPECT_EQ(ClientHeight(), 260);
    EXPECT_EQ(MainWindow.inputBox->text(), "c:\\images\\quillon.pcx");
    EXPECT_EQ(MainWindow.folderBox->currentText(), "d:\\converted\\");
    // The current folder item must carry an icon as well as its text.
    EXPECT_FALSE(MainWindow.folderBox->itemIcon(MainWindow.folderBox->currentIndex()).isNull())
        << "the folder entry carries the FavFolder icon";
    EXPECT_EQ(MainWindow.window->focusWidget(), MainWindow.convertButton);
}

TEST_F(ScreenshotsTest, BothPicturesDecodeWithTheWindowSizeAndWidth180) {
    MakeScreenshots(folder_);
    ASSERT_NE(MainWindow.window, nullptr);
    const QImage shot(QString::fromStdString(folder_ + "lumadex1.jpg"), "JPG");
    const QImage small(QString::fromStdString(folder_ + "lumadex1x.jpg"), "JPG");
    ASSERT_FALSE(shot.isNull());
    ASSERT_FALSE(small.isNull());
    // The off-screen platform has no screen to read, so the picture is the window without a frame.
    EXPECT_EQ(shot.size(), MainWindow.window->size());
    // The small copy is 180 wide. Its height comes from ThumbnailHeight of the full picture, whose
    // rounding the last test checks case by case.
    EXPECT_EQ(small.size(), QSize(180, ThumbnailHeight(shot.width(), shot.height())));
    // The same picture as a FreeImage reader sees it.
    const Bitmap decoded = testing_support::LoadPicture(folder_ + "lumadex1x.jpg");
    ASSERT_TRUE(decoded);
    // Only the width is read back this way, since the Qt check above already covers the height.
    EXPECT_EQ(FreeImage_GetWidth(decoded.get()), 180u);
}

TEST_F(ScreenshotsTest, TheWebAddressIsDrawnNearTheLowerRightCorner) {
    MakeScreenshots(folder_);
    ASSERT_NE(MainWindow.window, nullptr);
    const QImage shot = QImage(QString::fromStdString(folder_ + "lumadex1.jpg"), "JPG").convertToFormat(QImage::Format_RGB32);
    // grab() draws the window again without the address, which gives the reference that the JPEG
    // is compared with. Both images become RGB32 so that pixel() returns comparable values.
    const QImage plain = MainWindow.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), plain.size());
    // Where the saved picture is clearly darker than the window itself, the address was drawn.
    QRect changed;
    // A pixel counts as drawn only when it is more than 90 levels darker than in the grab, so
    // small JPEG differences do not count. Each pixel that counts widens the bounding rectangle
    // held in changed.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (Luminance(plain.pixel(x, y)) - Luminance(shot.pixel(x, y)) > 90) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty()) << "no text found";
    QFont font("Liberation Sans");
    font.setPointSize(8);
    // The metrics use the shot as their paint device, so its resolution decides the pixel width of
    // the text.
    const QFontMetrics metrics(font, &shot);
    const int textWidth = metrics.horizontalAdvance("https://www.quillon.example");
    // The address is expected 35 pixels left of the right edge and 26 above the bottom. For a
    // 510-wide picture and a 150-pixel text, its box starts at x = 510 − 150 − 35 = 325.
    const QRect expected(shot.width() - textWidth - 35, shot.height() - 26, textWidth, metrics.height());
    // Two pixels of slack on every side absorb anti-aliasing and JPEG blur at the glyph edges.
    EXPECT_TRUE(expected.adjusted(-2, -2, 2, 2).contains(changed)) << "text at " << changed.x() << "," << changed.y()
                                                                   << " " << changed.width() << "x" << changed.height();
    // Requiring more than three quarters of the text width stops a few stray pixels from passing
    // the containment check on their own.
    EXPECT_GT(changed.width(), textWidth * 3 / 4) << "the whole address";
}

// A path that does not exist and a path that names a plain file must both leave the window
// unopened and write neither picture, inside the given folder or beside it.
TEST_F(ScreenshotsTest, AFolderThatIsNoDirectoryMakesNothing) {
    testing_support::WriteFile(folder_ + "a-file", std::string("x"));
    for (const std::string& folder : {folder_ + "missing/", folder_ + "a-file"}) {
        MakeScreenshots(folder);
        EXPECT_EQ(MainWindow.window, nullptr) << folder;
        EXPECT_FALSE(std::filesystem::exists(folder_ + "lumadex1.jpg")) << folder;
        EXPECT_FALSE(std::filesystem::exists(folder_ + "missing/lumadex1.jpg")) << folder;
    }
}

// Symbolic links already sitting at both output names must be replaced by real JPEG files, and the
// file they pointed to keeps its bytes.
TEST_F(ScreenshotsTest, LinksPlantedAtTheNamesAreReplacedNotWrittenThrough) {
    const std::string victim = folder_ + "victim";
    testing_support::WriteFile(victim, std::string("precious"));
    std::filesystem::create_directory(folder_ + "shots");
    for (const char* name : {"lumadex1.jpg", "lumadex1x.jpg"})
        std::filesystem::create_symlink(victim, folder_ + "shots/" + name);
    MakeScreenshots(folder_ + "shots/");
    EXPECT_EQ(testing_support::ReadFile(victim), "precious");
    for (const char* name : {"lumadex1.jpg", "lumadex1x.jpg"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(folder_ + "shots/" + name)) << name;
        EXPECT_FALSE(QImage(QString::fromStdString(folder_ + "shots/" + name), "JPG").isNull()) << name;
    }
}

// folder_ ends in a slash, and with the slash dropped both files must still land inside that
// folder.
TEST_F(ScreenshotsTest, AFolderWithoutTheFinalSlashIsTheSameFolder) {
    MakeScreenshots(folder_.substr(0, folder_.size() - 1));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "lumadex1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "lumadex1x.jpg"));
}

// ThumbnailHeight scales the height to a width of 180 and rounds halves up. For example, 510×300
// gives 105.9 → 106, 400×10 gives 4.5 → 5, 360×1 gives 0.5 → 1, and a zero width gives 0.
TEST(Screenshots, TheSmallCopyKeepsTheProportionsRoundedHalfUp) {
    struct Case {
        int width, height, expected;
    };
    for (const Case c : {Case{510, 300, 106}, Case{510, 289, 102}, Case{400, 10, 5}, Case{360, 1, 1},
                         Case{180, 180, 180}, Case{0, 10, 0}}) {
        EXPECT_EQ(ThumbnailHeight(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

}  // namespace
