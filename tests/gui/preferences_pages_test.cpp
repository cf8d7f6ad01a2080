// The pages of the preferences window: filling and reading every setting, the show and enable
// rules, the sliders and spinners, the colour rows, the font chooser and the lists built from
// the theme and format tables.
#include <QLabel>
#include <QListWidget>

#include "app/startup.h"
#include "gui/preferences/preferences_rows.h"
#include "gui/preferences/preferences_table.h"
#include "gui/preferences/setting_values.h"
#include "preferences_support.h"
#include "settings/format_lists.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {

// Holds one setting, by the "group/key" name the record uses: its stored text before the window
// opens and what it must read after OK.
struct RoundTrip {
    const char* setting;
    const char* before;
    const char* after;  // nullptr: the same as before
};

// A value other than the default in every setting of the record; after OK the record holds the
// same values except where the window has its own rule (noted beside the case).
const RoundTrip kRoundTrip[] = {
    {"General/CFG", "5", nullptr},  // not on a page
    {"General/Language", "de", "en"},
    {"General/Update Range", "4", nullptr},
    {"General/Update Date", "123456", nullptr},  // not on a page
    {"General/Save Window Position", "0", nullptr},
    {"Window/IsMaximized", "1", nullptr},  // the window group is not on a page
    {"Window/X", "11", nullptr},
    {"Window/Y", "12", nullptr},
    {"Window/Width", "700", nullptr},
    {"Window/Height", "300", nullptr},
    {"Interface/UI Theme", "Beta", nullptr},
    {"Interface/UI Size", "0", nullptr},
    {"Input/Format", "gif", "pcx"},  // not on the input format list: its first entry
    {"Input/DDS Load As", "2", nullptr},
    {"Input/GIF Frame Loading", "3", nullptr},
    {"Input/ICO Frame Loading", "4", nullptr},
    {"Input/TIFF Frame Loading", "1", nullptr},
    {"Input/RAW Load As", "5", nullptr},
    {"Input/RAW Header Size", "128", nullptr},
    {"Input/RAW Image Width", "640", nullptr},
    {"Input/RAW Image Height", "480", nullptr},
    {"Input/RAW Tone Mapping", "4", nullptr},
    {"Output/Format", "png", "jpg"},  // not on the output format list: its first entry
    {"Output/BMP BPP", "24", nullptr},
    {"Output/BMP Compression", "1", nullptr},
    {"Output/BMP Color Table", "1", nullptr},
    {"Output/DDS BPP", "8", "0"},  // no depth of its own: not in the list
    {"Output/EXR BPP", "96", nullptr},
    {"Output/EXR Compression", "4", nullptr},
    {"Output/GIF BPP", "8", nullptr},
    {"Output/HDR BPP", "96", nullptr},
    {"Output/ICO BPP", "32", nullptr},
    {"Output/J2K BPP", "48", nullptr},
    {"Output/JNG BPP", "32", nullptr},
    {"Output/JP2 BPP", "24", nullptr},
    {"Output/JPG BPP", "8", nullptr},
    {"Output/JPG Quality", "40", nullptr},
    {"Output/JPG Chroma", "3", nullptr},
    {"Output/JPG Save As", "2", nullptr},
    {"Output/JXR BPP", "16", nullptr},
    {"Output/PBM BPP", "1", nullptr},
    {"Output/PCX BPP", "8", "0"},
    {"Output/PFM BPP", "96", nullptr},
    {"Output/PGM BPP", "8", nullptr},
    {"Output/PNG BPP", "48", nullptr},
    {"Output/PNG Compression", "3", nullptr},
    {"Output/PNG Interlaced", "1", nullptr},
    {"Output/PPM BPP", "48", nullptr},
    {"Output/PSD BPP", "16", "0"},
    {"Output/TGA BPP", "16", nullptr},
    {"Output/TGA Compression", "1", nullptr},
    {"Output/TIFF BPP", "4", nullptr},
    {"Output/TIFF Compression", "8", nullptr},
    {"Output/TIFF Color Model", "1", nullptr},
    {"Output/WBMP BPP", "1", nullptr},
    {"Output/WEBP BPP", "32", nullptr},
    {"Output/XPM BPP", "24", nullptr},
    {"Transform/Do Image Rotation", "1", nullptr},
    {"Transform/Image Rotation Type", "1", nullptr},
    {"Transform/Image Rotation", "90", nullptr},
    {"Transform/Image Rotation Back Color", "12ab34", "12AB34"},  // written in upper case
    {"Transform/Do Image Resize", "1", nullptr},
    {"Transform/Image Width", "800", nullptr},
    {"Transform/Image Width Unit", "1", nullptr},
    {"Transform/Image Height", "600", nullptr},
    {"Transform/Image Height Unit", "1", nullptr},
    {"Transform/Keep Aspect Ratio", "0", nullptr},
    {"Transform/Image Resize Type", "1", nullptr},
    {"Transform/Image Resize Algorithm", "5", nullptr},
    {"Transform/Do Image Flip Horizontal", "1", nullptr},
    {"Transform/Do Image Flip Vertical", "1", nullptr},
    {"Adjustment/Do Image Color Correction", "0", "1"},  // computed
    {"Adjustment/Image Brightness", "-30", nullptr},
    {"Adjustment/Image Contrast", "45", nullptr},
    {"Adjustment/Image Gamma", "2.2", "2.200000"},
    {"Adjustment/Image Invert", "1", nullptr},
    {"Adjustment/Do Image Greyscale", "1", nullptr},
    {"Adjustment/Do Image Threshold", "1", nullptr},
    {"Adjustment/Image Threshold", "128", nullptr},
    {"Frame/Do Frame", "1", nullptr},
    {"Frame/Solid Left", "1", nullptr},
    {"Frame/Solid Right", "2", nullptr},
    {"Frame/Solid Top", "3", nullptr},
    {"Frame/Solid Bottom", "4", nullptr},
    {"Frame/Solid Left Color", "FF0000", nullptr},
    {"Frame/Solid Right Color", "00FF00", nullptr},
    {"Frame/Solid Top Color", "0000FF", nullptr},
    {"Frame/Solid Bottom Color", "123456", nullptr},
    {"Frame/Solid Opacity", "100", nullptr},
    {"Watermark/Do Watermark", "2", nullptr},
    {"Watermark/Text", "  Hello\tWorld ", "HelloWorld"},  // cleaned
    {"Watermark/Fonts", "Arial,Tahoma,Verdana,Courier New", nullptr},
    {"Watermark/Font", "tahoma", "Tahoma"},  // found without regard to case
    {"Watermark/Font Size", "20", nullptr},
    {"Watermark/Font Leading", "3", nullptr},
    {"Watermark/Font Colors", "000000,FF0000,123456", nullptr},
    {"Watermark/Font Color", "123456", nullptr},
    {"Watermark/Font Style", "3", nullptr},
    {"Watermark/Font Effect", "2", nullptr},
    {"Watermark/Text Antialiasing", "1", nullptr},
    {"Watermark/Text Alignment", "2", nullptr},
    {"Watermark/Text Padding", "5", nullptr},
    {"Watermark/Text Opacity", "200", nullptr},
    {"Watermark/Back Colors", "000000,0000FF", nullptr},
    {"Watermark/Back Color", "0000ff", "0000FF"},
    {"Watermark/Back Opacity", "90", nullptr},
    {"Watermark/Text Boundary", "1", nullptr},
    {"Watermark/Text Position", "4", nullptr},
    {"Watermark/Text X Offset", "-5", nullptr},
    {"Watermark/Text Y Offset", "7", nullptr},
    {"Watermark/Text Rotation", "45", nullptr},
    {"Watermark/Text Size", "0", nullptr},
    {"Watermark/Text Scale", "50", nullptr},  // its row is hidden
    {"Watermark/Image", " /data/mark.png\r\n", "/data/mark.png"},
    {"Watermark/Image Greyscale", "1", nullptr},
    {"Watermark/Image Opacity", "128", nullptr},
    {"Watermark/Image Boundary", "1", nullptr},
    {"Watermark/Image Position", "0", nullptr},
    {"Watermark/Image X Offset", "3", nullptr},
    {"Watermark/Image Y Offset", "-4", nullptr},
    {"Watermark/Image Rotation", "270", nullptr},
    {"Watermark/Image Size", "0", nullptr},
    {"Watermark/Image Scale", "150", nullptr},
    {"Advanced/Filename Mask", "%filename%_x.%ext%", nullptr},
    {"Advanced/File Timestamp", "2", nullptr},
    {"Advanced/Custom Timestamp", "1700000123", nullptr},
    {"Advanced/Out Folders History", "0", nullptr},
    {"Advanced/Out Folders Number", "12", nullptr},
    {"Advanced/Keep Subfolders", "0", nullptr},
    {"File/Recent Out Folders", "/a/\t/b/", nullptr},
    {"File/Recent Files", "x", nullptr},
    {"Privacy/Clean Recent Files", "1", nullptr},
};

