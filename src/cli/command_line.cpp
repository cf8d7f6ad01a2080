// The command-line front end: first-parameter commands (help, version, uninstall, screenshots),
// the option loop, errors, the banner and the console conversion.
#include "cli/command_line.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/gui_module.h"
#include "base/identity.h"
#include "base/platform.h"
#include "engine/run_state.h"
#include "cli/option_loop.h"
#include "engine/console_run.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "settings/settings.h"
#include "settings/texts.h"

// Index 0 is read as the command (-U, -T, -V, -H). RunCommandLine does nothing when the list is
// empty, and OptionName and OptionValue give empty text for any index past its end.
std::vector<std::string> ProgramParameters;

namespace {
// The executable's own file name without folder and extension.
std::string ExecutableName() {
    // The error_code overload reports failure instead of throwing, so a system without
    // /proc/self/exe falls through to ProductShortName. Otherwise the link's stem is used, e.g.
    // /opt/tools/pcxconv.bin gives pcxconv.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string stem = error ? "" : exe.stem().string();
    return stem.empty() ? ProductShortName : stem;
}

// Every line goes through FormatText, with the program name for %s1% and an input extension for
// %s2%, before PrintLine prints it.
void PrintHelp() {
    static const char* const lines[] = {
        " ",
        "Usage: %s1% -i <filename> [options]",
        " ",
        "  %s1% -i example.%s2%",
        "  %s1% -i /tmp/example.%s2%",
        "  %s1% -i /tmp/example.%s2% -o /tmp/converted",
        "  %s1% -i /tmp/example.%s2% -o /tmp/converted --jpg-quality=95",
        " ",
        "Options:",
        " ",
        "  -h, -?, --help            Display this help and exit",
        "  -i FILE, --input=FILE     Set input file",
        "  -o PATH, --output=PATH    Set output folder",
        "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
        " ",
        "Advanced options:",
        " ",
        "  --width=NUM               Set output image width",
        "  --height=NUM              Set output image height",
        "  --filename-mask=STR       Define output filename format",
        "  --flip-horizontal         Flip output image horizontally",
        "  --flip-vertical           Flip output image vertically",
        "  --brightness=NUM          Set output image brightness, NUM = -100..100",
        "  --contrast=NUM            Set output image contrast, NUM = -100..100",
        "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99",
        "  --invert                  Invert output image",
        "  --greyscale               Greyscale output image",
        "  --profile=FILE            Set configuration file with required settings",
        "    ...                     Refer documentation for all available options",
        " ",
        "Other options:",
        " ",
        "  -q, --quiet               Don't print status messages to stdout",
        "  -d, --debug               Print debug information to stdout",
        "  -p, --pause               Pause at exit",
        "  -v, --version             Display version information and exit",
        " ",
        "Batch options:",
        " ",
        "  -i PATH...                Set inputs: PCX files, folders (every .pcx file below",
        "                            them) and lists (.txt, .lst: one path a line; - reads",
        "                            the list from standard input); -i may be repeated",
        "  -j N, --jobs=N            Convert N files at once (default: number of cores)",
        "  --dry-run                 Print every input and its output, write nothing",
        "  --skip-existing           Keep existing outputs, count their files as skipped",
        "  --memory=SIZE             Memory for pictures in flight, SIZE = bytes, or with",
        "                            K, M or G (default: a quarter of physical memory)",
        "  --no-subfolders           Write all outputs into the output folder itself",
        " ",
        "  %s1% -i /tmp/scans -o /tmp/converted -j 2",
        "  %s1% -i /tmp/scans/*.%s2% -o /tmp/converted --dry-run",
        "  %s1% -i /tmp/list.txt -o /tmp/converted --skip-existing",
        " ",
        "Exit status:",
        " ",
        "  0 all files converted, 1 run refused (an Error: line), 2 some files failed,",
        "  3 nothing converted, 130 stopped by Ctrl+C",
    };
    // Read once for all lines, since each call looks up the executable link again.
    const std::string program = ExecutableName();
    // The example extension is drawn again for each line, even for lines without %s2%. With an
    // empty InputFormatList every example reads pcx.
    for (const char* line : lines) {
        // The input format list has one entry; a random pick among one is that entry.
        const std::string example =
            InputFormatList.empty() ? "pcx" : InputFormatList[static_cast<std::size_t>(NewRandomNumber()) % InputFormatList.size()];
        PrintLine(FormatText(line, program, example));
    }
}

// The maker's notice with its circled c written as "(c)", which every console can show.
std::string ConsoleNotice() {
    // The circled c is two bytes in UTF-8 and its replacement is three. The next search therefore
    // starts at at + 3, just past the inserted (c), and never finds its own output.
    std::string notice = MakerNotice;
    const std::string circled = "\u00A9";
    for (auto at = notice.find(circled); at != std::string::npos; at = notice.find(circled, at + 3))
        notice.replace(at, circled.size(), "(c)");
    return notice;
}
}  // namespace

