// dlopen of the modules that lie beside the program, lumadex-gui.so above all. A plain conversion
// never gets here, so it pays nothing for Qt.
#include "base/gui_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "base/platform.h"

namespace {
const LumadexModule* Loaded = nullptr;
std::string LoadError;
std::once_flag Once;

void Load() {
    void* handle = OpenProgramModule("lumadex-gui.so", LoadError);
    if (!handle) return;
    using Entry = const LumadexModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "lumadex_module"));
    const LumadexModule* module = entry ? entry() : nullptr;
    if (!module || module->abi != LUMADEX_MODULE_ABI) {
        LoadError = ProgramFolder() + "lumadex-gui.so does not match this program";
        return;  // the handle stays open: unloading Qt at run time is not worth the risk
    }
    Loaded = module;
}
}  // namespace

void* OpenProgramModule(const char* fileName, std::string& error) {
    const std::string path = ProgramFolder() + fileName;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : ("cannot load " + path);
    }
    return handle;
}

const LumadexModule* LoadGuiModule() {
    std::call_once(Once, Load);
    return Loaded;
}

void UseGuiModule(const LumadexModule* module) {
    std::call_once(Once, [] {});
    Loaded = module;
}

const char* GuiModuleError() { return LoadError.c_str(); }

void ReportMissingWindowModule() {
    std::fprintf(stderr, "lumadex: window mode is not available (%s); use -i FILE to convert from the console\n",
                 LoadError.c_str());
}
