// The operations on the rows of the preferences pages: building a row's widgets, filling them
// from the settings, reading them back, the show and enable rules, and the rows of their own kind
// (colour buttons, colour lists, the font list).
#pragma once

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>

#include <string>

#include "settings/settings.h"

struct PreferencesRowControls;

// Creates the label and controls of a row at row position y inside parent (row_builder.cpp).
void BuildPreferencesRow(PreferencesRowControls& controls, QWidget* parent, int y);
// Sets the row's controls from the settings (row_filler.cpp).
void FillPreferencesRow(PreferencesRowControls& controls);
// Stores the row's controls into the settings (row_reader.cpp).
void ReadPreferencesRow(const PreferencesRowControls& controls);

// The choice a controlling row shows: a switch's state or a list's item number, and for a
// format list the selected extension (preferences_rules.cpp).
QString PreferencesRowChoice(const PreferencesRowControls& controls);
// Runs the rules of a controlling setting, or every rule for nullptr.
void ApplyPreferencesRules(const char* control);
// Runs the rules again whenever their controlling row changes.
void WatchPreferencesRules();

// Colour rows (colour_rows.cpp).
QColor ToQColor(Rgb colour);
Rgb FromQColor(const QColor& colour);
// A swatch picture of a colour, with a thin dark border.
QIcon ColourSwatch(Rgb colour, QSize size);
// The label of a colour list entry: the name of a named colour, else "Color #RRGGBB".
QString ColourLabel(const std::string& entry);
void SetColourButton(const PreferencesRowControls& controls, Rgb colour);
// The colour chooser of a colour button; the button changes when another colour is confirmed.
void ChooseButtonColour(const PreferencesRowControls& controls);
void FillColourList(const PreferencesRowControls& controls);
// The colour chooser of a colour list's "..." button; a new colour joins the list setting at once.
void ChooseListColour(const PreferencesRowControls& controls);
// The colour of the selected item; false when nothing is selected.
bool SelectedListColour(const PreferencesRowControls& controls, Rgb& colour);

// The font list (font_row.cpp).
void FillFontList(const PreferencesRowControls& controls);
// The font chooser of the font list's "..." button; a new name joins Watermark/Fonts at once.
void ChooseWatermarkFont(const PreferencesRowControls& controls);

// Free text as stored: tabs, carriage returns and line feeds removed, then surrounding spaces.
std::string CleanPreferencesText(const QString& text);
