// The uninstall prompt (-U): a small window with a ticked check box and Next.
#pragma once

#include <QString>

class QCheckBox;
class QDialog;
class QPushButton;

struct UninstallPromptParts {
    QDialog* window = nullptr;
    QCheckBox* visitPage = nullptr;
    QPushButton* next = nullptr;
};

// Builds the prompt, centred on the screen and not yet shown; the caller owns the window.
UninstallPromptParts BuildUninstallPrompt();
// Shows the prompt and waits until Next or the close box ends it.
void RunUninstallPrompt(const UninstallPromptParts& prompt);
// The address Next opens when the box is ticked.
QString UninstallPageAddress();
// Builds, runs and removes the prompt.
void ShowUninstallPrompt();
