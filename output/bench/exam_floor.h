// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of an exam set: the same bytes as the Q & A command writes,
// made by a loop that drives the engine and the files directly.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "output/bench/ratio_reporter.h"
#include "output/exam_files.h"
#include "platform/core_services.h"
#include "platform/text_files.h"

namespace tolvane::bench {

namespace fs = std::filesystem;

class TempFolder {
public:
    // A new folder of a random name under the system's temporary folder.
    TempFolder() {
        std::random_device seed;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = fs::temp_directory_path() / ("tolvane_bench_" + std::to_string(seed()));
            if (fs::create_directory(path_)) return;
        }
        throw std::runtime_error("no temporary folder");
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Writes n cases to the two files; false when the options admit no case.
inline bool WriteExamFloor(const std::string& questions, const std::string& answers, int n) {
    const std::string crlf = AppState.CRLF;
    StdioTextFiles files;
    const auto q = files.OpenForWriting(questions);
    const auto a = files.OpenForWriting(answers);
    for (int i = 1; i <= n; ++i) {
        if (!NewTrial()) return false;
        q->Write(QuestionBlock(i, AppState.Status, crlf));
        a->Write(AnswerBlock(i, InterpretStatus(), crlf));
    }
    q->Close();
    a->Close();
    return true;
}

// The largest exam set the Options window offers.
inline constexpr int kCases = 2000;

// The start-up state with an exam size of kCases.
inline void Prepare() {
    // What is measured is the program's own work on the real clock and files.
    Core() = SystemCoreServices();
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    AppState.Options.Exams = kCases;
}

// The floor as a benchmark: the same bytes as an exam set of kCases.
inline void BM_DirectLoop(benchmark::State& state) {
    Prepare();
    TempFolder folder;
    for (auto _ : state) {
        if (!WriteExamFloor(folder.File("q.txt"), folder.File("a.txt"), kCases))
            state.SkipWithError("no trial case");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}

// Runs the benchmarks the command line selects, then prints "label: ratio",
// the time of the benchmark called `measured` over that of the floor, when
// both ran.
inline int RunAndPrintRatioToFloor(int argc, char** argv, const char* measured, const char* label) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto floor = reporter.times.find("bench::BM_DirectLoop");
    const auto result = reporter.times.find(measured);
    if (floor != reporter.times.end() && result != reporter.times.end() && floor->second > 0)
        std::printf("%s: %.3f\n", label, result->second / floor->second);
    return 0;
}

}  // namespace tolvane::bench
