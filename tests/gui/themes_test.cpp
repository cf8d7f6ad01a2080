// Interface pictures: the built-in set, theme packages (made here with libzip) and the refresh
// after the preferences change the theme or the icon size.
#include <zip.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "engine/job.h"
#include "gui/images.h"
#include "gui/main_window.h"
#include "gui/themes.h"
#include "gui_support.h"
#include "settings/settings.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Encodes a width × height ARGB32 picture filled with one colour as PNG bytes in memory. A
// std::string holds the bytes, embedded zero bytes included, so they can go straight into a
// package entry.
std::string Png(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}
// Square form, used for the _16, _48 and similar entries.
std::string Png(int size, QColor color) { return Png(size, size, color); }

// A PNG with a sound header whose image data fails its check.
std::string BrokenPng() {
    std::string bytes = Png(16, Qt::red);
    // find returns the position of the chunk type, and the chunk's data starts four bytes later.
    // Offset 6 is therefore the third data byte, and XOR with 0x55 changes it while the chunk
    // length and the header stay intact.
    const std::size_t data = bytes.find("IDAT");
    bytes[data + 6] = static_cast<char>(bytes[data + 6] ^ 0x55);
    return bytes;
}

// A package: theme.cfg deflated, every other entry stored as it is.
void WriteZip(const std::string& path, const Entries& entries) {
    // With ZIP_CREATE alone, libzip opens an existing archive and adds to it, so the old file is
    // removed first to start each package afresh.
    std::filesystem::remove(path);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // With freep 0 the buffer stays owned by entries, and libzip reads it only in zip_close.
        // That works because the caller's entries outlive this function.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // On success the archive takes over the source. Names are marked UTF-8, which the Latin-1
        // case relies on for its entry name.
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name;
        // Pictures are stored uncompressed, so their PNG bytes, IDAT included, appear verbatim in
        // the archive. This lets BrokenPackagesLeaveEveryPicture patch them in place.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 name == "theme.cfg" ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The archive is written only here, and a non-zero result means no usable package was
    // produced.
    ASSERT_EQ(zip_close(archive), 0);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::string& path, const std::string& bytes) {
    // Creates or truncates the file. An empty string leaves a zero-byte file, which the "empty"
    // package needs.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The colour in the middle of a picture at a size, and that picture's pixel size.
QColor ColorOf(int number, int size) {
    // For a 20 × 20 pixmap the middle is (10, 10). A null pixmap yields an invalid QColor, which
    // the cases read as nothing shown.
    const QImage image = ImageIcon(number).pixmap(QSize(size, size)).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
// The pixel width actually returned for the requested square size.
int WidthOf(int number, int size) { return ImageIcon(number).pixmap(QSize(size, size)).width(); }
// True as soon as one pixel has any opacity; an empty or fully transparent image counts as blank.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0) return true;
    return false;
}

// Maps each picture number to its QIcon cacheKey across all three name maps, and names that share
// a number collapse into one entry. Comparing two snapshots shows whether ApplyTheme replaced a
// picture.
std::map<int, qint64> PictureKeys() {
    std::map<int, qint64> keys;
    for (const auto* map : {&ButtonImages, &MenuIcons, &ToolbarIcons})
        for (const auto& [name, number] : *map) keys[number] = ImageIcon(number).cacheKey();
    return keys;
}

// Packages use these four colours to tell their pictures apart from each other and from the
// built-in ones.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kGrey(128, 128, 128);

// Tests run with a program folder of their own, holding gfx/, and the built-in pictures loaded.
class ThemesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Packages are looked up under gfx/ of the program folder, so pointing that folder here
        // keeps each test to its own packages.
        Job.programFolder = folder_;
        std::filesystem::create_directories(folder_ + "gfx");
        LoadBuiltInImages();
        // The list is cleared so that a discovery from an earlier test leaves no names behind.
        // uiSize 0 means 16-pixel icons.
        ThemeList.clear();
        Settings.interface.uiSize = 0;
    }
    // The file stem of the package is also its theme key.
    std::string Package(const std::string& key) const { return folder_ + "gfx/" + key + ".zip"; }
    // The New command of a new window resets the run state, the program folder with it.
    void OpenWindowHere() {
        OpenWindow();
        Job.programFolder = folder_;
    }
    // Writes gfx/KEY.zip and makes it the configured theme.
    void UseTheme(const std::string& key, const Entries& entries) {
        WriteZip(Package(key), entries);
        Settings.interface.uiTheme = key;
    }
};

