// The watermark's part of the checks before a run, shared by the console and window runs.
#pragma once

enum class WatermarkCheck {
    Ready,          // no watermark, the font is in the drawing module's slot, or the picture file is there
    FontNotLoaded,  // a text watermark whose font cannot be loaded
    ImageEmpty,     // a picture watermark without a file name
    ImageInvalid,   // a picture watermark whose file is missing, a folder or empty
};

// A text watermark loads its font into the slot the watermark step draws with (FreeWatermarkFont
// releases it after the run); a picture watermark's file must have a size above 0.
WatermarkCheck PrepareWatermark();