// Every row's setting, unit setting and list setting, by walking the page tables.
std::vector<std::string> SettingsOnPages() {
    // Names are collected in page order, with panel rows after their page's own rows. Duplicates
    // are kept, which the lookup in the round-trip test does not mind.
    std::vector<std::string> names;
    const auto add = [&names](const std::vector<PreferencesRow>& rows) {
        for (const PreferencesRow& row : rows) {
            if (row.setting) names.push_back(row.setting);
            // Only these two kinds use extra as a second setting (the unit of a number, the colour
            // list of a colour row); the extra of any other kind is not collected.
            if (row.extra && (row.kind == RowKind::NumberWithUnit || row.kind == RowKind::ColourList))
                names.push_back(row.extra);
        }
    };
    for (const PreferencesPage& page : PreferencesPages()) {
        add(page.rows);
        // Rows inside a page's panels count too, so settings shown only for one format or type are
        // covered.
        for (const PreferencesPanel& panel : page.panels) add(panel.rows);
    }
    return names;
}

}  // namespace

TEST_F(PreferencesTest, OkGivesBackTheSameRecordExceptWhereTheWindowHasItsOwnRule) {
    // The theme list holds "Beta", so the table's theme value is found and kept rather than
    // replaced by the first item.
    ThemeList = {{"alpha", "Alpha"}, {"Beta", "Beta Icons"}};
    OpenWindow();
    // Every table value is written before the preferences window is built, so filling reads them
    // all.
    for (const RoundTrip& c : kRoundTrip) SetSettingFromText(c.setting, c.before);
    // The table covers every setting the pages edit.
    for (const std::string& name : SettingsOnPages()) {
        bool listed = false;
        for (const RoundTrip& c : kRoundTrip) listed = listed || name == c.setting;
        EXPECT_TRUE(listed) << name;
    }
    OpenPreferences();
    // OK reads every field back into the record.
    Press(Preferences.ok);
    for (const RoundTrip& c : kRoundTrip) {
        // A null after means the value must come back unchanged. Otherwise the window's own rule
        // gives the listed result, for example upper-case colours, cleaned text or the first list
        // entry.
        std::string expected = c.after ? c.after : c.before;
        EXPECT_EQ(SettingAsText(c.setting), expected) << c.setting;
    }
}