// Every picture number of the three maps must come out at exactly the requested square size, from
// 16 to 128 pixels, and must not be fully transparent.
TEST_F(ThemesTest, BuiltInPicturesCoverEveryNameAtEverySize) {
    for (const auto* map : {&ButtonImages, &MenuIcons, &ToolbarIcons}) {
        for (const auto& [name, number] : *map) {
            for (int size : {16, 24, 32, 48, 64, 96, 128}) {
                const QPixmap picture = ImageIcon(number).pixmap(QSize(size, size));
                EXPECT_EQ(picture.size(), QSize(size, size)) << name << " at " << size;
                EXPECT_TRUE(HasInk(picture.toImage())) << name << " at " << size << " is blank";
            }
        }
    }
    EXPECT_EQ(BannerImage().size(), QSize(360, 40));
    // Picture number 0 must also give a pixmap at exactly twice 360 × 40.
    EXPECT_EQ(ImageIcon(0).pixmap(QSize(720, 80)).size(), QSize(720, 80));
    // A disabled control shows the style's greyed look of the picture.
    const QImage normal = MenuIcon("Exit").pixmap(QSize(16, 16)).toImage();
    const QImage disabled = MenuIcon("Exit").pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.size(), QSize(16, 16));
    // The disabled image is converted to the normal image's format first, so the comparison looks
    // at pixels and not at a difference in format.
    EXPECT_NE(disabled.convertToFormat(normal.format()), normal);
    EXPECT_EQ(MenuIcon("Exit").cacheKey(), ToolbarIcon("Exit").cacheKey());  // one drawing per name
    // An unknown name yields a null icon.
    EXPECT_TRUE(MenuIcon("NoSuchName").isNull());
}

// Codes 0 to 4 give 16, 24, 32, 48 and 64 pixels. Any other code, such as 5, 7 or a negative one,
// falls back to 16.
TEST(IconPixelSize, FollowsTheUiSizeCode) {
    const std::pair<int, int> cases[] = {{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {5, 16}, {7, 16}, {-1, 16}};
    for (const auto& [code, pixels] : cases) EXPECT_EQ(IconPixelSize(code), pixels) << code;
}

TEST(ReadThemeValue, FindsKeyLinesOfTheSection) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    // An empty expected value covers both a key that is not found and a key set to nothing; these
    // cases do not tell the two apart.
    const Case cases[] = {
        {"[Icons]\r\nNew=n\r\n", "Icons", "New", "n"},
        {"[icons]\r\nnew=n\r\n", "ICONS", "NEW", "n"},                      // any letter case
        {"[Icons]\r\nNewIcon=x\r\nNew=y\r\n", "Icons", "New", "y"},         // a longer key is another key
        {"[Icons]\r\nNew \t= y\r\n", "Icons", "New", "y"},                  // blanks before "="
        {"[Icons]\r\nNew=a=b\r\n", "Icons", "New", "a"},                    // cut at a second "="
        {"[Icons]\r\nNew=  \tn \t\r\n", "Icons", "New", "n"},               // trimmed
        {"[Icons]\r\nNew=n", "Icons", "New", ""},                           // a line must end
        {"[Icons]\r\n New=n\r\n", "Icons", "New", ""},                      // a key starts its line
        {"[Buttons]\r\nX=1\r\n[Icons]\r\nConvert=c\r\n", "Buttons", "Convert", ""},  // next section
        {"[Icons]\r\nConvert=c\r\n[Buttons]\r\n", "Buttons", "Convert", ""},
        {"[Theme]\r\nName=Dark Icons\r\n", "Icons", "Name", ""},            // no such section
        {"[Theme]\r\nName=\r\n", "Theme", "Name", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadThemeValue(c.text, c.section, c.key), c.value) << c.text << " / " << c.key;
}

// Blanks, tabs, CR and LF are removed at both ends only. The inner space of "a b" stays, and an
// all-blank text gives "".
TEST(CleanThemeValue, TrimsBlanksAndLineBreaksAtBothEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"  new  ", "new"}, {"\tnew\t", "new"}, {"new\r\n", "new"}, {" \tnew \t", "new"}, {"a b", "a b"}, {" \t ", ""}};
    for (const auto& [text, value] : cases) EXPECT_EQ(CleanThemeValue(text), value) << text;
}

