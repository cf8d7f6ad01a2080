// Reads and writes config.ini: one table binds every group/key to its field of the settings
// record, in the order the file is written, with a tag for the per-format keys that are written
// only for formats on the offered format lists.
#include "settings/configuration.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/folder_texts.h"
#include "settings/format_lists.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

// LoadConfiguration reads this path and SaveConfiguration writes it.
std::string ConfigurationPath;

namespace {

// The layout version this program writes.
constexpr std::int32_t kConfigurationVersion = 17;

using FieldRef = SettingField;

// One row of the table: the group and key as they appear in the file, plus the settings field they
// fill.
struct Binding {
    const char* group;
    const char* key;
    const char* format;  // per-format key: written only when this format is on its list
    // FieldRef is a variant of pointers to int32, uint8, string or float fields. The pointers aim
    // straight into the global Settings, so reading a key writes the live record.
    FieldRef field;
};

// The table is built once, on the first call, from the addresses of Settings' members. Settings is
// a global, so the pointers stay valid for the whole run.
const std::vector<Binding>& Bindings() {
    ConversionSettings& s = Settings;
    auto& g = s.general;
    auto& w = s.window;
    auto& in = s.input;
    auto& o = s.output;
    auto& t = s.transform;
    auto& a = s.adjustment;
    auto& f = s.frame;
    auto& m = s.watermark;
    auto& v = s.advanced;
    // Within a group, rows run in write order. The order of groups comes from kGroupOrder, not
    // from this table, so Preview Window is written last even though it sits near the top here.
    static const std::vector<Binding> bindings = {
        {"General", "CFG", nullptr, &g.cfg},
        {"General", "Language", nullptr, &g.language},
        {"General", "Update Range", nullptr, &g.updateRange},
        {"General", "Update Date", nullptr, &g.updateDate},
        {"General", "Save Window Position", nullptr, &g.saveWindowPosition},

        {"Window", "IsMaximized", nullptr, &w.isMaximized},
        {"Window", "Width", nullptr, &w.width},
        {"Window", "Height", nullptr, &w.height},
        {"Window", "X", nullptr, &w.x},
        {"Window", "Y", nullptr, &w.y},

        {"Preview Window", "IsMaximized", nullptr, &s.previewWindow.isMaximized},
        {"Preview Window", "Width", nullptr, &s.previewWindow.width},
        {"Preview Window", "Height", nullptr, &s.previewWindow.height},
        {"Preview Window", "X", nullptr, &s.previewWindow.x},
        {"Preview Window", "Y", nullptr, &s.previewWindow.y},

        {"Interface", "UI Theme", nullptr, &s.interface.uiTheme},
        {"Interface", "UI Size", nullptr, &s.interface.uiSize},

        {"Input", "Format", nullptr, &in.format},
        {"Input", "DDS Load As", "dds", &in.ddsLoadAs},
        {"Input", "GIF Frame Loading", "gif", &in.gifFrameLoading},
        {"Input", "ICO Frame Loading", "ico", &in.icoFrameLoading},
        {"Input", "TIFF Frame Loading", "tiff", &in.tiffFrameLoading},
        {"Input", "RAW Load As", "raw", &in.rawLoadAs},
        {"Input", "RAW Header Size", "raw", &in.rawHeaderSize},
        {"Input", "RAW Image Width", "raw", &in.rawImageWidth},
        {"Input", "RAW Image Height", "raw", &in.rawImageHeight},
        {"Input", "RAW Tone Mapping", "raw", &in.rawToneMapping},

        {"Output", "Format", nullptr, &o.format},
        {"Output", "BMP BPP", "bmp", &o.bmpBpp},
        {"Output", "BMP Compression", "bmp", &o.bmpCompression},
        {"Output", "BMP Color Table", "bmp", &o.bmpColorTable},
        {"Output", "DDS BPP", "dds", &o.ddsBpp},
        {"Output", "EXR BPP", "exr", &o.exrBpp},
        {"Output", "EXR Compression", "exr", &o.exrCompression},
        {"Output", "GIF BPP", "gif", &o.gifBpp},
        {"Output", "HDR BPP", "hdr", &o.hdrBpp},
        {"Output", "ICO BPP", "ico", &o.icoBpp},
        {"Output", "J2K BPP", "j2k", &o.j2kBpp},
        {"Output", "JNG BPP", "jng", &o.jngBpp},
        {"Output", "JP2 BPP", "jp2", &o.jp2Bpp},
        {"Output", "JPG BPP", "jpg", &o.jpgBpp},
        {"Output", "JPG Quality", "jpg", &o.jpgQuality},
        {"Output", "JPG Chroma", "jpg", &o.jpgChroma},
        {"Output", "JPG Save As", "jpg", &o.jpgSaveAs},
        {"Output", "JXR BPP", "jxr", &o.jxrBpp},
        {"Output", "PBM BPP", "pbm", &o.pbmBpp},
        {"Output", "PCX BPP", "pcx", &o.pcxBpp},
        {"Output", "PFM BPP", "pfm", &o.pfmBpp},
        {"Output", "PGM BPP", "pgm", &o.pgmBpp},
        {"Output", "PNG BPP", "png", &o.pngBpp},
        {"Output", "PNG Compression", "png", &o.pngCompression},
        {"Output", "PNG Interlaced", "png", &o.pngInterlaced},
        {"Output", "PPM BPP", "ppm", &o.ppmBpp},
        {"Output", "PSD BPP", "psd", &o.psdBpp},
        {"Output", "TGA BPP", "tga", &o.tgaBpp},
        {"Output", "TGA Compression", "tga", &o.tgaCompression},
        {"Output", "TIFF BPP", "tiff", &o.tiffBpp},
        {"Output", "TIFF Compression", "tiff", &o.tiffCompression},
        {"Output", "TIFF Color Model", "tiff", &o.tiffColorModel},
        {"Output", "WBMP BPP", "wbmp", &o.wbmpBpp},
        {"Output", "WEBP BPP", "webp", &o.webpBpp},
        {"Output", "XPM BPP", "xpm", &o.xpmBpp},

        {"Transform", "Do Image Rotation", nullptr, &t.doImageRotation},
        {"Transform", "Image Rotation Type", nullptr, &t.imageRotationType},
        {"Transform", "Image Rotation", nullptr, &t.imageRotation},
        {"Transform", "Image Rotation Back Color", nullptr, &t.imageRotationBackColor},
        {"Transform", "Do Image Resize", nullptr, &t.doImageResize},
        {"Transform", "Image Width", nullptr, &t.imageWidth},
        {"Transform", "Image Width Unit", nullptr, &t.imageWidthUnit},
        {"Transform", "Image Height", nullptr, &t.imageHeight},
        {"Transform", "Image Height Unit", nullptr, &t.imageHeightUnit},
        {"Transform", "Keep Aspect Ratio", nullptr, &t.keepAspectRatio},
        {"Transform", "Image Resize Type", nullptr, &t.imageResizeType},
        {"Transform", "Image Resize Algorithm", nullptr, &t.imageResizeAlgorithm},
        {"Transform", "Do Image Flip Horizontal", nullptr, &t.doImageFlipHorizontal},
        {"Transform", "Do Image Flip Vertical", nullptr, &t.doImageFlipVertical},

        {"Adjustment", "Do Image Color Correction", nullptr, &a.doImageColorCorrection},
        {"Adjustment", "Image Brightness", nullptr, &a.imageBrightness},
        {"Adjustment", "Image Contrast", nullptr, &a.imageContrast},
        {"Adjustment", "Image Gamma", nullptr, &a.imageGamma},
        {"Adjustment", "Image Invert", nullptr, &a.imageInvert},
        {"Adjustment", "Do Image Greyscale", nullptr, &a.doImageGreyscale},
        {"Adjustment", "Do Image Threshold", nullptr, &a.doImageThreshold},
        {"Adjustment", "Image Threshold", nullptr, &a.imageThreshold},

        {"Frame", "Do Frame", nullptr, &f.doFrame},
        {"Frame", "Solid Left", nullptr, &f.solidLeft},
        {"Frame", "Solid Right", nullptr, &f.solidRight},
        {"Frame", "Solid Top", nullptr, &f.solidTop},
        {"Frame", "Solid Bottom", nullptr, &f.solidBottom},
        {"Frame", "Solid Left Color", nullptr, &f.solidLeftColor},
        {"Frame", "Solid Right Color", nullptr, &f.solidRightColor},
        {"Frame", "Solid Top Color", nullptr, &f.solidTopColor},
        {"Frame", "Solid Bottom Color", nullptr, &f.solidBottomColor},
        {"Frame", "Solid Opacity", nullptr, &f.solidOpacity},

        {"Watermark", "Do Watermark", nullptr, &m.doWatermark},
        {"Watermark", "Text", nullptr, &m.text},
        {"Watermark", "Fonts", nullptr, &m.fonts},
        {"Watermark", "Font", nullptr, &m.font},
        {"Watermark", "Font Size", nullptr, &m.fontSize},
        {"Watermark", "Font Leading", nullptr, &m.fontLeading},
        {"Watermark", "Font Colors", nullptr, &m.fontColors},
        {"Watermark", "Font Color", nullptr, &m.fontColor},
        {"Watermark", "Font Style", nullptr, &m.fontStyle},
        {"Watermark", "Font Effect", nullptr, &m.fontEffect},
        {"Watermark", "Text Antialiasing", nullptr, &m.textAntialiasing},
        {"Watermark", "Text Alignment", nullptr, &m.textAlignment},
        {"Watermark", "Text Padding", nullptr, &m.textPadding},
        {"Watermark", "Text Opacity", nullptr, &m.textOpacity},
        {"Watermark", "Back Colors", nullptr, &m.backColors},
        {"Watermark", "Back Color", nullptr, &m.backColor},
        {"Watermark", "Back Opacity", nullptr, &m.backOpacity},
        {"Watermark", "Text Boundary", nullptr, &m.textBoundary},
        {"Watermark", "Text Position", nullptr, &m.textPosition},
        {"Watermark", "Text X Offset", nullptr, &m.textXOffset},
        {"Watermark", "Text Y Offset", nullptr, &m.textYOffset},
        {"Watermark", "Text Rotation", nullptr, &m.textRotation},
        {"Watermark", "Text Size", nullptr, &m.textSize},
        {"Watermark", "Text Scale", nullptr, &m.textScale},
        {"Watermark", "Image", nullptr, &m.image},
        {"Watermark", "Image Greyscale", nullptr, &m.imageGreyscale},
        {"Watermark", "Image Opacity", nullptr, &m.imageOpacity},
        {"Watermark", "Image Boundary", nullptr, &m.imageBoundary},
        {"Watermark", "Image Position", nullptr, &m.imagePosition},
        {"Watermark", "Image X Offset", nullptr, &m.imageXOffset},
        {"Watermark", "Image Y Offset", nullptr, &m.imageYOffset},
        {"Watermark", "Image Rotation", nullptr, &m.imageRotation},
        {"Watermark", "Image Size", nullptr, &m.imageSize},
        {"Watermark", "Image Scale", nullptr, &m.imageScale},

        {"Advanced", "Filename Mask", nullptr, &v.filenameMask},
        {"Advanced", "File Timestamp", nullptr, &v.fileTimestamp},
        {"Advanced", "Custom Timestamp", nullptr, &v.customTimestamp},
        {"Advanced", "Out Folders History", nullptr, &v.outFoldersHistory},
        {"Advanced", "Out Folders Number", nullptr, &v.outFoldersNumber},
        {"Advanced", "Keep Subfolders", nullptr, &v.keepSubfolders},

        {"File", "Recent Out Folders", nullptr, &s.file.recentOutFolders},
        {"File", "Recent Files", nullptr, &s.file.recentFiles},

        {"Privacy", "Clean Recent Files", nullptr, &s.privacy.cleanRecentFiles},
    };
    // FindSettingField, LoadConfiguration and SaveConfiguration all walk this same table.
    return bindings;
}

}  // namespace

