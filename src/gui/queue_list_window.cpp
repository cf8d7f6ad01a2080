// The queued-files window: a two-column list of the input file map, a sort choice that the
// keyboard reaches (the column headers sort too), and the buttons that take files out.
#include "gui/queue_list_window.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "engine/input_files.h"
#include "gui/child_window.h"
#include "gui/input_queue.h"
#include "gui/ui_text.h"
#include "settings/texts.h"

QueueListParts QueueListWindow;

namespace {

constexpr int kPathRole = Qt::UserRole;

// Writes the count into both the label text and its accessible name, so a screen reader reads the
// same words. Remove is enabled only while rows are selected, and Remove All only while the queue
// is non-empty. It runs on every selection change, after removals and after a refill.
void ShowCount() {
    QueueListParts& q = QueueListWindow;
    const QString text = QString::fromStdString(FormatText(GetText("Dialog", "Queued count"), std::to_string(InputFiles.size())));
    q.count->setText(text);
    q.count->setAccessibleName(text);
    q.remove->setEnabled(!q.list->selectedItems().isEmpty());
    q.removeAll->setEnabled(!InputFiles.empty());
}

// Rebuilds every row from InputFiles. For "/a/b/c.png" the name column gets "c.png" and the folder
// column "/a/b/", keeping the slash; a path with no '/' gets an empty folder. Sorting is off while
// rows are added and is turned back on afterwards, sorting once by the column the sort choice
// shows.
void Fill() {
    QTreeWidget* list = QueueListWindow.list;
    list->setSortingEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& [path, entry] : InputFiles) {
        const auto slash = path.rfind('/');
        const QString name = QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
        const QString folder = QString::fromStdString(slash == std::string::npos ? "" : path.substr(0, slash + 1));
        auto* item = new QTreeWidgetItem({name, folder});
        // The full path goes into column 0's data under kPathRole. Removal erases the file from
        // InputFiles by this path, because the two visible columns split it.
        item->setData(0, kPathRole, QString::fromStdString(path));
        item->setToolTip(0, QString::fromStdString(path));
        items << item;
    }
    list->addTopLevelItems(items);
    list->setSortingEnabled(true);
    list->sortItems(QueueListWindow.sortBox->currentIndex(), Qt::AscendingOrder);
    // NoUpdate gives the keyboard its place on the first row without selecting it, so Remove stays
    // disabled until the user selects.
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

// Delete in the list removes the selected files.
class ListKeys : public QObject {
public:
    using QObject::QObject;
    // Only Delete key presses are consumed; every other event returns false and reaches the list
    // unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete) return false;
        RemoveSelectedQueuedFiles();
        return true;
    }
};

QPushButton* MakeButton(QDialog* window, const char* key, QRect rect) {
    auto* button = new QPushButton(UiText("Dialog", key), window);
    button->setGeometry(rect);
    button->setAccessibleName(UiText("Dialog", key));
    return button;
}

}  // namespace

