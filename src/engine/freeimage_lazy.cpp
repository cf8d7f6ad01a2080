// FreeImage is bound on first use instead of at program start. The library and its codecs
// (OpenEXR, RAW, JPEG XR, JPEG 2000, TIFF, WebP) take a noticeable share of the start-up time and
// memory of a run that never converts anything: window mode until Convert, help, version. Each
// FreeImage procedure the program calls is defined here and forwards to the library's own, which
// is opened and looked up the first time one of them runs. The executable is linked with
// --as-needed, so these definitions replace the library on its list of dependencies; programs
// that link FreeImage themselves (the tests) forward to the copy already loaded.
#include <FreeImage.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void* Library() {
    static std::atomic<void*> handle{nullptr};
    void* library = handle.load(std::memory_order_acquire);
    if (!library) {
        library = dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            std::fprintf(stderr, "lumadex: cannot load the FreeImage library: %s\n", why ? why : "unknown reason");
            std::_Exit(0);
        }
        handle.store(library, std::memory_order_release);
    }
    return library;
}

// The library's own procedure of that name, looked up once.
template <typename Procedure>
Procedure Resolved(std::atomic<void*>& slot, const char* name) {
    void* address = slot.load(std::memory_order_acquire);
    if (!address) {
        address = dlsym(Library(), name);
        if (!address) {
            std::fprintf(stderr, "lumadex: the FreeImage library has no %s\n", name);
            std::_Exit(0);
        }
        slot.store(address, std::memory_order_release);
    }
    return reinterpret_cast<Procedure>(address);
}

}  // namespace

#define LAZY(Result, Name, Parameters, Arguments)                        \
    Result DLL_CALLCONV Name Parameters {                                 \
        static std::atomic<void*> slot{nullptr};                          \
        return Resolved<decltype(&Name)>(slot, #Name) Arguments;          \
    }

// clang-format off
LAZY(BOOL, FreeImage_AdjustColors, (FIBITMAP *dib, double brightness, double contrast, double gamma, BOOL invert), (dib, brightness, contrast, gamma, invert))
LAZY(FIBITMAP *, FreeImage_Allocate, (int width, int height, int bpp, unsigned red_mask, unsigned green_mask, unsigned blue_mask), (width, height, bpp, red_mask, green_mask, blue_mask))
LAZY(BOOL, FreeImage_CloneMetadata, (FIBITMAP *dst, FIBITMAP *src), (dst, src))
LAZY(FIBITMAP *, FreeImage_Composite, (FIBITMAP *fg, BOOL useFileBkg, RGBQUAD *appBkColor, FIBITMAP *bg), (fg, useFileBkg, appBkColor, bg))
LAZY(FIBITMAP *, FreeImage_ConvertTo16Bits565, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertTo24Bits, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertTo32Bits, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertTo4Bits, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertTo8Bits, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertToGreyscale, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertToRGB16, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_ConvertToRGBF, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_Copy, (FIBITMAP *dib, int left, int top, int right, int bottom), (dib, left, top, right, bottom))
LAZY(FIBITMAP *, FreeImage_Dither, (FIBITMAP *dib, FREE_IMAGE_DITHER algorithm), (dib, algorithm))
LAZY(BOOL, FreeImage_FlipHorizontal, (FIBITMAP *dib), (dib))
LAZY(BOOL, FreeImage_FlipVertical, (FIBITMAP *dib), (dib))
LAZY(unsigned, FreeImage_GetBPP, (FIBITMAP *dib), (dib))
LAZY(FREE_IMAGE_COLOR_TYPE, FreeImage_GetColorType, (FIBITMAP *dib), (dib))
LAZY(unsigned, FreeImage_GetColorsUsed, (FIBITMAP *dib), (dib))
LAZY(unsigned, FreeImage_GetHeight, (FIBITMAP *dib), (dib))
LAZY(FREE_IMAGE_TYPE, FreeImage_GetImageType, (FIBITMAP *dib), (dib))
LAZY(RGBQUAD *, FreeImage_GetPalette, (FIBITMAP *dib), (dib))
LAZY(unsigned, FreeImage_GetPitch, (FIBITMAP *dib), (dib))
LAZY(BYTE *, FreeImage_GetScanLine, (FIBITMAP *dib, int scanline), (dib, scanline))
LAZY(unsigned, FreeImage_GetWidth, (FIBITMAP *dib), (dib))
LAZY(FIBITMAP *, FreeImage_LoadFromHandle, (FREE_IMAGE_FORMAT fif, FreeImageIO *io, fi_handle handle, int flags), (fif, io, handle, flags))
LAZY(BOOL, FreeImage_Paste, (FIBITMAP *dst, FIBITMAP *src, int left, int top, int alpha), (dst, src, left, top, alpha))
LAZY(FIBITMAP *, FreeImage_Rescale, (FIBITMAP *dib, int dst_width, int dst_height, FREE_IMAGE_FILTER filter), (dib, dst_width, dst_height, filter))
LAZY(FIBITMAP *, FreeImage_Rotate, (FIBITMAP *dib, double angle, const void *bkcolor), (dib, angle, bkcolor))
LAZY(FIBITMAP *, FreeImage_RotateEx, (FIBITMAP *dib, double angle, double x_shift, double y_shift, double x_origin, double y_origin, BOOL use_mask), (dib, angle, x_shift, y_shift, x_origin, y_origin, use_mask))
LAZY(BOOL, FreeImage_Save, (FREE_IMAGE_FORMAT fif, FIBITMAP *dib, const char *filename, int flags), (fif, dib, filename, flags))
LAZY(BOOL, FreeImage_SaveToHandle, (FREE_IMAGE_FORMAT fif, FIBITMAP *dib, FreeImageIO *io, fi_handle handle, int flags), (fif, dib, io, handle, flags))
LAZY(void, FreeImage_SetDotsPerMeterX, (FIBITMAP *dib, unsigned res), (dib, res))
LAZY(void, FreeImage_SetDotsPerMeterY, (FIBITMAP *dib, unsigned res), (dib, res))
LAZY(FIBITMAP *, FreeImage_Threshold, (FIBITMAP *dib, BYTE T), (dib, T))
LAZY(void, FreeImage_Unload, (FIBITMAP *dib), (dib))
// clang-format on
