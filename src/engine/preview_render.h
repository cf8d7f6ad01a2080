// The preview of one picture: the conversion's pipeline with a settings record of its own, the
// output encoded in memory with the conversion's encoder and save flags and decoded back, so that
// what is shown is exactly what a conversion would write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/bitmap.h"
#include "engine/worker.h"
#include "settings/settings.h"

// What to preview. Everything the pipeline reads is carried here, so that nothing the window
// changes meanwhile is read while the picture is worked on.
struct PreviewRequest {
    ConversionSettings settings;
    std::string inputPath;
    std::string relativeSubfolder;  // below the folder the input was added from, or empty
    std::string outputExtension;    // e.g. "jpg"
    std::string outputFolder;       // ends in "/" (one is added when missing)
    std::int32_t counter = 1;       // %n% of the file
    std::int32_t randomNumber = 1;  // %rnd% of the file
    bool withInput = false;         // also hand back the input as loaded (the "before" picture)
    // 0: the output is decoded whole (pixel for pixel what a viewer shows at 1:1). Otherwise the
    // longer side of the area it is fitted into: the output is decoded at the smallest reduced
    // scale that still covers it, which is much quicker for a large picture.
    int fitWithin = 0;
};

// Why there is no picture; the conversion would refuse or fail for the same reason.
enum class PreviewFailure {
    None,
    NoInput,           // no input file given
    CannotOpen,        // the file cannot be opened (detail: the system's reason)
    NotReadable,       // the file is not a picture the program reads
    InvalidWidth,      // resize is on with a width of 0
    InvalidHeight,     // resize is on with a height of 0
    InvalidMask,       // the filename mask leads out of the output folder (detail: the mask)
    FontNotInstalled,  // detail: the font family
    FontBusy,          // a conversion run holds the watermark font slot
    WatermarkImageEmpty,
    WatermarkImageInvalid,  // detail: the path
    StepFailed,        // a step of the pipeline gave no picture
    EncodeFailed,      // the encoder refused the picture or its output cannot be decoded
    Cancelled,         // a newer request took its place
};

struct PreviewResult {
    PreviewFailure failure = PreviewFailure::None;
    std::string detail;
    Bitmap input;   // the input as loaded, when asked for and readable
    Bitmap output;  // the encoded output decoded back
    std::uint64_t byteCount = 0;  // size of the encoded output: the converted file's size
    int inputWidth = 0, inputHeight = 0, inputDepth = 0;
    int outputWidth = 0, outputHeight = 0, outputDepth = 0;  // outputDepth: the depth written
    std::string outputPath;  // the name the filename mask gives, in the output folder
    double milliseconds = 0;  // the pipeline, the encoding and the decoding
};

// Renders the preview on the calling thread. goOn is asked at each checkpoint of the pipeline
// (and before the encoding and the decoding); false abandons the picture with Cancelled. When
// the settings draw a text watermark, DrawingAvailable must have been called on the main thread.
PreviewResult RenderPreview(const PreviewRequest& request, const std::function<bool(WorkerStep)>& goOn = {});
