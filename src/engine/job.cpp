// The conversion job and the naming random numbers.
#include "engine/job.h"

#include <mutex>
#include <random>

#include "engine/file_work.h"

// The one process-wide job; FileWorkFromJob copies its counter and random number into each file.
ConversionJob Job;

namespace {
std::mutex GeneratorMutex;
// Seeded from random_device on the first call only; callers hold GeneratorMutex because drawing
// and reseeding both change its state.
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

std::int32_t NewRandomNumber() {
    std::lock_guard lock(GeneratorMutex);
    return std::uniform_int_distribution<std::int32_t>(1, 99999)(Generator());
}

void SeedRandomNumbers(std::uint32_t seed) {
    std::lock_guard lock(GeneratorMutex);
    Generator().seed(seed);
}

FileWork FileWorkFromJob(const std::string& inputPath) {
    FileWork file;
    file.inputPath = inputPath;
    file.counter = Job.counter;
    file.randomNumber = Job.randomNumber;
    // A depth of zero makes ConvertToOutputDepth choose the depth per picture.
    file.targetDepth = Job.automaticDepth ? 0 : Job.targetDepth;
    return file;
}