// Whitespace is not skipped, so " 5" reads as 0. An optional sign comes first, and reading stops
// at the first non-digit: "-7x" gives -7 and "" gives 0.
std::int32_t ReadWholeNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at 2^32 keeps long digit strings from overflowing int64 while staying beyond
        // both int32 limits. So "99999999999" clamps to INT32_MAX, and its negative clamps to
        // INT32_MIN.
        if (value > kLimit) value = kLimit;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// A linear, case-sensitive search that returns the first exact match of group and key. The pointer
// points into the static table, so it stays valid. It is null when the pair is not bound.
const SettingField* FindSettingField(std::string_view group, std::string_view key) {
    for (const Binding& binding : Bindings())
        if (group == binding.group && key == binding.key) return &binding.field;
    return nullptr;
}

namespace {

// A decimal fraction, independent of the process locale; unreadable or non-finite text is 0.
float ReadFraction(std::string_view text) {
    // from_chars does not accept a leading '+', so one '+' is removed here first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // from_chars ignores the process locale, so "1.5" and "2e3" read the same everywhere. It stops
    // at the first character it cannot use, so "1.5abc" still gives 1.5.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::general);
    // An out-of-range value such as "1e999", an unreadable text, or "inf" and "nan" all become 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0f;
    return static_cast<float>(value);
}

std::string WriteFraction(float value) {
    char buffer[64];
    // Fixed notation with six decimals: 1.5 becomes "1.500000" and 0.1f becomes "0.100000". This
    // too ignores the locale, so ReadFraction reads it back.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    return std::string(buffer, result.ptr);
}

// Dispatches on the pointer type held in the variant. Each alternative has its own reader, and the
// text is never checked against the field's meaning.
void ReadValue(const FieldRef& field, const std::string& text) {
    if (auto p = std::get_if<std::int32_t*>(&field)) {
        **p = ReadWholeNumber(text);
    } else if (auto p = std::get_if<std::uint8_t*>(&field)) {
        **p = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ReadWholeNumber(text)) & 0xFF);
    } else if (auto p = std::get_if<std::string*>(&field)) {
        **p = text;
    } else if (auto p = std::get_if<float*>(&field)) {
        **p = ReadFraction(text);
    }
}

