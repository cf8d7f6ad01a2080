// The running window's side of the hand-over: a second start's files reach the queue, files that
// arrive during a conversion wait for its end, and a stale socket does not keep the window deaf.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QTreeWidget>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>

#include "base/hand_over.h"
#include "base/identity.h"
#include "engine/input_files.h"
#include "gui/hand_over_listener.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/queue_list_window.h"
#include "gui/progress_window.h"
#include "gui_support.h"

namespace {

class HandOverTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::create_directories(folder_ + "runtime");
        std::filesystem::permissions(folder_ + "runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder_ + "runtime").c_str(), 1);
    }
    void TearDown() override {
        StopHandOverListener();
        unsetenv("XDG_RUNTIME_DIR");
        MainWindowTest::TearDown();
    }
    // A second start on its own thread, the window answering from its event loop meanwhile.
    bool SecondStart(const std::vector<std::string>& paths) {
        auto sent = std::async(std::launch::async, [paths] {
            return HandOverToRunningWindow(HandOverSocketPath(MakeTitle()), paths, 2000);
        });
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) QApplication::processEvents();
        const bool taken = sent.get();
        WaitForQueueWalk();
        ProcessEvents();
        return taken;
    }
};

TEST_F(HandOverTest, ASecondStartsFilesJoinTheQueue) {
    OpenWindow();
    const std::string a = WriteSmallPcx(folder_ + "a.pcx");
    const std::string b = WriteSmallPcx(folder_ + "b.pcx");
    ASSERT_TRUE(StartHandOverListener());
    ASSERT_TRUE(SecondStart({a}));
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), a);
    ASSERT_TRUE(SecondStart({b}));
    EXPECT_EQ(InputFiles.size(), 2u);
    EXPECT_EQ(MainWindow.inputBox->text(), QueueSummary());
    // A start without files only brings the window to the front.
    ASSERT_TRUE(SecondStart({}));
    EXPECT_EQ(InputFiles.size(), 2u);
    EXPECT_TRUE(MainWindow.window->isVisible());
}

// The list of queued files, open while a second start hands over a file, shows it at once and
// keeps the keyboard's place.
TEST_F(HandOverTest, AnOpenQueueListShowsFilesHandedOver) {
    OpenWindow();
    const std::string a = WriteSmallPcx(folder_ + "a.pcx");
    const std::string b = WriteSmallPcx(folder_ + "b.pcx");
    const std::string c = WriteSmallPcx(folder_ + "c.pcx");
    ASSERT_TRUE(StartHandOverListener());
    ASSERT_TRUE(SecondStart({a, c}));
    OpenQueueListWindow();
    QueueListParts& q = QueueListWindow;
    ASSERT_NE(q.list, nullptr);
    ASSERT_EQ(q.list->topLevelItemCount(), 2);
    q.list->setCurrentItem(q.list->topLevelItem(1));  // c.pcx
    ASSERT_TRUE(SecondStart({b}));
    QStringList names;
    for (int row = 0; row < q.list->topLevelItemCount(); ++row) names << q.list->topLevelItem(row)->text(0);
    EXPECT_EQ(names, QStringList({"a.pcx", "b.pcx", "c.pcx"}));
    ASSERT_NE(q.list->currentItem(), nullptr);
    EXPECT_EQ(q.list->currentItem()->text(0), "c.pcx");
    EXPECT_TRUE(q.count->text().startsWith("3 "));
}

TEST_F(HandOverTest, AStaleSocketIsReplacedWhenTheWindowStarts) {
    OpenWindow();
    const std::string path = HandOverSocketPath(MakeTitle());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);  // the crashed window's socket stays behind
    ASSERT_TRUE(StartHandOverListener());
    const std::string a = WriteSmallPcx(folder_ + "a.pcx");
    ASSERT_TRUE(SecondStart({a}));
    EXPECT_EQ(InputFiles.count(a), 1u);
    StopHandOverListener();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the window takes its socket away at its end";
}

TEST_F(HandOverTest, PathsArePassedOnAsTheyCame) {
    OpenWindow();
    static std::vector<std::string> seen;
    seen.clear();
    const auto original = HandedOverPathsHook;
    HandedOverPathsHook = [](const std::vector<std::string>& paths) { seen = paths; };
    ASSERT_TRUE(StartHandOverListener());
    const bool taken = SecondStart({"/missing/one.pcx", "/tmp/a folder"});
    HandedOverPathsHook = original;
    EXPECT_TRUE(taken);
    EXPECT_EQ(seen, (std::vector<std::string>{"/missing/one.pcx", "/tmp/a folder"}));
}

TEST_F(HandOverTest, FilesThatArriveDuringAConversionWaitForItsEnd) {
    OpenWindow();
    const std::string a = WriteSmallPcx(folder_ + "a.pcx");
    ASSERT_TRUE(StartHandOverListener());
    QDialog running;
    ProgressWindow.window = &running;  // the worker owns the input map now
    ASSERT_TRUE(SecondStart({a}));
    EXPECT_TRUE(InputFiles.empty());
    ProgressWindow.window = nullptr;
    QueueHeldHandOvers();
    WaitForQueueWalk();
    EXPECT_EQ(InputFiles.count(a), 1u);
}

}  // namespace
