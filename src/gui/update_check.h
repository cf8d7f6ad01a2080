// Asking the web site for the latest version number.
#pragma once

#include <QString>

// The automatic check at start, when the interval of General/Update Range has passed since
// General/Update Date: asks first, and stores now as the date after either answer.
void MaybeCheckForUpdates();
// The manual check (command 23): fetches the number and tells the user; never touches the date.
void CheckForUpdates();

// Days between automatic offers for an interval code; 0 for code 5 (never).
int UpdateIntervalDays(int range);
// The update file's address: LUMADEX_UPDATE_URL when set, else the web site's file.
QString UpdateFileAddress();
// The leading decimal integer of a text: blanks skipped, a sign allowed, 0 without digits.
int LeadingInteger(const QString& text);
