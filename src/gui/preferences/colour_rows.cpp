// Colour buttons and colour lists of the preferences pages: swatches, the names of the named
// colours, the colour chooser and the colours it adds to Watermark/Font Colors and Back Colors.
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "base/text.h"
#include "gui/dialogs.h"
#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/setting_values.h"
#include "gui/preferences_window.h"
#include "settings/texts.h"

namespace {

// One entry of the named colours: a colour as six upper-case hex digits, and the key of its name
// in the "Preferences" texts.
struct NamedColour {
    const char* hex;
    const char* name;  // key in the "Preferences" texts
};

// ColourLabel scans this table and takes the entry whose hex equals the upper-cased list entry.
// For example, "ff0000" becomes "FF0000" and is labelled with the Preferences text "Red". An entry
// written any other way, such as one with extra characters, gets "Color #" and its upper-cased
// text instead. Each hex appears once, so the order of the table changes no label.
constexpr NamedColour kNamedColours[] = {
    {"000000", "Black"},  {"C0C0C0", "Silver"}, {"808080", "Gray"},   {"FFFFFF", "White"},
    {"800000", "Maroon"}, {"FF0000", "Red"},    {"800080", "Purple"}, {"FF00FF", "Fuchsia"},
    {"008000", "Green"},  {"00FF00", "Lime"},   {"808000", "Olive"},  {"FFFF00", "Yellow"},
    {"000080", "Navy"},   {"0000FF", "Blue"},   {"008080", "Teal"},   {"00FFFF", "Aqua"},
    {"FF8000", "Orange"}, {"804000", "Brown"},  {"8000FF", "Violet"},
};

// The entries of a colour list setting, split at "," and trimmed of spaces.
std::vector<std::string> ListEntries(const char* setting) {
    // Split keeps empty parts, so an empty setting still yields one empty entry and "a,,b" yields
    // an empty middle one. There is always one entry more than there are commas.
    std::vector<std::string> entries;
    const QStringList parts = QString::fromStdString(SettingText(setting)).split(',');
    for (const QString& part : parts) entries.push_back(TrimChars(part.toStdString(), " "));
    return entries;
}

// The item's data holds the QColor, not the text, so FirstItemOf and SelectedListColour compare
// colours. Two spellings of one colour, such as "ff0000" and "FF0000", give two items with the
// same data.
void AddColourItem(QComboBox* list, const std::string& entry) {
    const Rgb colour = HexToColor(entry);
    list->addItem(ColourSwatch(colour, QSize(16, 16)), ColourLabel(entry), ToQColor(colour));
}

// Returns the index of the first item whose stored colour equals colour, or -1 when no item has it
// or the list is empty.
int FirstItemOf(const QComboBox* list, Rgb colour) {
    for (int i = 0; i < list->count(); ++i)
        if (FromQColor(list->itemData(i).value<QColor>()) == colour) return i;
    return -1;
}

}  // namespace

// Takes the three 8-bit channels as they are; the result is always opaque.
QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

// QColor channels stay within 0..255, so each cast keeps its value.
Rgb FromQColor(const QColor& colour) {
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

// The swatch is filled with the colour, then outlined one pixel wide in dark grey. The outline is
// drawn at size minus one so that it covers the last column and row; for a 16x16 swatch it covers
// columns and rows 0 and 15.
QIcon ColourSwatch(Rgb colour, QSize size) {
    QPixmap picture(size);
    picture.fill(ToQColor(colour));
    QPainter painter(&picture);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(picture);
}

// Compares against the table after AsciiUpper, so "c0c0c0" and "C0C0C0" both get the Silver text.
QString ColourLabel(const std::string& entry) {
    const std::string upper = AsciiUpper(entry);
    for (const NamedColour& named : kNamedColours)
        if (upper == named.hex) return QString::fromStdString(GetText("Preferences", named.name));
    return QString::fromStdString(GetText("Preferences", "Color") + " #" + upper);
}

// controls.field must be a QPushButton, because the cast result is used without a check. The hex
// text is the button's real state: ChooseButtonColour reads its preset back from it.
void SetColourButton(const PreferencesRowControls& controls, Rgb colour) {
    auto* button = qobject_cast<QPushButton*>(controls.field);
    button->setIcon(ColourSwatch(colour, QSize(34, 12)));
    controls.colourText->setText(QString::fromStdString(ColorToHex(colour)));
}

// The button changes only when the dialog returns a valid colour that differs from the preset.
// Choosing the same colour again leaves the text as it was.
void ChooseButtonColour(const PreferencesRowControls& controls) {
    const Rgb preset = HexToColor(controls.colourText->text().toStdString());
    const std::optional<QColor> chosen = Dialogs().chooseColor(ToQColor(preset));
    if (chosen && chosen->isValid() && FromQColor(*chosen) != preset) SetColourButton(controls, FromQColor(*chosen));
}

// Item 0 is selected first, so a setting that matches no entry shows the first colour. For
// example, a setting of "123456" with the list "000000,FFFFFF" shows Black.
void FillColourList(const PreferencesRowControls& controls) {
    auto* list = qobject_cast<QComboBox*>(controls.field);
    list->clear();
    for (const std::string& entry : ListEntries(controls.row->extra)) AddColourItem(list, entry);
    list->setCurrentIndex(0);
    const int current = FirstItemOf(list, HexToColor(SettingText(controls.row->setting)));
    if (current >= 0) list->setCurrentIndex(current);
}

// The preset comes from the selected item. When nothing is selected, SelectedListColour leaves
// preset as it was declared.
void ChooseListColour(const PreferencesRowControls& controls) {
    auto* list = qobject_cast<QComboBox*>(controls.field);
    Rgb preset;
    SelectedListColour(controls, preset);
    const std::optional<QColor> chosen = Dialogs().chooseColor(ToQColor(preset));
    if (!chosen || !chosen->isValid()) return;
    const Rgb colour = FromQColor(*chosen);
    bool listed = false;
    // The chosen colour is compared with the entries of the list setting, not with the combo
    // items, and the comparison is by colour. A chosen FF0000 therefore counts as listed when the
    // setting holds "ff0000".
    for (const std::string& entry : ListEntries(controls.row->extra)) listed = listed || HexToColor(entry) == colour;
    if (!listed) {
        // The list setting changes at once; Cancel does not take the colour back.
        const std::string hex = ColorToHex(colour);
        AddColourItem(list, hex);
        const std::string setting = SettingText(controls.row->extra);
        // An empty setting gets the hex alone, so no leading comma is stored. A leading comma
        // would add an empty entry in ListEntries.
        SetSettingText(controls.row->extra, setting.empty() ? hex : setting + "," + hex);
    }
    // Selects the first item with this colour: an earlier listed item if there is one, else the
    // item added just above.
    list->setCurrentIndex(FirstItemOf(list, colour));
}

// Returns false and leaves colour untouched when the list has no selection. Otherwise it converts
// the current item's stored QColor.
bool SelectedListColour(const PreferencesRowControls& controls, Rgb& colour) {
    auto* list = qobject_cast<QComboBox*>(controls.field);
    if (list->currentIndex() < 0) return false;
    colour = FromQColor(list->currentData().value<QColor>());
    return true;
}
