// Option names and values of program parameters, and the option loop over them.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "cli/command_line.h"
#include "cli/option_loop.h"
#include "cli/options.h"
#include "engine/batch.h"
#include "engine/job.h"
#include "settings/settings.h"

namespace {
struct ParameterCase {
    const char* parameter;
    const char* name;
    const char* value;
};

// The cases show the rules: the name is trimmed and upper-cased, only the first "=" splits, the
// value keeps its case, a parameter without "=" is its own value, and "-i=x" matches no option
// name, so its whole text becomes both the name (upper-cased) and the value.
TEST(OptionNameAndValue, SplitParameters) {
    const ParameterCase cases[] = {
        {"-i", "-I", "-i"},
        {"-I", "-I", "-I"},
        {"--Input=x", "--INPUT", "x"},
        {"-i=x", "-I=X", "-i=x"},  // no option of that name
        {"x.pcx", "", "x.pcx"},
        {"  --width=800 ", "--WIDTH", "800"},
        {"--wm-text=A=B", "--WM-TEXT", "A=B"},  // only the first "=" splits
        {"--filename-mask=My Name", "--FILENAME-MASK", "My Name"},  // value keeps its case
        {"--input", "--INPUT", "--input"},
        {"--input=", "--INPUT", ""},
        {"-", "-", "-"},
        {"", "", ""},
        {" -q", "-Q", "-q"},
    };
    for (const ParameterCase& c : cases) {
        // Each case replaces the whole parameter list, so index 0 is always the parameter under
        // test.
        ProgramParameters = {c.parameter};
        EXPECT_EQ(OptionName(0), c.name) << '"' << c.parameter << '"';
        EXPECT_EQ(OptionValue(0), c.value) << '"' << c.parameter << '"';
    }
    // With one parameter, index 1 lies past the end, and both lookups give an empty string there.
    ProgramParameters = {"-q"};
    EXPECT_EQ(OptionName(1), "");  // past the end
    EXPECT_EQ(OptionValue(1), "");
}

// ReadOptionParameters writes into the global Job and Settings, so each test starts from a fresh
// job and default settings; Batch is not reset here, so the batch tests call ResetBatchOptions
// themselves.
class OptionLoop : public testing::Test {
protected:
    void SetUp() override {
        Job = ConversionJob{};
        ResetSettings(true);
    }
    // Replaces ProgramParameters and runs one pass of the option loop over them, returning what
    // the pass reported.
    OptionPass Read(std::vector<std::string> parameters) {
        ProgramParameters = std::move(parameters);
        return ReadOptionParameters();
    }
};

TEST_F(OptionLoop, CoreOptionsFillTheJob) {
    // Names in mixed case ("-O", "--PAUSE") show that matching ignores case; -d stores the word
    // "DEBUG", and -i turns console mode on.
    const OptionPass pass = Read({"-i", "a.pcx", "-O", "out/", "--conversion=JPG", "-d", "-q", "--PAUSE"});
    EXPECT_EQ(pass.error, "");
    EXPECT_TRUE(pass.quiet);
    EXPECT_TRUE(pass.pause);
    EXPECT_EQ(Job.consoleMode, 1);
    EXPECT_EQ(Job.commandLineInput, "a.pcx");
    EXPECT_EQ(Job.currentOutputFolder, "out/");
    EXPECT_EQ(Job.outputExtension, "JPG");
    EXPECT_EQ(Job.debugWord, "DEBUG");
}

TEST_F(OptionLoop, LaterOptionsOverrideEarlierOnes) {
    // "$50" is read as hexadecimal, giving 0x50, and the later parameter wins because the loop
    // applies options in order.
    EXPECT_EQ(Read({"-i", "a.pcx", "--jpg-quality=80", "--JPG-QUALITY=$50"}).error, "");
    EXPECT_EQ(Settings.output.jpgQuality, 0x50);
}

TEST_F(OptionLoop, InputsAreEveryParameterAfterIUpToTheNextOption) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> inputs;
        const char* error;
    } cases[] = {
        {{"-i", "a.pcx", "b.pcx", "scans/", "-q"}, {"a.pcx", "b.pcx", "scans/"}, ""},
        {{"-i", "a.pcx", "-o", "/tmp", "-i", "b.pcx"}, {"a.pcx", "b.pcx"}, ""},
        {{"-i", "-", "list.txt"}, {"-", "list.txt"}, ""},
        {{"-i", "a.pcx", "-", "--jobs=2"}, {"a.pcx", "-"}, ""},
        {{"--input=a.pcx", "b.pcx"}, {"a.pcx"}, ""},  // the long form takes one value
        {{"-i", "a.pcx", "-i"}, {"a.pcx"}, "Incorrect number of parameters"},
        {{"-i", "-o", "out"}, {}, "Incorrect number of parameters"},
    };
    // Batch and Job are reset for each case because several lists run in one test, and repeated -i
    // parameters add to the same Batch.inputs.
    for (const auto& c : cases) {
        ResetBatchOptions();
        Job = ConversionJob{};
        EXPECT_EQ(Read(c.args).error, c.error) << c.args.front();
        EXPECT_EQ(Batch.inputs, c.inputs) << c.args.size();
        // Job.commandLineInput holds only the first of the inputs.
        if (!c.inputs.empty()) {
            EXPECT_EQ(Job.commandLineInput, c.inputs.front());
        }
    }
}

