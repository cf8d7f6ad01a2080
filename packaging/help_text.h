// The program's help text as the build-time tools read it: `lumadex -h` run in a private
// runtime folder, split into its usage line and its sections of options.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct HelpOption {
    std::string forms;  // "-i FILE, --input=FILE"
    std::string text;   // the description, its continuation lines joined with blanks
};

struct Help {
    std::string program;
    std::string usage;  // after the program name
    std::map<std::string, std::vector<HelpOption>> sections;  // "Options", "Advanced options", ...
    std::vector<std::string> sectionOrder;  // every section, also those that hold no option
};

// One form of an option: "--jobs=N" gives name "--jobs", value "N", attached; "-j N" gives
// name "-j", value "N"; "-h" gives name "-h" and no value.
struct HelpForm {
    std::string name;
    std::string value;
    bool attached = false;  // the value follows "=" in the same parameter
};

// Both throw std::runtime_error with the reason when the text cannot be had or read.
std::vector<std::string> ReadHelp(const std::string& program);
Help ParseHelp(const std::vector<std::string>& lines);

// The forms of "-j N, --jobs=N", in their order.
std::vector<HelpForm> SplitForms(const std::string& forms);
