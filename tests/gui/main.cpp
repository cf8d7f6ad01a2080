// The window tests' entry: one application on the off-screen platform for every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/startup.h"
#include "base/gui_module.h"
#include "base/module_interface.h"
#include "gui/accessibility.h"
#include "gui/dialogs.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InstallAccessibleNames();
    CreateStartupTables();
    // Drawing calls of the engine reach these same objects instead of loading the module.
    UseGuiModule(lumadex_module());
    return RUN_ALL_TESTS();
}
