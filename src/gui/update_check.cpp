// The update check: the interval, the question, the request and the three outcomes.
#include "gui/update_check.h"

#include <QDateTime>

#include <cstdint>

#include "base/identity.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "gui/update_fetch.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {

// Looks up each message under the "Msg" group of the interface texts.
QString Text(const char* key) { return QString::fromStdString(GetText("Msg", key)); }

// Stored dates count seconds of local wall-clock time, so calendar days are added in UTC terms.
std::int64_t AddCalendarDays(std::int64_t seconds, int days) {
    // Treating the seconds as UTC makes each day exactly 86400 seconds with no daylight-saving
    // shift, so 7 days always adds 604800.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).addDays(days).toSecsSinceEpoch();
}

}  // namespace

// Codes 0, 1, 3 and 4 give 1, 7, 90 and 180 days, and 5 gives 0 for never. Every other code, 2 and
// unknown ones included, falls to 30.
int UpdateIntervalDays(int range) {
    switch (range) {
    case 0: return 1;
    case 1: return 7;
    case 3: return 90;
    case 4: return 180;
    case 5: return 0;
    default: return 30;
    }
}

QString UpdateFileAddress() {
    // A non-empty environment value replaces the whole address, site and path alike.
    const QString replaced = qEnvironmentVariable("LUMADEX_UPDATE_URL");
    if (!replaced.isEmpty()) return replaced;
    QString site = QString::fromLatin1(MakerWebsite);
    // The request is plain HTTP.
    if (site.startsWith("https://")) site.replace(0, 8, "http://");
    return site + "/files/lumadex.dat";
}

// Digits are read only while the value is below 1000000000. So "  +123abc" gives 123, "-7" gives
// -7, and "abc" or "" gives 0.
int LeadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000000; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return static_cast<int>(negative ? -value : value);
}

void MaybeCheckForUpdates() {
    const int days = UpdateIntervalDays(Settings.general.updateRange);
    // Interval code 5 yields 0 days, so no automatic offer is ever made.
    if (days == 0) return;
    // The offer comes only when now is strictly later than the stored date plus the interval,
    // counted in calendar days.
    if (LocalNow() <= AddCalendarDays(Settings.general.updateDate, days)) return;
    if (AskQuestion(Text("Check for Updates"), Text("Ask check for updates"))) CheckForUpdates();
    // The date is stored after a yes or a no alike, so the next offer waits a full interval either
    // way.
    Settings.general.updateDate = LocalNow();
}

void CheckForUpdates() {
    // Only the first three characters of the reply body reach LeadingInteger. A failed fetch gives
    // empty text, which reads as 0.
    const int latest = LeadingInteger(FetchUpdateNumber(UpdateFileAddress(), QString::fromStdString(MakeTitle())));
    // A value of 0 covers both no reply at all and a body that starts without digits; both are
    // reported as connection problems.
    if (latest == 0) {
        ShowError(Text("Internet connection problems"));
    } else if (latest <= VersionNumber) {
        ShowInfo(Text("No Update"), Text("No Update Text"));
    } else if (AskQuestion(Text("New Update"), Text("New Update Text"))) {
        // The homepage opens only when the user agrees to the new-version question.
        OpenWithShell(HomepageAddress());
    }
}
