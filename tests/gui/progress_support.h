// Running a conversion from the main window in a test: the progress window's own loop runs, a
// script looks at it every millisecond, and OK is clicked once it is enabled.
#pragma once

#include <QString>

#include <functional>
#include <string>

// What the progress window and the main window showed when OK became enabled.
struct ProgressEnd {
    bool opened = false;  // a progress window was seen at all
    QString title;
    QString label;
    int barValue = -1;
    int barMaximum = -1;
    QString status;
    bool mainWindowEnabled = true;  // while the result was on show
};

// Puts a path into the input box and a folder as the only entry of the output folder list.
void SetConversionFields(const std::string& input, const std::string& folder);

// Runs command 14. While the progress window is open, `during` is called about every millisecond
// until it returns true; then the window is dismissed with OK as soon as OK is enabled.
ProgressEnd ConvertFromWindow(const std::function<bool()>& during = {});

// Waits until the condition holds, at most the given time; true when it held.
bool Eventually(const std::function<bool()>& condition, int milliseconds = 10000);
