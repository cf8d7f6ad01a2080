// Reads and splits the program's help text for the build-time tools (manual page, completion).
#include "help_text.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/text.h"

// Runs the program with -h in a child process whose standard output is a pipe, reads everything it
// prints, waits for it to end and removes its runtime folder; the output is returned split at
// newlines, without them, and a last line without a newline is kept.
std::vector<std::string> ReadHelp(const std::string& program) {
    // A runtime folder of its own, so that a copy running on the desktop does not stop the
    // program at the single-instance guard.
    char folder[] = "/tmp/lumadex-help-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so folder then holds the real path that setenv and
    // remove_all use.
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a temporary folder");
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + program);
    if (child == 0) {
        // Both pipe ends are closed once stdout points at the write end, so the parent sees end of
        // file as soon as the child exits.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("XDG_RUNTIME_DIR", folder, 1);
        execl(program.c_str(), program.c_str(), "-h", static_cast<char*>(nullptr));
        // execl returns only when the program could not be started; exit status 127 then fails the
        // check after waitpid.
        _exit(127);
    }
    // Without closing its own write end the parent's read loop would never see end of file.
    close(fds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    // Waiting before remove_all keeps the folder in place while the child may still use it.
    waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " -h did not end normally");
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sorts each non-blank line into a usage line, an unindented heading ending in ':', an option line
// starting with '-' under a heading, a continuation indented exactly to the last description's
// column, or anything else, which ends the continuation.
Help ParseHelp(const std::vector<std::string>& lines) {
    Help help;
    std::string section;
    std::size_t textColumn = 0;  // where the last option's description starts; 0: no option yet
    for (const std::string& line : lines) {
        const std::string trimmed = TrimChars(line, " ");
        if (trimmed.empty()) continue;
        const std::size_t indent = line.find_first_not_of(' ');
        if (trimmed.rfind("Usage: ", 0) == 0) {
            const std::string rest = trimmed.substr(7);
            const auto blank = rest.find(' ');
            help.program = rest.substr(0, blank);
            help.usage = blank == std::string::npos ? "" : rest.substr(blank + 1);
        } else if (indent == 0 && trimmed.back() == ':') {
            section = trimmed.substr(0, trimmed.size() - 1);
            help.sectionOrder.push_back(section);
            textColumn = 0;
        } else if (trimmed[0] == '-' && !section.empty()) {
            // Two blanks part the forms from the description; the single blanks inside "-i FILE,
            // --input=FILE" stay in the forms.
            const auto gap = trimmed.find("  ");
            if (gap == std::string::npos) throw std::runtime_error("help line without a description: " + trimmed);
            const std::string text = TrimChars(trimmed.substr(gap), " ");
            help.sections[section].push_back({trimmed.substr(0, gap), text});
            // Column of the description in the untrimmed line, which a continuation line must
            // start at exactly.
            textColumn = line.rfind(text);
        } else if (textColumn != 0 && indent == textColumn) {
            help.sections[section].back().text += " " + trimmed;  // the description goes on
        } else {
            textColumn = 0;  // the help's short examples and notes
        }
    }
    if (help.program.empty()) throw std::runtime_error("the help text has no usage line");
    if (help.sectionOrder.empty()) throw std::runtime_error("the help text has no options");
    return help;
}

std::vector<HelpForm> SplitForms(const std::string& forms) {
    std::vector<HelpForm> result;
    std::size_t start = 0;
    // "<=" also splits a text that ends in ", " and gives its empty last form.
    while (start <= forms.size()) {
        const auto comma = forms.find(", ", start);
        const std::string form = forms.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        HelpForm split;
        const auto equals = form.find('=');
        const auto blank = form.find(' ');
        // '=' is tested before the blank, so "--x=A B" gives name "--x", value "A B", attached.
        if (equals != std::string::npos) {
            split = {form.substr(0, equals), form.substr(equals + 1), true};
        } else if (blank != std::string::npos) {
            split = {form.substr(0, blank), form.substr(blank + 1), false};
        } else {
            split.name = form;
        }
        result.push_back(split);
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    return result;
}
