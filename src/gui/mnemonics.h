// Keyboard mnemonics of menu texts: Alt and the underlined letter open a menu of the menu bar,
// the letter alone picks an item of an open menu.
#pragma once

#include <QString>

// The text with "&" before its mnemonic letter: the first letter that starts a word and is not in
// `taken`, else the first letter not in `taken`; the letter (lower-cased) is added to `taken`.
// An "&" of the text itself is doubled, so that it shows as it is. Without a free letter the text
// gets no mnemonic.
QString WithMnemonic(const QString& text, QString& taken);