TEST_F(OptionLoop, BatchOptionsFillTheBatchRecord) {
    ResetBatchOptions();
    // -j takes the next parameter as its value, and giving it sets jobsGiven; --memory keeps its
    // text, "512M", as given.
    EXPECT_EQ(Read({"-i", "a.pcx", "-j", "3", "--dry-run", "--skip-existing", "--memory=512M"}).error, "");
    EXPECT_EQ(Batch.jobs, 3);
    EXPECT_EQ(Batch.jobsGiven, 1);
    EXPECT_EQ(Batch.dryRun, 1);
    EXPECT_EQ(Batch.skipExisting, 1);
    EXPECT_EQ(Batch.memoryText, "512M");
    ResetBatchOptions();
    EXPECT_EQ(Read({"-i", "a.pcx", "--JOBS=5"}).error, "");
    EXPECT_EQ(Batch.jobs, 5);
    // A value-taking option at the very end, or one with nothing after "=", is refused.
    EXPECT_EQ(Read({"-i", "a.pcx", "-j"}).error, "Incorrect number of parameters");
    EXPECT_EQ(Read({"-i", "a.pcx", "--memory="}).error, "Incorrect number of parameters");
    // They belong to the command line: a profile does not know them.
    EXPECT_EQ(FindAdvancedOption("--JOBS", OptionSource::Profile), nullptr);
}

TEST_F(OptionLoop, ShortFormTakesTheValueOfANameValueParameter) {
    // The next parameter is consumed as the value: its text after "=" becomes the input.
    EXPECT_EQ(Read({"-i", "--width=5"}).error, "");
    // The "5" is the text after "=" in "--width=5", and width and resizing keep their defaults, so
    // that parameter was used as a value and never applied as an option.
    EXPECT_EQ(Job.commandLineInput, "5");
    EXPECT_EQ(Settings.transform.doImageResize, 0);
    EXPECT_EQ(Settings.transform.imageWidth, 0);
}

// Each list ends in an option without a usable value: nothing follows it, "=" has nothing after
// it, or the value starts with "--", as in "--wm-text=--x".
TEST_F(OptionLoop, MissingValuesStopAtTheFirstError) {
    const std::vector<std::vector<std::string>> cases = {
        {"-i"}, {"-i", "-o"}, {"--input"}, {"--input="}, {"-i", "a.pcx", "-c"},
        {"-i", "a.pcx", "--width"}, {"--width="}, {"--wm-text=--x"}, {"--profile"}, {"--profile="},
    };
    for (const auto& parameters : cases) {
        // SetUp is called by hand because several cases run inside one test.
        SetUp();
        EXPECT_EQ(Read(parameters).error, "Incorrect number of parameters") << parameters.back();
    }
    // Nothing after the error is applied.
    SetUp();
    // The error comes first, so neither the quality nor -q after it is applied: the quality keeps
    // its default of 95 and quiet stays false.
    const OptionPass stopped = Read({"--width=", "--jpg-quality=20", "-q"});
    EXPECT_EQ(stopped.error, "Incorrect number of parameters");
    EXPECT_FALSE(stopped.quiet);
    EXPECT_EQ(Settings.output.jpgQuality, 95);
}

TEST_F(OptionLoop, InputSetsConsoleModeEvenWhenRefused) {
    // -i with no value still turns console mode on before the missing value is reported.
    Read({"-i"});
    EXPECT_EQ(Job.consoleMode, 1);
    SetUp();
    // "-i=a.pcx" matches no option name (see the "-i=x" case above), so no input is taken and
    // console mode stays off.
    Read({"-i=a.pcx", "a.pcx", "-o", "out/"});
    EXPECT_EQ(Job.consoleMode, 0);
    EXPECT_EQ(Job.commandLineInput, "");
}

