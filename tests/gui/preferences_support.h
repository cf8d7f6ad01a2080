// Preferences window tests: the window built over a fresh main window without a blocking loop,
// its rows found by setting, settings read and written as text by their Group/Key, and the
// main-window refresh recorded instead of run.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/preferences_window.h"
#include "gui_support.h"

// Any setting as text, the way config.ini holds it (gamma with six decimals).
std::string SettingAsText(const std::string& setting);
void SetSettingFromText(const std::string& setting, const std::string& text);

class PreferencesTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds and shows the window over the main window (built first when needed).
    void OpenPreferences();
    PreferencesRowControls& Row(const char* setting);
    QComboBox* List(const char* setting);
    QCheckBox* Switch(const char* setting);
    QLineEdit* Field(const char* setting);
    QSlider* Slider(const char* setting);
    QSpinBox* Spinner(const char* setting);
    void Press(QPushButton* button);
    // Replaces a spinner's text by typing, then presses Enter when asked to.
    void TypeInto(QSpinBox* spinner, const QString& text, bool enter);

    // The (level, format position) pairs the window asked the main window to refresh with.
    static std::vector<std::pair<int, int>> refreshes_;
    std::map<std::string, std::string> savedThemes_;
};