TEST_F(ThemesTest, DiscoveryListsEveryPackageByItsDisplayName) {
    // The Name line is 14 + 250 + 2 = 266 bytes with its CR LF. It ends past byte 255, so the name
    // comes out empty rather than cut short.
    const std::string longName = "[Theme]\r\nName=" + std::string(250, 'x') + "\r\n";
    WriteZip(Package("dark"), {{"theme.cfg", "[Theme]\r\nName=Dark Icons\r\n[Icons]\r\n"}});
    WriteZip(Package("noname"), {{"theme.cfg", "[Theme]\r\nAuthor=me\r\n"}});
    WriteZip(Package("nocfg"), {{"new_16.png", Png(16, kRed)}});
    WriteZip(Package("long"), {{"theme.cfg", longName}});                      // ends past byte 255
    // A lone byte above 0x7F is read as Latin-1 while a valid UTF-8 sequence is kept, so both
    // spellings of é give the same character.
    WriteZip(Package("latin"), {{"theme.cfg", "[Theme]\r\nName=Caf\xE9 \xC3\xA9t\xE9\r\n"}});
    WriteBytes(Package("empty"), "");
    WriteBytes(Package("junk"), "not a zip package at all");
    WriteBytes(folder_ + "gfx/readme.txt", "");
    std::filesystem::create_directories(folder_ + "gfx/folder.zip");
    DiscoverThemes();
    const std::map<std::string, std::string> expected = {
        {"dark", "Dark Icons"}, {"noname", ""}, {"nocfg", ""}, {"long", ""},
        {"latin", "Café été"},  {"empty", "empty"}, {"junk", "junk"}};
    EXPECT_EQ(ThemeList, expected);
    // With no package at all, the key serves as the name.
    EXPECT_EQ(ReadThemeName("missing"), "missing");
}

// Without gfx/, discovery still clears a stale list. Applying a configured theme that cannot be
// found then changes no picture and leaves the setting as it was.
TEST_F(ThemesTest, NoGfxFolderListsNothing) {
    std::filesystem::remove_all(folder_ + "gfx");
    ThemeList["stale"] = "Stale";
    DiscoverThemes();
    EXPECT_TRUE(ThemeList.empty());
    Settings.interface.uiTheme = "handdrawn";
    const auto before = PictureKeys();
    ApplyTheme(true, true, true);
    EXPECT_EQ(PictureKeys(), before);
    EXPECT_EQ(Settings.interface.uiTheme, "handdrawn");
}

