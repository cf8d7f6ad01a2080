// The file-converter search window (window 6): two extensions turned into a search page of the
// web site.
#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;

// The parts of the open window; all null while it is closed.
struct CustomConverterParts {
    QDialog* window = nullptr;
    QLineEdit* fromBox = nullptr;    // control 348
    QLineEdit* toBox = nullptr;      // control 350
    QPushButton* search = nullptr;   // control 351, the default button
};
extern CustomConverterParts CustomConverterWindow;

// Builds the window with empty boxes, shows it, disables the main window and returns at once.
void OpenCustomConverterWindow();
// Search (button 351, also Return): warns and keeps the window when an extension is empty,
// otherwise hides the window, opens the search page and closes the window.
void SearchForConverter();
// Closes the window and enables the main window (Escape, the close box); nothing when closed.
void CloseCustomConverterWindow();

// Keeps only the characters 0-9, A-Z and a-z of a text, in order.
QString CleanExtension(const QString& text);
// An extension as typed turned into its search form: lower case, the first 12 characters, cleaned.
QString SearchExtension(const QString& typed);
// The search page for two cleaned extensions: <web site>/find/FROM-TO/.
QString ConverterSearchAddress(const QString& from, const QString& to);
