// Output file naming: token values, mask expansion and the output path.
#include "engine/naming.h"
#include "base/text.h"

#include <ctime>

#include "engine/job.h"
#include "settings/settings.h"

namespace {

// The input's file name without folder and without its last extension.
std::string InputBaseName(const FileWork& file) {
    // With no slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept:
    // "a/b.c.pcx" gives "b.c.pcx".
    std::string name = file.inputPath.substr(file.inputPath.rfind('/') + 1);
    const auto dot = name.rfind('.');
    // Only the last extension goes: "b.c.pcx" becomes "b.c", and ".pcx" becomes empty.
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    // Only one digit gets a leading zero: 7 gives "07", while 12 stays "12".
    return text.size() < 2 ? "0" + text : text;
}

std::tm LocalClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Each time token reads the clock again, so the tokens of one mask may see different seconds.
    localtime_r(&now, &local);
    return local;
}

std::string TokenValue(const std::string& token, const FileWork& file) {
    if (token == "%filename%") return InputBaseName(file);
    if (token == "%filename[u]%") return TextUpper(InputBaseName(file));
    if (token == "%filename[l]%") return TextLower(InputBaseName(file));
    if (token == "%filename[t]%") return TextTitle(InputBaseName(file));
    if (token == "%ext%") return file.job->outputExtension;
    if (token == "%ext[u]%") return TextUpper(file.job->outputExtension);
    if (token == "%ext[t]%") return TextTitle(file.job->outputExtension);
    if (token == "%yyyy%") return std::to_string(LocalClock().tm_year + 1900);
    if (token == "%mm%") return TwoDigits(LocalClock().tm_mon + 1);
    if (token == "%dd%") return TwoDigits(LocalClock().tm_mday);
    if (token == "%hh%") return TwoDigits(LocalClock().tm_hour);
    if (token == "%ii%") return TwoDigits(LocalClock().tm_min);
    if (token == "%ss%") return TwoDigits(LocalClock().tm_sec);
    if (token == "%bpp%") return std::to_string(file.targetDepth);
    if (token == "%width%") return std::to_string(file.namingWidth);
    if (token == "%height%") return std::to_string(file.namingHeight);
    if (token == "%rnd%") return PadToFive(file.randomNumber);
    if (token == "%n%") return PadToFive(file.counter);
    return "";
}

}  // namespace

std::string PadToFive(long long number) {
    std::string text = std::to_string(number);
    // Short numbers are padded and long ones cut: 42 gives "00042", and 123456 gives "12345".
    if (text.size() < 5) return std::string(5 - text.size(), '0') + text;
    return text.substr(0, 5);
}

std::string ExpandToken(const std::string& text, const std::string& token, const FileWork& file) {
    // An empty token would be found at every position without the search moving on, so the text
    // comes back unchanged.
    if (token.empty()) return text;
    // ASCII lower-casing keeps every byte in place, so positions in the folded copy are
    // positions in the text.
    const std::string folded = AsciiLower(text);
    const std::string wanted = AsciiLower(token);
    std::size_t at = folded.find(wanted);
    if (at == std::string::npos) return text;
    // TokenValue compares lower-case names only, so the folded token is passed, and the value is
    // computed once for all matches.
    const std::string value = TokenValue(wanted, file);
    std::string result;
    std::size_t from = 0;
    // Searching resumes after each match in the folded original, so a value just inserted is never
    // matched again by this token.
    for (; at != std::string::npos; at = folded.find(wanted, from)) {
        result.append(text, from, at - from);
        result += value;
        from = at + wanted.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string ExpandMask(const std::string& mask, const FileWork& file) {
    // Lower-casing first lets the lower-case tokens match with a plain find; values inserted later
    // keep their own case, as with "%filename[u]%".
    std::string name = TextLower(mask);
    if (name.empty()) name = DefaultFilenameMask;
    // Values inserted by one token are searched by the tokens after it.
    for (const char* token : NamingTokens)
        if (name.find(token) != std::string::npos) name = ExpandToken(name, token, file);
    return name;
}

std::string OutputFolderOf(const FileWork& file) {
    return file.outputFolder.empty() ? file.job->currentOutputFolder : file.outputFolder;
}

std::string BuildOutputPath(const FileWork& file) {
    std::string path = OutputFolderOf(file);
    const auto& advanced = file.settings->advanced;
    // Only a keepSubfolders of exactly 1 adds the relative sub-folder; any other value leaves the
    // path at the output folder.
    if (advanced.keepSubfolders == 1) path += file.relativeSubfolder;
    return path + ExpandMask(advanced.filenameMask, file);
}
