// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of the engine's hot paths: the interpretation of a status with its
// text, the drawing of trial cases (an exam set draws up to 2000) and of
// the case bank's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/case_bank.h"
#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/testing/trial_status.h"
#include "engine/trial.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"

namespace tolvane {
namespace {

using testing::FrozenClock;
using testing::TrialStatus;

// Every reachable kind of outcome: metabolic and respiratory primaries with
// and without mixed lines, the normal and the unknown status.
std::vector<BloodGasStatus> Spread() {
    std::vector<BloodGasStatus> statuses;
    for (int pCO2 = 10; pCO2 <= 150; pCO2 += 7) {
        for (int HCO3 = 2; HCO3 <= 150; HCO3 += 9) {
            statuses.push_back(TrialStatus(static_cast<float>(pCO2), static_cast<float>(HCO3)));
        }
    }
    statuses.push_back({7.4f, 40, 40, 24});
    statuses.push_back({7.4f, 40, 41, 24});
    statuses.push_back({7.4f, 40, 60, 26});
    return statuses;
}

void BM_InterpretStatus(benchmark::State& state) {
    const std::vector<BloodGasStatus> statuses = Spread();
    const CompensationFactors factors;
    const std::string crlf = "\r\n";
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = InterpretStatus(statuses[i], factors, crlf);
        benchmark::DoNotOptimize(text);
        if (++i == statuses.size()) i = 0;
    }
    state.SetLabel(std::to_string(statuses.size()) + " statuses");
}
BENCHMARK(BM_InterpretStatus);

void RunTrials(benchmark::State& state, const TrialOptions& options) {
    FrozenClock clock;
    MixingRandomSource random;
    BloodGasStatus status;
    for (auto _ : state) {
        const bool drawn = NewTrial(status, options, clock, random);
        benchmark::DoNotOptimize(drawn);
        benchmark::DoNotOptimize(status);
    }
}

void BM_NewTrialDefaults(benchmark::State& state) { RunTrials(state, TrialOptions{}); }
BENCHMARK(BM_NewTrialDefaults);

// pCO2 40..41 and HCO3 24..25 with pH 7.39..7.40 leave only 40/24, drawn
// with probability 1/4 per attempt.
void BM_NewTrialOnePair(benchmark::State& state) {
    RunTrials(state, TrialOptions{40, 41, 24, 25, 7.39f, 7.40f});
}
BENCHMARK(BM_NewTrialOnePair);

// A single feasible pair at the corner of the widest ranges (pH limits
// pinned to the pH of 200/1, beyond what the Options window offers): the
// bounded redraw gives up and the case comes from the acceptable pairs.
void BM_NewTrialRarePair(benchmark::State& state) {
    const float pH = TrialStatus(200, 1).pH;
    RunTrials(state, TrialOptions{5, 200, 1, 200, pH, pH});
}
BENCHMARK(BM_NewTrialRarePair);

// The first answer for a new options value: the whole integer grid.
void BM_OptionsAdmitTrialCaseUncached(benchmark::State& state) {
    const TrialOptions a{5, 200, 1, 200};
    const TrialOptions b{5, 200, 1, 199};
    bool flip = false;
    for (auto _ : state) {
        const bool admits = OptionsAdmitTrialCase(flip ? a : b);
        benchmark::DoNotOptimize(admits);
        flip = !flip;
    }
}
BENCHMARK(BM_OptionsAdmitTrialCaseUncached)->Unit(benchmark::kMillisecond);

// 10,000 cases of the case bank, a new bank for the set as an exam builds
// one, beside 10,000 Trial draws within the default options, rejection
// included. The ratio counter is the bank's time over Trial's.
constexpr int kSetCases = 10000;

double TrialSetSeconds() {
    FrozenClock clock;
    MixingRandomSource random;
    BloodGasStatus status;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSetCases; ++i) {
        const bool drawn = NewTrial(status, TrialOptions{}, clock, random);
        benchmark::DoNotOptimize(drawn);
        benchmark::DoNotOptimize(status);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TrialSet(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TrialSetSeconds());
}
BENCHMARK(BM_TrialSet)->Unit(benchmark::kMillisecond);

void BM_CaseBankSet(benchmark::State& state) {
    double bank = 0.0;
    double trial = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CaseBank cases({}, DefaultElectrolytes(), seed++);
        for (int i = 0; i < kSetCases; ++i) {
            std::optional<BankCase> c = cases.Next();
            benchmark::DoNotOptimize(c);
        }
        bank += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        trial += TrialSetSeconds();
        state.ResumeTiming();
    }
    state.counters["ratio_to_trial"] = bank / trial;
}
BENCHMARK(BM_CaseBankSet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane
