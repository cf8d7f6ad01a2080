// FlipImage: mirrors the picture in place, left to right and then top to bottom, as the Transform
// flip switches ask.
#include "engine/steps.h"
#include "settings/settings.h"

void FlipImage(FIBITMAP* bitmap, const ConversionSettings& s) {
    if (!bitmap) return;
    if (s.transform.doImageFlipHorizontal == 1) FreeImage_FlipHorizontal(bitmap);
    if (s.transform.doImageFlipVertical == 1) FreeImage_FlipVertical(bitmap);
}
