// The preview's rendering: the same checks a conversion run makes on its settings, RenderPicture
// on a FileWork with the request's own settings and job values, and the output encoded into
// memory by the encoder the saved files come from, then decoded back.
#include "engine/preview_render.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "base/platform.h"
#include "base/safe_file.h"
#include "engine/encode_picture.h"
#include "engine/file_work.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/naming.h"
#include "engine/output_depth.h"
#include "engine/pcx_load.h"
#include "engine/pipeline.h"
#include "engine/steps.h"

namespace {

// Carries the caller's goOn and a sticky cancelled flag. Once any checkpoint has cancelled, goOn
// is not asked again, and every later checkpoint answers false.
struct Answer {
    const std::function<bool(WorkerStep)>* goOn;
    bool cancelled = false;
};

// The checkpoint hook installed on the thread, and also called directly before and after the
// pipeline. An empty goOn never cancels. The return value is whether work goes on.
bool AnswerCheckpoint(WorkerStep step, void* context) {
    auto& answer = *static_cast<Answer*>(context);
    if (!answer.cancelled && *answer.goOn && !(*answer.goOn)(step)) answer.cancelled = true;
    return !answer.cancelled;
}

// Gives the thread's checkpoints to the preview for the scope, and frees the font it loaded.
struct PreviewScope {
    bool fontLoaded = false;
    // The destructor first uninstalls the hook and only then frees the font, and only when
    // RenderPreview marked it loaded.
    explicit PreviewScope(Answer& answer) { AnswerCheckpointsOnThisThread(AnswerCheckpoint, &answer); }
    ~PreviewScope() {
        AnswerCheckpointsOnThisThread(nullptr, nullptr);
        if (fontLoaded) FreePreviewWatermarkFont();
    }
};

// The refusals of a conversion run's checks that concern the settings, in the run's order.
PreviewFailure CheckSettings(const ConversionSettings& s, std::string& detail) {
    // The checks run in the order a conversion run makes them, so the first refusal found is the
    // one reported.
    if (!FilenameMaskStaysInside(s.advanced.filenameMask)) {
        detail = s.advanced.filenameMask;
        return PreviewFailure::InvalidMask;
    }
    if (s.transform.doImageResize && s.transform.imageWidth == 0) return PreviewFailure::InvalidWidth;
    if (s.transform.doImageResize && s.transform.imageHeight == 0) return PreviewFailure::InvalidHeight;
    // With doWatermark 2, the watermark image path must be given and have a size above zero.
    if (s.watermark.doWatermark == 2) {
        if (s.watermark.image.empty()) return PreviewFailure::WatermarkImageEmpty;
        if (FileSize(s.watermark.image) <= 0) {
            detail = s.watermark.image;
            return PreviewFailure::WatermarkImageInvalid;
        }
    }
    return PreviewFailure::None;
}

// The system's reason when the input cannot be opened as a regular file, else empty.
std::string OpenProblem(const std::string& path) {
    struct stat info {};
    // errno is cleared first so that a stale value is not reported. A refusal that sets no errno
    // reads as "not a regular file".
    errno = 0;
    const int fd = OpenRegularFile(path, &info);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    return errno != 0 ? std::strerror(errno) : "not a regular file";
}

// A failed result never carries an output picture. The input and the sizes already filled in stay,
// except where a caller resets them.
PreviewResult Failed(PreviewResult result, PreviewFailure failure, std::string detail = "") {
    result.failure = failure;
    result.detail = std::move(detail);
    result.output.reset();
    return result;
}

}  // namespace

