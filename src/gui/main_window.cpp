// Window 0: menus, tool bar, status bar, the panel with the input box, the recent output folders,
// the output format list and the Convert button; the layout pass, New and the end of window mode.
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include "base/identity.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/run_state.h"
#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/images.h"
#include "gui/input_queue.h"
#include "gui/mnemonics.h"
#include "gui/preview_window.h"
#include "gui/screen_fit.h"
#include "gui/ui_text.h"
#include "gui/update_check.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

MainWindowParts MainWindow;

namespace {

QString CommandText(int number) {
    const CommandInfo* command = FindCommand(number);
    return command ? UiText("Menu", command->textKey) : QString();
}

// Window 0's own events: resizing runs the layout pass, the close box ends the loop, files
// dropped on it go to the input box.
class MainWindowEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != MainWindow.window) return false;
        switch (event->type()) {
        case QEvent::Resize: LayoutMainWindow(); return false;
        case QEvent::Close:
            // The window stays as it is until CloseMainWindow has read its geometry.
            event->ignore();
            DispatchCommand(kCommandExit);
            return true;
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<std::string> paths;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
            drop->acceptProposedAction();
            DropInputFiles(paths);
            return true;
        }
        default: return false;
        }
    }
};

// Menu items, tool-bar buttons, shortcuts and buttons run their command once the event that
// triggered them is finished. A command may open a modal window with a loop of its own; started
// from inside a click delivered by accessibility software, it would hold that software's call
// unanswered for as long as the window stays open.
void QueueCommand(int number) {
    QTimer::singleShot(0, MainWindow.window, [number] { DispatchCommand(number); });
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect rect) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

void ShowAt(QWidget* widget, QRect rect) {
    widget->setGeometry(rect);
    widget->show();
}

// A label above its field: the label names the field for screen readers too.
QLabel* MakeFieldRow(QWidget* panel, const char* labelKey, QWidget* field, int labelY, QRect fieldRect) {
    QLabel* label = MakeLabel(panel, UiText("General", labelKey), QRect(10, labelY, 350, 20));
    ShowAt(field, fieldRect);
    label->setBuddy(field);
    field->setAccessibleName(label->text());
    return label;
}