// Upper-cased name of parameter i, or empty text when i is past the end or the trimmed parameter
// does not start with '-'. A long form is cut at its first '=' and a short form is kept whole:
// --Jpg-Quality=95 gives --JPG-QUALITY, -i gives -I, and a lone - gives -, which is why
// IsInputParameter tests for it separately.
std::string OptionName(std::size_t i) {
    if (i >= ProgramParameters.size()) return "";
    const std::string text = TrimChars(ProgramParameters[i], " ");
    if (text.empty() || text[0] != '-') return "";
    std::string name = text.rfind("--", 0) == 0 ? text.substr(0, text.find('=')) : text;
    return AsciiUpper(name);
}

// Text after the first '=' of a long form, otherwise the whole trimmed parameter, with case kept.
// --width=640 gives 640, while --width alone gives --width, which the option loop rejects as a
// missing value because it starts with --.
std::string OptionValue(std::size_t i) {
    if (i >= ProgramParameters.size()) return "";
    const std::string text = TrimChars(ProgramParameters[i], " ");
    const auto equals = text.find('=');
    if (text.rfind("--", 0) == 0 && equals != std::string::npos) return text.substr(equals + 1);
    return text;
}

void RunCommandLine() {
    if (ProgramParameters.empty()) return;

    // Tables, run state, settings and texts are set up before any parameter is read, so the option
    // loop below writes its values over fresh defaults.
    FillInputExtensionTable();
    FillOutputFormatTable();
    ResetRunState();
    ResetSettings(true);
    LoadTexts();

    // Only the first parameter can be one of these commands. Each branch prints or runs its part
    // and calls OrderlyEnd; -U and -T need the window module and report its absence otherwise.
    const std::string first = OptionName(0);
    if (first == "-U") {
        if (const LumadexModule* module = LoadGuiModule()) module->runUninstallPrompt();
        else ReportMissingWindowModule();
        OrderlyEnd();
    }
    if (first == "-T") {
        Job.debugWord.assign(1, 'T');  // not = "T": GCC 12 warns falsely (-Wrestrict) on that at -O3
        // The temporary string from OptionValue(1) lives to the end of the full expression, so the
        // pointer stays valid for the whole runScreenshots call. With no second parameter it is
        // empty text.
        if (const LumadexModule* module = LoadGuiModule()) module->runScreenshots(OptionValue(1).c_str());
        else ReportMissingWindowModule();
        OrderlyEnd();
    }
    if (first == "-V" || first == "--VERSION") {
        SetConsoleTitle(MakeTitle());
        PrintLine(MakeVersionText(VersionNumber));
        OrderlyEnd();
    }
    if (first == "-H" || first == "-?" || first == "--HELP") {
        SetConsoleTitle(MakeTitle());
        PrintHelp();
        OrderlyEnd();
    }

    // The loop stops at the first faulty parameter. The message is printed with the title set and
    // the pause honoured, and the program ends with status 1.
    const OptionPass pass = ReadOptionParameters();
    if (!pass.error.empty()) {
        SetConsoleTitle(MakeTitle());
        PrintLine("Error: " + pass.error);
        if (pass.pause) WaitForKeyPress();
        OrderlyEnd(1);
    }
    // In the option loop only -i or --input sets consoleMode. When it is zero here, control goes
    // back to the caller with the options already stored.
    if (!Job.consoleMode) return;

    SetConsoleTitle(MakeTitle());
    // Quiet mode leaves out the banner but still sets the console title.
    if (!pass.quiet) {
        PrintLine(MakeTitle());
        PrintLine(ConsoleNotice());
        PrintLine(MakerWebsite);
        PrintLine(" ");
    }
    // The conversion's own exit code is passed on to OrderlyEnd after the optional pause, so the
    // pause never changes the status.
    const int exitCode = RunConsoleConversion(pass.quiet);
    if (pass.pause) {
        PrintLine("Press any key to exit.");
        WaitForKeyPress();
    }
    OrderlyEnd(exitCode);
}
