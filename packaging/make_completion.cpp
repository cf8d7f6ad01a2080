// Build-time tool: writes the bash completion script of the program from what the program itself
// knows, so that the script cannot fall behind it:
// - every option of the help text (read from `lumadex -h`), in its short and long forms;
// - every advanced option of the option table, with the keywords its value takes (from the
//   keyword tables), flags without "=";
// - the output formats of -c, and the input formats for the files that -i completes (PCX
//   files, folders and list files); -o completes folders, option values named FILE files.
// The script needs bash alone (no completion package): it joins the "--name" "=" "value" words
// that bash splits at "=" by itself.
//
//   make_completion <lumadex executable> <output file>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help_text.h"

#include "base/text.h"
#include "cli/options.h"
#include "settings/format_lists.h"
#include "settings/keywords.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "make_completion: " << why << "\n";
    std::exit(1);
}

// How the value of an option is completed.
enum class ValueKind { None, Inputs, Folder, File, Words, Free };

struct CompletedOption {
    ValueKind kind = ValueKind::None;
    std::set<std::string> words;  // for ValueKind::Words
};

// Advanced options whose text value is a file to pick.
const std::set<std::string> kFileValues = {"--WM-IMAGE"};

// The words of a keyword table in code order (tables whose codes each have one word).
std::vector<std::string> TableWords(int table) {
    std::vector<std::string> words;
    for (int code = 0;; ++code) {
        const std::string word = KeywordForCode(table, code);
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

// A case-insensitive glob for an extension: "pcx" gives "*.[pP][cC][xX]".
std::string ExtensionGlob(const std::string& extension) {
    std::string glob = "*.";
    for (char c : extension) {
        const std::string lower = AsciiLower(std::string(1, c)), upper = AsciiUpper(std::string(1, c));
        glob += lower == upper ? lower : "[" + lower + upper + "]";
    }
    return glob;
}

std::string Joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// A bash case pattern of names: "-o|--output".
std::string Pattern(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : "|") + name;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: make_completion <lumadex executable> <output file>");
    Help help;
    try {
        help = ParseHelp(ReadHelp(argv[1]));
    } catch (const std::runtime_error& error) {
        Fail(error.what());
    }
    CreateFormatLists();

    // Every option name as it is typed, and how its value is completed. The names of the
    // advanced options are matched in any case by the program; they are offered in lower case.
    std::map<std::string, CompletedOption> attached;  // --name=VALUE
    std::map<std::string, CompletedOption> separate;  // -x VALUE
    std::set<std::string> flags;                      // no value
    for (const std::string& section : help.sectionOrder) {
        const auto options = help.sections.find(section);
        if (options == help.sections.end()) continue;
        for (const HelpOption& option : options->second)
            for (const HelpForm& form : SplitForms(option.forms)) {
                if (form.name.size() < 2 || form.name[0] != '-') continue;
                CompletedOption completed;
                const std::string upper = AsciiUpper(form.name);
                if (form.name.find_first_of("?*[") != std::string::npos) continue;  // -? is -h
                if (form.value.empty()) {
                    flags.insert(form.name);
                    continue;
                }
                if (upper == "-I" || upper == "--INPUT") completed.kind = ValueKind::Inputs;
                else if (upper == "-O" || upper == "--OUTPUT") completed.kind = ValueKind::Folder;
                else if (upper == "-C" || upper == "--CONVERSION")
                    completed = {ValueKind::Words, {OutputFormatList.begin(), OutputFormatList.end()}};
                else if (form.value == "FILE") completed.kind = ValueKind::File;
                else completed.kind = ValueKind::Free;
                (form.attached ? attached : separate)[form.name] = completed;
            }
    }
    for (const AdvancedOption& option : AdvancedOptions()) {
        if (option.place == OptionPlace::ProfileOnly) continue;
        const std::string name = AsciiLower(option.name);
        if (option.form == OptionForm::Flag) {
            flags.insert(name);
            continue;
        }
        CompletedOption completed{ValueKind::Free, {}};
        if (option.form == OptionForm::Keyword) {
            const std::vector<std::string> words = TableWords(option.table);
            if (!words.empty()) completed = {ValueKind::Words, {words.begin(), words.end()}};
        } else if (kFileValues.count(option.name)) {
            completed.kind = ValueKind::File;
        }
        if (!attached.count(name)) attached[name] = completed;
    }
    for (const char* name : {"-i", "-o"})
        if (!separate.count(name)) Fail(std::string("the help text has no ") + name);
    for (const char* name : {"--input", "--jpg-quality"})
        if (!attached.count(name)) Fail(std::string("the help text and the option table have no ") + name);

    // The extensions -i completes: the input formats and the list files.
    std::vector<std::string> inputGlobs;
    for (const std::string& extension : InputFormatList) inputGlobs.push_back(ExtensionGlob(extension));
    inputGlobs.push_back(ExtensionGlob("txt"));
    inputGlobs.push_back(ExtensionGlob("lst"));

    std::set<std::string> names = flags;
    for (const auto& [name, completed] : attached) names.insert(name + "=");
    for (const auto& [name, completed] : separate) names.insert(name);

    std::ostringstream out;
    out << "# bash completion for " << help.program
        << ", generated by make_completion from the program's help text and option table.\n"
           "\n"
           "# Files of the given globs and folders, with file-name quoting.\n"
           "_" << help.program << "_files() {\n"
           "    local cur=$1 glob\n"
           "    shift\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    mapfile -t -O \"${#COMPREPLY[@]}\" COMPREPLY < <(compgen -d -- \"$cur\")\n"
           "    for glob in \"$@\"; do\n"
           "        mapfile -t -O \"${#COMPREPLY[@]}\" COMPREPLY < <(compgen -f -X \"!$glob\" -- \"$cur\")\n"
           "    done\n"
           "}\n"
           "\n"
           "# Completes the value of an option: _" << help.program << "_value <option> <value typed so far>.\n"
           "_" << help.program << "_value() {\n"
           "    local option=$1 cur=$2\n"
           "    case $option in\n";
    auto valueCases = [&](ValueKind kind, const char* action) {
        std::vector<std::string> matched;
        for (const auto* table : {&attached, &separate})
            for (const auto& [name, completed] : *table)
                if (completed.kind == kind) matched.push_back(name);
        if (!matched.empty()) out << "        " << Pattern(matched) << ") " << action << " ;;\n";
    };
    std::string inputAction = "_" + help.program + "_files \"$cur\"";
    for (const std::string& glob : inputGlobs) inputAction += " '" + glob + "'";
    valueCases(ValueKind::Inputs, inputAction.c_str());
    valueCases(ValueKind::Folder, ("_" + help.program + "_files \"$cur\"").c_str());
    valueCases(ValueKind::File, ("_" + help.program + "_files \"$cur\" '*'").c_str());
    std::map<std::string, std::vector<std::string>> byWords;  // one case per list of words
    for (const auto* table : {&attached, &separate})
        for (const auto& [name, completed] : *table)
            if (completed.kind == ValueKind::Words) byWords[Joined(completed.words)].push_back(name);
    for (const auto& [words, optionNames] : byWords)
        out << "        " << Pattern(optionNames) << ") mapfile -t COMPREPLY < <(compgen -W '" << words
            << "' -- \"${cur,,}\") ;;\n";
    out << "    esac\n"
           "}\n"
           "\n"
           "_" << help.program << "() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev= before= option\n"
           "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    COMPREPLY=()\n"
           "    # --name=value: bash gives \"--name\" \"=\" \"value\" while \"=\" breaks words, else one word.\n"
           "    if [[ $cur == = && $prev == --* ]]; then\n"
           "        _" << help.program << "_value \"${prev,,}\" \"\"\n"
           "        return\n"
           "    elif [[ $prev == = && $before == --* ]]; then\n"
           "        _" << help.program << "_value \"${before,,}\" \"$cur\"\n"
           "        return\n"
           "    elif [[ $cur == --*=* ]]; then\n"
           "        option=${cur%%=*}\n"
           "        _" << help.program << "_value \"${option,,}\" \"${cur#*=}\"\n"
           "        local i\n"
           "        for i in \"${!COMPREPLY[@]}\"; do COMPREPLY[i]=\"$option=${COMPREPLY[i]}\"; done\n"
           "        return\n"
           "    fi\n"
           "    if [[ $cur == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W '" << Joined(names) << "' -- \"$cur\")\n"
           "        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
           "        return\n"
           "    fi\n"
           "    case $prev in\n"
           "        " << Pattern([&] {
               std::vector<std::string> list;
               for (const auto& [name, completed] : separate) list.push_back(name);
               return list;
           }()) << ")\n"
           "            _" << help.program << "_value \"$prev\" \"$cur\"\n"
           "            return ;;\n"
           "    esac\n"
           "    # The paths after -i, up to the next option, are all inputs; so is a PCX file alone.\n"
           "    local i\n"
           "    for ((i = COMP_CWORD - 1; i > 0; i--)); do\n"
           "        case ${COMP_WORDS[i]} in\n"
           "            -i|--input) _" << help.program << "_value -i \"$cur\"; return ;;\n"
           "            -) ;;\n"
           "            -*|=) break ;;\n"
           "        esac\n"
           "    done\n"
           "    _" << help.program << "_value -i \"$cur\"\n"
           "}\n"
           "complete -F _" << help.program << " " << help.program << "\n";

    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file.flush()) Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
