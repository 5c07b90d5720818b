// SPDX-License-Identifier: GPL-3.0-or-later
// The exam set at its largest size (2000 cases): the floor, a loop that
// drives the engine and the files directly, against WriteExamFiles driven
// through its host interface. Prints the ratio of the two at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "output/bench/exam_floor.h"
#include "output/exam_files.h"
#include "platform/testing/core_fakes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

using bench::kCases;
using bench::Prepare;

class BenchHost final : public ExamHost {
public:
    BenchHost(std::string questions, std::string answers)
        : questions_(std::move(questions)), answers_(std::move(answers)) {}
    bool RunTrial() override {
        diagnosis_.clear();
        return NewTrial();
    }
    void TellNoTrialCase() override { messages.Information("No trial case", ""); }
    void RunInterpret() override { diagnosis_ = InterpretStatus(); }
    std::string DiagnosisText() override { return diagnosis_; }
    std::string AskFileName(const std::string& title) override {
        return title == kQuestionsTitle ? questions_ : answers_;
    }
    MessageBoxes& Messages() override { return messages; }
    TextFiles& Files() override { return files; }

    testing::FakeMessageBoxes messages;
    StdioTextFiles files;

private:
    std::string questions_, answers_;
    std::string diagnosis_;
};

BENCHMARK(bench::BM_DirectLoop)->Unit(benchmark::kMillisecond);

void BM_WriteExamFiles(benchmark::State& state) {
    Prepare();
    bench::TempFolder folder;
    for (auto _ : state) {
        BenchHost host(folder.File("q.txt"), folder.File("a.txt"));
        WriteExamFiles(host, AppState);
        if (!host.messages.log.empty()) state.SkipWithError("the exam run failed");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_WriteExamFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    return tolvane::bench::RunAndPrintRatioToFloor(argc, argv, "BM_WriteExamFiles",
                                                   "WriteExamFiles / direct loop");
}
