// Stores the controls of a preferences row into the settings when OK is pressed.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/text.h"
#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/setting_values.h"
#include "gui/preferences_window.h"
#include "settings/configuration.h"

namespace {

// A spinner's value, after taking any text still being typed.
int SpinnerValue(QSpinBox* spinner) {
    // interpretText passes text that is still being typed through the spinner's validation first.
    // A value typed without pressing Enter or leaving the field is therefore still the one stored.
    spinner->interpretText();
    return spinner->value();
}

// A moment outside the 32-bit range stores the nearest end of that range instead of wrapping
// around.
std::int32_t ToDate(const QDateTime& moment) {
    const qint64 seconds = moment.toSecsSinceEpoch();
    return static_cast<std::int32_t>(std::clamp<qint64>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Every tab, carriage return and line feed is removed wherever it appears, and then TrimChars is
// applied with a space as its set. For example, " a\tb\n " becomes " ab " before that trim.
std::string CleanPreferencesText(const QString& text) {
    std::string cleaned = text.toStdString();
    std::erase_if(cleaned, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    return TrimChars(cleaned, " ");
}

// Writes straight into the global settings. OK keeps what is written, while ShownSettings restores
// the stored settings afterwards. Hidden rows are read like any other row.
void ReadPreferencesRow(const PreferencesRowControls& c) {
    const PreferencesRow& row = *c.row;
    auto* list = qobject_cast<QComboBox*>(c.field);
    auto* text = qobject_cast<QLineEdit*>(c.field);
    switch (row.kind) {
    case RowKind::List:
        // A list without a selection (a code it has no item for) leaves its setting as it was.
        if (list->currentIndex() >= 0) SetSettingNumber(row.setting, list->currentIndex());
        break;
    case RowKind::FixedList: break;
    case RowKind::LanguageList: SetSettingText(row.setting, "en"); break;
    // With no theme available, the only item is "None", whose data is empty, so an empty theme
    // name is stored.
    case RowKind::ThemeList: SetSettingText(row.setting, list->currentData().toString().toStdString()); break;
    case RowKind::FormatList:
        if (list->currentIndex() >= 0) SetSettingText(row.setting, list->currentData().toString().toStdString());
        break;
    case RowKind::DepthList:
        // Item 0 is "Auto" and stores 0, and so does no selection (-1). Any later item stores its
        // text read as a whole number, for example "24" stores 24.
        SetSettingNumber(row.setting,
                         list->currentIndex() < 1 ? 0 : ReadWholeNumber(list->currentText().toStdString()));
        break;
    case RowKind::Switch: SetSettingNumber(row.setting, qobject_cast<QCheckBox*>(c.field)->isChecked() ? 1 : 0); break;
    case RowKind::Number:
    case RowKind::NumberWithUnit:
        // An empty field gives 0.
        SetSettingNumber(row.setting, ReadWholeNumber(text->text().toStdString()));
        // Only a NumberWithUnit stores its unit, as an item number. The single unit item of a
        // Number is only shown.
        if (row.kind == RowKind::NumberWithUnit && c.unit->currentIndex() >= 0)
            SetSettingNumber(row.extra, c.unit->currentIndex());
        break;
    case RowKind::Slider:
    case RowKind::OffsetSlider: SetSettingNumber(row.setting, SpinnerValue(c.spinner)); break;
    // The spinner counts hundredths, so a value of 150 stores 1.5.
    case RowKind::Gamma: SetSettingFraction(row.setting, static_cast<float>(SpinnerValue(c.spinner)) / 100.0f); break;
    case RowKind::ColourButton:
        // The text is passed through HexToColor and back through ColorToHex, so the stored form is
        // always the one ColorToHex writes.
        SetSettingText(row.setting, ColorToHex(HexToColor(c.colourText->text().toStdString())));
        break;
    case RowKind::ColourList: {
        Rgb colour;
        // When SelectedListColour reports no colour, the setting keeps its previous value.
        if (SelectedListColour(c, colour)) SetSettingText(row.setting, ColorToHex(colour));
        break;
    }
    case RowKind::FontList: SetSettingText(row.setting, list->currentText().toStdString()); break;
    case RowKind::Text:
    case RowKind::ImageFile: SetSettingText(row.setting, CleanPreferencesText(text->text())); break;
    case RowKind::DateTime:
        SetSettingNumber(row.setting, ToDate(qobject_cast<QDateTimeEdit*>(c.field)->dateTime()));
        break;
    }
}