TEST_F(ThemesTest, PackagesReplaceThePicturesTheyName) {
    struct Expect {
        int number;
        QColor color;  // invalid: the built-in picture stays, or nothing shows when pixels is 0
        int pixels;
    };
    struct Case {
        const char* what;
        std::string config;
        Entries pictures;
        int uiSize;
        std::vector<Expect> expects;
    };
    const int menuExit = MenuIcons.at("Exit"), barExit = ToolbarIcons.at("Exit");
    const int menuNew = MenuIcons.at("New"), barNew = ToolbarIcons.at("New");
    const int button = ButtonImages.at("Convert"), menuConvert = MenuIcons.at("Convert");
    // The cases pin down these rules. A value ending in .png, in any case, names the entry
    // directly, and any other value is joined with _ and the pixel size. Keys and sections match
    // in any letter case, but entry names match exactly. A non-PNG, a picture wider than 1024
    // pixels, or a package without usable theme.cfg keeps the built-in picture, while a PNG with
    // broken data leaves an empty icon.
    const Case cases[] = {
        {"a value with .png names the entry for both icon maps", "[Icons]\r\nExit=Exit.PNG\r\n",
         {{"Exit.PNG", Png(20, kRed)}, {"exit_16.png", Png(16, kGreen)}}, 2,
         {{menuExit, kRed, 20}, {barExit, kRed, 20}}},
        {"any other value takes the size token", "[Icons]\r\nExit=exit\r\n",
         {{"exit_16.png", Png(16, kGreen)}, {"exit_48.png", Png(48, kBlue)}}, 3,
         {{menuExit, kGreen, 16}, {barExit, kBlue, 48}}},
        {"UI Size 7 gives 16 pixels", "[Icons]\r\nExit=exit\r\n",
         {{"exit_16.png", Png(16, kGreen)}, {"exit_48.png", Png(48, kBlue)}}, 7,
         {{menuExit, kGreen, 16}, {barExit, kGreen, 16}}},
        {"keys and sections in any case", "[THEME]\r\nName=x\r\n[icons]\r\nnew=n\r\n",
         {{"n_16.png", Png(16, kRed)}}, 0, {{menuNew, kRed, 16}, {barNew, kRed, 16}}},
        {"a longer key before the key", "[Icons]\r\nNewIcon=x\r\nNew=y\r\n",
         {{"x_16.png", Png(16, kRed)}, {"y_16.png", Png(16, kGreen)}}, 0, {{menuNew, kGreen, 16}}},
        {"a second = cuts the value", "[Icons]\r\nNew=a=b\r\n",
         {{"a_16.png", Png(16, kBlue)}, {"a=b_16.png", Png(16, kRed)}}, 0, {{menuNew, kBlue, 16}}},
        {"entry names match in their exact case", "[Icons]\r\nExit=exit\r\n",
         {{"EXIT_16.png", Png(16, kRed)}}, 0, {{menuExit, QColor(), 16}}},
        {"the button section feeds only the button map", "[Buttons]\r\nConvert=go\r\n",
         {{"go_16.png", Png(64, kRed)}}, 0, {{button, kRed, 64}, {menuConvert, QColor(), 16}}},
        {"an entry that is not a PNG leaves the picture", "[Icons]\r\nExit=exit\r\nNew=n\r\n",
         {{"exit_16.png", "GIF89a, or so it says"}, {"n_16.png", Png(16, kRed)}}, 0,
         {{menuExit, QColor(), 16}, {menuNew, kRed, 16}}},
        {"a picture larger than 1024 pixels is not decoded", "[Icons]\r\nExit=exit\r\n",
         {{"exit_16.png", Png(1025, 1, kRed)}}, 0, {{menuExit, QColor(), 16}}},
        {"a PNG whose data is broken shows nothing", "[Icons]\r\nExit=exit\r\n",
         {{"exit_16.png", BrokenPng()}}, 0, {{menuExit, QColor(), 0}}},
        {"theme.cfg in Latin-1", "[Icons]\r\nExit=\xE9t\xE9\r\n",
         {{"\xC3\xA9t\xC3\xA9_16.png", Png(16, kBlue)}}, 0, {{menuExit, kBlue, 16}}},
        {"a package without theme.cfg replaces nothing", "", {{"exit_16.png", Png(16, kRed)}}, 0,
         {{menuExit, QColor(), 16}}},
        {"an empty theme.cfg replaces nothing", "", {{"theme.cfg", ""}, {"exit_16.png", Png(16, kRed)}}, 0,
         {{menuExit, QColor(), 16}}},
    };
    for (const Case& c : cases) {
        // ApplyTheme does not restore built-in pictures, so each case starts from a fresh load and
        // a fresh snapshot of cache keys.
        LoadBuiltInImages();
        const auto builtIn = PictureKeys();
        Entries entries = c.pictures;
        // theme.cfg goes first. An empty config adds no entry at all, which is why the "empty
        // theme.cfg" case lists its own.
        if (!c.config.empty()) entries.insert(entries.begin(), {"theme.cfg", c.config});
        UseTheme("test", entries);
        // The size code picks the tool bar's token. Code 3 means 48 pixels, so the tool bar takes
        // exit_48.png while the menu keeps exit_16.png; code 7 falls back to 16 for both.
        Settings.interface.uiSize = c.uiSize;
        ApplyTheme(true, true, true);
        for (const Expect& e : c.expects) {
            if (e.pixels == 0) {
                EXPECT_TRUE(ImageIcon(e.number).pixmap(QSize(16, 16)).isNull()) << c.what << ": " << e.number;
                continue;
            }
            if (!e.color.isValid()) {
                EXPECT_EQ(ImageIcon(e.number).cacheKey(), builtIn.at(e.number)) << c.what << ": " << e.number;
                continue;
            }
            EXPECT_EQ(ColorOf(e.number, e.pixels), e.color) << c.what << ": " << e.number;
            // The icon's first size is the picture's own size, not the requested one. For example,
            // Exit.PNG stays 20 × 20 under code 2, which asks for 32.
            EXPECT_EQ(ImageIcon(e.number).availableSizes().value(0), QSize(e.pixels, e.pixels))
                << c.what << ": " << e.number;
        }
    }
}

