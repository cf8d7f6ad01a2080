// The tables of the nine preferences pages and of their show and enable rules.
#include "gui/preferences/preferences_table.h"

namespace {

using Items = std::vector<const char*>;

// Shared by the Frame Loading rows of gif, ico and tiff input; a row stores its item number.
const Items kFrameItems = {"All Frames", "First Frame", "Middle Frame", "Last Frame", "Random Frame"};
// Shared by the BMP and TGA Compression rows.
const Items kNoneOrRle = {"None", "RLE"};
// The one item of the Number rows counted in pixels, in the same place where other Number rows put
// "Bytes" or "Points".
const Items kPixels = {"Pixels"};
// The two items of the NumberWithUnit rows. The seventh field of such a row names the setting that
// keeps the chosen unit, such as Transform/Image Width Unit.
const Items kSizeUnits = {"Pixels", "Percent"};
// Shared by the text and image panels of the Watermark page.
const Items kBoundaries = {"Bound Image", "Bound Frame"};
// Nine positions row by row, so the item number is three times the row plus the column; for
// example, Middle-Right is 1*3+2 = 5.
const Items kPositions = {"Top-Left",    "Top-Center",    "Top-Right",   "Middle-Left",  "Middle-Center",
                          "Middle-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};

// The bit depth row of one output format: no items, minimum and maximum 0, and the format's
// extension in the seventh field.
PreferencesRow Depth(const char* setting, const char* format) {
    return {"Bits Per Pixel", RowKind::DepthList, setting, {}, 0, 0, format};
}

// A format sub-panel of the Output page: the bit depth row, then the format's own rows.
PreferencesPanel OutputPanel(const char* format, const char* depthSetting, std::vector<PreferencesRow> more = {}) {
    // The depth row always comes first, so every Output panel starts with "Bits Per Pixel". For
    // example, png gets three rows: depth, Compression and Interlaced.
    std::vector<PreferencesRow> rows = {Depth(depthSetting, format)};
    rows.insert(rows.end(), more.begin(), more.end());
    // The panel is named by the format's extension, and its size is left empty.
    return {format, {}, rows};
}

// Pages are added in the order they are listed: General, Interface, Input, Output, Transform,
// Adjustment, Frame, Watermark, Advanced. Each page has a name, an optional size, its own rows,
// and panels, of which at most one is shown through a SelectPanel rule.
std::vector<PreferencesPage> BuildPages() {
    std::vector<PreferencesPage> pages;

    // The six update items are stored by item number, from 0 (every day) to 5 (never).
    pages.push_back({"General", {}, {
        {"Language", RowKind::LanguageList, "General/Language"},
        {"Check for Updates", RowKind::List, "General/Update Range",
         {"Every day", "Every week", "Every month", "Every 3 months", "Every 6 months", "Never"}},
        {"Save window position", RowKind::Switch, "General/Save Window Position"},
    }, {}});

    // The Interface page has plain rows and no panels.
    pages.push_back({"Interface", {}, {
        {"UI Theme", RowKind::ThemeList, "Interface/UI Theme"},
        {"UI Size", RowKind::List, "Interface/UI Size", {"Small", "Medium", "Large"}},
    }, {}});

    // The panels are named by extension. The SelectPanel rule of Input/Format compares these names
    // with the extension that the format list has selected.
    pages.push_back({"Input", {}, {
        {"Input Format", RowKind::FormatList, "Input/Format"},
    }, {
        {"dds", {}, {{"Load As", RowKind::List, "Input/DDS Load As", {"Auto", "BGRA", "RGBA"}}}},
        {"gif", {}, {{"Frame Loading", RowKind::List, "Input/GIF Frame Loading", kFrameItems}}},
        {"ico", {}, {{"Frame Loading", RowKind::List, "Input/ICO Frame Loading", kFrameItems}}},
        {"raw", {}, {
            {"Load As", RowKind::List, "Input/RAW Load As", {"Auto", "RGB8", "RGB16", "RGB24", "RGB48HS", "RGB48"}},
            {"Header Size", RowKind::Number, "Input/RAW Header Size", {"Bytes"}},
            {"Image Width", RowKind::Number, "Input/RAW Image Width", kPixels},
            {"Image Height", RowKind::Number, "Input/RAW Image Height", kPixels},
            {"Tone Mapping", RowKind::List, "Input/RAW Tone Mapping",
             {"None", "Linear", "Adaptive Logarithmic", "DR Reduction", "Gradient Domain"}},
        }},
        {"tiff", {}, {{"Frame Loading", RowKind::List, "Input/TIFF Frame Loading", kFrameItems}}},
    }});

    // Output has one panel per format, each built by OutputPanel. The pcx panel's Compression row
    // has no setting and a single fixed item.
    pages.push_back({"Output", {}, {
        {"Output Format", RowKind::FormatList, "Output/Format"},
    }, {
        OutputPanel("bmp", "Output/BMP BPP", {
            {"Compression", RowKind::List, "Output/BMP Compression", kNoneOrRle},
            {"Color Table", RowKind::List, "Output/BMP Color Table", {"Auto", "Exact"}},
        }),
        OutputPanel("dds", "Output/DDS BPP"),
        OutputPanel("exr", "Output/EXR BPP", {
            {"Compression", RowKind::List, "Output/EXR Compression", {"None", "ZIP", "PIZ", "PXR24", "B44"}},
        }),
        OutputPanel("gif", "Output/GIF BPP"),
        OutputPanel("hdr", "Output/HDR BPP"),
        OutputPanel("ico", "Output/ICO BPP"),
        OutputPanel("j2k", "Output/J2K BPP"),
        OutputPanel("jng", "Output/JNG BPP"),
        OutputPanel("jp2", "Output/JP2 BPP"),
        OutputPanel("jpg", "Output/JPG BPP", {
            {"Image Quality", RowKind::Slider, "Output/JPG Quality", {}, 1, 100},
            {"Chroma Subsampling", RowKind::List, "Output/JPG Chroma", {"None", "Low", "Medium", "High"}},
            {"Save As", RowKind::List, "Output/JPG Save As",
             {"Baseline Standard", "Baseline Simple", "Baseline Optimized", "Progressive"}},
        }),
        OutputPanel("jxr", "Output/JXR BPP"),
        OutputPanel("pbm", "Output/PBM BPP"),
        OutputPanel("pcx", "Output/PCX BPP", {
            {"Compression", RowKind::FixedList, nullptr, {"RLE"}},
        }),
        OutputPanel("pfm", "Output/PFM BPP"),
        OutputPanel("pgm", "Output/PGM BPP"),
        OutputPanel("png", "Output/PNG BPP", {
            {"Compression", RowKind::List, "Output/PNG Compression", {"None", "ZLIB1", "ZLIB6", "ZLIB9"}},
            {"Interlaced", RowKind::Switch, "Output/PNG Interlaced"},
        }),
        OutputPanel("ppm", "Output/PPM BPP"),
        OutputPanel("psd", "Output/PSD BPP"),
        OutputPanel("tga", "Output/TGA BPP", {
            {"Compression", RowKind::List, "Output/TGA Compression", kNoneOrRle},
        }),
        OutputPanel("tiff", "Output/TIFF BPP", {
            {"Compression", RowKind::List, "Output/TIFF Compression",
             {"None", "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE", "ADOBEDEFLATE", "LZW", "JPEG", "LOGLUV"}},
            {"Color Model", RowKind::List, "Output/TIFF Color Model", {"RGB", "CMYK"}},
        }),
        OutputPanel("wbmp", "Output/WBMP BPP"),
        OutputPanel("webp", "Output/WEBP BPP"),
        OutputPanel("xpm", "Output/XPM BPP"),
    }});

    // Transform has a size of its own and no panels. Its switches control the rows below them
    // through the Enable rules.
    pages.push_back({"Transform", QSize(420, 375), {
        {"Image Rotation", RowKind::Switch, "Transform/Do Image Rotation"},
        {"Rotation Type", RowKind::List, "Transform/Image Rotation Type", {"Simple Rotation", "Advanced Rotation"}},
        {"Rotation Angle", RowKind::Slider, "Transform/Image Rotation", {}, 0, 360},
        {"Background Color", RowKind::ColourButton, "Transform/Image Rotation Back Color"},
        {"Image Resize", RowKind::Switch, "Transform/Do Image Resize"},
        {"Image Width", RowKind::NumberWithUnit, "Transform/Image Width", kSizeUnits, 0, 0, "Transform/Image Width Unit"},
        {"Image Height", RowKind::NumberWithUnit, "Transform/Image Height", kSizeUnits, 0, 0,
         "Transform/Image Height Unit"},
        {"Keep Aspect Ratio", RowKind::Switch, "Transform/Keep Aspect Ratio"},
        {"Resize Type", RowKind::List, "Transform/Image Resize Type", {"All Images", "Large Images"}},
        {"Resize Algorithm", RowKind::List, "Transform/Image Resize Algorithm",
         {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"}},
        {"Image Flip Horizontal", RowKind::Switch, "Transform/Do Image Flip Horizontal"},
        {"Image Flip Vertical", RowKind::Switch, "Transform/Do Image Flip Vertical"},
    }, {}});

    // Brightness and contrast range from -100 to 100 on offset sliders. Gamma has a kind of its
    // own with a range of 1 to 999.
    pages.push_back({"Adjustment", {}, {
        {"Image Brightness", RowKind::OffsetSlider, "Adjustment/Image Brightness", {}, -100, 100},
        {"Image Contrast", RowKind::OffsetSlider, "Adjustment/Image Contrast", {}, -100, 100},
        {"Image Gamma", RowKind::Gamma, "Adjustment/Image Gamma", {}, 1, 999},
        {"Image Invert", RowKind::Switch, "Adjustment/Image Invert"},
        {"Image Greyscale", RowKind::Switch, "Adjustment/Do Image Greyscale"},
        {"Image Threshold", RowKind::Switch, "Adjustment/Do Image Threshold"},
        {"Threshold Level", RowKind::Slider, "Adjustment/Image Threshold", {}, 0, 255},
    }, {}});

    // The panel name "1" matches item 1 ("Frame Solid") of Frame/Do Frame. Item 0 ("None") has no
    // panel of that name.
    pages.push_back({"Frame", {}, {
        {"Frame Type", RowKind::List, "Frame/Do Frame", {"None", "Frame Solid"}},
    }, {
        {"1", QSize(420, 310), {
            {"Left", RowKind::Number, "Frame/Solid Left", kPixels},
            {"Right", RowKind::Number, "Frame/Solid Right", kPixels},
            {"Top", RowKind::Number, "Frame/Solid Top", kPixels},
            {"Bottom", RowKind::Number, "Frame/Solid Bottom", kPixels},
            {"Left Color", RowKind::ColourButton, "Frame/Solid Left Color"},
            {"Right Color", RowKind::ColourButton, "Frame/Solid Right Color"},
            {"Top Color", RowKind::ColourButton, "Frame/Solid Top Color"},
            {"Bottom Color", RowKind::ColourButton, "Frame/Solid Bottom Color"},
            {"Opacity", RowKind::Slider, "Frame/Solid Opacity", {}, 1, 255},
        }},
    }});

    // Panel "1" belongs to item 1 (text) and panel "2" to item 2 (image); item 0 ("None") has
    // none. The two colour lists keep their entries in Watermark/Font Colors and Watermark/Back
    // Colors, and the colour chooser appends to those settings.
    pages.push_back({"Watermark", {}, {
        {"Watermark Type", RowKind::List, "Watermark/Do Watermark", {"None", "Watermark Text", "Watermark Image"}},
    }, {
        {"1", QSize(420, 610), {
            {"Text", RowKind::Text, "Watermark/Text"},
            {"Font", RowKind::FontList, "Watermark/Font"},
            {"Font Size", RowKind::Number, "Watermark/Font Size", {"Points"}},
            {"Font Leading", RowKind::Number, "Watermark/Font Leading", kPixels},
            {"Font Color", RowKind::ColourList, "Watermark/Font Color", {}, 0, 0, "Watermark/Font Colors"},
            {"Font Style", RowKind::List, "Watermark/Font Style", {"Regular", "Bold", "Italic", "Bold Italic"}},
            {"Font Effect", RowKind::List, "Watermark/Font Effect", {"None", "Underline", "Strikeout"}},
            {"Antialiasing", RowKind::Switch, "Watermark/Text Antialiasing"},
            {"Text Alignment", RowKind::List, "Watermark/Text Alignment", {"Align Left", "Align Center", "Align Right"}},
            {"Text Padding", RowKind::Number, "Watermark/Text Padding", kPixels},
            {"Text Opacity", RowKind::Slider, "Watermark/Text Opacity", {}, 1, 255},
            {"Background Color", RowKind::ColourList, "Watermark/Back Color", {}, 0, 0, "Watermark/Back Colors"},
            {"Background Opacity", RowKind::Slider, "Watermark/Back Opacity", {}, 1, 255},
            {"Boundary", RowKind::List, "Watermark/Text Boundary", kBoundaries},
            {"Position", RowKind::List, "Watermark/Text Position", kPositions},
            {"X-Offset", RowKind::Number, "Watermark/Text X Offset", kPixels},
            {"Y-Offset", RowKind::Number, "Watermark/Text Y Offset", kPixels},
            {"Rotation Angle", RowKind::Slider, "Watermark/Text Rotation", {}, 0, 360},
            {"Size", RowKind::List, "Watermark/Text Size", {"Fixed"}},
            {"Scale", RowKind::Slider, "Watermark/Text Scale", {}, 1, 200},
        }},
        {"2", QSize(420, 310), {
            {"Image", RowKind::ImageFile, "Watermark/Image"},
            {"Image Greyscale", RowKind::Switch, "Watermark/Image Greyscale"},
            {"Opacity", RowKind::Slider, "Watermark/Image Opacity", {}, 1, 255},
            {"Boundary", RowKind::List, "Watermark/Image Boundary", kBoundaries},
            {"Position", RowKind::List, "Watermark/Image Position", kPositions},
            {"X-Offset", RowKind::Number, "Watermark/Image X Offset", kPixels},
            {"Y-Offset", RowKind::Number, "Watermark/Image Y Offset", kPixels},
            {"Rotation Angle", RowKind::Slider, "Watermark/Image Rotation", {}, 0, 360},
            {"Size", RowKind::List, "Watermark/Image Size", {"Fixed"}},
            {"Scale", RowKind::Slider, "Watermark/Image Scale", {}, 1, 200},
        }},
    }});

    // Custom Timestamp is enabled only by item 2 ("Custom") of File Timestamp, through the last
    // rule.
    pages.push_back({"Advanced", {}, {
        {"Filename Mask", RowKind::Text, "Advanced/Filename Mask"},
        {"File Timestamp", RowKind::List, "Advanced/File Timestamp", {"Current", "Original", "Custom"}},
        {"Custom Timestamp", RowKind::DateTime, "Advanced/Custom Timestamp"},
        {"Out Folders History", RowKind::List, "Advanced/Out Folders History", {"Clean On Exit", "Keep Folders"}},
        {"Out Folders Number", RowKind::Slider, "Advanced/Out Folders Number", {}, 1, 50},
        // Folders added to the queue keep their sub-folders below the output folder.
        {"Keep Subfolders", RowKind::Switch, "Advanced/Keep Subfolders"},
    }, {}});

    return pages;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. C++ runs the initialisation of a local static once, even when threads call this at the
// same time.
const std::vector<PreferencesPage>& PreferencesPages() {
    static const std::vector<PreferencesPage> pages = BuildPages();
    return pages;
}

// Each rule holds a controlling setting, an effect, the values of that setting which trigger the
// effect, and the settings it acts on. List values are item numbers. For example, RAW Load As
// items 1 and 2 (RGB8, RGB16) enable the header and size rows, and items 4 and 5 (RGB48HS, RGB48)
// enable Tone Mapping. A setting may control several rules. SelectPanel rules need no values or
// targets.
const std::vector<PreferencesRule>& PreferencesRules() {
    static const std::vector<PreferencesRule> rules = {
        {"Input/Format", RuleEffect::SelectPanel},
        {"Input/RAW Load As", RuleEffect::Enable, {1, 2},
         {"Input/RAW Header Size", "Input/RAW Image Width", "Input/RAW Image Height"}},
        {"Input/RAW Load As", RuleEffect::Enable, {4, 5}, {"Input/RAW Tone Mapping"}},
        {"Output/Format", RuleEffect::SelectPanel},
        {"Transform/Do Image Rotation", RuleEffect::Enable, {1},
         {"Transform/Image Rotation Type", "Transform/Image Rotation", "Transform/Image Rotation Back Color"}},
        {"Transform/Do Image Resize", RuleEffect::Enable, {1},
         {"Transform/Image Width", "Transform/Image Height", "Transform/Keep Aspect Ratio",
          "Transform/Image Resize Type", "Transform/Image Resize Algorithm"}},
        {"Adjustment/Do Image Threshold", RuleEffect::Enable, {1}, {"Adjustment/Image Threshold"}},
        {"Frame/Do Frame", RuleEffect::SelectPanel},
        {"Watermark/Do Watermark", RuleEffect::SelectPanel},
        {"Watermark/Text Size", RuleEffect::Show, {1}, {"Watermark/Text Scale"}},
        {"Watermark/Image Size", RuleEffect::Show, {1}, {"Watermark/Image Scale"}},
        {"Advanced/File Timestamp", RuleEffect::Enable, {2}, {"Advanced/Custom Timestamp"}},
    };
    // The rules are built once, like the pages, so the reference stays valid.
    return rules;
}