// Only one list can be open; a second call raises the open one and returns. The wait comes before
// the list is filled, so the rows are read from the input file map after a running walk has ended.
void OpenQueueListWindow() {
    if (QueueListWindow.window) {
        QueueListWindow.window->activateWindow();
        return;
    }
    WaitForQueueWalk();
    QueueListParts& q = QueueListWindow;
    QDialog* window = q.window = MakeChildWindow(UiText("Dialog", "Queued Files"), 560, 330);
    window->setObjectName("QueueListWindow");
    q.count = new QLabel(window);
    q.count->setGeometry(10, 8, 300, 20);

    q.list = new QTreeWidget(window);
    q.list->setGeometry(10, 32, 540, 250);
    q.list->setColumnCount(2);
    q.list->setHeaderLabels({UiText("Dialog", "Name"), UiText("Dialog", "Folder")});
    q.list->setRootIsDecorated(false);
    q.list->setUniformRowHeights(true);
    q.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    q.list->setAccessibleName(UiText("Dialog", "Queued Files"));
    q.list->header()->resizeSection(0, 200);
    // The filter's parent is the list, so it is deleted together with the list.
    q.list->installEventFilter(new ListKeys(q.list));

    q.sortLabel = new QLabel(UiText("Dialog", "Sort By"), window);
    q.sortLabel->setGeometry(10, 295, 60, 25);
    q.sortBox = new QComboBox(window);
    q.sortBox->setGeometry(72, 295, 110, 25);
    q.sortBox->addItems({UiText("Dialog", "Name"), UiText("Dialog", "Folder")});
    q.sortLabel->setBuddy(q.sortBox);
    // The accessible name is the label's text with its ':' removed.
    q.sortBox->setAccessibleName(UiText("Dialog", "Sort By").remove(':'));

    q.remove = MakeButton(window, "Remove", QRect(200, 295, 100, 25));
    q.removeAll = MakeButton(window, "Remove All", QRect(310, 295, 120, 25));
    q.close = MakeButton(window, "Close", QRect(450, 295, 100, 25));
    q.close->setDefault(true);

    Fill();
    ShowCount();
    // activated fires on the user's choice. Sorting moves the header's indicator, which sets the
    // choice to the same column, so the two stay in step.
    QObject::connect(q.sortBox, &QComboBox::activated, window, [](int column) {
        QueueListWindow.list->sortItems(column, Qt::AscendingOrder);
    });
    // A click on a column header sorts by it; the choice below follows.
    QObject::connect(q.list->header(), &QHeaderView::sortIndicatorChanged, window, [](int column, Qt::SortOrder) {
        // sortBox is checked because the parts may already have been reset to nulls by
        // CloseQueueListWindow.
        if (QueueListWindow.sortBox) QueueListWindow.sortBox->setCurrentIndex(column);
    });
    QObject::connect(q.list, &QTreeWidget::itemSelectionChanged, window, &ShowCount);
    QObject::connect(q.remove, &QPushButton::clicked, window, &RemoveSelectedQueuedFiles);
    QObject::connect(q.removeAll, &QPushButton::clicked, window, &RemoveAllQueuedFiles);
    QObject::connect(q.close, &QPushButton::clicked, window, &CloseQueueListWindow);
    // The close box and Escape end the dialog through finished. They take the same path as Close,
    // so the parts are reset either way.
    QObject::connect(window, &QDialog::finished, window, &CloseQueueListWindow);
    QWidget::setTabOrder(q.list, q.sortBox);
    QWidget::setTabOrder(q.sortBox, q.remove);
    QWidget::setTabOrder(q.remove, q.removeAll);
    QWidget::setTabOrder(q.removeAll, q.close);
    ShowChildWindow(window);
    q.list->setFocus();
}

// Does nothing with the window closed or no selection.
void RemoveSelectedQueuedFiles() {
    QueueListParts& q = QueueListWindow;
    if (!q.window) return;
    const QList<QTreeWidgetItem*> selected = q.list->selectedItems();
    if (selected.isEmpty()) return;
    // The row after the last removed one keeps the keyboard's place.
    const int next = q.list->indexOfTopLevelItem(selected.back()) + 1 - static_cast<int>(selected.size());
    for (QTreeWidgetItem* item : selected) {
        InputFiles.erase(item->data(0, kPathRole).toString().toStdString());
        delete item;
    }
    if (const int rows = q.list->topLevelItemCount(); rows > 0) {
        QTreeWidgetItem* item = q.list->topLevelItem(std::clamp(next, 0, rows - 1));
        q.list->setCurrentItem(item);
    }
    // The main window's queue is refreshed first, then the count and button states here.
    ShowQueue();
    ShowCount();
}

// Works whether or not the window is open: the list and the count are touched only when they
// exist.
void RemoveAllQueuedFiles() {
    QueueListParts& q = QueueListWindow;
    InputFiles.clear();
    if (q.list) q.list->clear();
    ShowQueue();
    if (q.window) ShowCount();
}

void RefreshQueueListWindow() {
    QueueListParts& q = QueueListWindow;
    // Refills only when the number of rows differs from the number of queued files.
    if (!q.window || static_cast<std::size_t>(q.list->topLevelItemCount()) == InputFiles.size()) return;
    const QTreeWidgetItem* current = q.list->currentItem();
    // The current row's path is kept because Fill re-sorts and the row may move. It is found again
    // by path and made current with NoUpdate, so no selection appears.
    const QString kept = current ? current->data(0, kPathRole).toString() : QString();
    Fill();
    for (int row = 0; !kept.isEmpty() && row < q.list->topLevelItemCount(); ++row)
        if (q.list->topLevelItem(row)->data(0, kPathRole).toString() == kept)
            q.list->setCurrentItem(q.list->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
    ShowCount();
}

void CloseQueueListWindow() {
    QDialog* window = QueueListWindow.window;
    if (!window) return;
    // The parts are reset before the window is disposed. Any later call, such as finished arriving
    // during disposal, finds no window and returns.
    QueueListWindow = QueueListParts{};
    DisposeChildWindow(window);
}
