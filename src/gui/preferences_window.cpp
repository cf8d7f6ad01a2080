// The preferences window: the category list, the header, the pages built from the page tables,
// and what Defaults, OK, Cancel, Escape and the close box do.
#include "gui/preferences_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QSlider>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

#include "engine/run_state.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "gui/preview_window.h"
#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/setting_values.h"
#include "gui/themes.h"
#include "gui/ui_text.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

// Holds every part of the open window. It is reset to an empty PreferencesWindowParts when the
// window closes or is destroyed, so a null window member means no window is open.
PreferencesWindowParts Preferences;
// Runs after OK or Defaults have saved. It receives the PreferencesRefreshLevel result and the
// chosen output format item, and it starts out as RefreshInterfaceImages.
void (*RefreshAfterPreferences)(int level, int formatIndex) = RefreshInterfaceImages;

namespace {

// A plain panel, or a scrolling one whose scrolled area has the given size. Returns the widget
// that holds the rows; outer is the widget placed at rect.
QWidget* MakePanel(QWidget* parent, QRect rect, QSize scrolled, QWidget*& outer) {
    // An empty size, such as a default QSize, gives a plain widget placed directly at rect.
    if (scrolled.isEmpty()) {
        outer = new QWidget(parent);
        outer->setGeometry(rect);
        return outer;
    }
    auto* area = new QScrollArea(parent);
    area->setGeometry(rect);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // the rows inside take the focus, the area scrolls to them
    auto* inner = new QWidget;
    // The inner widget has a fixed size, so the area scrolls whenever that size exceeds rect.
    // setWidget hands the inner widget to the area.
    inner->setFixedSize(scrolled);
    area->setWidget(inner);
    outer = area;
    return inner;
}

// Rows are stacked 30 pixels apart starting at y 10, so the third row sits at y 70. Every page and
// panel appends to the single Preferences.rows list, tagging each entry with its page number for
// SelectPanel.
void BuildRows(const std::vector<PreferencesRow>& rows, QWidget* parent, int page) {
    int y = 10;
    for (const PreferencesRow& row : rows) {
        PreferencesRowControls& controls = Preferences.rows.emplace_back();
        controls.row = &row;
        controls.page = page;
        BuildPreferencesRow(controls, parent, y);
        y += 30;
    }
}

void BuildPages(QDialog* window) {
    const std::vector<PreferencesPage>& pages = PreferencesPages();
    // Pages are read by index, so the table must hold at least kPreferencesPageCount pages.
    for (int p = 0; p < kPreferencesPageCount; ++p) {
        const PreferencesPage& page = pages[static_cast<std::size_t>(p)];
        QWidget* outer = nullptr;
        // Every page fills the same 450 by 255 area right of the category list, and stays hidden
        // until ShowPreferencesPage shows it.
        QWidget* inner = MakePanel(window, QRect(140, 50, 450, 255), page.scrolled, outer);
        outer->hide();
        Preferences.pages[p] = outer;
        BuildRows(page.rows, inner, p);
        for (const PreferencesPanel& panel : page.panels) {
            QWidget* panelOuter = nullptr;
            // A sub-panel sits inside the page at y 40, just below row 1 at y 10, and its own rows
            // start again at y 10.
            QWidget* panelInner = MakePanel(inner, QRect(0, 40, 450, 215), panel.scrolled, panelOuter);
            Preferences.panels.push_back({&panel, p, panelOuter});
            BuildRows(panel.rows, panelInner, p);
        }
    }
}

// A white box runs along the top of the page area and carries the title label, which
// ShowPreferencesPage sets.
void BuildHeader(QDialog* window) {
    auto* header = new QFrame(window);
    header->setGeometry(140, 10, 450, 30);
    header->setFrameStyle(QFrame::Box | QFrame::Plain);
    header->setLineWidth(1);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    header->setAutoFillBackground(true);
    Preferences.title = new QLabel(header);
    Preferences.title->setGeometry(10, 7, 330, 20);
    Preferences.title->setAutoFillBackground(true);
    Preferences.title->setPalette(white);
    // The platform's dialog font, 10 points, bold.
    QFont font = QApplication::font("QDialog");
    font.setPointSize(10);
    font.setBold(true);
    Preferences.title->setFont(font);
}

QPushButton* MakeButton(QDialog* window, const QString& text, int x) {
    auto* button = new QPushButton(text, window);
    button->setGeometry(x, 315, 80, 25);
    // No button is the default: Enter ends the typing in a spinner and does nothing else.
    button->setAutoDefault(false);
    return button;
}

// Gives null when the setting has no row or the row's field is not a list. The three callers below
// use the result without checking it, so these rows must exist as lists.
QComboBox* ListOf(const char* setting) {
    const PreferencesRowControls* row = FindPreferencesRow(setting);
    return row ? qobject_cast<QComboBox*>(row->field) : nullptr;
}

// The choices of the Interface page and the output format list as the window shows them now.
int SelectedIconSize() { return ListOf("Interface/UI Size")->currentIndex(); }
// The item data is the theme's file name, as AddThemeItems sets it.
std::string SelectedTheme() { return ListOf("Interface/UI Theme")->currentData().toString().toStdString(); }
// This is the position in the shown format list, not the stored setting.
int SelectedOutputFormat() { return ListOf("Output/Format")->currentIndex(); }

// Centred over the main window (or the screen), never at a negative position.
void PlaceWindow(QDialog* window) {
    QRect over;
    if (MainWindow.window) over = MainWindow.window->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen()) over = screen->availableGeometry();
    // With no main window and no screen, the default QRect is used.
    const QPoint centre = over.center();
    // Given a centre x of 250 and a width of 600, 250 - 300 = -50 is raised to 0.
    window->move(std::max(0, centre.x() - window->width() / 2), std::max(0, centre.y() - window->height() / 2));
}

