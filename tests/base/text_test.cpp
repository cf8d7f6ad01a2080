// Case mapping of UTF-8 names.
#include <gtest/gtest.h>

#include "base/text.h"

TEST(TextCase, MapsUnicodeLettersAndKeepsBrokenBytes) {
    const struct {
        const char* text;
        const char* upper;
        const char* lower;
        const char* title;
    } cases[] = {
        {"photo", "PHOTO", "photo", "Photo"},
        {"pHOTO 12", "PHOTO 12", "photo 12", "Photo 12"},
        {"élan", "ÉLAN", "élan", "Élan"},
        {"STRAßE", "STRAßE", "straße", "Straße"},  // ß has no single upper-case letter
        {"Ωμέγα", "ΩΜΈΓΑ", "ωμέγα", "Ωμέγα"},
        {"a\xff" "b", "A\xff" "B", "a\xff" "b", "A\xff" "b"},  // an invalid byte passes through
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(TextLower(c.text), c.lower) << c.text;
        EXPECT_EQ(TextTitle(c.text), c.title) << c.text;
    }
}

TEST(ConsoleText, EscapesWhatATerminalWouldObeyAndKeepsPrintableText) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Saving As: /tmp/out/photo.jpg", "Saving As: /tmp/out/photo.jpg"},
        {"élan Ωμέγα 日本", "élan Ωμέγα 日本"},                          // UTF-8 letters stay
        {"c:\\images\\a.pcx", "c:\\images\\a.pcx"},                      // a backslash is printable
        {"a\x1b]0;owned\x07.pcx", "a\\x1b]0;owned\\x07.pcx"},            // a title sequence
        {"tab\there\r\nline", "tab\\x09here\\x0d\\x0aline"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},                      // CSI as a C1 control
        {"latin1 caf\xe9", "latin1 caf\\xe9"},                           // not valid UTF-8
        {"cut \xe6\x97", "cut \\xe6\\x97"},                              // a sequence cut short
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleText(c.text), c.shown) << c.shown;
}
