// The batch engine in the process: the sizes worked out from headers, the memory budget counted
// in admitted bytes, numbers drawn in input order whatever the number of workers, and the small
// readers and rules of a run (memory sizes, exit codes, the progress line).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/batch.h"
#include "engine/naming.h"
#include "engine/progress_line.h"
#include "support/support.h"
#include "worker_fixture.h"

using namespace testing_support;

namespace {

// Writes pictures into the test folder, asks the engine what one picture needs, and runs whole
// batches over every .pcx file in that folder.
class BatchEngine : public WorkerTest {
protected:
    // A 24-bit picture of the given size in the test folder.
    std::string Card(const std::string& name, int width, int height) {
        WriteFile(dir / name, EncodePcx(MakeTestCard(width, height)));
        return dir / name;
    }
    // Returns the working bytes the engine works out from the header for the record
    // FileWorkFromJob makes. The test fails if the header cannot be read.
    std::uint64_t WorkingBytes(const std::string& path) {
        StepSizes sizes;
        EXPECT_TRUE(WorkOutStepSizes(path, FileWorkFromJob(path), sizes));
        return sizes.workingBytes;
    }
    // Queues the folder's .pcx files afresh, plans with the budget and runs with the given number
    // of workers. The same budget goes to both the plan and the request, and kept receives a copy
    // of the plan.
    std::vector<FileResult> Run(std::uint64_t budget, int jobs, BatchPlan* kept = nullptr) {
        ClearInputFiles();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().extension() == ".pcx") AddInputFile(entry.path().string());
        const BatchPlan plan = PlanBatch(budget);
        EXPECT_EQ(plan.error, "");
        RunRequest request;
        request.jobs = jobs;
        request.memoryBudget = budget;
        BatchTotals totals;
        // The progress counters are reset so that an earlier run's counts do not carry over into
        // this one.
        ResetProgress();
        std::vector<FileResult> results = RunBatch(plan, request, totals);
        if (kept) *kept = plan;
        return results;
    }
};

TEST_F(BatchEngine, StepSizesComeFromTheHeaderAndTheSettings) {
    const std::string card = Card("card.pcx", 100, 50);
    WriteMonoBomb(dir / "mono.pcx", 4000, 3000);
    const struct {
        const char* name;
        std::string path;
        std::function<void(ConversionSettings&)> settings;
        std::uint32_t width, height;
        std::uint64_t bytes;
    } cases[] = {
        // 100 x 50 at 24 bits is 300 bytes a line: the picture and the depth step's copy.
        {"as loaded", card, [](ConversionSettings&) {}, 100, 50, 300 * 50},
        {"turned a quarter", card,
         [](ConversionSettings& s) { s.transform.doImageRotation = 1, s.transform.imageRotation = 90; }, 50, 100,
         300 * 50 + 152 * 100},
        {"resized by percent", card,
         [](ConversionSettings& s) {
             s.transform.doImageResize = 1;
             s.transform.imageWidth = s.transform.imageHeight = 200;
             // Unit 1 with 200 doubles both sides: 100 x 50 becomes 200 x 100 at 600 bytes a line.
             // That gives 15000 + 60000 bytes.
             s.transform.imageWidthUnit = s.transform.imageHeightUnit = 1;
         },
         200, 100, 300 * 50 + 600 * 100},
        // 1 bit widened to 8: 500 bytes a line as loaded, 4000 after.
        {"a 1-bit picture widened", dir / "mono.pcx", [](ConversionSettings&) {}, 4000, 3000,
         500ull * 3000 + 4000ull * 3000},
    };
    for (const auto& c : cases) {
        // Settings are reset for each case, so one case's transform never leaks into the next.
        Settings = ConversionSettings{};
        c.settings(Settings);
        StepSizes sizes;
        ASSERT_TRUE(WorkOutStepSizes(c.path, FileWorkFromJob(c.path), sizes)) << c.name;
        EXPECT_EQ(sizes.finalWidth, c.width) << c.name;
        EXPECT_EQ(sizes.finalHeight, c.height) << c.name;
        EXPECT_EQ(sizes.workingBytes, c.bytes) << c.name;
    }
    WriteFile(dir / "junk.pcx", "not a picture");
    StepSizes sizes;
    // A file whose header is not a picture gives false instead of sizes.
    EXPECT_FALSE(WorkOutStepSizes(dir / "junk.pcx", FileWorkFromJob(dir / "junk.pcx"), sizes));
}