// With only the third flag set, the tool bar's New changes and the menu's New does not. A later
// theme that lacks a name leaves the picture the previous theme put there.
TEST_F(ThemesTest, ChosenMapsOnlyAndNothingIsRestored) {
    UseTheme("one", {{"theme.cfg", "[Icons]\r\nNew=n\r\nExit=x\r\n"},
                     {"n_16.png", Png(16, kRed)}, {"x_16.png", Png(16, kRed)}});
    ApplyTheme(false, false, true);
    EXPECT_EQ(ColorOf(ToolbarIcons.at("New"), 16), kRed);
    EXPECT_NE(ColorOf(MenuIcons.at("New"), 16), kRed);
    // All flags are set here so that the menu takes the pictures of "one" before the second theme
    // is applied.
    ApplyTheme(true, true, true);
    // A second theme that provides only New: Exit keeps the first theme's picture.
    UseTheme("two", {{"theme.cfg", "[Icons]\r\nNew=n\r\n"}, {"n_16.png", Png(16, kGreen)}});
    ApplyTheme(true, true, true);
    EXPECT_EQ(ColorOf(MenuIcons.at("New"), 16), kGreen);
    EXPECT_EQ(ColorOf(MenuIcons.at("Exit"), 16), kRed);
}

// An @2x entry at exactly twice the base size joins the icon as its second size, both for
// size-token entries and for direct .png entries. The 30-pixel companion of a_16.png is not twice
// 16, so it is left out.
TEST_F(ThemesTest, DoubleDensityCompanionJoinsThePicture) {
    UseTheme("sharp", {{"theme.cfg", "[Icons]\r\nNew=n\r\nExit=Exit.png\r\nAdd=a\r\n"},
                       {"n_16.png", Png(16, kRed)}, {"n_16@2x.png", Png(32, kBlue)},
                       {"Exit.png", Png(16, kRed)}, {"Exit@2x.png", Png(32, kBlue)},
                       {"a_16.png", Png(16, kRed)}, {"a_16@2x.png", Png(30, kBlue)}});
    ApplyTheme(true, true, true);
    EXPECT_EQ(ImageIcon(MenuIcons.at("New")).availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    EXPECT_EQ(ColorOf(MenuIcons.at("New"), 32), kBlue);
    EXPECT_EQ(ColorOf(MenuIcons.at("Exit"), 32), kBlue);
    EXPECT_EQ(ImageIcon(MenuIcons.at("Add")).availableSizes(), QList<QSize>{QSize(16, 16)});  // not twice
}

// The configured theme has no package, so ApplyTheme picks beta over alpha, writes it back into
// the setting and uses its pictures.
TEST_F(ThemesTest, MissingThemeFallsBackToThePackageFoundLast) {
    WriteZip(Package("alpha"), {{"theme.cfg", "[Icons]\r\nNew=n\r\n"}, {"n_16.png", Png(16, kRed)}});
    WriteZip(Package("beta"), {{"theme.cfg", "[Icons]\r\nNew=n\r\n"}, {"n_16.png", Png(16, kGreen)}});
    DiscoverThemes();
    Settings.interface.uiTheme = "gone";
    ApplyTheme(true, true, true);
    EXPECT_EQ(Settings.interface.uiTheme, "beta");
    EXPECT_EQ(ColorOf(MenuIcons.at("New"), 16), kGreen);
}

TEST_F(ThemesTest, BrokenPackagesLeaveEveryPicture) {
    const Entries good = {{"theme.cfg", "[Theme]\r\nName=Good\r\n[Icons]\r\nNew=n\r\nExit=x\r\n"},
                          {"n_16.png", Png(16, kRed)}, {"x_16.png", Png(16, kRed)}};
    WriteZip(Package("good"), good);
    const std::string whole = ReadBytes(Package("good"));

    // Offsets in a central directory record: uncompressed size at 24, the name at 46.
    const auto claimSize = [&](const std::string& entry, std::uint32_t size) {
        std::string bytes = whole;
        // Each central directory record starts with PK\x01\x02. Every record whose name matches
        // gets the claimed size as four little-endian bytes; for example, 66560 = 0x00010400 is
        // written as 00 04 01 00. The local header and the data stay unchanged.
        for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
            if (bytes.compare(at + 46, entry.size(), entry) != 0) continue;
            for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    std::string corrupted = whole;  // one byte of a stored picture's image data changed
    // The first IDAT belongs to n_16.png, the first picture added, which is why this case expects
    // only New to keep its built-in picture.
    const std::size_t idat = corrupted.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    corrupted[idat + 6] = static_cast<char>(corrupted[idat + 6] ^ 0x55);

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<const char*> keptNames;  // names of MenuIcons that keep their picture
    };
    // A damaged archive or an oversized theme.cfg keeps both pictures. A bad picture entry keeps
    // only New, because Exit is still taken from x_16.png.
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2), {"New", "Exit"}},
        {"directory cut off at its end", whole.substr(0, whole.size() - 10), {"New", "Exit"}},
        {"theme.cfg claims 2 GiB", claimSize("theme.cfg", 0x7FFFFFFF), {"New", "Exit"}},
        {"theme.cfg claims 65 KiB", claimSize("theme.cfg", 65 * 1024), {"New", "Exit"}},
        {"a picture claims 100 MiB", claimSize("n_16.png", 100u << 20), {"New"}},
        {"a picture's data fails its check", corrupted, {"New"}},
    };
    for (const Case& c : cases) {
        LoadBuiltInImages();
        const auto builtIn = PictureKeys();
        WriteBytes(Package("bad"), c.bytes);
        Settings.interface.uiTheme = "bad";
        ApplyTheme(true, true, true);
        for (const char* name : c.keptNames)
            EXPECT_EQ(ImageIcon(MenuIcons.at(name)).cacheKey(), builtIn.at(MenuIcons.at(name))) << c.what << ": " << name;
        // A broken package still stays the chosen theme; unlike a missing one, it is not swapped
        // for another package.
        EXPECT_EQ(Settings.interface.uiTheme, "bad") << c.what;
    }
}

