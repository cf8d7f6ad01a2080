// The input and output format lists.
#include "settings/format_lists.h"

std::vector<std::string> InputFormatList;
std::vector<std::string> OutputFormatList;

void CreateFormatLists() {
    InputFormatList = {"pcx"};
    OutputFormatList = {"jpg"};
}
