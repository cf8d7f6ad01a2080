// ShowUninstallPrompt: a small window with a ticked check box and Next. Next opens the
// uninstall page when the box is ticked; the close box opens nothing.
#include "gui/uninstall_prompt.h"

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QString>

#include "base/identity.h"
#include "gui/dialogs.h"
#include "gui/whole_check_box.h"
#include "settings/texts.h"

namespace {
// Looks up each label of the prompt under the "Uninstall" group of the interface texts.
QString Text(const char* key) { return QString::fromStdString(GetText("Uninstall", key)); }
}  // namespace

// Appends a fixed page path to MakerWebsite; this is the address the Next handler opens when the
// box is ticked.
QString UninstallPageAddress() { return QString::fromLatin1(MakerWebsite) + "/lumadex/uninstall.html"; }

UninstallPromptParts BuildUninstallPrompt() {
    UninstallPromptParts prompt;
    // The dialog has no parent, so nothing removes it on its own; ShowUninstallPrompt deletes it
    // after the run, and the flags give it a title bar and a close box only.
    auto* window = prompt.window = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName("UninstallPrompt");
    window->setWindowTitle(Text("Title"));
    window->setFixedSize(300, 100);
    // The 300 by 100 rectangle is centred on the primary screen's free area: for a free area at
    // 0,0 of 1920 by 1040 the centre is 959,519, so the top left becomes 810,470. Without a
    // primary screen it stays at 0,0.
    QRect area(0, 0, 300, 100);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) area.moveCenter(screen->availableGeometry().center());
    window->move(area.topLeft());

    prompt.visitPage = new QCheckBox(Text("Uninstall Text"), window);
    prompt.visitPage->setGeometry(30, 20, 250, 20);
    // Widens the click area to the whole 250 by 20 rectangle, so a click on the label toggles the
    // box.
    MakeWholeCheckBox(prompt.visitPage);
    prompt.visitPage->setChecked(true);

    prompt.next = new QPushButton(Text("Next"), window);
    prompt.next->setGeometry(200, 60, 80, 25);
    // As the default button, Next also answers Enter.
    prompt.next->setDefault(true);
    QWidget::setTabOrder(prompt.visitPage, prompt.next);

    // The lambda keeps the two raw pointers rather than a copy of the parts. Both belong to the
    // window, and the connection is tied to the window, so it cannot outlive them.
    QCheckBox* visitPage = prompt.visitPage;
    QObject::connect(prompt.next, &QPushButton::clicked, window, [window, visitPage] {
        if (visitPage->isChecked()) OpenWithShell(UninstallPageAddress());
        // accept ends the exec in RunUninstallPrompt. The close box ends it without reaching this
        // handler, so no page is opened.
        window->accept();
    });
    return prompt;
}

void RunUninstallPrompt(const UninstallPromptParts& prompt) {
    prompt.window->show();
    prompt.window->activateWindow();
    prompt.visitPage->setFocus();
    // exec runs a local event loop and returns only once the dialog is accepted or closed.
    prompt.window->exec();
}

void ShowUninstallPrompt() {
    const UninstallPromptParts prompt = BuildUninstallPrompt();
    RunUninstallPrompt(prompt);
    // Deleting the window also deletes the check box and the button, which are its children.
    delete prompt.window;
}