TEST_F(PreferencesTest, EveryRowReachesAFieldAndEveryTextExists) {
    OpenPreferences();
    for (const PreferencesRowControls& row : Preferences.rows) {
        const PreferencesRow& spec = *row.row;
        // No row label may show the "%NO_STRING_ERROR%" marker.
        EXPECT_NE(row.label->text().toStdString(), "%NO_STRING_ERROR%") << spec.label;
        // Fixed-list rows are left out of the setting check; every other row must name a setting
        // the record knows.
        if (spec.kind != RowKind::FixedList) {
            EXPECT_TRUE(IsKnownSetting(spec.setting)) << spec.label;
        }
        if (spec.kind == RowKind::NumberWithUnit || spec.kind == RowKind::ColourList) {
            EXPECT_TRUE(IsKnownSetting(spec.extra)) << spec.extra;
        }
        // Every item of every list must have its text in the Preferences group.
        for (const char* item : spec.items)
            EXPECT_NE(GetText("Preferences", item), "%NO_STRING_ERROR%") << spec.label << ": " << item;
    }
}

TEST_F(PreferencesTest, TheInputPageHoldsOnlyThePcxItemAndNoSubPanel) {
    OpenPreferences();
    // On page 2 the format list has PCX as its only item.
    Preferences.categories->setCurrentRow(2);
    QComboBox* formats = List("Input/Format");
    ASSERT_EQ(formats->count(), 1);
    EXPECT_EQ(formats->itemText(0), "PCX");
    // No panel that belongs to page 2 is visible.
    for (const PreferencesPanelControls& panel : Preferences.panels) {
        if (panel.page == 2) {
            EXPECT_FALSE(panel.widget->isVisible()) << panel.panel->choice;
        }
    }
}

TEST_F(PreferencesTest, TheOutputFormatListShowsTheSubPanelOfItsFormat) {
    // The output format list is shared, so it is saved here and put back at the end. Only EXPECT
    // checks come before the restore, so a failure never skips it.
    const std::vector<std::string> saved = OutputFormatList;
    OutputFormatList = {"jpg", "png"};
    OpenPreferences();
    Preferences.categories->setCurrentRow(3);
    const auto visiblePanels = [] {
        std::vector<std::string> visible;
        for (const PreferencesPanelControls& panel : Preferences.panels)
            if (panel.page == 3 && panel.widget->isVisible()) visible.push_back(panel.panel->choice);
        return visible;
    };
    // With the list set to jpg and png, the opening format shows only the jpg panel.
    EXPECT_EQ(visiblePanels(), std::vector<std::string>{"jpg"});
    QComboBox* depths = List("Output/JPG BPP");
    // The jpg depth list has three items, Auto first and 24 last.
    EXPECT_EQ(depths->count(), 3);
    EXPECT_EQ(depths->itemText(0), "Auto");
    EXPECT_EQ(depths->itemText(2), "24");
    // Choosing the second format swaps the visible panel, and OK then stores png.
    List("Output/Format")->setCurrentIndex(1);
    EXPECT_EQ(visiblePanels(), std::vector<std::string>{"png"});
    Press(Preferences.ok);
    EXPECT_EQ(Settings.output.format, "png");
    EXPECT_EQ(refreshes_, (std::vector<std::pair<int, int>>{{1, 1}}));
    OutputFormatList = saved;
}