QAction* MakeCommandAction(QObject* parent, int number, bool withShortcut) {
    const CommandInfo* command = FindCommand(number);
    auto* action = new QAction(MenuIcon(command->icon), CommandText(number), parent);
    // The menu shows the shortcut's label right-aligned beside the text and the window answers
    // the keys; screen readers get the text as the name and the keys as the shortcut.
    if (withShortcut && command->shortcut) {
        action->setShortcut(QKeySequence(command->shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Icon-only tool-bar buttons are named by their full text, "..." included.
    action->setIconText(CommandText(number));
    QObject::connect(action, &QAction::triggered, [number] { QueueCommand(number); });
    return action;
}

// A one-button tool strip beside a field: icon only, so its tool tip is its accessible name.
QToolButton* MakeFieldButton(int number) {
    const CommandInfo* command = FindCommand(number);
    auto* button = new QToolButton(MainWindow.panel);
    button->setAutoRaise(true);
    button->setIcon(MenuIcon(command->icon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(CommandText(number));
    button->setAccessibleName(CommandText(number));
    button->setFocusPolicy(Qt::TabFocus);
    button->resize(24, 24);
    QObject::connect(button, &QToolButton::clicked, [number] { QueueCommand(number); });
    button->show();
    return button;
}

}  // namespace

int ClientWidth() { return MainWindow.window ? MainWindow.window->width() : 0; }
int ClientHeight() { return MainWindow.window ? MainWindow.window->height() - MainWindow.menuBarHeight : 0; }

void PlaceMainWindow(int x, int y, int width, int) {
    QMainWindow* window = MainWindow.window;
    // The client height is fixed; the stored width counts from the smallest one up.
    const QRect frame =
        FitStoredFrame(x, y, std::max(width, kMinimumClientWidth), kClientHeight + MainWindow.menuBarHeight);
    // On a screen smaller than the smallest window the window takes the screen's size.
    window->setMinimumSize(window->minimumSize().boundedTo(frame.size()));
    window->resize(frame.size());
    window->move(frame.topLeft());
}

void CreateMainWindow() {
    auto* window = new QMainWindow;
    MainWindow = MainWindowParts{};
    MainWindow.window = window;
    window->setObjectName("MainWindow");
    window->setWindowTitle(QString::fromStdString(MakeTitle()));
    window->setAccessibleName(QString::fromStdString(MakeTitle()));
    window->setAcceptDrops(true);
    window->installEventFilter(new MainWindowEvents(window));

    BuildMainMenu();
    BuildMainToolbar();
    auto* statusBar = new QStatusBar(window);
    statusBar->setSizeGripEnabled(false);
    MainWindow.status = new QLabel(statusBar);
    MainWindow.status->setObjectName("StatusText");
    statusBar->addWidget(MainWindow.status, 1);
    window->setStatusBar(statusBar);
    MainWindow.statusBarHeight = statusBar->sizeHint().height();

    // The size limits: any width from 510 up, a client height of exactly 260.
    window->setMinimumSize(kMinimumClientWidth, kClientHeight + MainWindow.menuBarHeight);
    window->setMaximumSize(QWIDGETSIZE_MAX, kClientHeight + MainWindow.menuBarHeight);
    PlaceMainWindow(Settings.window.x, Settings.window.y, Settings.window.width, Settings.window.height);

    const int W = ClientWidth();
    const int H = kClientHeight;
    const int T = MainWindow.toolbarHeight;
    MainWindow.client = new QWidget(window);
    window->setCentralWidget(MainWindow.client);
    QWidget* panel = MainWindow.panel = new QWidget(MainWindow.client);
    panel->setGeometry(0, MainWindow.panelTopOffset, W, H - 130);

    const int base = MainWindow.rowBase;
    MainWindow.inputBox = new QLineEdit(panel);
    MainWindow.inputLabel = MakeFieldRow(panel, "Input File", MainWindow.inputBox, 5, QRect(10, 20, 324, 20));
    BuildFieldButtons();

    MainWindow.folderBox = new QComboBox(panel);
    MainWindow.folderLabel =
        MakeFieldRow(panel, "Output Folder", MainWindow.folderBox, base + 15, QRect(10, base + 30, 350, 21));
    QObject::connect(MainWindow.folderBox, &QComboBox::activated, [] {
        Job.currentOutputFolder = MainWindow.folderBox->currentText().toStdString();
    });

    ReadyWhenFieldsChange();

    MainWindow.formatBox = new QComboBox(panel);
    MainWindow.formatLabel =
        MakeFieldRow(panel, "Output Format", MainWindow.formatBox, base + 55, QRect(10, base + 70, 350, 21));
    QObject::connect(MainWindow.formatBox, &QComboBox::activated, [](int index) {
        const int position = MainWindow.formatBox->itemData(index).toInt();
        if (position >= 0 && position < static_cast<int>(OutputFormatList.size()))
            Settings.output.format = OutputFormatList[static_cast<std::size_t>(position)];
    });

    MainWindow.convertButton = new QPushButton(panel);
    MainWindow.convertButton->setIcon(ButtonImage("Convert"));
    MainWindow.convertButton->setIconSize(QSize(64, 64));
    MainWindow.convertButton->setToolTip(CommandText(kCommandConvert));
    MainWindow.convertButton->setAccessibleName(CommandText(kCommandConvert));
    ShowAt(MainWindow.convertButton, QRect(400, 20, 100, 100));
    QObject::connect(MainWindow.convertButton, &QPushButton::clicked, [] { QueueCommand(kCommandConvert); });

    MainWindow.copyright = MakeLabel(MainWindow.client, QString::fromStdString(MakerNotice),
                                     QRect(10, H - 70 - T, 350, 20));
    MainWindow.copyright->setEnabled(false);

    // The four shortcuts (Ctrl+N, Alt+X, F5, F1) belong to the menu items of their commands.
}

void BuildMainMenu() {
    QMainWindow* window = MainWindow.window;
    QMenuBar* bar = window->menuBar();
    bar->clear();
    // Alt and a letter opens a menu, the letter alone picks an item of an open menu; screen readers
    // read the texts without the "&" that marks the letter.
    QString menuLetters;
    const auto addMenu = [bar, &menuLetters](const char* key, std::initializer_list<int> items) {
        QMenu* menu = bar->addMenu(WithMnemonic(UiText("Menu", key), menuLetters));
        menu->setAccessibleName(UiText("Menu", key));
        QString itemLetters;
        std::vector<QAction*> late;
        for (int number : items) {
            if (number < 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = MakeCommandAction(menu, number, true);
            // Items added in later versions pick their letters after the others, so that the
            // older items keep the letters their users know.
            if (number == kCommandPreview) late.push_back(action);
            else action->setText(WithMnemonic(action->text(), itemLetters));
            menu->addAction(action);
        }
        for (QAction* action : late) action->setText(WithMnemonic(action->text(), itemLetters));
    };
    addMenu("File", {kCommandNew, -1, kCommandSelectInputFile, kCommandQueuedFiles, kCommandSelectOutputFolder, -1,
                     kCommandExit});
    addMenu("Converter", {kCommandConvert, kCommandPreview, -1, kCommandCustomConverter, -1, kCommandPreferences});
    addMenu("Help", {kCommandManual, -1, kCommandSendFeedback, kCommandVisitHomepage, kCommandCheckForUpdates, -1,
                     kCommandAbout});
    MainWindow.menuBarHeight = bar->sizeHint().height();
}

void BuildMainToolbar() {
    QMainWindow* window = MainWindow.window;
    if (MainWindow.toolbar) {
        window->removeToolBar(MainWindow.toolbar);
        delete MainWindow.toolbar;
    }
    auto* toolbar = MainWindow.toolbar = new QToolBar(window);
    toolbar->setObjectName("MainToolbar");
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    const int size = IconPixelSize(Settings.interface.uiSize);
    toolbar->setIconSize(QSize(size, size));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int buttons[] = {kCommandNew, kCommandSelectInputFile, kCommandSelectOutputFolder, -1,
                           kCommandPreferences, -1, kCommandConvert, kCommandPreview, -1, kCommandManual,
                           kCommandSendFeedback, kCommandVisitHomepage, kCommandCheckForUpdates};
    for (int number : buttons) {
        if (number < 0) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = MakeCommandAction(toolbar, number, false);
        action->setIcon(ToolbarIcon(FindCommand(number)->icon));
        action->setToolTip(CommandText(number));
        toolbar->addAction(action);
    }
    // The button that shows the buttons a narrow window cannot fit.
    for (QToolButton* more : toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (more->objectName() == "qt_toolbar_ext_button") more->setAccessibleName("More Tools");
    window->addToolBar(Qt::TopToolBarArea, toolbar);
    MainWindow.toolbarHeight = toolbar->sizeHint().height();
}

void BuildFieldButtons() {
    QWidget* panel = MainWindow.panel;
    if (!panel) return;
    for (QToolButton*& button : MainWindow.fieldButtons) {
        delete button;
        button = nullptr;
    }
    delete MainWindow.queueButton;
    MainWindow.queueButton = MakeFieldButton(kCommandQueuedFiles);
    MainWindow.queueButton->move(338, 19);
    MainWindow.fieldButtons[0] = MakeFieldButton(kCommandSelectInputFile);
    MainWindow.fieldButtons[0]->move(364, 19);
    MainWindow.fieldButtons[1] = MakeFieldButton(kCommandSelectOutputFolder);
    MainWindow.fieldButtons[1]->move(364, 59);
    MainWindow.fieldButtons[2] = MakeFieldButton(kCommandOutputFormatOptions);
    MainWindow.fieldButtons[2]->move(396, 99);
    // Keep the tab order of the fields: box, its buttons, next box.
    if (MainWindow.inputBox) QWidget::setTabOrder(MainWindow.inputBox, MainWindow.queueButton);
    QWidget::setTabOrder(MainWindow.queueButton, MainWindow.fieldButtons[0]);
}

void LayoutMainWindow() {
    if (!MainWindow.window || !MainWindow.panel) return;
    const int W = ClientWidth();
    const int H = ClientHeight();
    MainWindow.toolbarHeight = MainWindow.toolbar ? MainWindow.toolbar->height() : 0;
    const int T = MainWindow.toolbarHeight;
    // The menu bar lies outside the client area here, so it is not taken off H again.
    const int panelHeight = std::max(0, H - T - MainWindow.statusBarHeight - 40);
    MainWindow.panel->setGeometry(MainWindow.panel->x(), MainWindow.panelTopOffset, W, std::max(panelHeight, 121));
    for (QWidget* box : {static_cast<QWidget*>(MainWindow.inputBox), static_cast<QWidget*>(MainWindow.folderBox),
                         static_cast<QWidget*>(MainWindow.formatBox)})
        box->setGeometry(box->x(), box->y(), W - 160, box->height());
    // The input box leaves room for the queued-files button.
    MainWindow.inputBox->resize(W - 186, MainWindow.inputBox->height());
    if (MainWindow.queueButton) MainWindow.queueButton->setGeometry(W - 172, 19, 24, 24);
    const int rows[] = {19, 59, 99};
    for (int i = 0; i < 3; ++i)
        if (MainWindow.fieldButtons[i]) MainWindow.fieldButtons[i]->setGeometry(W - 146, rows[i], 24, 24);
    MainWindow.convertButton->move(W - 110, MainWindow.convertButton->y());
    MainWindow.window->update();
}

void RequestLayout() {
    QTimer::singleShot(0, MainWindow.window, [] { LayoutMainWindow(); });
}

void FinishMainWindow() {
    FillInputExtensionTable();
    FillOutputFormatTable();
    if (Settings.window.isMaximized == 1) MainWindow.window->setWindowState(Qt::WindowMaximized);
    if (Settings.file.recentOutFolders.empty()) MainWindow.folderBox->addItem("");
    FillOutputFormatList();
    NewCommand();
    MainWindow.window->show();
    RequestLayout();
    if (Job.debugWord != "T") MaybeCheckForUpdates();
}

void NewCommand() {
    ClearQueue();
    RefreshOutputFolderList();
    ResetRunState();
    MainWindow.inputBox->setText("");
    MainWindow.folderBox->setCurrentIndex(-1);
    SetStatusText(UiText("General", "Ready"));
    MainWindow.inputBox->setFocus();
}

void CloseMainWindow() {
    // The preview window's frame is kept with the main window's; its work ends here.
    ClosePreviewWindow();
    QMainWindow* window = MainWindow.window;
    if (window) {
        const Qt::WindowStates state = window->windowState();
        if (state & Qt::WindowMinimized) {
            // Nothing about the window is recorded.
        } else if (state & Qt::WindowMaximized) {
            Settings.window.isMaximized = 1;
        } else {
            Settings.window.isMaximized = 0;
            Settings.window.width = ClientWidth();
            Settings.window.height = ClientHeight();
            Settings.window.x = window->x();
            Settings.window.y = window->y();
        }
    }
    if (Settings.advanced.outFoldersHistory == 0) Settings.file.recentOutFolders.clear();
    SaveConfiguration();
}

void SetStatusText(const QString& text) {
    if (!MainWindow.status) return;
    MainWindow.status->setText(text);
    MainWindow.status->setAccessibleName(text);
}

QString StatusText() { return MainWindow.status ? MainWindow.status->text() : QString(); }

void DisableMainWindow() {
    if (!MainWindow.window) return;
    MainWindow.window->setEnabled(false);
    // Disabling a window disables the windows it owns too; those stay usable, the child window
    // that is opening among them.
    for (QWidget* child : MainWindow.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow()) child->setEnabled(true);
}

void EnableMainWindow() {
    if (!MainWindow.window) return;
    MainWindow.window->setEnabled(true);
    MainWindow.window->activateWindow();
}
