// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/testing/state_printers.h"

namespace tolvane {
namespace {

TEST(StateDefaults, StartUpValues) {
    AppState.Status = BloodGasStatus{1, 2, 3, 4};
    AppState.Options.minpCO2 = 33;
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap of many exabytes inside std::string's
// inlined copy of a short literal: a false -Wrestrict (GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    AppState.CRLF = "x";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    AppState.Factors.metac = 2.0f;

    SetDefaultFactors();
    SetDefaultOptionsAndStatus();

    EXPECT_EQ(AppState.CRLF, "\r\n");
    EXPECT_EQ(AppState.Status, (BloodGasStatus{7.4f, 40.0f, 40.0f, 24.0f}));
    EXPECT_EQ(AppState.Options, (TrialOptions{10, 150, 1, 150, 6.95f, 7.65f, 100}));
    EXPECT_EQ(AppState.Factors, (CompensationFactors{1.2f, 0.8f, 0.1f, 0.35f, 0.2f, 0.5f}));

    EXPECT_EQ(InterpretStatus(), "Normal acid base balance");
}

TEST(StateFormulas, HendersonAndLogarithm) {
    struct Row {
        const char* name;
        double actual;
        double expected;
        double tolerance;
    } rows[] = {
        {"PHFromH(40)", PHFromH(40), 7.39794, 5e-6},
        {"HFromPH(7.4)", HFromPH(7.4), 39.8107, 5e-5},
        {"ExpectedH(40, 24)", ExpectedH(40, 24), 40.166667, 5e-7},
        {"pH of ExpectedH(40, 24)", PHFromH(ExpectedH(40, 24)), 7.396134, 5e-7},
        {"ExpectedH uses 24.1", ExpectedH(24.1, 24.1), 24.1, 1e-12},
        {"HFromPH inverts PHFromH", HFromPH(PHFromH(55.5)), 55.5, 1e-7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.actual, row.expected, row.tolerance);
    }
    // Not linked exactly: pH 7.4 is not [H+] 40.
    EXPECT_NE(static_cast<float>(PHFromH(40)), 7.4f);
}

// Records what it hears, with the state as it stood when it heard it.
class RecordingListener final : public StateListener {
public:
    RecordingListener() { StateNews().Add(this); }
    ~RecordingListener() override { StateNews().Remove(this); }
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;

    void StatusShown() override {
        heard.push_back("status pCO2 " + std::to_string(AppState.Status.pCO2));
    }
    void FactorsApplied() override {
        heard.push_back("factors metac " + std::to_string(AppState.Factors.metac));
    }
    void CopenhagenApplied() override {
        heard.push_back("copenhagen chronic " +
                        std::to_string(AppState.Copenhagen.chronicRespiratory));
    }
    void DiagnosisShown(const std::string& text) override { heard.push_back("diagnosis " + text); }

    std::vector<std::string> heard;
};

TEST(StateNews, EachNamedWriteAssignsBeforeItTellsEveryListener) {
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    RecordingListener first;
    RecordingListener second;
    ShowStatus({7.2218487f, 60.0f, 25.0f, 10.0f});
    CompensationFactors factors;
    factors.metac = 0.5f;
    ApplyFactors(factors);
    CopenhagenCoefficients copenhagen;
    copenhagen.chronicRespiratory = 0.5;
    ApplyCopenhagen(copenhagen);
    ShowDiagnosis("Normal acid base balance");
    ShowDiagnosis({});
    const std::vector<std::string> expected = {"status pCO2 25.000000", "factors metac 0.500000",
                                               "copenhagen chronic 0.500000",
                                               "diagnosis Normal acid base balance", "diagnosis "};
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);
    EXPECT_EQ(AppState.Status, (BloodGasStatus{7.2218487f, 60.0f, 25.0f, 10.0f}));
    EXPECT_EQ(AppState.Factors, factors);
    EXPECT_EQ(AppState.Copenhagen, copenhagen);
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    ApplyCopenhagen({});
}

TEST(StateNews, ARemovedListenerHearsNothingMore) {
    SetDefaultOptionsAndStatus();
    std::vector<std::string> kept;
    {
        RecordingListener gone;
        ShowStatus(BloodGasStatus{});
        ASSERT_EQ(gone.heard.size(), 1u);
        kept = gone.heard;
    }
    RecordingListener stays;
    ShowStatus(BloodGasStatus{});
    EXPECT_EQ(stays.heard, kept);
}

}  // namespace
}  // namespace tolvane