// The package built with the program is copied in. At every size code from 0 to 4 it must replace
// every picture with one at its map's size and one at twice that: buttons 64 and 128, menu 16 and
// 32, and the tool bar at IconPixelSize of the code, e.g. 48 and 96 at code 3.
TEST_F(ThemesTest, DefaultPackageProvidesEveryPictureAtEverySize) {
    const std::string built = std::string(LUMADEX_BUILD_DIR) + "/gfx/handdrawn.zip";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    std::filesystem::copy_file(built, Package("handdrawn"));
    EXPECT_EQ(ReadThemeName("handdrawn"), "Hand-drawn");
    for (int uiSize = 0; uiSize <= 4; ++uiSize) {
        LoadBuiltInImages();
        const auto builtIn = PictureKeys();
        Settings.interface.uiTheme = "handdrawn";
        Settings.interface.uiSize = uiSize;
        ApplyTheme(true, true, true);
        const int bar = IconPixelSize(uiSize);
        const std::pair<const std::map<std::string, int>*, int> maps[] = {
            {&ButtonImages, 64}, {&MenuIcons, 16}, {&ToolbarIcons, bar}};
        for (const auto& [map, pixels] : maps) {
            for (const auto& [name, number] : *map) {
                EXPECT_NE(ImageIcon(number).cacheKey(), builtIn.at(number)) << name << " " << number;
                EXPECT_EQ(ImageIcon(number).availableSizes(),
                          (QList<QSize>{{pixels, pixels}, {2 * pixels, 2 * pixels}}))
                    << name << " " << number << " at UI Size " << uiSize;
            }
        }
    }
}

