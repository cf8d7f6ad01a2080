// The preferences window (window 1).
#pragma once

// Opens the modal preferences window on PreferencesStartPage (consumed once shown).
void OpenPreferencesWindow();
