// The conversion job: the per-run values that are not settings, one process-wide instance.
// Paths use "/"; folders end in "/".
#pragma once

#include <cstdint>
#include <string>

struct ConversionJob {
    std::string programFolder;        // folder of the running executable, ends in "/"
    std::string commandLineInput;     // the -i text, as given
    std::string inputPath;            // the input as chosen (the window's input box, or a single -i file)
    std::string currentOutputFolder;  // folder that receives the outputs; ends in "/" when a run starts
    std::int32_t randomNumber = 0;    // the next file's %rnd%, 1 to 99999
    std::int32_t counter = 0;         // the next file's %n%, starts at 1
    std::int32_t outputFormatId = 0;  // FREE_IMAGE_FORMAT used for saving
    std::string outputExtension;      // lower-case output extension, e.g. "jpg"
    std::int32_t targetDepth = 0;     // bit depth to write; 0 chooses it per picture
    std::int32_t saveFlags = 0;       // flags for the save call
    std::uint8_t automaticDepth = 0;  // the target depth is chosen per picture
    std::uint8_t consoleMode = 0;     // an input was given on the command line
    std::string debugWord;            // "DEBUG" when debug output was requested
};

extern ConversionJob Job;

// A pseudo-random whole number from 1 to 99999 (seeded once per process).
std::int32_t NewRandomNumber();
// Test hook: restarts the random numbers from a seed, so that a run's numbers can be drawn again.
void SeedRandomNumbers(std::uint32_t seed);