TEST_F(PreferencesTest, AJpegDepthOutsideTheListShowsNoSelectionAndStoresZero) {
    struct Case {
        int depth;
        QString shown;
        int stored;
    };
    // Depths on the list (8, 24) show and store as they are. 12 has no item, so nothing is
    // selected and OK stores 0. 0 shows as Auto and stays 0.
    for (const Case& c : {Case{8, "8", 8}, Case{24, "24", 24}, Case{12, "", 0}, Case{0, "Auto", 0}}) {
        Settings.output.jpgBpp = c.depth;
        OpenPreferences();
        EXPECT_EQ(List("Output/JPG BPP")->currentText(), c.shown) << c.depth;
        Press(Preferences.ok);
        EXPECT_EQ(Settings.output.jpgBpp, c.stored) << c.depth;
    }
}

// A plain list whose code has no item shows no selection; OK keeps the code.
TEST_F(PreferencesTest, AListCodeWithoutAnItemIsKept) {
    Settings.output.tiffColorModel = 2;
    Settings.watermark.textPosition = 40;
    OpenPreferences();
    // Colour model 2 has no item, so the list selects nothing (index -1), yet OK must store 2
    // again. Text position 40 is kept the same way.
    EXPECT_EQ(List("Output/TIFF Color Model")->currentIndex(), -1);
    Press(Preferences.ok);
    EXPECT_EQ(Settings.output.tiffColorModel, 2);
    EXPECT_EQ(Settings.watermark.textPosition, 40);
}

TEST_F(PreferencesTest, TheThemeListHoldsNamedThemesInFileNameOrderOrNone) {
    struct Case {
        std::map<std::string, std::string> themes;
        std::string setting;
        QStringList items;
        QString selected;
    };
    // Items follow the map's key order, which is byte order, so "Alpha" and "Mid" come before
    // "beta" and "zeta". A theme with an empty name is left out. A setting that is not found
    // selects the first item, and a list with no named theme shows only "None".
    const Case cases[] = {
        {{{"zeta", "Zeta"}, {"Alpha", "Alpha Icons"}, {"beta", ""}, {"Mid", "Middle"}}, "Mid",
         {"Alpha Icons", "Middle", "Zeta"}, "Middle"},
        {{{"zeta", "Zeta"}, {"Alpha", "Alpha Icons"}}, "gone", {"Alpha Icons", "Zeta"}, "Alpha Icons"},
        {{}, "handdrawn", {"None"}, "None"},
        {{{"blank", ""}}, "blank", {"None"}, "None"},
    };
    for (const Case& c : cases) {
        ThemeList = c.themes;
        Settings.interface.uiTheme = c.setting;
        OpenPreferences();
        QComboBox* list = List("Interface/UI Theme");
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        EXPECT_EQ(items, c.items) << c.setting;
        EXPECT_EQ(list->currentText(), c.selected) << c.setting;
        // The window is deleted after each case, so the next opening builds its list from the new
        // theme table.
        delete Preferences.window;
    }
}

