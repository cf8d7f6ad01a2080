// The file-converter search: two extensions turned into a search page of the web site.
#include "gui/custom_converter_window.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/identity.h"
#include "gui/child_window.h"
#include "gui/dialogs.h"
#include "gui/ui_text.h"
#include "settings/texts.h"

CustomConverterParts CustomConverterWindow;

namespace {

constexpr int kExtensionLength = 12;

// The caption is the box's buddy, so its mnemonic moves the focus to the box, and screen readers
// name the box after the caption.
QLineEdit* MakeExtensionBox(QDialog* window, const char* captionKey, QRect captionRect, QRect boxRect) {
    auto* caption = new QLabel(UiText("Custom-Converter", captionKey), window);
    caption->setGeometry(captionRect);
    auto* box = new QLineEdit(window);
    box->setGeometry(boxRect);
    caption->setBuddy(box);
    box->setAccessibleName(caption->text());
    return box;
}

}  // namespace

// Only ASCII letters and digits pass; dots, spaces and any other character are dropped, so an
// empty or all-punctuation text gives an empty result.
QString CleanExtension(const QString& text) {
    QString clean;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) clean += c;
    }
    return clean;
}

// Truncation happens before cleaning: " .JPG" becomes "jpg", but eleven dots followed by "png" are
// cut to the eleven dots and "p", and so become "p".
QString SearchExtension(const QString& typed) { return CleanExtension(typed.toLower().left(kExtensionLength)); }

QString ConverterSearchAddress(const QString& from, const QString& to) {
    return QString::fromLatin1(MakerWebsite) + "/find/" + from + "-" + to + "/";
}

void OpenCustomConverterWindow() {
    // Only one window exists at a time; a second request brings the open one forward instead of
    // building another.
    if (CustomConverterWindow.window) {
        CustomConverterWindow.window->activateWindow();
        return;
    }
    CustomConverterParts& c = CustomConverterWindow;
    QDialog* window = c.window = MakeChildWindow(UiText("Custom-Converter", "Title"), 370, 60);
    window->setObjectName("CustomConverterWindow");
    c.fromBox = MakeExtensionBox(window, "From", QRect(10, 23, 40, 20), QRect(50, 20, 80, 20));
    c.toBox = MakeExtensionBox(window, "To", QRect(150, 23, 30, 20), QRect(180, 20, 80, 20));
    c.search = new QPushButton(UiText("Custom-Converter", "Search"), window);
    c.search->setGeometry(280, 18, 80, 25);
    c.search->setDefault(true);
    QObject::connect(c.search, &QPushButton::clicked, window, [] { SearchForConverter(); });
    QWidget::setTabOrder(c.fromBox, c.toBox);
    QWidget::setTabOrder(c.toBox, c.search);
    // Escape and the close box reject the dialog; a search accepts it. Both end here.
    QObject::connect(window, &QDialog::finished, [] { CloseCustomConverterWindow(); });
    ShowChildWindow(window);
    // The focus is set after ShowChildWindow, which re-enables the window and activates it.
    c.fromBox->setFocus();
}

void SearchForConverter() {
    CustomConverterParts& c = CustomConverterWindow;
    if (!c.window) return;
    const QString from = SearchExtension(c.fromBox->text());
    const QString to = SearchExtension(c.toBox->text());
    if (from.isEmpty() || to.isEmpty()) {
        ShowWarning(UiText("Msg", "Empty extensions"));
        return;
    }
    c.window->hide();
    OpenWithShell(ConverterSearchAddress(from, to));
    CloseCustomConverterWindow();
}

void CloseCustomConverterWindow() {
    QDialog* window = CustomConverterWindow.window;
    if (!window) return;
    // The parts are cleared before disposal, so a later call, such as the one from the finished
    // signal, returns at once, and OpenCustomConverterWindow builds a fresh window even while the
    // old one awaits deletion.
    CustomConverterWindow = CustomConverterParts{};
    DisposeChildWindow(window);
}
