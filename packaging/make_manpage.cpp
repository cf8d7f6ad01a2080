// Build-time tool: writes the manual page lumadex.1 from what the program itself knows, so that
// the page cannot fall behind it:
// - the help text, read from the output of `lumadex -h` (usage line, options and their texts);
// - the table of advanced options, with the values each takes (keyword lists from the keyword
//   tables) and its command-line default (from ResetSettings);
// - the examples of the README's "Using it" section and the paragraph that follows them.
// The advanced options that the help does not describe are described below; an option without a
// description, or a description of an option the program no longer has, stops the build.
//
//   make_manpage <lumadex executable> <README.md> <output file> <date YYYY-MM-DD>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "help_text.h"

#include "base/identity.h"
#include "base/text.h"
#include "cli/options.h"
#include "settings/keywords.h"
#include "settings/settings.h"

namespace {

// What the help does not say about an advanced option. value: the placeholder of its value
// (nullptr: from its form); words: the keywords to list for the shared compression table, whose
// codes alone do not name a word; noDefault: the default is not a fixed value.
struct OptionText {
    // Matched against the upper-case names of AdvancedOptions(); main stops the build on a name
    // the table lacks.
    const char* name;
    // Written to the page as it stands, not through Prose, so it may hold roff escapes such as
    // \fB.
    const char* text;
    const char* value = nullptr;
    const char* words = nullptr;
    bool noDefault = false;
};

// Subsection headings, placed before the option named.
const std::vector<std::pair<std::string, std::string>> kHeadings = {
    {"--DDS-LOAD-AS", "Other input formats"},
    {"--BMP-BPP", "Output formats"},
    {"--ROTATION-TYPE", "Rotation, size and flips"},
    {"--BRIGHTNESS", "Colours"},
    {"--FR-SOLID-LEFT", "Frame"},
    {"--WM-TEXT", "Text watermark"},
    {"--WM-IMAGE", "Picture watermark"},
    {"--FILENAME-MASK", "Output files"},
};

// main checks each entry against AdvancedOptions() by name, so the order here does not matter; the
// page follows the option table's order.
const std::vector<OptionText> kOptionTexts = {
    {"--DDS-LOAD-AS", "How DDS input is loaded. Kept for other input formats; PCX conversions do not use it."},
    {"--GIF-FRAME-LOADING", "Which frames of GIF input are loaded. Not used by PCX conversions."},
    {"--ICO-FRAME-LOADING", "Which images of ICO input are loaded. Not used by PCX conversions."},
    {"--RAW-LOAD-AS", "How camera RAW input is loaded. Not used by PCX conversions."},
    {"--RAW-HEADER-SIZE", "Header length in bytes of headerless RAW data. Not used by PCX conversions."},
    {"--RAW-WIDTH", "Width in pixels of headerless RAW data. Not used by PCX conversions."},
    {"--RAW-HEIGHT", "Height in pixels of headerless RAW data. Not used by PCX conversions."},
    {"--RAW-TONE-MAPPING", "Tone mapping of high-dynamic-range RAW input. Not used by PCX conversions."},
    {"--TIFF-FRAME-LOADING", "Which pages of TIFF input are loaded. Not used by PCX conversions."},
    {"--BMP-BPP", "Bit depth of BMP output; 0 is automatic. Stored, not used while the output is JPEG."},
    {"--BMP-COMPRESSION", "Compression of BMP output. Not used while the output is JPEG.", nullptr, "none rle"},
    {"--BMP-COLOR-TABLE", "Palette mode of BMP output. Not used while the output is JPEG."},
    {"--DDS-BPP", "Bit depth of DDS output. Not used while the output is JPEG."},
    {"--EXR-BPP", "Bit depth of EXR output. Not used while the output is JPEG."},
    {"--EXR-COMPRESSION", "Compression of EXR output. Not used while the output is JPEG.", nullptr,
     "none zip piz pxr24 b44"},
    {"--GIF-BPP", "Bit depth of GIF output. Not used while the output is JPEG."},
    {"--HDR-BPP", "Bit depth of HDR output. Not used while the output is JPEG."},
    {"--ICO-BPP", "Bit depth of ICO output. Not used while the output is JPEG."},
    {"--J2K-BPP", "Bit depth of JPEG 2000 codestream output. Not used while the output is JPEG."},
    {"--JNG-BPP", "Bit depth of JNG output. Not used while the output is JPEG."},
    {"--JP2-BPP", "Bit depth of JPEG 2000 file output. Not used while the output is JPEG."},
    {"--JPG-BPP", "Bit depth of the JPEG output: 0 (automatic), 8 (greyscale) or 24 (colour). Any other "
                  "depth is refused."},
    {"--JPG-QUALITY", "JPEG quality, 1 (smallest file) to 100 (best picture)."},
    {"--JPG-CHROMA", "Chroma subsampling of the JPEG output: none (4:4:4), low (4:2:2), medium (4:2:0) or "
                     "high (4:1:1)."},
    {"--JPG-SAVE-AS", "Encoding of the JPEG output: the standard baseline, simple baseline, baseline with "
                      "optimised coding, or progressive."},
    {"--JXR-BPP", "Bit depth of JPEG XR output. Not used while the output is JPEG."},
    {"--PBM-BPP", "Bit depth of PBM output. Not used while the output is JPEG."},
    {"--PCX-BPP", "Bit depth of PCX output. Not used while the output is JPEG."},
    {"--PFM-BPP", "Bit depth of PFM output. Not used while the output is JPEG."},
    {"--PGM-BPP", "Bit depth of PGM output. Not used while the output is JPEG."},
    {"--PNG-BPP", "Bit depth of PNG output. Not used while the output is JPEG."},
    {"--PNG-COMPRESSION", "Compression of PNG output. Not used while the output is JPEG.", nullptr,
     "none zlib1 zlib6 zlib9"},
    {"--PNG-INTERLACED", "Interlaced PNG output. Not used while the output is JPEG."},
    {"--PPM-BPP", "Bit depth of PPM output. Not used while the output is JPEG."},
    {"--PSD-BPP", "Bit depth of PSD output. Not used while the output is JPEG."},
    {"--TGA-BPP", "Bit depth of TGA output. Not used while the output is JPEG."},
    {"--TGA-COMPRESSION", "Compression of TGA output. Not used while the output is JPEG.", nullptr, "none rle"},
    {"--TIFF-BPP", "Bit depth of TIFF output. Not used while the output is JPEG."},
    {"--TIFF-COMPRESSION", "Compression of TIFF output. Not used while the output is JPEG.", nullptr,
     "none ccittfax3 ccittfax4 packbits deflate adobedeflate lzw jpeg logluv"},
    {"--TIFF-COLOR-MODEL", "Colour model of TIFF output. Not used while the output is JPEG."},
    {"--WBMP-BPP", "Bit depth of WBMP output. Not used while the output is JPEG."},
    {"--WEBP-BPP", "Bit depth of WebP output. Not used while the output is JPEG."},
    {"--XPM-BPP", "Bit depth of XPM output. Not used while the output is JPEG."},
    {"--ROTATION-TYPE", "Simple rotation grows the picture to hold the turned picture and fills the corners "
                        "with the background colour; advanced rotation keeps the size and turns about the "
                        "centre."},
    {"--ROTATION", "Turns the picture by this many degrees (0 to 360) and switches rotation on."},
    {"--ROTATION-BACK-COLOR", "Colour of the corners that simple rotation adds."},
    {"--WIDTH-UNIT", "Unit of the width: pixels or percent of the picture's own width."},
    {"--HEIGHT-UNIT", "Unit of the height: pixels or percent of the picture's own height."},
    {"--KEEP-ASPECT-RATIO", "Keeps the proportions of the picture when resizing."},
    {"--RESIZE-TYPE", "Resizes every picture, or only pictures larger than the target size."},
    {"--RESIZE-ALGORITHM", "Resampling filter used for resizing."},
    {"--THRESHOLD", "Makes the picture black and white at this level (0 to 255)."},
    {"--FR-SOLID-LEFT", "Width in pixels of the left frame band; switches the frame on."},
    {"--FR-SOLID-RIGHT", "Width in pixels of the right frame band; switches the frame on."},
    {"--FR-SOLID-TOP", "Width in pixels of the top frame band; switches the frame on."},
    {"--FR-SOLID-BOTTOM", "Width in pixels of the bottom frame band; switches the frame on."},
    {"--FR-SOLID-LEFT-COLOR", "Colour of the left frame band."},
    {"--FR-SOLID-RIGHT-COLOR", "Colour of the right frame band."},
    {"--FR-SOLID-TOP-COLOR", "Colour of the top frame band."},
    {"--FR-SOLID-BOTTOM-COLOR", "Colour of the bottom frame band."},
    {"--FR-SOLID-OPACITY", "Opacity of the frame, 1 to 255 (opaque). In a profile the key is "
                           "\\fB\\-\\-wm\\-solid\\-opacity\\fR."},
    {"--WM-SOLID-OPACITY", "The frame opacity as a profile names it; not recognised on the command line."},
    {"--WM-TEXT", "Stamps this text on the picture and switches the text watermark on. The filename mask "
                  "tokens (see \\fBFILE NAMES\\fR) are expanded in it, and %eol% starts a new line."},
    {"--WM-FONT", "Font family of the text watermark. A font that cannot be loaded is refused."},
    {"--WM-FONT-SIZE", "Font size in points."},
    {"--WM-FONT-LEADING", "Extra pixels between the lines of the text."},
    {"--WM-FONT-COLOR", "Colour of the text."},
    {"--WM-FONT-STYLE", "Style of the font."},
    {"--WM-FONT-EFFECT", "Underlined or struck-through text."},
    {"--WM-TEXT-ANTIALIASING", "Draws the text with smooth edges."},
    {"--WM-TEXT-ALIGNMENT", "Alignment of the lines within the text block."},
    {"--WM-TEXT-PADDING", "Pixels between the text and the edge of its background box."},
    {"--WM-TEXT-OPACITY", "Opacity of the text, 1 to 255 (opaque)."},
    {"--WM-BACK-COLOR", "Colour of the box behind the text."},
    {"--WM-BACK-OPACITY", "Opacity of the box behind the text, 1 to 255."},
    {"--WM-TEXT-BOUNDARY", "Places the text within the whole picture, or within the frame."},
    {"--WM-TEXT-POSITION", "The corner, edge or centre the text is placed at."},
    {"--WM-TEXT-X-OFFSET", "Horizontal distance in pixels from that edge."},
    {"--WM-TEXT-Y-OFFSET", "Vertical distance in pixels from that edge."},
    {"--WM-TEXT-ROTATION", "Turns the text by this many degrees."},
    {"--WM-TEXT-SIZE", "Size of the text; only its natural size exists."},
    {"--WM-IMAGE", "Stamps this PNG or JPEG picture on the picture and switches the picture watermark on.",
     "FILE"},
    {"--WM-IMAGE-GREYSCALE", "Turns the watermark picture grey."},
    {"--WM-IMAGE-OPACITY", "Opacity of the watermark picture, 1 to 255 (opaque)."},
    {"--WM-IMAGE-BOUNDARY", "Places the watermark picture within the whole picture, or within the frame."},
    {"--WM-IMAGE-POSITION", "The corner, edge or centre the watermark picture is placed at."},
    {"--WM-IMAGE-X-OFFSET", "Horizontal distance in pixels from that edge."},
    {"--WM-IMAGE-Y-OFFSET", "Vertical distance in pixels from that edge."},
    {"--WM-IMAGE-ROTATION", "Turns the watermark picture by this many degrees."},
    {"--WM-IMAGE-SIZE", "Size of the watermark picture; only its natural size exists."},
    {"--FILE-TIMESTAMP", "Modification time given to the output file: the time it is written, the input "
                         "file's time, or the custom time below."},
    {"--FILE-TIMESTAMP-CUSTOM", "The custom time, in seconds since 1970-01-01 00:00 local time. The "
                                "default is the time of the run.", nullptr, nullptr, true},
};

// Exits with status 1, so any failed check stops the build.
[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "make_manpage: " << why << "\n";
    std::exit(1);
}

// The text as roff prose: backslashes escaped, no line taken for a request.
std::string Prose(const std::string& text) {
    std::string out;
    // \e is roff's printable backslash; a bare one would start an escape.
    for (char c : text) out += c == '\\' ? std::string("\\e") : std::string(1, c);
    // roff takes a line starting with '.' or '\'' for a request; the zero-width \& in front keeps
    // it text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// A command, option name or value: also every hyphen a real minus, so that it can be copied.
std::string Code(const std::string& text) {
    // Example: "--jobs" gives "\-\-jobs".
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

// Markdown `code` spans as bold, the rest as prose.
std::string MarkdownLine(const std::string& text) {
    // Backticks switch between code and prose; "run `lumadex -h` first" gives "run \fBlumadex
    // \-h\fR first". Text after an unclosed backtick comes out bold.
    std::string out;
    bool inCode = false;
    std::string part;
    auto flush = [&] {
        out += inCode ? "\\fB" + Code(part) + "\\fR" : Prose(part);
        part.clear();
    };
    for (char c : text) {
        if (c == '`') {
            flush();
            inCode = !inCode;
        } else {
            part += c;
        }
    }
    flush();
    // Prose escapes only the start of a prose part; this guards the start of the joined line, and
    // the rfind test keeps an existing \& from being doubled.
    if (out.rfind("\\&", 0) != 0 && !out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string Lower(std::string text) { return AsciiLower(text); }

// "-i FILE" gives \fB\-i\fR \fIFILE\fR; "--input=FILE" gives \fB\-\-input\fR=\fIFILE\fR.
std::string OptionForm(const std::string& form) {
    // Tests '=' before the blank, as SplitForms does, so both read a form the same way.
    const auto equals = form.find('=');
    const auto blank = form.find(' ');
    if (equals != std::string::npos)
        return "\\fB" + Code(form.substr(0, equals)) + "\\fR=\\fI" + Code(form.substr(equals + 1)) + "\\fR";
    if (blank != std::string::npos)
        return "\\fB" + Code(form.substr(0, blank)) + "\\fR \\fI" + Code(form.substr(blank + 1)) + "\\fR";
    return "\\fB" + Code(form) + "\\fR";
}

// Splits at ", " as SplitForms does and joins the formatted forms with ", ": "-j N, --jobs=N"
// gives "\fB\-j\fR \fIN\fR, \fB\-\-jobs\fR=\fIN\fR".
std::string OptionForms(const std::string& forms) {
    std::string out;
    std::size_t start = 0;
    while (start <= forms.size()) {
        const auto comma = forms.find(", ", start);
        const std::string form = forms.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!out.empty()) out += ", ";
        out += OptionForm(form);
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    return out;
}

// "--width=NUM" gives "--WIDTH"; "-j N, --jobs=N" gives "-J" and "--JOBS".
std::vector<std::string> HelpOptionNames(const HelpOption& option) {
    std::vector<std::string> names;
    // Upper case matches the option table's names, which main compares to these directly.
    for (const HelpForm& form : SplitForms(option.forms)) names.push_back(AsciiUpper(form.name));
    return names;
}

// examples come from the first fenced block under the heading; paragraphs are the text after it,
// up to the next heading.
struct Readme {
    std::vector<std::pair<std::string, std::string>> examples;  // command, comment
    std::vector<std::string> paragraphs;
};

// Reads in four states: before the "## Using it" heading, between it and its first fence, inside
// the block, then after the block.
Readme ParseReadme(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    Readme readme;
    enum { Before, Heading, Block, After } state = Before;
    std::string paragraph;
    for (std::string line; std::getline(in, line);) {
        if (state == Before) {
            // The heading must match the whole line exactly.
            if (line == "## Using it") state = Heading;
        } else if (state == Heading) {
            if (line.rfind("```", 0) == 0) state = Block;
        } else if (state == Block) {
            if (line.rfind("```", 0) == 0) {
                state = After;
                continue;
            }
            // Only " #" starts a comment: "lumadex -i a.pcx  # one file" gives command "lumadex -i
            // a.pcx" and comment "one file"; a '#' with no blank before it stays in the command.
            const auto hash = line.find(" #");
            const std::string command = TrimChars(line.substr(0, hash), " ");
            const std::string comment = hash == std::string::npos ? "" : TrimChars(line.substr(hash + 2), " ");
            if (!command.empty()) readme.examples.push_back({command, comment});
        } else {
            // Any line starting with '#', that is the next Markdown heading, ends the reading.
            if (line.rfind("#", 0) == 0) break;
            // Blank lines close a paragraph; its lines are joined with single blanks.
            if (TrimChars(line, " ").empty()) {
                if (!paragraph.empty()) readme.paragraphs.push_back(paragraph);
                paragraph.clear();
            } else {
                paragraph += (paragraph.empty() ? "" : " ") + TrimChars(line, " ");
            }
        }
    }
    // The last paragraph may end at end of file, with no blank line after it.
    if (!paragraph.empty()) readme.paragraphs.push_back(paragraph);
    if (readme.examples.empty()) Fail(path + " has no examples under \"## Using it\"");
    return readme;
}

// The words of a keyword table in code order (tables whose codes each have one word).
std::vector<std::string> TableWords(int table) {
    // Takes codes 0, 1, 2 … until a code has no word, so the table's codes must run without gaps
    // from 0.
    std::vector<std::string> words;
    for (int code = 0;; ++code) {
        const std::string word = KeywordForCode(table, code);
        if (word.empty()) break;
        // Each word must read back as its own code, so that the value listed on the page is one
        // the program accepts as that code.
        if (KeywordToCode(table, word) != code) Fail("keyword " + word + " does not read back as its code");
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Order: the explicit placeholder, then "RRGGBB" for a name ending in "-COLOR", then the option's
// form; "--WM-FONT-COLOR" gives RRGGBB, "--JPG-QUALITY" NUM.
std::string ValuePlaceholder(const AdvancedOption& option, const OptionText* text) {
    if (text && text->value) return text->value;
    const std::string name = option.name;
    // "> 6" keeps a name that is only "-COLOR" out of this case.
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "-COLOR") == 0) return "RRGGBB";
    switch (option.form) {
    case OptionForm::Flag: return "";
    case OptionForm::Number:
    case OptionForm::Decimal: return "NUM";
    case OptionForm::Text: return "TEXT";
    case OptionForm::Keyword: return "WORD";
    }
    return "";
}

// The command-line default of an option's setting, as the option would write it; "" for none.
std::string DefaultValue(const AdvancedOption& option) {
    // Reads the setting an option targets, so it needs the values ResetSettings filled in; a float
    // shows two decimals (0.5 gives "0.50"), other numbers show as whole codes.
    return std::visit(
        [&](auto field) -> std::string {
            using Field = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<decltype(field), std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<Field, std::string>) {
                return *field;
            } else if constexpr (std::is_same_v<Field, float>) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", static_cast<double>(*field));
                return text;
            } else {
                const int code = static_cast<int>(*field);
                if (option.form != OptionForm::Keyword) return std::to_string(code);
                // A code of 0 in the compression table shows as "none", any other code as its
                // number.
                if (option.table == KwCompression) return code == 0 ? "none" : std::to_string(code);
                return KeywordForCode(option.table, code);
            }
        },
        option.target);
}

// Writes one .TP entry: the form, the description ending in a full stop, the keyword list and the
// default. main calls it only where help or text is not null.
void WriteAdvancedOption(std::ostream& out, const AdvancedOption& option, const OptionText* text,
                         const HelpOption* help) {
    const std::string name = Lower(option.name);
    const std::string value = ValuePlaceholder(option, text);
    out << ".TP\n" << OptionForm(value.empty() ? name : name + "=" + value) << "\n";
    // Help text is escaped through Prose; table text goes out as written.
    std::string description = help ? Prose(help->text) : text->text;
    if (!description.empty() && description.back() != '.') description += '.';
    out << description;

    if (option.form == OptionForm::Keyword) {
        std::vector<std::string> words;
        // Listed words replace the table's own for options whose codes alone do not name a word.
        if (text && text->words) {
            words = SplitWords(text->words);
            for (const std::string& word : words)
                if (word != "none" && KeywordToCode(option.table, word) == 0)
                    Fail(std::string(option.name) + ": " + word + " is no keyword of its table");
        } else {
            words = TableWords(option.table);
        }
        if (words.empty()) Fail(std::string(option.name) + " has no keywords");
        // One word gives "WORD is \fBx\fR."; several give "one of".
        out << " \\fI" << value << "\\fR is " << (words.size() > 1 ? "one of " : "");
        // Three words come out as "a, b or c".
        for (std::size_t i = 0; i < words.size(); ++i)
            out << (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") << "\\fB" << Code(words[i]) << "\\fR";
        out << ".";
    }
    // noDefault hides the default; flags never show one.
    const bool fixedDefault = !(text && text->noDefault);
    const std::string defaultValue = DefaultValue(option);
    if (fixedDefault && option.form != OptionForm::Flag) {
        // A TEXT default is quoted so that its blanks show; other defaults are bold.
        if (defaultValue.empty()) out << " Empty by default.";
        else if (value == "TEXT")
            out << " Default: \\(lq" << Code(defaultValue) << "\\(rq.";
        else out << " Default: \\fB" << Code(defaultValue) << "\\fR.";
    }
    out << "\n";
}

// The fixed parts of the page, around the generated ones.
const char* const kDescription = R"(.SH DESCRIPTION
.B lumadex
(Quillon PCX to JPG) turns PCX pictures into JPEG files.
On the way a picture can be rotated, resized, flipped, colour-corrected,
made greyscale or black and white, framed and watermarked, and the output
file is named by a filename mask.
It reads PCX files of every kind, from 1-bit and CGA/EGA pictures to 24- and 32-bit files.
.PP
With
.B \-i
.I file
the program is a console tool: it reads the options, converts the file,
prints its progress and ends.
Started without parameters it opens its window.
Started with the path of one existing PCX file as its only parameter, as a
file manager does with "Open With", it opens its window with that file ready
to convert and its folder proposed as the output folder.
Only one window runs at a time; console runs never wait for another copy.
.PP
.B \-i
also takes folders, list files and several paths at once (what the shell makes of
.BR "\-i *.pcx" ),
and may be given more than once.
A folder stands for every PCX file below it, in any letter case, sub-folders included;
each file's sub-folder is made again below the output folder, unless
.B \-\-no\-subfolders
puts them all into the output folder itself.
Without
.B \-o
each JPEG goes beside its PCX file.
A list file (.txt or .lst) holds one path a line, of files or folders; blank lines and lines
that start with # are skipped, and relative paths are taken from the list file's folder.
.B "\-i \-"
reads such a list from standard input.
.PP
The files are converted in the order of their paths (byte order), several at once
.RB ( \-j ),
within a memory budget
.RB ( \-\-memory ).
Every output name is worked out before the first file is written: two inputs that
would write the same output refuse the run with a line that names both.
A file that cannot be read, converted or saved does not stop the others.
After
.B "Files converted: N of M"
each file that failed or was skipped is named on standard error with its reason,
followed by a count such as
.BR "Failed: 2, skipped: 3" .
Ctrl+C stops the run cleanly: files in flight are finished or removed, so no
half-written JPEG is left under its name.
)";

// Fixed roff sections, written after the advanced options and before the examples.
const char* const kProfiles = R"(.SH PROFILE FILES
A profile is a text file in INI form whose group
.B [CLI]
holds advanced options as
.IB \-\-name = value
lines, for example
.BR \-\-jpg\-quality=80 .
Lines starting with ";" are comments; option names may be written in any case.
.B \-\-profile
applies the file at its place on the command line: options after it override
its values, options before it are overridden.
Unknown names are ignored.
A file that cannot be opened ends the run with
.BR "Error: Invalid profile file" .
)";

const char* const kFileNames = R"(.SH FILE NAMES
The output file is named by the filename mask (default
.BR %filename%.%ext% ).
The mask is lower-cased, then these tokens are replaced:
.TP
.B %filename%
the input's name without folder and extension;
.B %filename[u]%
upper-cased,
.B %filename[l]%
lower-cased,
.B %filename[t]%
with only its first letter in upper case
.TP
.B %ext%
the output extension (jpg);
.B %ext[u]%
upper-cased,
.B %ext[t]%
with a capital first letter
.TP
.BR %yyyy% ", " %mm% ", " %dd% ", " %hh% ", " %ii% ", " %ss%
the year, month, day, hour, minute and second of the conversion
.TP
.BR %width% ", " %height% ", " %bpp%
the picture's size and bit depth
.TP
.BR %rnd% ", " %n%
a random number and a running counter, five digits each; over many files the
counter goes up in the order of their paths, whatever the number of jobs
)";

// Closes the page after the examples.
const char* const kTail = R"(.SH EXIT STATUS
.TP
.B 0
Every file was converted; also after the help, the version and window mode.
.TP
.B 1
The run was refused: a line that begins with
.B Error:
says why.
.TP
.B 2
Some files were converted, some failed.
.TP
.B 3
No file was converted.
.TP
.B 130
The run was stopped by Ctrl+C (SIGINT).
.SH FILES
.TP
.I ~/.config/Quillon/lumadex/config.ini
The settings of the window (or below
.B $XDG_CONFIG_HOME
when it is set).
Console runs neither read nor write it.
.TP
.I /usr/lib/lumadex/gfx/
Theme packages of the window's icons.
.TP
.I /usr/share/lumadex/manual/index.html
The user manual, also opened by the window's Help menu (F1).
.SH BUGS
Reports and questions to support@quillon.example.
.SH SEE ALSO
https://www.quillon.example/lumadex/
)";

}  // namespace

