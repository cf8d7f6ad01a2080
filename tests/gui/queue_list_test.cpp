// The queued-files window: the rows, sorting by name and folder, removing by button and by the
// Delete key, and the names screen readers read.
#include <QComboBox>
#include <QDialog>
#include <QToolButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "engine/input_files.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/queue_list_window.h"
#include "gui_support.h"

namespace {

class QueueListTest : public MainWindowTest {
protected:
    void TearDown() override {
        CloseQueueListWindow();
        MainWindowTest::TearDown();
    }
    // Three files in two folders, queued as a drop would queue them.
    void QueueThree() {
        for (const char* folder : {"b-scans", "a-art"}) std::filesystem::create_directories(folder_ + folder);
        AddInputPaths({WriteSmallPcx(folder_ + "b-scans/apple.pcx"), WriteSmallPcx(folder_ + "b-scans/zebra.pcx"),
                       WriteSmallPcx(folder_ + "a-art/mango.pcx")});
        WaitForQueueWalk();
        ASSERT_EQ(InputFiles.size(), 3u);
    }
    static QStringList Column(int column) {
        QStringList texts;
        for (int i = 0; i < QueueListWindow.list->topLevelItemCount(); ++i)
            texts << QueueListWindow.list->topLevelItem(i)->text(column);
        return texts;
    }
};

TEST_F(QueueListTest, RowsSortByNameOrFolder) {
    OpenWindow();
    QueueThree();
    OpenQueueListWindow();
    QueueListParts& q = QueueListWindow;
    ASSERT_NE(q.window, nullptr);
    EXPECT_EQ(q.count->text(), "3 files queued");
    EXPECT_EQ(Column(0), QStringList({"apple.pcx", "mango.pcx", "zebra.pcx"}));
    // The sort choice by keyboard: the folder column orders the rows.
    q.sortBox->setFocus();
    QTest::keyClick(q.sortBox, Qt::Key_Down);
    EXPECT_EQ(q.sortBox->currentIndex(), 1);
    q.list->sortItems(q.sortBox->currentIndex(), Qt::AscendingOrder);
    EXPECT_EQ(Column(1).first().toStdString(), folder_ + "a-art/");
    EXPECT_EQ(Column(0).first(), "mango.pcx");
    // A click on the name header sorts by name again and the choice follows.
    q.list->header()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(q.sortBox->currentIndex(), 0);
    EXPECT_EQ(Column(0), QStringList({"apple.pcx", "mango.pcx", "zebra.pcx"}));
}

TEST_F(QueueListTest, DeleteAndTheButtonsTakeFilesOut) {
    OpenWindow();
    QueueThree();
    OpenQueueListWindow();
    QueueListParts& q = QueueListWindow;
    EXPECT_FALSE(q.remove->isEnabled()) << "nothing selected yet";
    // Delete on the first row.
    q.list->setCurrentItem(q.list->topLevelItem(0));
    EXPECT_TRUE(q.remove->isEnabled());
    QTest::keyClick(q.list, Qt::Key_Delete);
    EXPECT_EQ(InputFiles.count(folder_ + "b-scans/apple.pcx"), 0u);
    EXPECT_EQ(Column(0), QStringList({"mango.pcx", "zebra.pcx"}));
    EXPECT_EQ(q.count->text(), "2 files queued");
    EXPECT_EQ(MainWindow.inputBox->text(), "2 files from " + QString::fromStdString(folder_).chopped(1));
    // Remove with the selection that the keyboard left on the next row.
    ASSERT_NE(q.list->currentItem(), nullptr);
    q.list->currentItem()->setSelected(true);
    q.remove->click();
    EXPECT_EQ(InputFiles.size(), 1u);
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), InputFiles.begin()->first) << "one file shows its path";
    q.removeAll->click();
    EXPECT_TRUE(InputFiles.empty());
    EXPECT_EQ(q.list->topLevelItemCount(), 0);
    EXPECT_EQ(MainWindow.inputBox->text(), "");
    EXPECT_FALSE(q.removeAll->isEnabled());
    q.close->click();
    EXPECT_EQ(QueueListWindow.window, nullptr);
}

TEST_F(QueueListTest, EveryControlHasAName) {
    OpenWindow();
    QueueThree();
    OpenQueueListWindow();
    QueueListParts& q = QueueListWindow;
    EXPECT_EQ(q.window->accessibleName(), "Queued Files");
    EXPECT_EQ(q.list->accessibleName(), "Queued Files");
    EXPECT_EQ(q.sortBox->accessibleName(), "Sort by");
    EXPECT_EQ(q.remove->accessibleName(), "Remove");
    EXPECT_EQ(q.removeAll->accessibleName(), "Remove All");
    EXPECT_EQ(q.close->accessibleName(), "Close");
    EXPECT_EQ(q.count->accessibleName(), "3 files queued");
    EXPECT_EQ(MainWindow.queueButton->accessibleName(), "Queued Files...");
}

}  // namespace
