// Theme packages: discovery, display names and applying a package's pictures.
//
// A package is untrusted input. Its entries are looked up by their stored names and read into
// memory, never extracted. Every size comes from the zip directory and is checked before anything
// is allocated; an entry must read back whole at exactly that size (libzip checks its CRC at the
// end); a picture must be a PNG whose stated dimensions are checked before it is decoded, which
// happens only when a control first shows it. A package that cannot be read, an entry that is
// missing, too large or no PNG leave the pictures as they are; a PNG whose data turns out broken
// when it is decoded shows nothing.
#include "gui/themes.h"

#include <zip.h>

#include <QComboBox>
#include <QPushButton>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "base/platform.h"
#include "base/text.h"
#include "engine/job.h"
#include "gui/field_controls.h"
#include "gui/images.h"
#include "gui/main_window.h"
#include "settings/settings.h"

namespace {

constexpr zip_uint64_t kMaxConfigBytes = 64 * 1024;
constexpr zip_uint64_t kMaxPictureBytes = 4 * 1024 * 1024;
// The display name is read from this many first bytes of theme.cfg.
constexpr std::size_t kNameBytes = 255;

// The package that DiscoverThemes found last: used when the configured one is missing.
std::string CurrentTheme;

struct PackageCloser {
    void operator()(zip_t* package) const { zip_discard(package); }
};
using Package = std::unique_ptr<zip_t, PackageCloser>;
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

std::string PackagePath(const std::string& key) { return Job.programFolder + "gfx/" + key + ".zip"; }

// Null when the file is missing, empty or not a zip package.
Package OpenPackage(const std::string& path) {
    if (FileSize(path) <= 0) return nullptr;
    int error = 0;
    return Package(zip_open(path.c_str(), ZIP_RDONLY, &error));
}

// Reads into buffer until it is full or the entry ends; the number of bytes read, -1 on an error.
zip_int64_t ReadInto(zip_file_t* entry, char* buffer, zip_uint64_t size) {
    zip_uint64_t done = 0;
    while (done < size) {
        const zip_int64_t got = zip_fread(entry, buffer + done, size - done);
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<zip_uint64_t>(got);
    }
    return static_cast<zip_int64_t>(done);
}

// The whole entry of that exact name, when the directory gives it 1 to limit bytes and it reads
// back intact at exactly that size.
bool ReadEntry(zip_t* package, const std::string& name, zip_uint64_t limit, std::string& bytes) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(package, name.c_str(), 0, &stat) != 0) return false;
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_INDEX)) return false;
    if (stat.size == 0 || stat.size > limit) return false;
    const Entry entry(zip_fopen_index(package, stat.index, 0));
    if (!entry) return false;
    bytes.resize(stat.size);
    if (ReadInto(entry.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return false;
    char more = 0;
    return ReadInto(entry.get(), &more, 1) == 0;
}

// theme.cfg as text: up to its first zero byte, UTF-8 with Latin-1 for other bytes.
std::string ThemeText(std::string_view bytes) { return Utf8OrLatin1(bytes.substr(0, bytes.find('\0'))); }

// The first bytes of theme.cfg, enough for the display name.
std::string ReadNameBytes(zip_t* package) {
    const Entry entry(zip_fopen(package, "theme.cfg", 0));
    if (!entry) return {};
    char buffer[kNameBytes] = {};
    ReadInto(entry.get(), buffer, kNameBytes);
    return std::string(buffer, kNameBytes);
}

// A value that contains ".png" names the entry itself; any other names value_TOKEN.png.
std::string EntryName(const std::string& value, const std::string& token) {
    if (AsciiLower(value).find(".png") != std::string::npos) return value;
    return value + "_" + token + ".png";
}

// The double-density companion of an entry: name.png gives name@2x.png.
std::string DoubleDensityName(const std::string& entry) {
    if (entry.size() < 4 || AsciiLower(entry.substr(entry.size() - 4)) != ".png") return {};
    return entry.substr(0, entry.size() - 4) + "@2x" + entry.substr(entry.size() - 4);
}

// The dimensions a PNG states in its header; an empty size for bytes that are no PNG or a
// picture beyond kMaxPictureSide either way. Only the header is read here: the picture is decoded
// when a control first shows it.
QSize PngSize(const std::string& bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.compare(12, 4, "IHDR") != 0) return {};
    const quint32 width = qFromBigEndian<quint32>(bytes.data() + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes.data() + 20);
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// The picture of an entry, together with its double-density companion when the package holds
// one of twice the size; null when the entry is missing, no PNG or too large.
QIcon ReadPicture(zip_t* package, const std::string& entry) {
    std::string bytes;
    if (!ReadEntry(package, entry, kMaxPictureBytes, bytes)) return {};
    const QSize size = PngSize(bytes);
    if (size.isEmpty()) return {};
    std::vector<PictureRendering> renderings{{size, QByteArray::fromStdString(bytes), {}}};
    const std::string doubled = DoubleDensityName(entry);
    if (!doubled.empty() && ReadEntry(package, doubled, kMaxPictureBytes, bytes) && PngSize(bytes) == size * 2)
        renderings.push_back({size * 2, QByteArray::fromStdString(bytes), {}});
    return RenderedPicture(std::move(renderings));
}

}  // namespace

