// One file's conversion: the values the pipeline reads and writes for a single picture. Every
// conversion, on whichever thread it runs, has a record of its own; the run-wide values (output
// folder, format, save flags) stay in the conversion job, read-only while pictures convert.
#pragma once

#include <cstdint>
#include <string>

#include "engine/job.h"
#include "settings/settings.h"

struct FileWork {
    const ConversionSettings* settings = &Settings;  // read-only while the file converts
    const ConversionJob* job = &Job;  // output extension and folder; a preview brings its own copy
    std::string inputPath;            // full path of the picture
    std::string relativeSubfolder;    // sub-folder below the folder it was added from, or empty
    std::string outputFolder;         // folder that receives the output (ends in "/"); empty: the job's
    std::string outputPath;           // the output's full path once named
    std::int32_t counter = 0;         // %n% of this file
    std::int32_t randomNumber = 0;    // %rnd% of this file
    std::int32_t sourceDepth = 0;     // bit depth as loaded
    std::int32_t sourceWidth = 0, sourceHeight = 0;  // size as loaded
    std::int32_t targetDepth = 0;     // bit depth written (chosen per picture when automatic)
    std::int32_t namingWidth = 0, namingHeight = 0;  // picture size the naming tokens report
};

// A record for the path with the job's current counter, random number and target depth.
FileWork FileWorkFromJob(const std::string& inputPath);