TEST_F(BatchEngine, PicturesInFlightStayWithinTheMemoryBudget) {
    for (int i = 0; i < 8; ++i) Card("p" + std::to_string(i) + ".pcx", 300, 200);
    const std::uint64_t one = WorkingBytes(dir / "p0.pcx");
    // With a budget of 2.5 pictures and 4 workers, at most two pictures may be admitted together.
    // 100 pictures' worth lets all 8 run at once.
    const struct { std::uint64_t budget; std::uint64_t most; } cases[] = {
        {one, one},                  // one picture at a time
        {one * 5 / 2, 2 * one},      // two fit, three do not
        {one * 100, 8 * one},        // all may be in flight at once
    };
    for (const auto& c : cases) {
        const std::vector<FileResult> results = Run(c.budget, 4);
        ASSERT_EQ(results.size(), 8u);
        for (const FileResult& result : results) EXPECT_EQ(result.outcome, FileOutcome::Converted) << result.reason;
        // At least one picture must have been admitted, or nothing was converted within the
        // budget.
        EXPECT_GE(PeakAdmittedBytes(), one);
        EXPECT_LE(PeakAdmittedBytes(), c.most) << c.budget;
    }
}

TEST_F(BatchEngine, APictureLargerThanTheBudgetFailsWithoutBeingAdmitted) {
    // 40000 x 40000 at 1 bit is 5000 bytes a line, 200,000,000 bytes as loaded. Widened to 8 bits
    // it is another 1,600,000,000 bytes, far over the 1 GiB budget.
    WriteMonoBomb(dir / "bomb.pcx", 40000, 40000);
    Card("fine.pcx", 30, 20);
    BatchPlan plan;
    const std::vector<FileResult> results = Run(std::uint64_t{1} << 30, 2, &plan);
    ASSERT_EQ(results.size(), 2u);
    // bomb.pcx sorts before fine.pcx, so its result comes first.
    EXPECT_EQ(results[0].file, dir / "bomb.pcx");
    EXPECT_EQ(results[0].outcome, FileOutcome::Failed);
    EXPECT_NE(results[0].reason.find("40000 x 40000 pixels"), std::string::npos) << results[0].reason;
    EXPECT_EQ(results[1].outcome, FileOutcome::Converted);
    // Only the small picture was ever admitted.
    EXPECT_EQ(PeakAdmittedBytes(), plan.files[1].workingBytes);
}

TEST_F(BatchEngine, CountersAndRandomNumbersFollowTheInputOrderWhateverTheWorkers) {
    for (const char* name : {"d.pcx", "a.pcx", "c.pcx", "b.pcx", "e.pcx"}) Card(name, 24, 16);
    Settings.advanced.filenameMask = "%filename%-%n%-%rnd%.%ext%";
    std::vector<std::set<std::string>> names;
    for (int jobs : {1, 4}) {
        SeedRandomNumbers(7);
        Job.counter = 1;
        Job.randomNumber = NewRandomNumber();
        // The same seed and counter are used for one worker and for four. The output names must
        // not depend on which worker finishes first.
        const std::vector<FileResult> results = Run(0, jobs);
        std::set<std::string> made;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().extension() == ".jpg") {
                made.insert(entry.path().filename().string());
                // The outputs are removed, so the second run's set holds only its own names.
                std::filesystem::remove(entry.path());
            }
        names.push_back(made);
    }
    // Sets are compared, so the order of completion does not matter, only the names.
    EXPECT_EQ(names[0], names[1]);
    // One thread draws the numbers in the order of the paths.
    SeedRandomNumbers(7);
    std::set<std::string> expected;
    int counter = 1;
    for (const char* base : {"a", "b", "c", "d", "e"})
        expected.insert(std::string(base) + "-" + PadToFive(counter++) + "-" + PadToFive(NewRandomNumber()) + ".jpg");
    EXPECT_EQ(names[0], expected);
}

