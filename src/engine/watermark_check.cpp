// The watermark's part of the checks before a run.
#include "engine/watermark_check.h"

#include "base/platform.h"
#include "engine/steps.h"
#include "settings/settings.h"

WatermarkCheck PrepareWatermark() {
    const auto& w = Settings.watermark;
    // Only the text kind touches the font slot: LoadWatermarkFont may block until a preview frees
    // it, and once it succeeds the run holds the slot until FreeWatermarkFont.
    if (w.doWatermark == 1) return LoadWatermarkFont() ? WatermarkCheck::Ready : WatermarkCheck::FontNotLoaded;
    if (w.doWatermark == 2) {
        if (w.image.empty()) return WatermarkCheck::ImageEmpty;
        if (FileSize(w.image) <= 0) return WatermarkCheck::ImageInvalid;
    }
    // Any other doWatermark value, 0 included, counts as Ready.
    return WatermarkCheck::Ready;
}
