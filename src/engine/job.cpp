// The conversion job and the naming random numbers.
#include "engine/job.h"

#include <random>

#include "engine/file_work.h"

ConversionJob Job;

std::int32_t NewRandomNumber() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(1, 99999)(generator);
}

FileWork FileWorkFromJob(const std::string& inputPath) {
    FileWork file;
    file.inputPath = inputPath;
    file.counter = Job.counter;
    file.randomNumber = Job.randomNumber;
    file.targetDepth = Job.automaticDepth ? 0 : Job.targetDepth;
    return file;
}