// The settings as the window shows them now: what OK would store, without storing it.
ConversionSettings ShownSettings() {
    // Every row is read into the global Settings, the result is copied, and then the stored copy
    // is put back, so nothing persists and nothing is saved.
    const ConversionSettings stored = Settings;
    for (const PreferencesRowControls& row : Preferences.rows) ReadPreferencesRow(row);
    ConversionSettings::Adjustment& a = Settings.adjustment;
    // The flag is on when brightness or contrast is nonzero, gamma is not exactly 1, or invert is
    // 1. A gamma of 1.50 alone turns it on.
    a.doImageColorCorrection =
        a.imageBrightness != 0 || a.imageContrast != 0 || a.imageGamma != 1.0f || a.imageInvert == 1 ? 1 : 0;
    ConversionSettings shown = Settings;
    Settings = stored;
    return shown;
}

// While the preview window is open it shows the values of this window, before OK.
void FollowShownValues() {
    // Does nothing unless both this window and the preview window exist.
    if (!Preferences.window || !PreviewWindow.window) return;
    const ConversionSettings shown = ShownSettings();
    PreviewFollow(&shown);
}

// Every widget of every row is watched, so any edit sends freshly computed shown settings to the
// preview. The window is the connections' context, so they end with it. Labels match no case and
// are skipped.
void WatchForPreview() {
    const auto changed = [] { FollowShownValues(); };
    QDialog* window = Preferences.window;
    for (const PreferencesRowControls& row : Preferences.rows) {
        for (QWidget* widget : row.Widgets()) {
            if (auto* list = qobject_cast<QComboBox*>(widget))
                QObject::connect(list, &QComboBox::currentIndexChanged, window, changed);
            else if (auto* box = qobject_cast<QCheckBox*>(widget))
                QObject::connect(box, &QCheckBox::toggled, window, changed);
            else if (auto* text = qobject_cast<QLineEdit*>(widget))
                QObject::connect(text, &QLineEdit::textChanged, window, changed);
            else if (auto* spinner = qobject_cast<QSpinBox*>(widget))
                QObject::connect(spinner, &QSpinBox::valueChanged, window, changed);
            else if (auto* slider = qobject_cast<QSlider*>(widget))
                QObject::connect(slider, &QSlider::valueChanged, window, changed);
            else if (auto* moment = qobject_cast<QDateTimeEdit*>(widget))
                QObject::connect(moment, &QDateTimeEdit::dateTimeChanged, window, changed);
        }
    }
}

