// The single-image pipeline: the one place where a picture is read and written.
#include "engine/pipeline.h"

#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/naming.h"
#include "engine/pcx_load.h"
#include "engine/save_replacing.h"
#include "engine/steps.h"
#include "engine/worker.h"

bool ConvertOneImage() {
    Job.outputPath.clear();  // a failed load names no output, not the previous picture's
    Bitmap bitmap = LoadPcxFile(Job.inputPath);
    Job.sourceDepth = static_cast<std::int32_t>(BitmapDepth(bitmap));
    if (BitmapWidth(bitmap) == 0 || BitmapHeight(bitmap) == 0) return false;
    // A paused run waits between the steps (the window asks whether to stop meanwhile).
    WorkerCheckpoint(WorkerStep::Loaded);

    bitmap = RotateImage(std::move(bitmap));
    const int rotatedWidth = static_cast<int>(BitmapWidth(bitmap));
    const int rotatedHeight = static_cast<int>(BitmapHeight(bitmap));
    bitmap = ResizeImage(std::move(bitmap), rotatedWidth, rotatedHeight);
    // No later step changes the picture's size.
    const int finalWidth = static_cast<int>(BitmapWidth(bitmap));
    const int finalHeight = static_cast<int>(BitmapHeight(bitmap));
    if (bitmap) FlipImage(bitmap.get());
    WorkerCheckpoint(WorkerStep::Transformed);
    bitmap = AdjustColors(std::move(bitmap));
    bitmap = MakeGreyscale(std::move(bitmap));
    bitmap = ApplyThreshold(std::move(bitmap));
    WorkerCheckpoint(WorkerStep::Adjusted);
    bitmap = DrawFrame(std::move(bitmap), finalWidth, finalHeight);
    bitmap = DrawWatermark(std::move(bitmap), finalWidth, finalHeight);
    WorkerCheckpoint(WorkerStep::Drawn);
    const Bitmap output = ConvertToOutputDepth(std::move(bitmap));

    Job.namingWidth = finalWidth;
    Job.namingHeight = finalHeight;
    Job.outputPath = BuildOutputPath();
    if (!OutputPathInsideFolder(Job.outputPath, Job.currentOutputFolder)) return false;
    WorkerCheckpoint(WorkerStep::BeforeSave);
    return SaveBitmapReplacing(output.get(), Job.outputFormatId, Job.outputPath, Job.saveFlags);
}