void DiscoverThemes() {
    ThemeList.clear();
    CurrentTheme.clear();
    std::vector<std::string> keys;
    std::error_code error;
    for (std::filesystem::directory_iterator it(Job.programFolder + "gfx", error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.ends_with(".zip")) keys.push_back(name.substr(0, name.size() - 4));
    }
    // The folder's order is the file system's; in name order the same packages give the same result.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        ThemeList[key] = ReadThemeName(key);
        CurrentTheme = key;
    }
}

std::string ReadThemeName(const std::string& key) {
    const Package package = OpenPackage(PackagePath(key));
    if (!package) return key;
    return ReadThemeValue(ThemeText(ReadNameBytes(package.get())), "Theme", "Name");
}

void ApplyTheme(bool buttons, bool icons, bool toolbar) {
    std::string path = PackagePath(Settings.interface.uiTheme);
    if (FileSize(path) < 0 && !ThemeList.empty() && !CurrentTheme.empty()) {
        Settings.interface.uiTheme = CurrentTheme;
        path = PackagePath(CurrentTheme);
    }
    const Package package = OpenPackage(path);
    if (!package) return;
    std::string config;
    if (!ReadEntry(package.get(), "theme.cfg", kMaxConfigBytes, config)) return;
    const std::string text = ThemeText(config);

    struct MapPart {
        bool wanted;
        const std::map<std::string, int>& map;
        const char* section;
        std::string sizeToken;
    };
    const MapPart parts[] = {
        {buttons, ButtonImages, "Buttons", "16"},
        {icons, MenuIcons, "Icons", "16"},
        {toolbar, ToolbarIcons, "Icons", std::to_string(IconPixelSize(Settings.interface.uiSize))},
    };
    for (const MapPart& part : parts) {
        if (!part.wanted) continue;
        for (const auto& [name, number] : part.map) {
            const std::string value = ReadThemeValue(text, part.section, name);
            if (value.empty()) continue;
            const QIcon picture = ReadPicture(package.get(), EntryName(value, part.sizeToken));
            if (!picture.isNull()) SetImageIcon(number, picture);
        }
    }
}

std::string ReadThemeValue(const std::string& text, const std::string& section, const std::string& key) {
    const std::string folded = AsciiLower(text);  // same length: positions carry over
    // Built by insert and push_back: GCC 12 warns falsely (-Wrestrict) on "[" + text at -O3.
    std::string header = AsciiLower(section);
    header.insert(header.begin(), '[');
    header.push_back(']');
    const std::size_t start = folded.find(header);
    if (start == std::string::npos) return "";
    std::size_t end = folded.find('[', start + 1);
    if (end == std::string::npos) end = folded.size();
    // A key line starts right after a line break; the key is whole only when "=" follows it (past
    // blanks), so NewIcon=x is no line of New.
    const std::string lineStart = "\r\n" + AsciiLower(key);
    std::size_t line = std::string::npos;
    for (std::size_t at = folded.find(lineStart, start); at != std::string::npos && at < end;
         at = folded.find(lineStart, at + 1)) {
        std::size_t after = at + lineStart.size();
        while (after < folded.size() && (folded[after] == ' ' || folded[after] == '\t')) ++after;
        if (after < folded.size() && folded[after] == '=') {
            line = at + 2;
            break;
        }
    }
    if (line == std::string::npos) return "";
    const std::size_t lineEnd = text.find("\r\n", line);
    if (lineEnd == std::string::npos) return "";
    const std::size_t equals = text.find('=', line);
    const std::size_t valueEnd = std::min(text.find('=', equals + 1), lineEnd);
    return CleanThemeValue(text.substr(equals + 1, valueEnd - equals - 1));
}

// Spaces, tabs, carriage returns and line feeds go from both ends in any mix ("n \t" gives "n").
std::string CleanThemeValue(const std::string& text) { return TrimChars(text, " \t\r\n"); }

void RefreshInterfaceImages(int level, int formatIndex) {
    if (level == 2) {
        ApplyTheme(false, false, true);
        BuildMainToolbar();
        RequestLayout();
    } else if (level == 1) {
        ApplyTheme(true, true, true);
        BuildMainMenu();
        BuildMainToolbar();
        BuildFieldButtons();
        ReapplyControlImages();
        RequestLayout();
    }
    if (QComboBox* box = MainWindow.formatBox; box && formatIndex >= 0 && formatIndex < box->count())
        box->setCurrentIndex(formatIndex);
    if (MainWindow.folderBox && MainWindow.folderBox->count() != Settings.advanced.outFoldersNumber)
        RefreshOutputFolderList();
}

void ReapplyControlImages() {
    if (MainWindow.convertButton) MainWindow.convertButton->setIcon(ButtonImage("Convert"));
    if (QComboBox* box = MainWindow.folderBox)
        for (int i = 0; i < box->count(); ++i) box->setItemIcon(i, MenuIcon("FavFolder"));
    if (QComboBox* box = MainWindow.formatBox)
        for (int i = 0; i < box->count(); ++i) box->setItemIcon(i, MenuIcon("New"));
}
