// The single-image pipeline: the one place where a picture is read and written.
#include "engine/pipeline.h"

#include <mutex>

#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/naming.h"
#include "engine/output_depth.h"
#include "engine/pcx_load.h"
#include "engine/save_replacing.h"
#include "engine/steps.h"
#include "engine/worker.h"

Bitmap RenderPicture(FileWork& file) {
    const ConversionSettings& s = *file.settings;
    file.namingWidth = file.namingHeight = 0;
    Bitmap bitmap = LoadPcxFile(file.inputPath);
    file.sourceDepth = static_cast<std::int32_t>(BitmapDepth(bitmap));
    file.sourceWidth = static_cast<std::int32_t>(BitmapWidth(bitmap));
    file.sourceHeight = static_cast<std::int32_t>(BitmapHeight(bitmap));
    if (BitmapWidth(bitmap) == 0 || BitmapHeight(bitmap) == 0) return nullptr;
    // A paused run waits between the steps (the window asks whether to stop meanwhile).
    if (!WorkerCheckpoint(WorkerStep::Loaded)) return nullptr;

    bitmap = RotateImage(std::move(bitmap), s);
    const int rotatedWidth = static_cast<int>(BitmapWidth(bitmap));
    const int rotatedHeight = static_cast<int>(BitmapHeight(bitmap));
    bitmap = ResizeImage(std::move(bitmap), rotatedWidth, rotatedHeight, s);
    // No later step changes the picture's size.
    const int finalWidth = static_cast<int>(BitmapWidth(bitmap));
    const int finalHeight = static_cast<int>(BitmapHeight(bitmap));
    if (bitmap) FlipImage(bitmap.get(), s);
    if (!WorkerCheckpoint(WorkerStep::Transformed)) return nullptr;
    bitmap = AdjustColors(std::move(bitmap), s);
    bitmap = MakeGreyscale(std::move(bitmap), s);
    bitmap = ApplyThreshold(std::move(bitmap), s);
    if (!WorkerCheckpoint(WorkerStep::Adjusted)) return nullptr;
    if (s.frame.doFrame != 0 || s.watermark.doWatermark != 0) {
        // The drawing module shares its fonts between calls: one picture is drawn at a time.
        static std::mutex drawing;
        std::lock_guard lock(drawing);
        bitmap = DrawFrame(std::move(bitmap), finalWidth, finalHeight, s);
        bitmap = DrawWatermark(std::move(bitmap), finalWidth, finalHeight, file);
    }
    if (!WorkerCheckpoint(WorkerStep::Drawn)) return nullptr;
    file.namingWidth = finalWidth;
    file.namingHeight = finalHeight;
    return ConvertToOutputDepth(std::move(bitmap), file);
}

bool ConvertOneImage(FileWork& file) {
    file.outputPath.clear();  // a failed load names no output
    const Bitmap output = RenderPicture(file);
    if (file.namingWidth == 0) return false;
    file.outputPath = BuildOutputPath(file);
    if (!OutputPathInsideFolder(file.outputPath, OutputFolderOf(file))) return false;
    WorkerCheckpoint(WorkerStep::BeforeSave);
    return SaveBitmapReplacing(output.get(), Job.outputFormatId, file.outputPath, SaveFlags(*file.settings));
}