// Each rule greys or hides its rows while its control says so, and follows the control.
TEST_F(PreferencesTest, TheEnableRulesFollowTheirControls) {
    struct Case {
        const char* control;
        int choice;  // switch state or list item
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    const Case cases[] = {
        {"Transform/Do Image Rotation", 0, {},
         {"Transform/Image Rotation Type", "Transform/Image Rotation", "Transform/Image Rotation Back Color"}},
        {"Transform/Do Image Rotation", 1,
         {"Transform/Image Rotation Type", "Transform/Image Rotation", "Transform/Image Rotation Back Color"}, {}},
        {"Transform/Do Image Resize", 0, {"Transform/Do Image Flip Horizontal", "Transform/Do Image Flip Vertical"},
         {"Transform/Image Width", "Transform/Image Height", "Transform/Keep Aspect Ratio",
          "Transform/Image Resize Type", "Transform/Image Resize Algorithm"}},
        {"Transform/Do Image Resize", 1, {"Transform/Image Width", "Transform/Image Resize Algorithm"}, {}},
        {"Adjustment/Do Image Threshold", 0, {}, {"Adjustment/Image Threshold"}},
        {"Adjustment/Do Image Threshold", 1, {"Adjustment/Image Threshold"}, {}},
        {"Advanced/File Timestamp", 0, {}, {"Advanced/Custom Timestamp"}},
        {"Advanced/File Timestamp", 1, {}, {"Advanced/Custom Timestamp"}},
        {"Advanced/File Timestamp", 2, {"Advanced/Custom Timestamp"}, {}},
        {"Input/RAW Load As", 0, {}, {"Input/RAW Header Size", "Input/RAW Image Height", "Input/RAW Tone Mapping"}},
        {"Input/RAW Load As", 2, {"Input/RAW Header Size", "Input/RAW Image Width", "Input/RAW Image Height"},
         {"Input/RAW Tone Mapping"}},
        {"Input/RAW Load As", 3, {}, {"Input/RAW Image Width", "Input/RAW Tone Mapping"}},
        {"Input/RAW Load As", 4, {"Input/RAW Tone Mapping"}, {"Input/RAW Header Size"}},
    };
    // Each case runs twice. First the setting is stored before opening, so filling must apply the
    // rule. Then the control is changed on an open window, so the change itself must apply it.
    for (const bool atOpening : {true, false}) {
        for (const Case& c : cases) {
            if (atOpening) SetSettingNumber(c.control, c.choice);
            OpenPreferences();
            if (!atOpening) {
                PreferencesRowControls& control = Row(c.control);
                // The switch is first set to the opposite state, so setting the wanted state is
                // always a real change that emits a signal, even when the switch already held that
                // value.
                if (auto* box = qobject_cast<QCheckBox*>(control.field)) box->setChecked(!c.choice);
                if (auto* box = qobject_cast<QCheckBox*>(control.field)) box->setChecked(c.choice);
                if (auto* list = qobject_cast<QComboBox*>(control.field)) {
                    // The list likewise goes to another index first (1 for choice 0, 0 otherwise),
                    // so the wanted index is always a change.
                    list->setCurrentIndex(c.choice == 0 ? 1 : 0);
                    list->setCurrentIndex(c.choice);
                }
            }
            const std::string where = std::string(c.control) + " " + std::to_string(c.choice) +
                                      (atOpening ? " at opening" : " after a change");
            // Every widget that Widgets() returns for a target row must follow the rule, not only
            // its field.
            for (const char* target : c.enabled)
                for (QWidget* widget : Row(target).Widgets()) EXPECT_TRUE(widget->isEnabled()) << where << ": " << target;
            for (const char* target : c.disabled)
                for (QWidget* widget : Row(target).Widgets()) EXPECT_FALSE(widget->isEnabled()) << where << ": " << target;
            // Deleting the window and resetting the settings make each case start from a new
            // window and a record without the previous case's choice.
            delete Preferences.window;
            ResetSettings(false);
        }
    }
}

TEST_F(PreferencesTest, SwitchingRotationOnEnablesItsRowsWithoutChangingThem) {
    Settings.transform.imageRotationType = 1;
    Settings.transform.imageRotation = 45;
    Settings.transform.imageRotationBackColor = "00FF00";
    OpenPreferences();
    // Rotation is off at opening, so its rows start greyed. Switching it on must enable them and
    // leave type 1, angle 45 and the stored colour as they were.
    EXPECT_FALSE(Row("Transform/Image Rotation").spinner->isEnabled());
    EXPECT_FALSE(Row("Transform/Image Rotation Back Color").colourText->isEnabled());
    Switch("Transform/Do Image Rotation")->setChecked(true);
    EXPECT_TRUE(Row("Transform/Image Rotation").spinner->isEnabled());
    EXPECT_TRUE(Row("Transform/Image Rotation Back Color").field->isEnabled());
    EXPECT_EQ(List("Transform/Image Rotation Type")->currentIndex(), 1);
    EXPECT_EQ(Spinner("Transform/Image Rotation")->value(), 45);
    EXPECT_EQ(Row("Transform/Image Rotation Back Color").colourText->text(), "00FF00");
}

TEST_F(PreferencesTest, TheFrameAndWatermarkTypesShowTheirPanels) {
    struct Case {
        int page;
        const char* control;
        int choice;
        std::vector<std::string> visible;
    };
    const Case cases[] = {
        {6, "Frame/Do Frame", 0, {}},
        {6, "Frame/Do Frame", 1, {"1"}},
        {7, "Watermark/Do Watermark", 0, {}},
        {7, "Watermark/Do Watermark", 1, {"1"}},
        {7, "Watermark/Do Watermark", 2, {"2"}},
    };
    OpenPreferences();
    // Pages 6 and 7 hold the frame and watermark types. Choice 0 shows no panel, and choice n
    // shows only the panel whose choice text is "n".
    for (const Case& c : cases) {
        Preferences.categories->setCurrentRow(c.page);
        List(c.control)->setCurrentIndex(c.choice);
        std::vector<std::string> visible;
        for (const PreferencesPanelControls& panel : Preferences.panels)
            if (panel.page == c.page && panel.widget->isVisible()) visible.push_back(panel.panel->choice);
        EXPECT_EQ(visible, c.visible) << c.control << " " << c.choice;
    }
}

// The Scale rows are never visible; OK stores what filling put there. Keep Subfolders is shown on
// the Advanced page (folders come from the window too) and OK stores its switch.
TEST_F(PreferencesTest, TheHiddenRowsStayHiddenAndKeepTheirValues) {
    Settings.watermark.textScale = 77;
    Settings.watermark.imageScale = 150;
    Settings.advanced.keepSubfolders = 1;
    OpenPreferences();
    // Each pair is a page and a watermark type: page 7 with types 1 and 2, then page 8, where the
    // type is not used.
    const std::pair<int, int> shown[] = {{7, 1}, {7, 2}, {8, 0}};
    for (const auto& [page, type] : shown) {
        Preferences.categories->setCurrentRow(page);
        if (page == 7) List("Watermark/Do Watermark")->setCurrentIndex(type);
        for (const char* hidden : {"Watermark/Text Scale", "Watermark/Image Scale"})
            for (QWidget* widget : Row(hidden).Widgets()) EXPECT_FALSE(widget->isVisible()) << hidden;
        // The rows above them are shown.
        const char* above = page == 8 ? "Advanced/Out Folders Number" : type == 1 ? "Watermark/Text Size" : "Watermark/Image Size";
        EXPECT_TRUE(Row(above).field->isVisible()) << above;
    }
    QCheckBox* keep = Switch("Advanced/Keep Subfolders");
    EXPECT_TRUE(keep->isVisible());
    EXPECT_TRUE(keep->isChecked());
    EXPECT_FALSE(keep->accessibleName().isEmpty());
    // Space turns the switch off, so OK must store 0, while the two hidden scale values come back
    // unchanged.
    QTest::keyClick(keep, Qt::Key_Space);
    Press(Preferences.ok);
    EXPECT_EQ(Settings.watermark.textScale, 77);
    EXPECT_EQ(Settings.watermark.imageScale, 150);
    EXPECT_EQ(Settings.advanced.keepSubfolders, 0);
}

// Typed text is pulled into the spinner's range and moves the slider (brightness and contrast
// by an offset of 100; gamma counts hundredths).
TEST_F(PreferencesTest, TypingIntoASpinnerClampsItAndMovesTheSlider) {
    struct Case {
        const char* setting;
        QString typed;
        QString shown;
        int slider;
    };
    // Brightness 150 is held to 100, and its slider, offset by 100, goes to 200; -250 gives -100
    // and slider 0. Gamma 12 is held to 9.99 with slider 999 in hundredths, and 0 is raised to
    // 0.01 with slider 1.
    const Case cases[] = {
        {"Adjustment/Image Brightness", "150", "100", 200},
        {"Adjustment/Image Brightness", "-250", "-100", 0},
        {"Adjustment/Image Contrast", "-40", "-40", 60},
        {"Frame/Solid Opacity", "0", "1", 1},
        {"Transform/Image Rotation", "400", "360", 360},
        {"Output/JPG Quality", "1000", "100", 100},
        {"Adjustment/Image Gamma", "1.5", "1.50", 150},
        {"Adjustment/Image Gamma", "12", "9.99", 999},
        {"Adjustment/Image Gamma", "0", "0.01", 1},
    };
    OpenPreferences();
    // Enter only ends the typing: it presses no button (a colour button would take this colour).
    dialogs_->colors = {QColor(1, 2, 3)};
    for (const Case& c : cases) {
        // Each case goes to the page of its setting. The frame type and the rotation switch are
        // turned on so the frame and rotation spinners are enabled.
        Preferences.categories->setCurrentRow(Row(c.setting).page);
        List("Frame/Do Frame")->setCurrentIndex(1);
        Switch("Transform/Do Image Rotation")->setChecked(true);
        TypeInto(Spinner(c.setting), c.typed, true);
        EXPECT_EQ(Spinner(c.setting)->text(), c.shown) << c.setting << " " << c.typed.toStdString();
        EXPECT_EQ(Slider(c.setting)->value(), c.slider) << c.setting << " " << c.typed.toStdString();
    }
    EXPECT_EQ(dialogs_->colors.size(), 1u);
    EXPECT_TRUE(dialogs_->messages.empty());
    ASSERT_NE(Preferences.window, nullptr);
    // Gamma is typed once more before OK, to check that the clamped 9.99 is the value stored.
    TypeInto(Spinner("Adjustment/Image Gamma"), "12", false);
    Press(Preferences.ok);
    EXPECT_FLOAT_EQ(Settings.adjustment.imageGamma, 9.99f);
}

TEST_F(PreferencesTest, MovingASliderSetsItsSpinner) {
    struct Case {
        const char* setting;
        int position;
        QString shown;
    };
    OpenPreferences();
    // Brightness slider 50 reads -50 after the offset of 100, gamma slider 250 reads 2.50, and
    // rotation shows the slider position as it is.
    for (const Case& c : {Case{"Adjustment/Image Brightness", 50, "-50"}, Case{"Adjustment/Image Gamma", 250, "2.50"},
                         Case{"Watermark/Text Rotation", 180, "180"}}) {
        Slider(c.setting)->setValue(c.position);
        EXPECT_EQ(Spinner(c.setting)->text(), c.shown) << c.setting;
    }
    // The gamma arrows step by a hundredth.
    QSpinBox* gamma = Spinner("Adjustment/Image Gamma");
    // The spinner counts in hundredths, so one step up from 2.50 gives 2.51 and moves the slider
    // to 251.
    gamma->stepUp();
    EXPECT_EQ(gamma->text(), "2.51");
    EXPECT_EQ(Slider("Adjustment/Image Gamma")->value(), 251);
}

TEST_F(PreferencesTest, NumberFieldsTakeOnlyDigits) {
    OpenPreferences();
    Preferences.categories->setCurrentRow(6);
    // A frame type is chosen so the frame fields are enabled.
    List("Frame/Do Frame")->setCurrentIndex(1);
    QLineEdit* field = Field("Frame/Solid Left");
    field->setFocus();
    field->clear();
    // The minus sign and the letter are refused key by key, leaving "123".
    QTest::keyClicks(field, "-12a3");
    EXPECT_EQ(field->text(), "123");
    field->clear();
    Press(Preferences.ok);
    EXPECT_EQ(Settings.frame.solidLeft, 0);  // an empty field
}

TEST_F(PreferencesTest, ColourListItemsAreNamedOrCalledColorWithTheirDigits) {
    struct Case {
        std::string entry;
        QString label;
    };
    // Named colours match regardless of case. Any other entry shows as "Color #" with its digits
    // in upper case, and an empty entry leaves just "Color #".
    for (const Case& c : {Case{"ff8000", "Orange"}, Case{"000000", "Black"}, Case{"8000FF", "Violet"},
                          Case{"12ab34", "Color #12AB34"}, Case{"", "Color #"}})
        EXPECT_EQ(ColourLabel(c.entry), c.label) << c.entry;
}

// A colour missing from its list leaves the first item selected, and OK stores that colour.
TEST_F(PreferencesTest, AColourNotInItsListSelectsAndStoresTheFirstItem) {
    // The spaces around the comma are dropped, so the list has two colours, the second shown as
    // Lime.
    Settings.watermark.fontColors = "FF0000 , 00FF00";
    Settings.watermark.fontColor = "123456";
    Settings.watermark.backColor = "ff8000";
    OpenPreferences();
    QComboBox* fontColours = List("Watermark/Font Color");
    ASSERT_EQ(fontColours->count(), 2);
    EXPECT_EQ(fontColours->itemText(1), "Lime");
    // The font colour is not in its list, so the first item is selected and OK stores that item in
    // place of the old value. The lower-case back colour is found as Orange and stored in upper
    // case.
    EXPECT_EQ(fontColours->currentIndex(), 0);
    EXPECT_EQ(List("Watermark/Back Color")->currentText(), "Orange");
    Press(Preferences.ok);
    EXPECT_EQ(Settings.watermark.fontColor, "FF0000");
    EXPECT_EQ(Settings.watermark.backColor, "FF8000");
}

// A colour chosen with "..." joins the list setting at once and stays after Cancel; a colour
// already listed is selected without a new entry.
TEST_F(PreferencesTest, TheColourListButtonAddsNewColoursAtOnce) {
    Settings.watermark.backColors = "000000,FFFFFF";
    OpenPreferences();
    PreferencesRowControls& row = Row("Watermark/Back Color");
    QComboBox* list = List("Watermark/Back Color");
    // Three answers are queued for the three clicks: a new colour, white, then a cancel.
    dialogs_->colors = {QColor(0x12, 0x34, 0x56), QColor(255, 255, 255), std::nullopt};
    row.more->click();
    // The new colour joins the list setting at the click, before OK or Cancel.
    EXPECT_EQ(Settings.watermark.backColors, "000000,FFFFFF,123456");
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "Color #123456");
    row.more->click();
    // White is already listed, so it is selected and the setting gains no entry.
    EXPECT_EQ(Settings.watermark.backColors, "000000,FFFFFF,123456");
    EXPECT_EQ(list->currentText(), "White");
    row.more->click();  // cancelled
    EXPECT_EQ(list->currentText(), "White");
    Press(Preferences.cancel);
    EXPECT_EQ(Settings.watermark.backColors, "000000,FFFFFF,123456");
    // Cancel keeps the added colour in the list but does not store the selection, so the back
    // colour keeps its opening value.
    EXPECT_EQ(Settings.watermark.backColor, "000000");
}

