// The module's entry table: window mode, the screenshot mode, the uninstall prompt and the
// drawing procedures the engine asks for.
#include "base/module_interface.h"
#include "gui/drawing/drawing_parts.h"
#include "gui/screenshots.h"
#include "gui/uninstall_prompt.h"
#include "gui/window_mode.h"

namespace {

void RunScreenshots(const char* folder) {
    if (!StartWindowApplication()) return;
    LoadInterfaceImages();
    MakeScreenshots(folder ? folder : "");
}

void RunUninstallPrompt() {
    if (!StartWindowApplication()) return;
    ShowUninstallPrompt();
}

const LumadexModule Module = {
    LUMADEX_MODULE_ABI, RunWindowMode,     RunScreenshots, RunUninstallPrompt, StartDrawing,
    FillWatermarkFontSlot, EmptyWatermarkFontSlot, DrawFrameRegion, DrawTextStamp, DrawPictureStamp,
    FreeCanvas,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LumadexModule* lumadex_module(void) { return &Module; }
