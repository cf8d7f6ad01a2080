// The preferences pages as data: each page is a table of rows (label, kind of control, the
// setting it edits by its config.ini group and key, items and range), optionally followed by
// sub-panels of which the page's first row shows one. The show and enable rules are a table too.
// One builder, one filler and one reader walk these tables.
#pragma once

#include <QSize>

#include <vector>

enum class RowKind {
    List,          // drop-down list of label keys; the item number is the setting's code
    FixedList,     // drop-down list shown for information only; edits no setting
    LanguageList,  // the one language item; always stores "en"
    ThemeList,     // the themes with a display name, sorted by file name
    FormatList,    // the input or output format list (by the setting's group), upper-cased
    DepthList,     // "Auto" and the depths of a format's row of the output format table
    Switch,        // check box without text; on = 1
    Number,        // digits-only field and a one-item unit list that is not stored
    NumberWithUnit,  // digits-only field and a unit list that is a setting of its own
    Slider,        // slider and spinner with the same range
    OffsetSlider,  // slider 0 to 200 and spinner -100 to 100 (brightness, contrast)
    Gamma,         // slider 1 to 999 and a spinner showing the position / 100 with two decimals
    ColourButton,  // swatch button and the six hexadecimal digits beside it
    ColourList,    // colours of a list setting with swatches and names, and a "..." button
    FontList,      // the names of Watermark/Fonts and a "..." button for the font chooser
    Text,          // one-line text, stored cleaned
    ImageFile,     // text with a "..." button for the watermark image dialog, stored cleaned
    DateTime,      // date and time field for a date setting
};

struct PreferencesRow {
    const char* label;    // key in the "Preferences" texts
    RowKind kind;
    const char* setting;  // "Group/Key" as config.ini spells it; nullptr for FixedList
    std::vector<const char*> items = {};  // list item label keys; the unit label key of Number
    int minimum = 0;      // slider range
    int maximum = 0;
    // NumberWithUnit: the unit setting; ColourList: the colour list setting; DepthList: the format.
    const char* extra = nullptr;
    bool hidden = false;  // the whole row stays hidden (still filled and read)
};

struct PreferencesPanel {
    // The choice of the page's first row that shows this sub-panel: a format's extension, or a
    // list item number ("1").
    const char* choice;
    QSize scrolled;  // the scrolled area of a scrolling sub-panel; empty for a plain one
    std::vector<PreferencesRow> rows;
};

struct PreferencesPage {
    const char* title;  // key of the category text
    QSize scrolled;     // the scrolled area of a scrolling page; empty for a plain one
    std::vector<PreferencesRow> rows;      // when there are sub-panels, row 1 chooses among them
    std::vector<PreferencesPanel> panels;  // sub-panels below row 1, at x 0, y 40
};

// The nine pages, in category order (the item number is the page number).
const std::vector<PreferencesPage>& PreferencesPages();

enum class RuleEffect {
    Enable,       // the target rows are enabled only for the listed choices
    Show,         // the target rows are visible only for the listed choices
    SelectPanel,  // the sub-panel of the control's choice is visible, the page's others hidden
};

struct PreferencesRule {
    const char* control;            // the setting of the controlling row
    RuleEffect effect;
    std::vector<int> choices = {};  // switch state or list item number that turns the targets on
    std::vector<const char*> targets = {};  // settings of the rows affected
};

const std::vector<PreferencesRule>& PreferencesRules();