TEST_F(PreferencesTest, AColourButtonChangesOnlyForAnotherConfirmedColour) {
    Settings.frame.solidTopColor = "zz";  // not six digits: black
    OpenPreferences();
    PreferencesRowControls& row = Row("Frame/Solid Top Color");
    // A value that is not six digits opens as black.
    EXPECT_EQ(row.colourText->text(), "000000");
    const QIcon before = qobject_cast<QPushButton*>(row.field)->icon();
    // The first click is cancelled and the second returns the same black, so neither changes the
    // text or the icon (same cache key). The third click returns a new colour.
    dialogs_->colors = {std::nullopt, QColor(0, 0, 0), QColor(0, 0x80, 0xFF)};
    auto* button = qobject_cast<QPushButton*>(row.field);
    button->click();
    button->click();
    EXPECT_EQ(row.colourText->text(), "000000");
    EXPECT_EQ(button->icon().cacheKey(), before.cacheKey());
    button->click();
    EXPECT_EQ(row.colourText->text(), "0080FF");
    // The icon is drawn in the chosen colour: its 34 by 12 pixmap has that colour at its centre
    // pixel.
    EXPECT_EQ(button->icon().pixmap(34, 12).toImage().pixelColor(17, 6), QColor(0, 0x80, 0xFF));
    Press(Preferences.ok);
    EXPECT_EQ(Settings.frame.solidTopColor, "0080FF");
}

