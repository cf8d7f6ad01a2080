// Support for the preferences window tests.
#include "preferences_support.h"

#include <QApplication>

#include <charconv>
#include <variant>

#include "app/startup.h"
#include "gui/main_window.h"
#include "gui/themes.h"
#include "settings/configuration.h"

// Holds every (level, format position) pair the refresh hook receives. SetUp clears it, so each
// test sees only the refreshes it caused.
std::vector<std::pair<int, int>> PreferencesTest::refreshes_;

namespace {

// Splits the name at its first slash, so "Output/JPG Quality" looks up group "Output" and key "JPG
// Quality". A name the lookup does not know throws invalid_argument instead of handing back a null
// reference.
const SettingField& FieldNamed(const std::string& setting) {
    const auto slash = setting.find('/');
    const SettingField* field = FindSettingField(setting.substr(0, slash), setting.substr(slash + 1));
    if (field == nullptr) throw std::invalid_argument("unknown setting " + setting);
    return *field;
}

}  // namespace

std::string SettingAsText(const std::string& setting) {
    const SettingField& field = FieldNamed(setting);
    // The uint8_t branch goes through std::to_string, which prints the number rather than a
    // character. Any other alternative is read as a float.
    if (auto p = std::get_if<std::int32_t*>(&field)) return std::to_string(**p);
    if (auto p = std::get_if<std::uint8_t*>(&field)) return std::to_string(**p);
    if (auto p = std::get_if<std::string*>(&field)) return **p;
    char buffer[32];
    // Fixed notation with six decimals turns a gamma of 1.0 into "1.000000".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(**std::get_if<float*>(&field)),
                                std::chars_format::fixed, 6);
    // std::to_chars writes no terminator, so result.ptr marks the end of the text.
    return std::string(buffer, result.ptr);
}

void SetSettingFromText(const std::string& setting, const std::string& text) {
    const SettingField& field = FieldNamed(setting);
    if (auto p = std::get_if<std::int32_t*>(&field)) **p = std::stoi(text);
    // stoi throws on text that is not a number. The cast keeps the value modulo 256, so "300"
    // stores 44.
    if (auto p = std::get_if<std::uint8_t*>(&field)) **p = static_cast<std::uint8_t>(std::stoi(text));
    if (auto p = std::get_if<std::string*>(&field)) **p = text;
    if (auto p = std::get_if<float*>(&field)) **p = std::stof(text);
}

void PreferencesTest::SetUp() {
    // The base fixture runs first. Then the real refresh hook is replaced by a recorder, and the
    // theme list is saved and emptied so each test supplies its own themes.
    MainWindowTest::SetUp();
    refreshes_.clear();
    RefreshAfterPreferences = [](int level, int formatIndex) { refreshes_.emplace_back(level, formatIndex); };
    savedThemes_ = ThemeList;
    ThemeList.clear();
}

void PreferencesTest::TearDown() {
    // Deletes whatever window a test left open, then restores the refresh hook and the themes
    // before the base teardown runs.
    delete Preferences.window;
    RefreshAfterPreferences = RefreshInterfaceImages;
    ThemeList = savedThemes_;
    MainWindowTest::TearDown();
}

void PreferencesTest::OpenPreferences() {
    if (!MainWindow.window) OpenWindow();
    BuildPreferencesWindow();
    ShowPreferencesWindow();
    // Lets pending show and layout events run, so geometry and visibility can be queried at once.
    ProcessEvents();
}

PreferencesRowControls& PreferencesTest::Row(const char* setting) {
    PreferencesRowControls* row = FindPreferencesRow(setting);
    if (row == nullptr) throw std::invalid_argument(std::string("no row for ") + setting);
    return *row;
}

// qobject_cast yields nullptr when the row's control is of another type.
QComboBox* PreferencesTest::List(const char* setting) { return qobject_cast<QComboBox*>(Row(setting).field); }
QCheckBox* PreferencesTest::Switch(const char* setting) { return qobject_cast<QCheckBox*>(Row(setting).field); }
QLineEdit* PreferencesTest::Field(const char* setting) { return qobject_cast<QLineEdit*>(Row(setting).field); }
QSlider* PreferencesTest::Slider(const char* setting) { return qobject_cast<QSlider*>(Row(setting).field); }
QSpinBox* PreferencesTest::Spinner(const char* setting) { return Row(setting).spinner; }

void PreferencesTest::Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessEvents();
}

void PreferencesTest::TypeInto(QSpinBox* spinner, const QString& text, bool enter) {
    spinner->setFocus();
    // Selecting all and pressing Delete empties the spinner, so the typed text replaces its value
    // instead of being inserted into it.
    spinner->selectAll();
    QTest::keyClick(spinner, Qt::Key_Delete);
    QTest::keyClicks(spinner, text);
    // Return makes the spinner take the typed text as its value.
    if (enter) QTest::keyClick(spinner, Qt::Key_Return);
}