// After switching to code 4 and refreshing, the tool bar shows 64-pixel icons. Convert takes
// c_64.png there, while its menu icon keeps c_16.png.
TEST_F(ThemesTest, IconSizeChangeRebuildsTheToolbar) {
    UseTheme("sized", {{"theme.cfg", "[Icons]\r\nConvert=c\r\nNew=n\r\n"},
                       {"c_16.png", Png(16, kRed)}, {"c_64.png", Png(64, kBlue)}, {"n_16.png", Png(16, kGreen)}});
    ApplyTheme(true, true, true);
    OpenWindowHere();
    Settings.interface.uiSize = 4;
    RefreshInterfaceImages(2, -1);
    // Events are processed before the checks so that any updates queued by the refresh have run.
    ProcessEvents();
    EXPECT_EQ(MainWindow.toolbar->iconSize(), QSize(64, 64));
    EXPECT_EQ(ColorOf(ToolbarIcons.at("Convert"), 64), kBlue);
    EXPECT_EQ(ColorOf(MenuIcons.at("Convert"), 16), kRed);
    // No 64-pixel New in the theme: the tool bar keeps its 16-pixel picture, shown at 64.
    EXPECT_EQ(ColorOf(ToolbarIcons.at("New"), 64), kGreen);
    EXPECT_EQ(WidthOf(ToolbarIcons.at("New"), 64), 64);
    // Some tool bar action must carry the current Convert icon itself, matched by cache key.
    bool shown = false;
    for (QAction* action : MainWindow.toolbar->actions())
        if (action->icon().cacheKey() == ToolbarIcon("Convert").cacheKey()) shown = true;
    EXPECT_TRUE(shown);
}

// Two recent folders separated by a tab give the folder box items to check. After a theme change
// and a refresh, each control must hold the icon the maps now give, compared by cache key.
TEST_F(ThemesTest, ThemeChangePutsNewPicturesOnEveryControl) {
    Settings.file.recentOutFolders = "/a/\t/b/";
    Settings.advanced.outFoldersNumber = 5;
    OpenWindowHere();
    UseTheme("fresh", {{"theme.cfg", "[Buttons]\r\nConvert=go\r\n[Icons]\r\nNew=n\r\nFavFolder=f\r\nAdd=a\r\n"},
                       {"go_16.png", Png(64, kRed)}, {"n_16.png", Png(16, kGreen)},
                       {"f_16.png", Png(16, kBlue)}, {"a_16.png", Png(16, kGrey)}});
    RefreshInterfaceImages(1, -1);
    ProcessEvents();
    EXPECT_EQ(MainWindow.convertButton->icon().cacheKey(), ButtonImage("Convert").cacheKey());
    EXPECT_EQ(ColorOf(ButtonImages.at("Convert"), 64), kRed);
    ASSERT_GT(MainWindow.folderBox->count(), 0);
    for (int i = 0; i < MainWindow.folderBox->count(); ++i)
        EXPECT_EQ(MainWindow.folderBox->itemIcon(i).cacheKey(), MenuIcon("FavFolder").cacheKey()) << i;
    ASSERT_GT(MainWindow.formatBox->count(), 0);
    for (int i = 0; i < MainWindow.formatBox->count(); ++i)
        EXPECT_EQ(MainWindow.formatBox->itemIcon(i).cacheKey(), MenuIcon("New").cacheKey()) << i;
    int menuItems = 0;
    for (QAction* menu : MainWindow.window->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->icon().cacheKey() == MenuIcon("New").cacheKey()) ++menuItems;
    // Exactly one menu item shows the New picture.
    EXPECT_EQ(menuItems, 1);
    for (QToolButton* button : MainWindow.fieldButtons) ASSERT_NE(button, nullptr);
    EXPECT_EQ(MainWindow.fieldButtons[0]->icon().cacheKey(), MenuIcon("Add").cacheKey());
}

// The refresh selects the first format when none is selected, and it rebuilds the folder list when
// the count no longer matches the recent folders (1 → 3). When the count is unchanged, the old
// entries stay even though the texts changed.
TEST_F(ThemesTest, RefreshSelectsTheFormatAndRefillsTheFolderList) {
    Settings.file.recentOutFolders = "/a/";
    Settings.advanced.outFoldersNumber = 5;
    OpenWindow();
    ASSERT_EQ(MainWindow.folderBox->count(), 1);
    Settings.file.recentOutFolders = "/a/\t/b/\t/c/";
    Settings.advanced.outFoldersNumber = 3;
    MainWindow.formatBox->setCurrentIndex(-1);
    RefreshInterfaceImages(0, 0);
    EXPECT_EQ(MainWindow.formatBox->currentIndex(), 0);
    EXPECT_EQ(MainWindow.folderBox->count(), 3);
    // The same count: the list is left as it is.
    Settings.file.recentOutFolders = "/x/\t/y/\t/z/";
    RefreshInterfaceImages(0, -1);
    EXPECT_EQ(MainWindow.folderBox->itemText(0), "/a/");
}

}  // namespace
