// The plan of a run: every output worked out before the first write. Counters and random
// numbers are given in input order, as one thread converting the files one by one would give
// them, so that the names are the same however many files convert at once.
#include "engine/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <set>

#include "base/text.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/naming.h"
#include "settings/settings.h"

namespace {

// JPEG stores its sides in 16 bits, and the encoder refuses more than this.
constexpr std::uint32_t kJpegSideLimit = 65500;

bool Holds(const std::string& text, const char* token) { return AsciiLower(text).find(token) != std::string::npos; }

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) return "./";
    std::string folder = buffer;
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string MegaBytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

using FileId = std::pair<dev_t, ino_t>;

}  // namespace

BatchPlan PlanBatch(std::uint64_t memoryBudget) {
    BatchPlan plan;
    const ConversionSettings& s = Settings;
    const std::string mask = s.advanced.filenameMask;
    plan.oneAtATime = s.watermark.doWatermark == 1 && (Holds(s.watermark.text, "%n%") || Holds(s.watermark.text, "%rnd%"));
    const bool namedBySize = Holds(mask, "%width%") || Holds(mask, "%height%");
    const bool namedByDepth = Holds(mask, "%bpp%") && Job.automaticDepth != 0;
    const bool jpeg = Job.outputExtension == "jpg" || Job.outputExtension == "jpeg";
    const std::string current = CurrentFolder();

    std::map<FileId, std::string> inputIds;  // every input file, to find the same file twice
    std::set<std::string> inputPaths;
    std::map<std::string, std::string> outputs;  // output path, letter case folded -> its input
    std::int32_t given = 0;
    for (const auto& [path, entry] : InputFiles) {
        PlannedFile planned;
        FileWork& work = planned.work;
        work = FileWorkFromJob(path);
        work.relativeSubfolder = entry.relativeSubfolder;
        if (Job.currentOutputFolder.empty()) {
            // No output folder: the output tree is made beside the input tree.
            const std::string base = entry.baseFolder.empty() ? path.substr(0, path.rfind('/') + 1) : entry.baseFolder;
            work.outputFolder = base.starts_with('/') ? base : current + base;
        }
        inputPaths.insert(path);

        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            const auto [at, added] = inputIds.insert({{info.st_dev, info.st_ino}, path});
            if (!added) {
                planned.skip = true;
                planned.refusal = "the same file as " + at->second;
                plan.files.push_back(std::move(planned));
                continue;
            }
        }
        // The numbers go to every file that is to be converted, also one whose output is kept,
        // so that a resumed run gives the names of the first.
        work.counter = Job.counter + given;
        if (given > 0) work.randomNumber = NewRandomNumber();
        ++given;

        StepSizes sizes;
        if (WorkOutStepSizes(path, work, sizes)) {
            planned.workingBytes = sizes.workingBytes;
            const std::string size = std::to_string(sizes.finalWidth) + " x " + std::to_string(sizes.finalHeight);
            if (jpeg && (sizes.finalWidth > kJpegSideLimit || sizes.finalHeight > kJpegSideLimit))
                planned.refusal = "the output would be " + size + " pixels, larger than a JPEG can hold (" +
                                  std::to_string(kJpegSideLimit) + " a side)";
            else if (memoryBudget > 0 && sizes.workingBytes > memoryBudget)
                planned.refusal = "converting it to " + size + " pixels needs " + MegaBytes(sizes.workingBytes) +
                                  ", more than the memory budget of " + MegaBytes(memoryBudget);
            // A name with the picture's size takes the size the steps will make.
            work.namingWidth = static_cast<std::int32_t>(std::min<std::uint32_t>(sizes.finalWidth, INT32_MAX));
            work.namingHeight = static_cast<std::int32_t>(std::min<std::uint32_t>(sizes.finalHeight, INT32_MAX));
        }
        planned.nameAfterDecoding = namedBySize || namedByDepth;
        work.outputPath = BuildOutputPath(work);
        if (!planned.nameAfterDecoding) {
            if (!OutputPathInsideFolder(work.outputPath, OutputFolderOf(work))) {
                if (planned.refusal.empty()) planned.refusal = "its output name leaves the output folder";
            } else {
                const auto [at, added] = outputs.insert({AsciiLower(work.outputPath), path});
                if (!added && plan.error.empty())
                    plan.error = "Two inputs would be written to the same output: " + at->second + " and " + path +
                                 " (" + work.outputPath + ")";
                if (Batch.skipExisting && planned.refusal.empty()) {
                    struct stat existing {};
                    if (::stat(work.outputPath.c_str(), &existing) == 0) {
                        planned.skip = true;
                        planned.refusal = "its output exists";
                    }
                }
            }
        }
        plan.files.push_back(std::move(planned));
    }

    // An output never replaces an input.
    for (const PlannedFile& planned : plan.files) {
        if (!plan.error.empty()) break;
        if (planned.nameAfterDecoding || planned.skip) continue;
        const std::string& output = planned.work.outputPath;
        struct stat info {};
        const auto same = ::stat(output.c_str(), &info) == 0 ? inputIds.find({info.st_dev, info.st_ino}) : inputIds.end();
        if (inputPaths.count(output) || same != inputIds.end())
            plan.error = "The output of " + planned.work.inputPath + " would replace the input " +
                         (same != inputIds.end() ? same->second : output);
    }
    return plan;
}
