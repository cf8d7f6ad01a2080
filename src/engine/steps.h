// The steps of the single-image pipeline, in the order ConvertOneImage runs them. Each takes the
// bitmap and hands back the one to continue with; a step given no bitmap hands back none.
#pragma once

#include "engine/bitmap.h"
#include "engine/file_work.h"
#include "settings/settings.h"

// The settings record s is the one the conversion goes by (the process-wide one unless given).
Bitmap RotateImage(Bitmap bitmap, const ConversionSettings& s = Settings);
Bitmap ResizeImage(Bitmap bitmap, int width, int height, const ConversionSettings& s = Settings);
void FlipImage(FIBITMAP* bitmap, const ConversionSettings& s = Settings);  // in place
Bitmap AdjustColors(Bitmap bitmap, const ConversionSettings& s = Settings);
Bitmap MakeGreyscale(Bitmap bitmap, const ConversionSettings& s = Settings);
Bitmap ApplyThreshold(Bitmap bitmap, const ConversionSettings& s = Settings);
Bitmap DrawFrame(Bitmap bitmap, int width, int height, const ConversionSettings& s = Settings);
// The watermark text's tokens take the file's values.
Bitmap DrawWatermark(Bitmap bitmap, int width, int height, const FileWork& file);
// Chooses the file's target depth when the depth is automatic.
Bitmap ConvertToOutputDepth(Bitmap bitmap, FileWork& file);

// Watermark font slot: loaded before a run with a text watermark, freed after it.
bool LoadWatermarkFont();
void FreeWatermarkFont();
// The preview's turn at the slot, for one picture: the font of its own settings record. A run
// that holds the slot keeps it (the preview waits for the run's end); a run that starts meanwhile
// waits in LoadWatermarkFont until the preview frees the slot.
enum class PreviewFont { Loaded, NotInstalled, RunHoldsIt };
PreviewFont LoadPreviewWatermarkFont(const ConversionSettings& s);
void FreePreviewWatermarkFont();