// The font chooser sets name and size; the style only for a plain style without effects.
TEST_F(PreferencesTest, TheFontChooserSetsNameSizeAndAPlainStyle) {
    struct Case {
        bool bold, italic, underline;
        int style;  // expected selection; the opening selection is 2 (Italic)
    };
    // The opening style is 2. Bold alone gives 1, bold italic 3, plain 0 and italic alone 2. Bold
    // with underline keeps 2, because an effect leaves the style alone.
    for (const Case c : {Case{true, false, true, 2}, Case{true, false, false, 1}, Case{true, true, false, 3},
                         Case{false, false, false, 0}, Case{false, true, false, 2}}) {
        ResetSettings(false);
        Settings.watermark.fontStyle = 2;
        OpenPreferences();
        QFont chosen;
        // The family name holds a comma. It is shown without it, joined by a space, so it can sit
        // in the comma-separated font list.
        chosen.setFamily("Courier, New");
        chosen.setPointSize(31);
        chosen.setBold(c.bold);
        chosen.setItalic(c.italic);
        chosen.setUnderline(c.underline);
        dialogs_->fonts = {chosen};
        Row("Watermark/Font").more->click();
        EXPECT_EQ(List("Watermark/Font")->currentText(), "Courier New");
        // The chosen family is appended to the font list at the click.
        EXPECT_EQ(Settings.watermark.fonts, "Arial,Tahoma,Verdana,Courier New");
        EXPECT_EQ(Field("Watermark/Font Size")->text(), "31");
        EXPECT_EQ(List("Watermark/Font Style")->currentIndex(), c.style) << c.bold << c.italic << c.underline;
        Press(Preferences.cancel);
        EXPECT_EQ(Settings.watermark.fonts, "Arial,Tahoma,Verdana,Courier New");  // survives Cancel
        // The selected font is not stored on Cancel and stays at its opening value.
        EXPECT_EQ(Settings.watermark.font, "Arial");
    }
}

