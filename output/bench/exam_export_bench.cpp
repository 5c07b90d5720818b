// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set of 10,000 cases for a learning platform, in each format, drawn
// and written to its file, against the Q & A command's two text files for
// as many cases (the floor). Prints each one's ratio to the floor, and that
// of drawing the cases alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "output/bench/exam_floor.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

constexpr int kExportCases = 10000;

void BM_QuestionAndAnswerFiles(benchmark::State& state) {
    bench::Prepare();
    bench::TempFolder folder;
    for (auto _ : state) {
        if (!bench::WriteExamFloor(folder.File("q.txt"), folder.File("a.txt"), kExportCases))
            state.SkipWithError("no trial case");
    }
    state.SetItemsProcessed(state.iterations() * kExportCases);
}
BENCHMARK(BM_QuestionAndAnswerFiles)->Unit(benchmark::kMillisecond);

// Each case drawn and written in turn, as the window and the command line do.
void Export(benchmark::State& state, ExamFormat format) {
    bench::TempFolder folder;
    StdioTextFiles files;
    ExamSetRequest request;
    request.cases = kExportCases;
    for (auto _ : state) {
        ++request.seed;  // a new set each time, as the Q & A floor draws new cases
        ExportExamSet(files, folder.File("exam"), format, request, "Bench");
    }
    state.SetItemsProcessed(state.iterations() * kExportCases);
}
void BM_ExportMoodleXml(benchmark::State& state) { Export(state, ExamFormat::MoodleXml); }
void BM_ExportGift(benchmark::State& state) { Export(state, ExamFormat::Gift); }
void BM_ExportQti(benchmark::State& state) { Export(state, ExamFormat::Qti); }
BENCHMARK(BM_ExportMoodleXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportQti)->Unit(benchmark::kMillisecond);

// The drawing alone: each case's trial, reading and working text, no file.
void BM_DrawExamSet(benchmark::State& state) {
    ExamSetRequest request;
    request.cases = kExportCases;
    for (auto _ : state) {
        ++request.seed;
        benchmark::DoNotOptimize(DrawExamSet(request));
    }
    state.SetItemsProcessed(state.iterations() * kExportCases);
}
BENCHMARK(BM_DrawExamSet)->Unit(benchmark::kMillisecond);

// Linear in the number of cases: the same work per case at a tenth of the size.
void BM_ExportQtiTenth(benchmark::State& state) {
    bench::TempFolder folder;
    StdioTextFiles files;
    ExamSetRequest request;
    request.cases = kExportCases / 10;
    for (auto _ : state) {
        ++request.seed;
        ExportExamSet(files, folder.File("exam"), ExamFormat::Qti, request, "Bench");
    }
    state.SetItemsProcessed(state.iterations() * request.cases);
}
BENCHMARK(BM_ExportQtiTenth)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tolvane::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto floor = reporter.times.find("BM_QuestionAndAnswerFiles");
    if (floor == reporter.times.end() || floor->second <= 0) return 0;
    for (const auto& [name, time] : reporter.times) {
        if (name.rfind("BM_Export", 0) == 0 || name == "BM_DrawExamSet")
            std::printf("%s / Q & A files: %.3f\n", name.c_str(), time / floor->second);
    }
    return 0;
}
