// Reading and writing a setting named "Group/Key" through the field config.ini binds to it.
#pragma once

#include <cstdint>
#include <string>

// Whole-number settings (32-bit and 8-bit; an 8-bit field keeps the low 8 bits of the value).
std::int32_t SettingNumber(const char* setting);
void SetSettingNumber(const char* setting, std::int32_t value);
// Text settings.
std::string SettingText(const char* setting);
void SetSettingText(const char* setting, const std::string& text);
// The one fractional setting (Adjustment/Image Gamma).
float SettingFraction(const char* setting);
void SetSettingFraction(const char* setting, float value);
// True when the name reaches a field of the settings record.
bool IsKnownSetting(const char* setting);