TEST_F(BatchEngine, AStopLetsTheFilesInFlightFinishAndStartsNoMore) {
    for (int i = 0; i < 12; ++i) Card("s" + std::to_string(10 + i) + ".pcx", 200, 150);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) AddInputFile(entry.path().string());
    const BatchPlan plan = PlanBatch(0);
    RunRequest request;
    request.jobs = 3;
    // The first finished file asks for a stop. With 3 workers, at most three files can have been
    // started by then.
    request.fileDone = [](const FileResult&, const PlannedFile&) { RequestStop(); };
    BatchTotals totals;
    ResetProgress();
    const std::vector<FileResult> results = RunBatch(plan, request, totals);
    EXPECT_TRUE(totals.interrupted);
    EXPECT_GE(results.size(), 1u);
    EXPECT_LE(results.size(), 3u);  // at most one file a worker was in flight
    for (const FileResult& result : results) {
        EXPECT_EQ(result.outcome, FileOutcome::Converted) << result.file << ": " << result.reason;
        const std::string base = result.file.substr(result.file.rfind('/') + 1, 3);
        // The first three letters of the file name, such as s13, give the file's place. With
        // Job.counter at 1, s13 is expected as s13-00004.jpg.
        EXPECT_TRUE(FileExists(dir / (base + "-" + PadToFive(Job.counter + (std::stoi(base.substr(1)) - 10)) + ".jpg")))
            << result.file;
    }
    EXPECT_EQ(Progress.convertedCount, totals.converted);
}

TEST_F(BatchEngine, ACounterInTheWatermarkTextConvertsOneFileAtATime) {
    Card("a.pcx", 8, 8);
    AddInputFile(dir / "a.pcx");
    const struct { const char* text; std::uint8_t type; bool alone; } cases[] = {
        {"No. %N%", 1, true}, {"%rnd%", 1, true}, {"%filename% %width%", 1, false}, {"%n%", 0, false},
    };
    for (const auto& c : cases) {
        Settings.watermark.doWatermark = c.type;
        Settings.watermark.text = c.text;
        EXPECT_EQ(PlanBatch(0).oneAtATime, c.alone) << c.text;
    }
}

TEST(BatchRules, MemorySizes) {
    const struct { const char* text; bool ok; std::uint64_t bytes; } cases[] = {
        {"1000", true, 1000}, {"64K", true, 64u << 10}, {"512m", true, 512u << 20}, {"2G", true, 2ull << 30},
        {"", false, 0},       {"0", false, 0},          {"1T", false, 0},          {"-5M", false, 0},
        {"12 M", false, 0},   {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        std::uint64_t bytes = 0;
        EXPECT_EQ(ReadMemorySize(c.text, bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
    EXPECT_GT(DefaultMemoryBudget(), 0u);
}

TEST(BatchRules, ExitCodes) {
    const struct { BatchTotals totals; int code; } cases[] = {
        {{3, 3, 0, 0, false}, 0},  {{3, 2, 1, 0, false}, 2}, {{3, 0, 3, 0, false}, 3},
        {{0, 0, 0, 2, false}, 3},  {{2, 0, 0, 2, false}, 0},  // every output kept by --skip-existing
        {{3, 1, 0, 1, false}, 0},  {{3, 1, 0, 0, true}, 130},
    };
    // The interrupted case, with its last field true, gives 130 even though a file was converted.
    for (const auto& c : cases) EXPECT_EQ(ExitCodeFor(c.totals), c.code) << c.totals.converted << "/" << c.totals.failed;
}

TEST(BatchRules, TheProgressLineFitsTheTerminal) {
    // 12.25 MP/s shows with one decimal as 12.2. A time of -1 shows no time left, and the path
    // follows after two spaces.
    EXPECT_EQ(ProgressLineText(3, 10, 12.25, "/tmp/a.pcx", -1, 80), "3 of 10 files, 12.2 MP/s  /tmp/a.pcx");
    // 75 seconds shows as 1:15; an empty path adds nothing.
    EXPECT_EQ(ProgressLineText(3, 10, 1, "", 75, 80), "3 of 10 files, 1.0 MP/s, 1:15 left");
    // A width of 50 columns leaves 49 characters for the text.
    const std::string line = ProgressLineText(1, 2, 1, "/very/long/folder/name/of/many/parts/picture.pcx", 5, 50);
    EXPECT_EQ(line.size(), 49u);  // one column left for the cursor
    EXPECT_TRUE(line.ends_with("...picture.pcx")) << line;  // the start of the path gives way
    // A name with control characters reaches the terminal escaped.
    EXPECT_EQ(ProgressLineText(1, 1, 0, "a\x1b]0;x\a.pcx", -1, 80), "1 of 1 files, 0.0 MP/s  a\\x1b]0;x\\x07.pcx");
}

}  // namespace
