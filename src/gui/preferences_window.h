// The preferences window (window 1): the category list, the header, one page per category built
// from the page tables, and Defaults, OK and Cancel.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;
struct PreferencesPanel;
struct PreferencesRow;

// The widgets of one row of a page table.
struct PreferencesRowControls {
    const PreferencesRow* row = nullptr;
    int page = 0;
    QLabel* label = nullptr;
    // The control that holds the value: a drop-down list, check box, text field, number field,
    // slider, colour button or date and time field.
    QWidget* field = nullptr;
    QComboBox* unit = nullptr;        // number rows: the unit list
    QSpinBox* spinner = nullptr;      // slider rows: the spinner beside the slider
    QLineEdit* colourText = nullptr;  // colour buttons: the six digits beside the button
    QToolButton* more = nullptr;      // the "..." button of colour lists, the font list and the image
    // Every widget of the row (label first), for the show and enable rules.
    std::vector<QWidget*> Widgets() const;
};

struct PreferencesPanelControls {
    const PreferencesPanel* panel = nullptr;
    int page = 0;
    QWidget* widget = nullptr;
};

inline constexpr int kPreferencesPageCount = 9;

struct PreferencesWindowParts {
    QDialog* window = nullptr;
    QListWidget* categories = nullptr;
    QLabel* title = nullptr;  // the page title in the header
    QWidget* pages[kPreferencesPageCount] = {};
    QPushButton* defaults = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* preview = nullptr;  // opens the preview, which then follows the values shown here
    std::deque<PreferencesRowControls> rows;  // in table order: pages, then their sub-panels
    std::vector<PreferencesPanelControls> panels;
};
// The open window's parts; empty while the window is closed.
extern PreferencesWindowParts Preferences;

// The Preferences and Options commands: builds the window, shows it and waits until it closes.
void OpenPreferencesWindow();
// Builds the window hidden, fills it from the settings and selects PreferencesStartPage, which it
// sets back to 0.
void BuildPreferencesWindow();
// Shows the built window modal over the main window, which is disabled until the window closes.
void ShowPreferencesWindow();
// Shows page p (0 to 8): the header takes its category text, its panel is the only one visible.
void ShowPreferencesPage(int page);

// The row that edits a setting ("Group/Key"), or nullptr.
PreferencesRowControls* FindPreferencesRow(std::string_view setting);

// The refresh level for the main window against the current settings: 2 when the icon size
// differs from Interface/UI Size, 1 (winning) when the theme differs from Interface/UI Theme.
int PreferencesRefreshLevel(int iconSize, const std::string& theme);
// What OK and Defaults call to bring the main window up to date; RefreshInterfaceImages unless a
// test replaces it.
extern void (*RefreshAfterPreferences)(int level, int formatIndex);
