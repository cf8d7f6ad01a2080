// Builds the widgets of one preferences row: the label at x 10 (3 pixels below the row), the
// control at x 170, and the unit list, spinner, colour text or "..." button that belong to it.
// Every control is named after its row's label, so a screen reader says the label on each.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/startup.h"
#include "base/text.h"
#include "engine/format_tables.h"
#include "gui/field_controls.h"
#include "gui/images.h"
#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/value_spinner.h"
#include "gui/preferences_window.h"
#include "gui/whole_check_box.h"
#include "settings/format_lists.h"
#include "settings/texts.h"

namespace {

QString Text(const char* key) { return QString::fromStdString(GetText("Preferences", key)); }

template <typename T>
T* Place(T* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
    return widget;
}

QComboBox* MakeList(QWidget* parent, int y, int width = 240) {
    auto* list = Place(new QComboBox(parent), 170, y, width, 21);
    list->setEditable(false);
    return list;
}

QToolButton* MakeMoreButton(QWidget* parent, int y) {
    auto* button = Place(new QToolButton(parent), 389, y, 22, 22);
    button->setText("...");
    return button;
}

QLineEdit* MakeNumberField(QWidget* parent, int y) {
    auto* field = Place(new QLineEdit(parent), 170, y, 160, 20);
    // Only digits can be typed; a value filled in from the settings may still carry a sign.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
    return field;
}

void AddItems(QComboBox* list, const std::vector<const char*>& keys) {
    for (const char* key : keys) list->addItem(Text(key));
}

// The themes with a display name, in order of their file names without regard to case; the
// item data is the file name. "None" (with an empty file name) when there is no such theme.
void AddThemeItems(QComboBox* list) {
    std::vector<std::pair<QString, QString>> themes;
    for (const auto& [file, name] : ThemeList)
        if (!name.empty()) themes.emplace_back(QString::fromStdString(file), QString::fromStdString(name));
    std::stable_sort(themes.begin(), themes.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [file, name] : themes) list->addItem(name, file);
    if (list->count() == 0) list->addItem(Text("None"), QString());
}

void AddFormatItems(QComboBox* list, const char* setting) {
    const bool input = std::string_view(setting).starts_with("Input/");
    const std::vector<std::string>& formats = input ? InputFormatList : OutputFormatList;
    list->setIconSize(QSize(16, 16));
    for (const std::string& extension : formats)
        if (!extension.empty())
            list->addItem(MenuIcon("New"), QString::fromStdString(AsciiUpper(extension)),
                          QString::fromStdString(extension));
}

// "Auto", then the depths of the format's row as decimal texts; a format without a row gives
// one empty item.
void AddDepthItems(QComboBox* list, const char* format) {
    list->addItem(Text("Auto"));
    list->addItems(QString::fromStdString(LookupOutputFormat(format).depths).split(','));
}

// The items of the lists that do not depend on the settings.
void AddListItems(QComboBox* list, const PreferencesRow& row) {
    switch (row.kind) {
    case RowKind::LanguageList: list->addItem("English"); break;
    case RowKind::ThemeList: AddThemeItems(list); break;
    case RowKind::FormatList: AddFormatItems(list, row.setting); break;
    case RowKind::DepthList: AddDepthItems(list, row.extra); break;
    default: AddItems(list, row.items); break;
    }
}

QDateTimeEdit* MakeDateTimeField(QWidget* parent, int y) {
    auto* field = Place(new QDateTimeEdit(parent), 170, y, 240, 21);
    // Dates are local wall-clock seconds since 1970: shown as they are, kept within 32 bits.
    field->setTimeSpec(Qt::UTC);
    field->setDisplayFormat("yyyy/MM/dd HH:mm");
    field->setDateTimeRange(
        QDateTime::fromSecsSinceEpoch(std::numeric_limits<std::int32_t>::min(), Qt::UTC),
        QDateTime::fromSecsSinceEpoch(std::numeric_limits<std::int32_t>::max(), Qt::UTC));
    return field;
}

void BuildSlider(PreferencesRowControls& c, QWidget* parent, int y) {
    const PreferencesRow& row = *c.row;
    const int offset = row.kind == RowKind::OffsetSlider ? -row.minimum : 0;
    auto* slider = Place(new QSlider(Qt::Horizontal, parent), 170, y, 170, 20);
    slider->setRange(row.minimum + offset, row.maximum + offset);
    auto* spinner = Place(new ValueSpinner(row.kind == RowKind::Gamma, parent), 340, y, 70, 20);
    spinner->setRange(row.minimum, row.maximum);
    CoupleSliderAndSpinner(slider, spinner, offset);
    c.field = slider;
    c.spinner = spinner;
}

}  // namespace

