// Loading and saving the settings record as config.ini at ConfigurationPath (window mode only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Where the configuration file lives once the data folder is known.
extern std::string ConfigurationPath;

// Fills the whole record from the file (window defaults when it cannot be opened), then applies
// the upgrades for files written by older layouts. Never reports an error.
void LoadConfiguration();
// Writes the whole record to the file, replacing it; silently does nothing when it cannot.
void SaveConfiguration();

// A field of the settings record, as config.ini binds it to its group and key.
using SettingField = std::variant<std::int32_t*, std::uint8_t*, std::string*, float*>;
// The field that group and key name (spelled as config.ini spells them), or nullptr.
const SettingField* FindSettingField(std::string_view group, std::string_view key);
// A whole number as config.ini values are read: an optional sign and the digits that follow it;
// anything else ends the number, no leading digits give 0, values beyond 32 bits are held at the
// ends of the range.
std::int32_t ReadWholeNumber(std::string_view text);
