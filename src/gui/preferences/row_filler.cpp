// Sets the controls of a preferences row from the settings when the window opens.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/setting_values.h"
#include "gui/preferences_window.h"

namespace {

// The item whose data is the text, else the first.
void SelectByData(QComboBox* list, const std::string& text) {
    const int found = list->findData(QString::fromStdString(text));
    list->setCurrentIndex(found >= 0 ? found : 0);
}

// Spinner first, then slider; the coupling keeps the two together either way.
void SetSlider(const PreferencesRowControls& c, int value, int offset) {
    c.spinner->setValue(value);
    qobject_cast<QSlider*>(c.field)->setValue(value + offset);
}

// The gamma position: gamma times 100, within the spinner's range.
int GammaPosition(float gamma, int minimum, int maximum) {
    const double position = std::round(static_cast<double>(gamma) * 100.0);
    if (!(position >= minimum)) return minimum;
    if (position > maximum) return maximum;
    return static_cast<int>(position);
}

}  // namespace

void FillPreferencesRow(PreferencesRowControls& c) {
    const PreferencesRow& row = *c.row;
    auto* list = qobject_cast<QComboBox*>(c.field);
    auto* text = qobject_cast<QLineEdit*>(c.field);
    switch (row.kind) {
    case RowKind::List:
        // A code without an item leaves the list without a selection.
        list->setCurrentIndex(SettingNumber(row.setting));
        break;
    case RowKind::FixedList:
    case RowKind::LanguageList: list->setCurrentIndex(0); break;
    case RowKind::ThemeList:
    case RowKind::FormatList: SelectByData(list, SettingText(row.setting)); break;
    case RowKind::DepthList: {
        const int depth = SettingNumber(row.setting);
        list->setCurrentIndex(depth == 0 ? 0 : list->findText(QString::number(depth)));
        break;
    }
    case RowKind::Switch: qobject_cast<QCheckBox*>(c.field)->setChecked(SettingNumber(row.setting) == 1); break;
    case RowKind::Number:
    case RowKind::NumberWithUnit:
        text->setText(QString::number(SettingNumber(row.setting)));
        c.unit->setCurrentIndex(row.kind == RowKind::NumberWithUnit ? SettingNumber(row.extra) : 0);
        break;
    case RowKind::Slider: SetSlider(c, SettingNumber(row.setting), 0); break;
    case RowKind::OffsetSlider: SetSlider(c, SettingNumber(row.setting), -row.minimum); break;
    case RowKind::Gamma: SetSlider(c, GammaPosition(SettingFraction(row.setting), row.minimum, row.maximum), 0); break;
    case RowKind::ColourButton: SetColourButton(c, HexToColor(SettingText(row.setting))); break;
    case RowKind::ColourList: FillColourList(c); break;
    case RowKind::FontList: FillFontList(c); break;
    case RowKind::Text:
    case RowKind::ImageFile:
        text->setText(QString::fromStdString(SettingText(row.setting)));
        // A long text opens showing its start, as a typed one would.
        text->setCursorPosition(0);
        break;
    case RowKind::DateTime:
        qobject_cast<QDateTimeEdit*>(c.field)->setDateTime(
            QDateTime::fromSecsSinceEpoch(SettingNumber(row.setting), Qt::UTC));
        break;
    }
}
