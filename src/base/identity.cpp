// Version text and title.
#include "base/identity.h"

std::string MakeVersionText(int version) {
    std::string digits = std::to_string(version);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        text += digits[i];
        // A dot follows only the first two digits, so 1234 gives "1.2.34".
        if (i < 2 && i + 1 < digits.size()) text += '.';
    }
    // A last digit 0 keeps only the first three characters, so "2.7.0" becomes "2.7".
    if (!text.empty() && text.back() == '0') text.resize(3);
    return text;
}

std::string MakeTitle() { return std::string(ProductTitle) + " " + MakeVersionText(VersionNumber); }
