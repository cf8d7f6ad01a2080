// Settings by "Group/Key": the name is split at its "/" and looked up in the configuration's
// binding table, so the pages name each setting exactly as config.ini does.
#include "gui/preferences/setting_values.h"

#include <string_view>
#include <variant>

#include "settings/configuration.h"

namespace {

// The name is split at its first "/". "Group/Key" gives group "Group" and key "Key", and any
// further "/" stays in the key. A null name or a name without a slash gives nullptr, and every
// accessor below then does nothing or returns 0 or an empty text.
const SettingField* FieldOf(const char* setting) {
    if (setting == nullptr) return nullptr;
    const std::string_view name = setting;
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) return nullptr;
    return FindSettingField(name.substr(0, slash), name.substr(slash + 1));
}

}  // namespace

bool IsKnownSetting(const char* setting) { return FieldOf(setting) != nullptr; }

// A field of another kind, such as text or float, reads as 0. An 8-bit value widens without a
// sign, so 255 reads as 255.
std::int32_t SettingNumber(const char* setting) {
    const SettingField* field = FieldOf(setting);
    if (field == nullptr) return 0;
    if (auto p = std::get_if<std::int32_t*>(field)) return **p;
    if (auto p = std::get_if<std::uint8_t*>(field)) return **p;
    return 0;
}

void SetSettingNumber(const char* setting, std::int32_t value) {
    const SettingField* field = FieldOf(setting);
    if (field == nullptr) return;
    if (auto p = std::get_if<std::int32_t*>(field)) **p = value;
    // Only the low byte is kept: 300 stores 44, and -1 stores 255.
    if (auto p = std::get_if<std::uint8_t*>(field))
        **p = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

// An unknown setting, or one that is not text, reads as empty, and SetSettingText leaves it
// untouched.
std::string SettingText(const char* setting) {
    const SettingField* field = FieldOf(setting);
    if (field == nullptr) return {};
    if (auto p = std::get_if<std::string*>(field)) return **p;
    return {};
}

void SetSettingText(const char* setting, const std::string& text) {
    const SettingField* field = FieldOf(setting);
    if (field == nullptr) return;
    if (auto p = std::get_if<std::string*>(field)) **p = text;
}

// Only a float field is read. Anything else gives 0, and SetSettingFraction ignores it.
float SettingFraction(const char* setting) {
    const SettingField* field = FieldOf(setting);
    if (field == nullptr) return 0.0f;
    if (auto p = std::get_if<float*>(field)) return **p;
    return 0.0f;
}

void SetSettingFraction(const char* setting, float value) {
    const SettingField* field = FieldOf(setting);
    if (field == nullptr) return;
    if (auto p = std::get_if<float*>(field)) **p = value;
}
