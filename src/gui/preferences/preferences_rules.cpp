// The show and enable rules of the preferences pages: each runs once when the window is filled
// and again whenever its controlling row changes.
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <set>
#include <string_view>

#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences_window.h"

namespace {

// A rule whose controlling row was not built is skipped. The choice is the text
// PreferencesRowChoice gives for that row: "1" or "0" for a switch, the item data for a format
// list, and the item number for any other list.
void ApplyRule(const PreferencesRule& rule) {
    const PreferencesRowControls* control = FindPreferencesRow(rule.control);
    if (control == nullptr) return;
    const QString choice = PreferencesRowChoice(*control);
    // SelectPanel uses neither choices nor targets. Each sub-panel on the control's page is shown
    // when its choice text equals the control's current choice, and hidden otherwise. For example,
    // a format list at its "png" item shows the panel whose choice is "png".
    if (rule.effect == RuleEffect::SelectPanel) {
        for (const PreferencesPanelControls& panel : Preferences.panels)
            if (panel.page == control->page) panel.widget->setVisible(choice == panel.panel->choice);
        return;
    }
    // The targets are on when the choice equals the decimal text of any listed number. With
    // choices {1, 2} and a list at item 2, the choice is "2" and the targets are on. An empty
    // choices list leaves them off.
    const bool on = std::any_of(rule.choices.begin(), rule.choices.end(),
                                [&choice](int value) { return choice == QString::number(value); });
    // Target names with no built row are skipped. The label and every other widget of a target row
    // change together.
    for (const char* target : rule.targets) {
        const PreferencesRowControls* row = FindPreferencesRow(target);
        if (row == nullptr) continue;
        for (QWidget* widget : row->Widgets()) {
            if (rule.effect == RuleEffect::Enable) widget->setEnabled(on);
            else widget->setVisible(on);
        }
    }
}

}  // namespace

// A list with no selection gives "-1". A field that is neither a check box nor a list gives an
// empty text, which equals no number's text.
QString PreferencesRowChoice(const PreferencesRowControls& controls) {
    if (auto* box = qobject_cast<QCheckBox*>(controls.field)) return box->isChecked() ? "1" : "0";
    auto* list = qobject_cast<QComboBox*>(controls.field);
    if (list == nullptr) return {};
    if (controls.row->kind == RowKind::FormatList) return list->currentData().toString();
    return QString::number(list->currentIndex());
}

// With nullptr, every rule runs in table order, as happens once after filling. With a name, only
// the rules whose control is that setting run.
void ApplyPreferencesRules(const char* control) {
    for (const PreferencesRule& rule : PreferencesRules())
        if (control == nullptr || std::string_view(control) == rule.control) ApplyRule(rule);
}

void WatchPreferencesRules() {
    std::set<std::string_view> watched;
    for (const PreferencesRule& rule : PreferencesRules()) {
        // Each controlling row is connected once, even when several rules share it, so one change
        // runs each of its rules once.
        if (!watched.insert(rule.control).second) continue;
        const PreferencesRowControls* control = FindPreferencesRow(rule.control);
        if (control == nullptr) continue;
        const char* name = rule.control;
        if (auto* box = qobject_cast<QCheckBox*>(control->field))
            QObject::connect(box, &QCheckBox::toggled, [name] { ApplyPreferencesRules(name); });
        else if (auto* list = qobject_cast<QComboBox*>(control->field))
            QObject::connect(list, &QComboBox::currentIndexChanged, [name] { ApplyPreferencesRules(name); });
    }
}
