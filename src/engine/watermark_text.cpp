// Colours with alpha for the frame and the watermark, and the expansion of the watermark text.
#include "engine/watermark_text.h"
#include "base/text.h"

#include <algorithm>

#include "engine/naming.h"
#include "settings/settings.h"

Rgba HexToRGBA(const std::string& text, int alpha) {
    const Rgb colour = HexToColor(text);
    // Alpha is clamped before the narrowing cast, so 300 gives 255 rather than wrapping to 44.
    return {colour.red, colour.green, colour.blue, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))};
}

std::uint32_t PackRgba(Rgba colour) {
    // Alpha is widened before its shift because a promoted int would overflow at 0x80 << 24; red
    // 0x12, green 0x34, blue 0x56, alpha 0x80 pack to 0x80123456.
    return static_cast<std::uint32_t>(colour.alpha) << 24 | static_cast<std::uint32_t>(colour.red) << 16 |
           static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

std::string ExpandWatermarkText(const FileWork& file) {
    std::string text = file.settings->watermark.text;
    if (std::count(text.begin(), text.end(), '%') < 2) return text;
    // Tokens are sought in a lowercased copy, so any case matches; the copy stays as first given
    // while expansion works on text.
    const std::string folded = AsciiLower(text);
    for (const char* token : NamingTokens)
        if (folded.find(token) != std::string::npos) text = ExpandToken(text, token, file);
    return text;
}