// The parts are cleared before deletion, so the destroyed and finished handlers no longer match
// this window and do nothing. deleteLater defers the deletion, which lets this run from inside one
// of the window's own signals.
void ClosePreferencesWindow() {
    QDialog* window = Preferences.window;
    Preferences = PreferencesWindowParts{};
    // The preview goes back to the stored settings: the new ones after OK, the old ones otherwise.
    PreviewFollow(nullptr);
    EnableMainWindow();
    if (window) window->deleteLater();
}

// The level and the format are taken before any row is read, because PreferencesRefreshLevel
// compares the choices with the stored settings, and reading the rows overwrites them.
void AcceptPreferences() {
    const int level = PreferencesRefreshLevel(SelectedIconSize(), SelectedTheme());
    const int formatIndex = SelectedOutputFormat();
    for (const PreferencesRowControls& row : Preferences.rows) ReadPreferencesRow(row);
    ConversionSettings::Adjustment& a = Settings.adjustment;
    a.doImageColorCorrection =
        a.imageBrightness != 0 || a.imageContrast != 0 || a.imageGamma != 1.0f || a.imageInvert == 1 ? 1 : 0;
    SaveConfiguration();
    RefreshAfterPreferences(level, formatIndex);
    // accept emits finished, whose handler closes the window.
    Preferences.window->accept();
}

void ResetToDefaults() {
    // When the question is declined, nothing changes.
    if (!AskQuestion(UiText("Msg", "Reset to Defaults"), UiText("Msg", "Ask reset to defaults"))) return;
    // No control is read here. The level compares the choices still shown with the settings after
    // the reset, and the format is the item the list still shows.
    ResetSettings(false);
    const int level = PreferencesRefreshLevel(SelectedIconSize(), SelectedTheme());
    SaveConfiguration();
    RefreshAfterPreferences(level, SelectedOutputFormat());
    Preferences.window->accept();
}

}  // namespace

// Order is fixed: label, field, unit, spinner, colour text, then the "..." button, leaving out any
// that is null.
std::vector<QWidget*> PreferencesRowControls::Widgets() const {
    std::vector<QWidget*> widgets;
    for (QWidget* widget : {static_cast<QWidget*>(label), field, static_cast<QWidget*>(unit),
                            static_cast<QWidget*>(spinner), static_cast<QWidget*>(colourText),
                            static_cast<QWidget*>(more)})
        if (widget) widgets.push_back(widget);
    return widgets;
}

// A linear search in build order, where the first match wins. Rows with no setting, such as
// FixedList, never match.
PreferencesRowControls* FindPreferencesRow(std::string_view setting) {
    for (PreferencesRowControls& row : Preferences.rows)
        if (row.row->setting && setting == row.row->setting) return &row;
    return nullptr;
}

// 0 when nothing changed, 2 for a new icon size, and 1 for a new theme. The theme check comes
// last, so changing both gives 1.
int PreferencesRefreshLevel(int iconSize, const std::string& theme) {
    int level = 0;
    if (iconSize != Settings.interface.uiSize) level = 2;
    if (theme != Settings.interface.uiTheme) level = 1;
    return level;
}

void ShowPreferencesPage(int page) {
    // Calls made without a window or with an out-of-range page are ignored.
    if (!Preferences.window || page < 0 || page >= kPreferencesPageCount) return;
    Preferences.title->setText(Preferences.categories->item(page)->text());
    for (int p = 0; p < kPreferencesPageCount; ++p) Preferences.pages[p]->setVisible(p == page);
    // Setting the row emits currentRowChanged, which calls this again. By then the row already
    // matches, so the second call does not set it again.
    if (Preferences.categories->currentRow() != page) Preferences.categories->setCurrentRow(page);
}