void WriteValue(IniWriter& writer, const char* key, const FieldRef& field) {
    if (auto p = std::get_if<std::int32_t*>(&field)) {
        // Both integer kinds are written as plain decimal numbers; a byte therefore appears as 0
        // to 255.
        writer.Write(key, static_cast<long long>(**p));
    } else if (auto p = std::get_if<std::uint8_t*>(&field)) {
        writer.Write(key, static_cast<long long>(**p));
    } else if (auto p = std::get_if<std::string*>(&field)) {
        writer.Write(key, std::string_view(**p));
    } else if (auto p = std::get_if<float*>(&field)) {
        // Floats go through WriteFraction so that they stay locale-independent and readable by
        // ReadFraction.
        writer.Write(key, std::string_view(WriteFraction(**p)));
    }
}

// The version is the CFG read from the file, so the upgrades run before the record is marked
// current. Both can apply to one file.
void ApplyUpgrades() {
    const std::int32_t version = Settings.general.cfg;
    // Layouts before 11 get ".%ext%" appended when the mask lacks it: a mask of "photo" becomes
    // "photo.%ext%".
    if (version < 11 && Settings.advanced.filenameMask.find("%ext%") == std::string::npos) {
        Settings.advanced.filenameMask += ".%ext%";
    }
    // Before layout 14, each non-zero RAW load choice moves up by 2 (1 becomes 3); 0 stays 0.
    if (version < 14 && Settings.input.rawLoadAs != 0) Settings.input.rawLoadAs += 2;
}

