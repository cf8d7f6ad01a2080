// Bringing a picture to the output bit depth, and preparing the output values of a run.
#include "engine/output_depth.h"

#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/steps.h"
#include "engine/widen_1_to_8.h"
#include "settings/settings.h"

namespace {
// True when some pixel of a picture deeper than 8 bits has red, green and blue not all equal.
// Depths other than 24 and 32 bits are looked at through a 24-bit copy; one that cannot be made
// counts as colour, so nothing is ever turned grey by doubt.
bool HoldsColour(FIBITMAP* bitmap) {
    Bitmap copy;
    const unsigned depth = FreeImage_GetBPP(bitmap);
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || (depth != 24 && depth != 32)) {
        copy.reset(FreeImage_ConvertTo24Bits(bitmap));
        if (!copy) return true;
        bitmap = copy.get();
    }
    const unsigned step = FreeImage_GetBPP(bitmap) / 8;
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* pixel = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, pixel += step) {
            if (pixel[0] != pixel[1] || pixel[1] != pixel[2]) return true;
        }
    }
    return false;
}

// The depth the automatic choice goes by. That is the depth as loaded, unless a step on the way
// (rotation, resize, colour correction, frame, watermark) made the picture deeper and it now
// holds colour: choosing by the loaded depth would then make a colour picture grey. A picture
// the greyscale or threshold step made grey keeps the choice of the loaded depth.
int DepthForAutomaticChoice(FIBITMAP* bitmap, const FileWork& file) {
    const int depth = static_cast<int>(FreeImage_GetBPP(bitmap));
    if (depth <= 8 || depth <= file.sourceDepth) return file.sourceDepth;
    const auto& adjustment = file.settings->adjustment;
    if (adjustment.doImageGreyscale != 0 || adjustment.doImageThreshold != 0) return file.sourceDepth;
    return HoldsColour(bitmap) ? depth : file.sourceDepth;
}
}  // namespace

void PrepareOutput() {
    Job.outputFormatId = LookupOutputFormat(Job.outputExtension).fif;
    Job.targetDepth = Settings.output.jpgBpp;
    Job.saveFlags = SaveFlags();
    Job.automaticDepth = Job.targetDepth == 0 ? 1 : 0;
}

int SaveFlags(const ConversionSettings& s) {
    int flags = s.output.jpgQuality;
    switch (s.output.jpgChroma) {
        case 0: flags |= JPEG_SUBSAMPLING_444; break;
        case 1: flags |= JPEG_SUBSAMPLING_422; break;
        case 2: flags |= JPEG_SUBSAMPLING_420; break;
        case 3: flags |= JPEG_SUBSAMPLING_411; break;
        default: break;
    }
    switch (s.output.jpgSaveAs) {
        case 1: flags |= JPEG_BASELINE; break;
        case 2: flags |= JPEG_OPTIMIZE; break;
        case 3: flags |= JPEG_PROGRESSIVE; break;
        default: break;
    }
    return flags;
}

Bitmap ConvertToOutputDepth(Bitmap bitmap, FileWork& file) {
    if (!bitmap) return nullptr;
    // A target depth of 0 is the automatic one: chosen per picture and kept with the file, so
    // "%bpp%" names the depth actually written.
    if (file.targetDepth == 0)
        file.targetDepth = AutoDepth(file.job->outputExtension, DepthForAutomaticChoice(bitmap.get(), file));
    if (static_cast<int>(BitmapDepth(bitmap)) == file.targetDepth) return bitmap;
    switch (file.targetDepth) {
        case 1:
            return ConvertBitmap(std::move(bitmap), [](FIBITMAP* b) { return FreeImage_Dither(b, FID_FS); });
        case 4: return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo4Bits);
        case 8:
            if (BitmapDepth(bitmap) == 1 && FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP)
                return Widen1To8(bitmap.get());
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo8Bits);
        case 16:
            if (BitmapDepth(bitmap) > 32) bitmap = ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo24Bits);
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo16Bits565);
        case 24: return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo24Bits);
        case 32: return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo32Bits);
        case 48: return ConvertBitmap(std::move(bitmap), FreeImage_ConvertToRGB16);
        case 96: return ConvertBitmap(std::move(bitmap), FreeImage_ConvertToRGBF);
        default: return nullptr;  // no conversion to that depth: the save fails
    }
}