// Arguments: program, README, output file and the date for the .TH line; every check runs before
// anything is written, so a failure leaves no output file.
int main(int argc, char** argv) {
    if (argc != 5) Fail("usage: make_manpage <lumadex executable> <README.md> <output file> <date>");
    Help help;
    try {
        // Errors from reading or parsing the help end the run through Fail.
        help = ParseHelp(ReadHelp(argv[1]));
    } catch (const std::runtime_error& error) {
        Fail(error.what());
    }
    const Readme readme = ParseReadme(argv[2]);
    const std::string date = argv[4];
    // Fills the settings whose values DefaultValue reads; it must come before the advanced options
    // are written.
    ResetSettings(true);

    // Every advanced option is described, once, by the help or by the table above. One that the
    // help lists among its other options (such as the batch options) stays there.
    std::map<std::string, const HelpOption*> helpOptions;
    std::set<std::string> listedElsewhere;
    // Names from every section, upper-cased; a name in several sections keeps its last option.
    for (const auto& [section, options] : help.sections)
        for (const HelpOption& option : options)
            for (const std::string& name : HelpOptionNames(option)) {
                helpOptions[name] = &option;
                // Options shown in another section of the help are left out of the advanced list,
                // so each appears on the page once.
                if (section != "Advanced options") listedElsewhere.insert(name);
            }
    std::map<std::string, const OptionText*> texts;
    for (const OptionText& text : kOptionTexts) texts[text.name] = &text;
    std::set<std::string> known;
    // Each option must be described exactly once: by the help (any section) or by kOptionTexts.
    for (const AdvancedOption& option : AdvancedOptions()) {
        known.insert(option.name);
        const bool inHelp = helpOptions.count(option.name) > 0;
        const bool inTable = texts.count(option.name) > 0;
        if (!inHelp && !inTable) Fail(std::string("no description of ") + option.name);
        if (inHelp && inTable) Fail(std::string(option.name) + " is described by the help and by make_manpage");
    }
    // The reverse checks: no text and no heading may name an option the table lacks.
    for (const OptionText& text : kOptionTexts)
        if (!known.count(text.name)) Fail(std::string("description of an unknown option ") + text.name);
    for (const auto& [name, heading] : kHeadings)
        if (!known.count(name)) Fail("heading before an unknown option " + name);

    std::ostringstream out;
    const std::string version = MakeVersionText(VersionNumber);
    out << ".\\\" Generated by make_manpage from the program's help text and option table.\n";
    // Title line: name in upper case, section 1, the given date and the version as the page's
    // source.
    out << ".TH " << AsciiUpper(help.program) << " 1 " << date << " \"" << help.program << " " << version
        << "\" \"User Commands\"\n";
    out << ".SH NAME\n" << help.program << " \\- convert PCX pictures to JPEG files\n";
    out << ".SH SYNOPSIS\n.B " << help.program << "\n";
    for (const std::string& token : SplitWords(help.usage)) {
        if (token[0] == '-') out << "\\fB" << Code(token) << "\\fR\n";
        else if (token.front() == '<' && token.back() == '>') out << "\\fI" << Code(token.substr(1, token.size() - 2)) << "\\fR\n";
        else if (token.front() == '[' && token.back() == ']') out << "[\\fI" << Code(token.substr(1, token.size() - 2)) << "\\fR]\n";
        else out << Code(token) << "\n";
    }
    // The second synopsis line is the window start with one optional PCX file.
    out << ".br\n.B " << help.program << "\n[\\fIfile.pcx\\fR]\n";
    out << kDescription;

    // The help's sections; its advanced options go with all the others below.
    bool first = true;
    // The first section that has options becomes OPTIONS, the later ones subsections; the advanced
    // section and sections without options are skipped.
    for (const std::string& section : help.sectionOrder) {
        const auto options = help.sections.find(section);
        if (section == "Advanced options" || options == help.sections.end()) continue;
        out << (first ? ".SH OPTIONS\n" : ".SS \"" + section + "\"\n");
        first = false;
        for (const HelpOption& option : options->second)
            out << ".TP\n" << OptionForms(option.forms) << "\n" << Prose(option.text) << "\n";
    }

    out << ".SH \"ADVANCED OPTIONS\"\n"
           "Advanced options take the form \\fB\\-\\-name\\fR=\\fIvalue\\fR; names may be written in any case,\n"
           "and a later option overrides an earlier one.\n"
           "\\fINUM\\fR is a whole number (also $hex or %binary; reading stops at the first other\n"
           "character, so 50% is 50), \\fIRRGGBB\\fR a colour of six hexadecimal digits,\n"
           "\\fIWORD\\fR a keyword in any case. A value that cannot be read counts as 0;\n"
           "the run refuses only the values named below.\n"
           "Flags take no value and cannot be switched off again.\n";
    // --profile comes first, from the help, pointing to the profile section below.
    if (const auto it = helpOptions.find("--PROFILE"); it != helpOptions.end())
        out << ".TP\n" << OptionForms(it->second->forms) << "\n" << Prose(it->second->text)
            << " (see \\fBPROFILE FILES\\fR).\n";
    // A heading is written even when its option is left out as listed elsewhere.
    for (const AdvancedOption& option : AdvancedOptions()) {
        for (const auto& [name, heading] : kHeadings)
            if (name == option.name) out << ".SS \"" << heading << "\"\n";
        if (listedElsewhere.count(option.name)) continue;
        const auto described = helpOptions.find(option.name);
        const auto text = texts.find(option.name);
        WriteAdvancedOption(out, option, text == texts.end() ? nullptr : text->second,
                            described == helpOptions.end() ? nullptr : described->second);
    }

    // Profile and file-name sections follow the advanced options.
    out << kProfiles << kFileNames;
    out << ".SH EXAMPLES\n";
    for (const auto& [command, comment] : readme.examples) {
        // The command is bold and written through Code, so its hyphens are minus signs that copy
        // as typed.
        out << ".TP\n\\fB" << Code(command) << "\\fR\n";
        if (!comment.empty()) out << MarkdownLine(comment) << "\n";
    }
    for (const std::string& paragraph : readme.paragraphs) out << ".PP\n" << MarkdownLine(paragraph) << "\n";
    out << kTail;

    // Binary mode keeps the line ends as "\n"; flush reports any failed write.
    std::ofstream file(argv[3], std::ios::binary);
    file << out.str();
    if (!file.flush()) Fail(std::string("cannot write ") + argv[3]);
    return 0;
}