void BuildPreferencesRow(PreferencesRowControls& c, QWidget* parent, int y) {
    const PreferencesRow& row = *c.row;
    c.label = Place(new QLabel(Text(row.label), parent), 10, y + 3, 160, 20);

    switch (row.kind) {
    case RowKind::List:
    case RowKind::FixedList:
    case RowKind::LanguageList:
    case RowKind::ThemeList:
    case RowKind::FormatList:
    case RowKind::DepthList: {
        QComboBox* list = MakeList(parent, y);
        AddListItems(list, row);
        c.field = list;
        break;
    }
    case RowKind::Switch: {
        // A switch has no text of its own: the whole width of its row answers a click.
        auto* box = Place(new QCheckBox(parent), 170, y, 240, 20);
        MakeWholeCheckBox(box);
        c.field = box;
        break;
    }
    case RowKind::Number:
    case RowKind::NumberWithUnit:
        c.field = MakeNumberField(parent, y);
        c.unit = Place(new QComboBox(parent), 340, y, 70, 21);
        AddItems(c.unit, row.items);
        break;
    case RowKind::Slider:
    case RowKind::OffsetSlider:
    case RowKind::Gamma: BuildSlider(c, parent, y); break;
    case RowKind::ColourButton: {
        auto* button = Place(new QPushButton(parent), 170, y, 44, 22);
        button->setIconSize(QSize(34, 12));
        button->setAutoDefault(false);
        c.field = button;
        c.colourText = Place(new QLineEdit(parent), 220, y, 190, 20);
        c.colourText->setReadOnly(true);
        QObject::connect(button, &QPushButton::clicked, [&c] { ChooseButtonColour(c); });
        break;
    }
    case RowKind::ColourList: {
        QComboBox* list = MakeList(parent, y, 214);
        list->setIconSize(QSize(16, 16));
        c.field = list;
        c.more = MakeMoreButton(parent, y);
        QObject::connect(c.more, &QToolButton::clicked, [&c] { ChooseListColour(c); });
        break;
    }
    case RowKind::FontList:
        c.field = MakeList(parent, y, 214);
        c.more = MakeMoreButton(parent, y);
        QObject::connect(c.more, &QToolButton::clicked, [&c] { ChooseWatermarkFont(c); });
        break;
    case RowKind::Text: c.field = Place(new QLineEdit(parent), 170, y, 240, 20); break;
    case RowKind::ImageFile: {
        auto* box = Place(new QLineEdit(parent), 170, y, 214, 20);
        c.field = box;
        c.more = MakeMoreButton(parent, y);
        QObject::connect(c.more, &QToolButton::clicked, [box] { SelectWatermarkImage(box); });
        break;
    }
    case RowKind::DateTime: c.field = MakeDateTimeField(parent, y); break;
    }

    c.label->setBuddy(c.field);
    for (QWidget* widget : c.Widgets())
        if (widget != c.label) widget->setAccessibleName(c.label->text());
    if (row.hidden)
        for (QWidget* widget : c.Widgets()) widget->hide();
}