// This list fixes the order in which groups are both read and written. A table group missing from
// it would be neither loaded nor saved.
const char* const kGroupOrder[] = {"General",  "Window", "Interface", "Input",
                                   "Output",   "Transform", "Adjustment", "Frame",
                                   "Watermark", "Advanced", "File", "Privacy", "Preview Window"};

}  // namespace

void LoadConfiguration() {
    IniDocument document;
    // When the file cannot be read, the whole record falls back to the reset defaults and the
    // upgrades still run on them.
    if (!ReadIniFile(ConfigurationPath, document)) {
        ResetSettings(false);
        ApplyUpgrades();
        return;
    }

    // Fallbacks for missing keys: the window defaults, except these.
    ResetSettings(false);
    // A file without a CFG key counts as layout 0, so every upgrade applies to it.
    Settings.general.cfg = 0;
    // These 100,100 fallbacks apply only when a file exists but lacks the window position keys.
    Settings.window.x = 100;
    Settings.window.y = 100;

    for (const char* groupName : kGroupOrder) {
        const IniGroup* group = FindIniGroup(document, groupName);
        if (group == nullptr) continue;
        // For each group present in the file, only keys bound to that group are read. Keys missing
        // from the file keep their fallbacks, and keys the table does not know are ignored.
        for (const Binding& binding : Bindings()) {
            if (std::string_view(binding.group) != groupName) continue;
            if (const IniEntry* entry = FindIniEntry(*group, binding.key)) {
                ReadValue(binding.field, entry->value);
            }
        }
    }
    // Spellings of one folder saved by older runs become one entry.
    Settings.file.recentOutFolders = TidyFolderList(Settings.file.recentOutFolders);
    // Upgrades run after the whole file is read, so they see its CFG and its stored values.
    ApplyUpgrades();
}

