// The exam set at its largest size (2000 cases): the floor, a loop that
// drives the engine and the files directly, against WriteExamFiles driven
// through its host interface. Prints the ratio of the two at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "output/exam_files.h"
#include "output/status_report.h"
#include "platform/message_boxes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
constexpr int kCases = 2000;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvane_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

class SilentMessages final : public MessageBoxes {
public:
    void Information(const std::string&, const std::string&) override { ++shown; }
    bool AskYesNo(const std::string&, const std::string&) override { return ++shown, false; }
    void Plain(const std::string&, const std::string&) override { ++shown; }
    int shown = 0;
};

class BenchHost final : public ExamHost {
public:
    BenchHost(std::string questions, std::string answers)
        : questions_(std::move(questions)), answers_(std::move(answers)) {}
    bool RunTrial() override {
        diagnosis_.clear();
        return NewTrial();
    }
    void RunInterpret() override { diagnosis_ = InterpretStatus(); }
    std::string DiagnosisText() override { return diagnosis_; }
    std::string AskFileName(const std::string& title) override {
        return title == kQuestionsTitle ? questions_ : answers_;
    }
    MessageBoxes& Messages() override { return messages; }
    TextFiles& Files() override { return files; }

    SilentMessages messages;
    StdioTextFiles files;

private:
    std::string questions_, answers_;
    std::string diagnosis_;
};

void Prepare() {
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    AppState.Options.Exams = kCases;
}

void BM_DirectLoop(benchmark::State& state) {
    Prepare();
    TempFolder folder;
    const std::string crlf = AppState.CRLF;
    for (auto _ : state) {
        StdioTextFiles files;
        const auto q = files.OpenForWriting(folder.File("q.txt"));
        const auto a = files.OpenForWriting(folder.File("a.txt"));
        for (int i = 1; i <= kCases; ++i) {
            if (!NewTrial()) state.SkipWithError("no trial case");
            std::string block = std::to_string(i) + ")" + crlf;
            for (const std::string& line : FormatStatusLines(AppState.Status)) block += line + crlf;
            block += crlf;
            files.Write(q, block);
            files.Write(a, std::to_string(i) + ")" + crlf + InterpretStatus() + crlf);
        }
        files.Close(q);
        files.Close(a);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_DirectLoop)->Unit(benchmark::kMillisecond);

void BM_WriteExamFiles(benchmark::State& state) {
    Prepare();
    TempFolder folder;
    for (auto _ : state) {
        BenchHost host(folder.File("q.txt"), folder.File("a.txt"));
        WriteExamFiles(host);
        if (host.messages.shown != 0) state.SkipWithError("the exam run failed");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_WriteExamFiles)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per run for the closing ratio: the mean over
// the repetitions when there are several, else the one run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Iteration || mean)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tolvane::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto floor = reporter.times.find("BM_DirectLoop");
    const auto command = reporter.times.find("BM_WriteExamFiles");
    if (floor != reporter.times.end() && command != reporter.times.end() && floor->second > 0)
        std::printf("WriteExamFiles / direct loop: %.3f\n", command->second / floor->second);
    return 0;
}