TEST_F(OptionLoop, AdvancedOptionsStoreValuesAndSwitches) {
    // Values are read leniently: "800px" gives 800, keywords such as "percent", "lanczos" and
    // "LZW" map to table numbers, and a flag such as --invert or --png-interlaced acts even when
    // it is given "0".
    EXPECT_EQ(Read({"--WIDTH=800px", "--height-unit=percent", "--resize-algorithm=lanczos",
                    "--gamma=1,5", "--invert=0", "--greyscale", "--threshold=128", "--rotation=90",
                    "--fr-solid-top=4", "--fr-solid-opacity=128", "--wm-solid-opacity=7",
                    "--wm-image=logo.png", "--filename-mask=\"A %n%\"", "--no-subfolders",
                    "--png-compression=LZW", "--file-timestamp=custom", "--png-interlaced=0"})
                  .error,
              "");
    const auto& s = Settings;
    EXPECT_EQ(s.transform.imageWidth, 800);
    // Setting a value also switches its step on: resizing here, and likewise threshold, rotation
    // and the frame below.
    EXPECT_EQ(s.transform.doImageResize, 1);
    EXPECT_EQ(s.transform.imageHeightUnit, 1);
    EXPECT_EQ(s.transform.imageResizeAlgorithm, 5);
    EXPECT_FLOAT_EQ(s.adjustment.imageGamma, 1.0f);
    EXPECT_EQ(s.adjustment.imageInvert, 1);  // a flag acts whatever its value
    EXPECT_EQ(s.adjustment.doImageColorCorrection, 1);
    EXPECT_EQ(s.adjustment.doImageGreyscale, 1);
    EXPECT_EQ(s.adjustment.imageThreshold, 128);
    EXPECT_EQ(s.adjustment.doImageThreshold, 1);
    EXPECT_EQ(s.transform.imageRotation, 90);
    EXPECT_EQ(s.transform.doImageRotation, 1);
    EXPECT_EQ(s.frame.solidTop, 4);
    EXPECT_EQ(s.frame.doFrame, 1);
    EXPECT_EQ(s.frame.solidOpacity, 128);  // the profile's name is not known here
    EXPECT_EQ(s.watermark.image, "logo.png");
    // An image watermark sets doWatermark to 2, while a text watermark sets it to 1, as the next
    // test shows.
    EXPECT_EQ(s.watermark.doWatermark, 2);
    EXPECT_EQ(s.advanced.filenameMask, "\"A %n%\"");  // stored as taken on the command line
    EXPECT_EQ(s.advanced.keepSubfolders, 0);
    EXPECT_EQ(s.output.pngCompression, 6);
    EXPECT_EQ(s.advanced.fileTimestamp, 2);
    EXPECT_EQ(s.output.pngInterlaced, 1);
}

TEST_F(OptionLoop, EachColourCorrectionOptionSwitchesCorrectionOn) {
    for (const char* option : {"--brightness=10", "--contrast=-5", "--gamma=2", "--invert"}) {
        SetUp();
        Read({option});
        EXPECT_EQ(Settings.adjustment.doImageColorCorrection, 1) << option;
    }
    SetUp();
    // The keyword "bold" maps to font style 1.
    Read({"--wm-text=Hi", "--wm-font-style=bold"});
    EXPECT_EQ(Settings.watermark.doWatermark, 1);
    EXPECT_EQ(Settings.watermark.text, "Hi");
    EXPECT_EQ(Settings.watermark.fontStyle, 1);
}

TEST_F(OptionLoop, HelpAndVersionLaterInTheLineAreSkipped) {
    // After the input, -h, -v, --help, -U, -T and an unknown option are passed over without an
    // error and without changing the input.
    const OptionPass pass = Read({"-i", "a.pcx", "-h", "-v", "--help", "-U", "-T", "--unknown=3"});
    EXPECT_EQ(pass.error, "");
    EXPECT_EQ(Job.commandLineInput, "a.pcx");
}

// Checks the rules the loop relies on: every name starts with "--" and has no lower-case letter,
// because parameter names are upper-cased before lookup; keyword options, and only they, have a
// table index; flags, and only they, have no target.
TEST(AdvancedOptionTable, NamesAreUniqueUpperCaseOptions) {
    std::set<std::string> commandLine, profile;
    for (const AdvancedOption& option : AdvancedOptions()) {
        const std::string name = option.name;
        EXPECT_EQ(name.rfind("--", 0), 0u) << name;
        for (char c : name) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << name;
        EXPECT_EQ(option.form == OptionForm::Keyword, option.table >= 0) << name;
        EXPECT_EQ(option.form == OptionForm::Flag, std::holds_alternative<std::monostate>(option.target)) << name;
        // A name may appear once per source: it must be unique among command-line names unless it
        // is profile-only, and unique among profile names unless it is command-line-only.
        if (option.place != OptionPlace::ProfileOnly) {
            EXPECT_TRUE(commandLine.insert(name).second) << name;
        }
        if (option.place != OptionPlace::CommandLineOnly) {
            EXPECT_TRUE(profile.insert(name).second) << name;
        }
    }
    // The command line knows 106 advanced options besides --PROFILE (four of them for batches).
    EXPECT_EQ(commandLine.size(), 106u);
    // The frame opacity has a different name in each source: --FR-SOLID-OPACITY only on the
    // command line, --WM-SOLID-OPACITY only in a profile.
    EXPECT_EQ(FindAdvancedOption("--FR-SOLID-OPACITY", OptionSource::Profile), nullptr);
    EXPECT_EQ(FindAdvancedOption("--WM-SOLID-OPACITY", OptionSource::CommandLine), nullptr);
}
}  // namespace