TEST_F(PreferencesTest, AnEmptyFontListStartsFromTheFontAndAChosenFontIsStored) {
    Settings.watermark.fonts = "";
    Settings.watermark.font = "Verdana";
    OpenPreferences();
    // Opening with an empty list fills the list setting with the current font, before any click.
    EXPECT_EQ(Settings.watermark.fonts, "Verdana");
    dialogs_->fonts = {QFont("Verdana")};
    Row("Watermark/Font").more->click();
    // Choosing a font that is already listed adds no item.
    EXPECT_EQ(List("Watermark/Font")->count(), 1);  // already listed
    dialogs_->fonts = {QFont("Tahoma")};
    Row("Watermark/Font").more->click();
    Press(Preferences.ok);
    // A new font is appended and selected, and OK stores both the list and the font.
    EXPECT_EQ(Settings.watermark.fonts, "Verdana,Tahoma");
    EXPECT_EQ(Settings.watermark.font, "Tahoma");
}

TEST_F(PreferencesTest, TheWatermarkImageButtonOpensTheImageDialog) {
    OpenPreferences();
    dialogs_->files = {"/pictures/logo.png"};
    Row("Watermark/Image").more->click();
    // Exactly one file dialog opens, and its title is checked; the chosen path fills the field and
    // OK stores it.
    ASSERT_EQ(dialogs_->fileTitles.size(), 1);
    EXPECT_EQ(dialogs_->fileTitles[0], "Select Watermark Image");
    EXPECT_EQ(Field("Watermark/Image")->text(), "/pictures/logo.png");
    Press(Preferences.ok);
    EXPECT_EQ(Settings.watermark.image, "/pictures/logo.png");
}

TEST_F(PreferencesTest, TheCustomTimestampShowsDateAndTimeToTheMinute) {
    // The stored value is seconds since the epoch, built from a UTC time that includes 30 seconds.
    Settings.advanced.customTimestamp =
        static_cast<std::int32_t>(QDateTime(QDate(2021, 12, 31), QTime(23, 59, 30), Qt::UTC).toSecsSinceEpoch());
    OpenPreferences();
    auto* field = qobject_cast<QDateTimeEdit*>(Row("Advanced/Custom Timestamp").field);
    EXPECT_EQ(field->displayFormat(), "yyyy/MM/dd HH:mm");
    // The display format has no seconds, so the 30 seconds are dropped and the minute shown is not
    // rounded up.
    EXPECT_EQ(field->text(), "2021/12/31 23:59");
}
