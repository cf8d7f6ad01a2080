// Decodes a PCX file with the program's own reader into a whole bitmap and ends: the time and
// peak memory of the decode alone, which the thumbnail benchmark compares the thumbnail with.
// Usage: decode_only in.pcx
#include <cstdio>

#include "engine/pcx_load.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_only in.pcx\n");
        return 2;
    }
    return LoadPcxFile(argv[1]) ? 0 : 1;
}