void BuildPreferencesWindow() {
    // Opening again first closes and clears any earlier window.
    if (Preferences.window) ClosePreferencesWindow();
    auto* window = new QDialog(MainWindow.window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Preferences.window = window;
    window->setObjectName("PreferencesWindow");
    window->setWindowTitle(UiText("Preferences", "Title"));
    window->setAccessibleName(window->windowTitle());
    window->setFixedSize(600, 350);
    // A window deleted with its parent takes its parts along.
    QObject::connect(window, &QObject::destroyed, [window] {
        // If the window is destroyed without finishing, for example together with its parent, the
        // parts are still cleared. This happens only while they still belong to this window.
        if (Preferences.window == window) Preferences = PreferencesWindowParts{};
    });

    auto* categories = Preferences.categories = new QListWidget(window);
    categories->setGeometry(10, 10, 120, 295);
    categories->setAccessibleName(window->windowTitle());
    for (const PreferencesPage& page : PreferencesPages()) categories->addItem(UiText("Preferences", page.title));
    BuildHeader(window);
    BuildPages(window);
    Preferences.defaults = MakeButton(window, UiText("Dialog", "Defaults"), 10);
    Preferences.ok = MakeButton(window, UiText("Dialog", "OK"), 420);
    Preferences.cancel = MakeButton(window, UiText("Dialog", "Cancel"), 510);
    Preferences.preview = MakeButton(window, UiText("Preview", "Button"), 100);
    Preferences.preview->setAccessibleName(Preferences.preview->text());
    Preferences.preview->setShortcut(QKeySequence(Qt::Key_F6));
    Preferences.preview->setToolTip(Preferences.preview->text() + " (F6)");

    // Rows are filled before the rule and preview watchers exist, so filling triggers neither. All
    // rules then run once, and the preview watcher comes last, so applying rules does not update
    // the preview.
    for (PreferencesRowControls& row : Preferences.rows) FillPreferencesRow(row);
    WatchPreferencesRules();
    ApplyPreferencesRules(nullptr);
    WatchForPreview();

    QObject::connect(categories, &QListWidget::currentRowChanged, [](int page) { ShowPreferencesPage(page); });
    QObject::connect(Preferences.defaults, &QPushButton::clicked, [] { ResetToDefaults(); });
    QObject::connect(Preferences.ok, &QPushButton::clicked, [] { AcceptPreferences(); });
    QObject::connect(Preferences.preview, &QPushButton::clicked, [] {
        const ConversionSettings shown = ShownSettings();
        PreviewFollow(&shown);
        OpenPreviewWindow();
    });
    QObject::connect(Preferences.cancel, &QPushButton::clicked, window, &QDialog::reject);
    // Cancel, Escape and the close box all end here without reading a control; so do OK and
    // Defaults once they have done their work.
    QObject::connect(window, &QDialog::finished, [window] {
        if (Preferences.window == window) ClosePreferencesWindow();
    });

    // The start page is clamped into range and then reset to 0, so the next opening starts at the
    // first page unless it is set again.
    ShowPreferencesPage(std::clamp(PreferencesStartPage, 0, kPreferencesPageCount - 1));
    PreferencesStartPage = 0;
    PlaceWindow(window);
    // Updates a preview window that is already open to match the freshly filled controls.
    FollowShownValues();
}

void ShowPreferencesWindow() {
    QDialog* window = Preferences.window;
    if (!window) return;
    // Application modal, so no other window of the program takes input while this one is shown.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    DisableMainWindow();
    // A window of its own stays usable while its parent, the main window, is disabled.
    window->setEnabled(true);
    window->activateWindow();
    Preferences.categories->setFocus();
}

void OpenPreferencesWindow() {
    BuildPreferencesWindow();
    ShowPreferencesWindow();
    // exec runs until the dialog finishes. The finished handler has then already cleared
    // Preferences, and the window is deleted later.
    if (QDialog* window = Preferences.window) window->exec();
}