PreviewResult RenderPreview(const PreviewRequest& request, const std::function<bool(WorkerStep)>& goOn) {
    PreviewResult result;
    // The clock starts before the checks and the font load, so milliseconds covers them too. It is
    // only set on success.
    const auto started = std::chrono::steady_clock::now();
    const ConversionSettings& s = request.settings;
    if (request.inputPath.empty()) return Failed(std::move(result), PreviewFailure::NoInput);
    if (std::string why = OpenProblem(request.inputPath); !why.empty())
        return Failed(std::move(result), PreviewFailure::CannotOpen, why);
    std::string detail;
    if (const PreviewFailure refused = CheckSettings(s, detail); refused != PreviewFailure::None)
        return Failed(std::move(result), refused, detail);

    // The job values a run would prepare for these settings.
    ConversionJob job;
    job.outputExtension = request.outputExtension;
    job.currentOutputFolder = request.outputFolder;
    // The folder always ends in "/" before naming, e.g. "out" becomes "out/".
    if (job.currentOutputFolder.empty() || job.currentOutputFolder.back() != '/') job.currentOutputFolder += '/';
    job.outputFormatId = LookupOutputFormat(job.outputExtension).fif;
    job.targetDepth = s.output.jpgBpp;
    // A jpgBpp of 0 means automatic. The file then gets targetDepth 0, and ConvertToOutputDepth
    // chooses the depth.
    job.automaticDepth = job.targetDepth == 0 ? 1 : 0;
    job.saveFlags = SaveFlags(s);
    job.counter = request.counter;
    job.randomNumber = request.randomNumber;

    FileWork file;
    file.settings = &s;
    file.job = &job;
    file.inputPath = request.inputPath;
    file.relativeSubfolder = request.relativeSubfolder;
    file.counter = job.counter;
    file.randomNumber = job.randomNumber;
    file.targetDepth = job.automaticDepth ? 0 : job.targetDepth;

    // answer is declared before scope, so scope is destroyed first and the hook is removed while
    // answer still exists.
    Answer answer{&goOn};
    PreviewScope scope(answer);
    if (s.watermark.doWatermark == 1) {
        switch (LoadPreviewWatermarkFont(s)) {
            case PreviewFont::Loaded: scope.fontLoaded = true; break;
            case PreviewFont::NotInstalled:
                // Even on failure the slot must be freed, so fontLoaded is set.
                scope.fontLoaded = true;  // the slot is the preview's until freed
                return Failed(std::move(result), PreviewFailure::FontNotInstalled, s.watermark.font);
            // fontLoaded stays false here, so the slot the run holds is not freed by the preview.
            case PreviewFont::RunHoldsIt: return Failed(std::move(result), PreviewFailure::FontBusy);
        }
    }

    if (request.withInput) {
        result.input = LoadPcxFile(request.inputPath);
        if (!AnswerCheckpoint(WorkerStep::Loaded, &answer)) return Failed(std::move(result), PreviewFailure::Cancelled);
    }
    // The pipeline reaches AnswerCheckpoint through the thread hook. A cancel during it shows only
    // as answer.cancelled afterwards.
    Bitmap picture = RenderPicture(file);
    // inputDepth is filled before the failure checks, so even a cancelled result reports it.
    result.inputDepth = file.sourceDepth;
    if (answer.cancelled) return Failed(std::move(result), PreviewFailure::Cancelled);
    // A namingWidth of 0 is taken as the input not being read. The "before" picture is dropped
    // too.
    if (file.namingWidth == 0) {
        result.input.reset();
        return Failed(std::move(result), PreviewFailure::NotReadable);
    }
    // The sizes and output path are filled before the picture is checked, so a StepFailed result
    // still reports them.
    result.inputWidth = file.sourceWidth;
    result.inputHeight = file.sourceHeight;
    result.outputWidth = file.namingWidth;
    result.outputHeight = file.namingHeight;
    result.outputDepth = file.targetDepth;
    result.outputPath = BuildOutputPath(file);
    if (!picture) return Failed(std::move(result), PreviewFailure::StepFailed);
    if (!AnswerCheckpoint(WorkerStep::BeforeSave, &answer)) return Failed(std::move(result), PreviewFailure::Cancelled);

    std::vector<std::uint8_t> bytes;
    if (!EncodePictureToMemory(picture.get(), job.outputFormatId, job.saveFlags, bytes))
        return Failed(std::move(result), PreviewFailure::EncodeFailed);
    // The rendered bitmap is freed before decoding, so it and the decoded picture are not held at
    // once.
    picture.reset();
    // byteCount is set before decoding, so an EncodeFailed from the decode still reports the
    // encoded size.
    result.byteCount = bytes.size();
    result.output = DecodePictureFromMemory(bytes, job.outputFormatId, request.fitWithin);
    if (!result.output) return Failed(std::move(result), PreviewFailure::EncodeFailed);
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}
