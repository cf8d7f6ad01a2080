// The worker's test fixture: format tables, a settings record and a job that convert into a
// temporary folder, and the progress block reset.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/output_depth.h"
#include "engine/worker.h"
#include "settings/format_lists.h"
#include "settings/settings.h"
#include "support/support.h"

// Gives each worker test fresh shared state: the format tables are rebuilt, the global Settings
// and Job are reset to a JPEG run at quality 90 writing into the temporary folder, and the input
// map and progress block are cleared. TearDown puts back the Settings saved here. Tests add inputs
// with Picture and run the worker once with RunWorker.
class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFormatLists();
        FillInputExtensionTable();
        FillOutputFormatTable();
        BuildAllowedInputExtensions();
        // The whole global record is kept so that the test's own changes to Settings are undone in
        // TearDown.
        savedSettings = Settings;
        Settings = ConversionSettings{};
        Settings.output.jpgQuality = 90;
        Settings.advanced.filenameMask = "%filename%-%n%.%ext%";
        Job = ConversionJob{};
        Job.outputExtension = "jpg";
        Job.currentOutputFolder = dir.path();
        Job.counter = 1;
        Job.randomNumber = 1;
        PrepareOutput();
        InputFiles.clear();
        ResetProgress();
    }
    void TearDown() override {
        Settings = savedSettings;
        Job = ConversionJob{};
        InputFiles.clear();
    }
    std::string Picture(const std::string& name) {
        // A 16 x 8 test card, so each input converts quickly.
        testing_support::WriteFile(dir / name, testing_support::EncodePcx(testing_support::MakeTestCard(16, 8)));
        return dir / name;
    }
    int RunWorker() {
        // The worker is joined before the count is read, so the value returned is the finished
        // run's total.
        StartConversionWorker().join();
        std::lock_guard lock(Progress.mutex);
        return Progress.convertedCount;
    }
    testing_support::TempDir dir;
    ConversionSettings savedSettings;
};