void SaveConfiguration() {
    // Window sizes and positions are saved only when the option is exactly 1.
    const bool writeWindow = Settings.general.saveWindowPosition == 1;
    IniWriter writer;
    for (const char* groupName : kGroupOrder) {
        const std::string_view group = groupName;
        // Per-format keys follow their list's order, so walk the list and pick them per format.
        const std::vector<std::string>* formats = nullptr;
        if (group == "Input") formats = &InputFormatList;
        // Only Input and Output have per-format keys, each taken from its own offered list.
        if (group == "Output") formats = &OutputFormatList;

        // The preview window's group appears once the window has been used.
        if (group == "Preview Window" && (!writeWindow || Settings.previewWindow.width <= 0)) continue;
        // When positions are not saved, the Window group is begun but gets no keys, because of the
        // skip below.
        writer.BeginGroup(group);
        for (const Binding& binding : Bindings()) {
            // Per-format rows are left out of this first pass and written after the common keys,
            // in list order.
            if (group != binding.group || binding.format != nullptr) continue;
            if (group == "Window" && !writeWindow) continue;
            if (group == "General" && std::string_view(binding.key) == "CFG") {
                // CFG is always written as the current layout, whatever was loaded, so the
                // upgrades are not applied again on the next load.
                writer.Write(binding.key, static_cast<long long>(kConfigurationVersion));
                continue;
            }
            WriteValue(writer, binding.key, binding.field);
        }
        if (formats != nullptr) {
            // For an output list of "png" then "jpg", the three PNG keys are written first, then
            // the four JPG keys. Formats not on the list are left out, so the next load gives
            // their fields the reset defaults.
            for (const std::string& format : *formats) {
                for (const Binding& binding : Bindings()) {
                    if (group == binding.group && binding.format != nullptr &&
                        format == binding.format) {
                        WriteValue(writer, binding.key, binding.field);
                    }
                }
            }
        }
        // Each group is closed before the next one in kGroupOrder begins.
        writer.EndGroup();
    }
    // The whole file is written in one go at the end.
    writer.SaveTo(ConfigurationPath);
}
