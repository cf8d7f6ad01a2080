// The watermark font list and its font chooser. A name chosen there joins Watermark/Fonts at
// once (Cancel does not take it back); the chooser also sets the size field and the style list.
#include <QComboBox>
#include <QFont>
#include <QLineEdit>

#include "base/text.h"
#include "gui/dialogs.h"
#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/setting_values.h"
#include "gui/preferences_window.h"
#include "settings/configuration.h"

namespace {

constexpr const char* kFonts = "Watermark/Fonts";

std::vector<QString> FontEntries() {
    std::vector<QString> entries;
    for (const QString& part : QString::fromStdString(SettingText(kFonts)).split(','))
        entries.push_back(QString::fromStdString(TrimChars(part.toStdString(), " ")));
    return entries;
}

// The font flags of a chosen font: bold 256, italic 512, underline 4, strike-out 8.
int FontFlags(const QFont& font) {
    return (font.bold() ? 256 : 0) | (font.italic() ? 512 : 0) | (font.underline() ? 4 : 0) |
           (font.strikeOut() ? 8 : 0);
}

}  // namespace

void FillFontList(const PreferencesRowControls& controls) {
    if (SettingText(kFonts).empty()) SetSettingText(kFonts, SettingText(controls.row->setting));
    auto* list = qobject_cast<QComboBox*>(controls.field);
    list->clear();
    for (const QString& entry : FontEntries()) list->addItem(entry);
    list->setCurrentIndex(0);
    const QString font = QString::fromStdString(SettingText(controls.row->setting));
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).compare(font, Qt::CaseInsensitive) == 0) {
            list->setCurrentIndex(i);
            break;
        }
    }
}

void ChooseWatermarkFont(const PreferencesRowControls& controls) {
    auto* list = qobject_cast<QComboBox*>(controls.field);
    PreferencesRowControls* size = FindPreferencesRow("Watermark/Font Size");
    PreferencesRowControls* style = FindPreferencesRow("Watermark/Font Style");
    auto* sizeField = size ? qobject_cast<QLineEdit*>(size->field) : nullptr;

    QFont preset(list->currentText());
    const int points = sizeField ? ReadWholeNumber(sizeField->text().toStdString()) : 0;
    if (points > 0) preset.setPointSize(points);
    const std::optional<QFont> chosen = Dialogs().chooseFont(preset);
    if (!chosen) return;

    QString name = chosen->family();
    name.remove(',');
    bool listed = false;
    for (const QString& entry : FontEntries()) listed = listed || entry == name;
    if (!listed) {
        list->addItem(name);
        const std::string fonts = SettingText(kFonts);
        SetSettingText(kFonts, fonts.empty() ? name.toStdString() : fonts + "," + name.toStdString());
    }
    list->setCurrentIndex(list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (sizeField && chosen->pointSize() > 0) sizeField->setText(QString::number(chosen->pointSize()));
    // Regular 0, bold 256, italic 512, bold italic 768; underline or strike-out match no item.
    const int flags = FontFlags(*chosen);
    if (style && flags % 256 == 0) qobject_cast<QComboBox*>(style->field)->setCurrentIndex(flags / 256);
}
