// SPDX-License-Identifier: GPL-3.0-or-later
// The electrolyte reading: each branch and each threshold from both sides
// (the gap exactly at its limit, the delta ratio exactly at 0.4, 0.8 and 2,
// [HCO3] at 24), the albumin correction in both units, refused and missing
// values, and the digits that decide beside a limit.
#include "engine/electrolytes.h"

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/copenhagen_text.h"
#include "engine/electrolytes_text.h"
#include "engine/testing/trial_status.h"
#include "engine/units.h"

namespace tolvane {
namespace {

using testing::TrialStatus;

float Below(float v) { return std::nextafter(v, v - 1.0f); }
float Above(float v) { return std::nextafter(v, v + 1.0f); }

struct Row {
    const char* name;
    float pCO2;
    float HCO3;
    float Na;
    float Cl;
    float K;
    float albumin;
    ElectrolyteFinding finding;
    AcidosisSource acidosis;
    std::optional<DeltaReading> delta;
};

constexpr float kNo = kNotEntered;
constexpr auto kProgram = AcidosisSource::ProgramsReading;

// 28/14 and 26/12: a metabolic acidosis in the program's reading; 30/20 none
// there but an SBE below -2; 40/30 a metabolic alkalosis; 80/24 and 80/23 a
// respiratory acidosis mixed with a metabolic one.
const Row kRows[] = {
    // The gap against its limit of 16: on it is within.
    {"GapExactlyAtTheLimit", 26, 12, 140, 112, kNo, kNo, ElectrolyteFinding::NormalGapAcidosis,
     kProgram, DeltaReading::NormalGap},
    {"GapJustAboveTheLimit", 26, 12, 140, Below(112), kNo, kNo, ElectrolyteFinding::HighGapAcidosis,
     kProgram, DeltaReading::NormalGap},
    {"GapWellAboveTheLimit", 26, 12, 140, 100, kNo, kNo, ElectrolyteFinding::HighGapAcidosis,
     kProgram, DeltaReading::PureHighGap},
    // The delta ratio with a fall of 10: (gap - 12) / 10.
    {"DeltaExactly0.4", 28, 14, 140, 110, kNo, kNo, ElectrolyteFinding::NormalGapAcidosis, kProgram,
     DeltaReading::HighAndNormalGap},
    {"DeltaJustBelow0.4", 28, 14, 140, Above(110), kNo, kNo, ElectrolyteFinding::NormalGapAcidosis,
     kProgram, DeltaReading::NormalGap},
    {"DeltaExactly0.8", 28, 14, 140, 106, kNo, kNo, ElectrolyteFinding::HighGapAcidosis, kProgram,
     DeltaReading::PureHighGap},
    {"DeltaJustBelow0.8", 28, 14, 140, Above(106), kNo, kNo, ElectrolyteFinding::HighGapAcidosis,
     kProgram, DeltaReading::HighAndNormalGap},
    {"DeltaExactly2", 28, 14, 140, 94, kNo, kNo, ElectrolyteFinding::HighGapAcidosis, kProgram,
     DeltaReading::PureHighGap},
    {"DeltaJustAbove2", 28, 14, 140, Below(94), kNo, kNo, ElectrolyteFinding::HighGapAcidosis,
     kProgram, DeltaReading::HighGapWithAlkalosis},
    // [HCO3] at 24: no fall, no delta ratio; just below it, one.
    {"BicarbonateAt24", 80, 24, 140, 96, kNo, kNo, ElectrolyteFinding::HighGapAcidosis, kProgram,
     std::nullopt},
    {"BicarbonateBelow24", 80, 23, 140, 100, kNo, kNo, ElectrolyteFinding::HighGapAcidosis,
     kProgram, DeltaReading::HighGapWithAlkalosis},
    // The acidosis found by SBE alone, and none at all.
    {"AcidosisBySbeOnly", 30, 20, 140, 96, kNo, kNo, ElectrolyteFinding::HighGapAcidosis,
     AcidosisSource::Sbe, DeltaReading::HighGapWithAlkalosis},
    {"HighGapWithoutAcidosis", 40, 30, 140, 90, kNo, kNo,
     ElectrolyteFinding::HighGapWithoutAcidosis, AcidosisSource::None, std::nullopt},
    {"NormalGapWithoutAcidosis", 40, 30, 140, 98, kNo, kNo,
     ElectrolyteFinding::NormalGapWithoutAcidosis, AcidosisSource::None, std::nullopt},
    // K takes the limits with K (normal 16, upper 20): 140 + 4 - 112 - 12 = 20.
    {"WithKExactlyAtItsLimit", 26, 12, 140, 112, 4, kNo, ElectrolyteFinding::NormalGapAcidosis,
     kProgram, DeltaReading::NormalGap},
    {"WithKAboveItsLimit", 26, 12, 140, 111, 4, kNo, ElectrolyteFinding::HighGapAcidosis, kProgram,
     DeltaReading::HighAndNormalGap},
    // A low albumin hides a high gap: 14 + 0.25 x (40 - 20) = 19.
    {"LowAlbuminUncoversAHighGap", 26, 12, 140, 114, kNo, 20, ElectrolyteFinding::HighGapAcidosis,
     kProgram, DeltaReading::HighAndNormalGap},
    {"NormalAlbuminChangesNothing", 26, 12, 140, 114, kNo, 40,
     ElectrolyteFinding::NormalGapAcidosis, kProgram, DeltaReading::NormalGap},
};

class ElectrolyteBranches : public ::testing::TestWithParam<Row> {};

TEST_P(ElectrolyteBranches, FindTheKindOfGapAndTheDeltaBand) {
    const Row& row = GetParam();
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = row.Na;
    v.Cl = row.Cl;
    v.K = row.K;
    v.albumin = row.albumin;
    const BloodGasStatus s = TrialStatus(row.pCO2, row.HCO3);
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(s, {}));
    EXPECT_EQ(r.finding, row.finding);
    EXPECT_EQ(r.acidosis, row.acidosis);
    EXPECT_EQ(r.delta, row.delta);
    // The independent arithmetic of the reading.
    const double gap = double(row.Na) + (std::isnan(row.K) ? 0.0 : double(row.K)) -
                       (double(row.Cl) + double(row.HCO3));
    EXPECT_EQ(r.gap, gap);
    EXPECT_EQ(r.correctedGap.has_value(), !std::isnan(row.albumin));
    if (r.deltaRatio) {
        const double normal = std::isnan(row.K) ? 12.0 : 16.0;
        EXPECT_DOUBLE_EQ(*r.deltaRatio, (r.ReadGap() - normal) / (24.0 - double(row.HCO3)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ElectrolyteBranches, ::testing::ValuesIn(kRows),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '.');
                             return name;
                         });

struct RefusedRow {
    const char* name;
    float Na;
    float Cl;
    float albumin;
    AlbuminUnit unit;
    const char* message;  // empty when the values are taken
};

const RefusedRow kRefusedRows[] = {
    {"NaJustBelow100", Below(100), 80, kNo, AlbuminUnit::GramsPerLitre,
     "Na 100 mmol/L is outside what bodies show (100 to 180 mmol/L): nothing is computed from "
     "it."},
    {"NaAt100", 100, 80, kNo, AlbuminUnit::GramsPerLitre, ""},
    {"NaAt180", 180, 140, kNo, AlbuminUnit::GramsPerLitre, ""},
    {"NaAbove180", 181, 140, kNo, AlbuminUnit::GramsPerLitre,
     "Na 181 mmol/L is outside what bodies show (100 to 180 mmol/L): nothing is computed from "
     "it."},
    {"ClBelow60", 140, 59, kNo, AlbuminUnit::GramsPerLitre,
     "Cl 59 mmol/L is outside what bodies show (60 to 140 mmol/L): nothing is computed from it."},
    {"ClAt60", 100, 60, kNo, AlbuminUnit::GramsPerLitre, ""},
    {"ClAbove140", 170, 141, kNo, AlbuminUnit::GramsPerLitre,
     "Cl 141 mmol/L is outside what bodies show (60 to 140 mmol/L): nothing is computed from it."},
    {"AlbuminBelow5", 140, 100, 4.5f, AlbuminUnit::GramsPerLitre,
     "Albumin 4.5 g/L is outside what bodies show (5 to 60 g/L): nothing is computed from it."},
    {"AlbuminAt5", 140, 100, 5, AlbuminUnit::GramsPerLitre, ""},
    {"AlbuminAt60", 140, 100, 60, AlbuminUnit::GramsPerLitre, ""},
    {"AlbuminAbove6gdL", 140, 100, 61, AlbuminUnit::GramsPerDecilitre,
     "Albumin 6.1 g/dL is outside what bodies show (0.5 to 6 g/dL): nothing is computed from "
     "it."},
    {"NegativeGap", 120, 110, kNo, AlbuminUnit::GramsPerLitre,
     "The anion gap is negative (-4 mmol/L), which no body shows: check the values entered; "
     "nothing is read from them."},
    // 2 - 0.25 x 20: a high albumin takes a small gap below zero.
    {"NegativeCorrectedGap", 120, 104, 60, AlbuminUnit::GramsPerLitre,
     "The anion gap is negative (-3 mmol/L), which no body shows: check the values entered; "
     "nothing is read from them."},
};

class ElectrolyteRefusals : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(ElectrolyteRefusals, NameTheValueAndComputeNothing) {
    const RefusedRow& row = GetParam();
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = row.Na;
    v.Cl = row.Cl;
    v.albumin = row.albumin;
    v.albuminUnit = row.unit;
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(TrialStatus(26, 14), {}));
    const std::vector<std::string> lines = ElectrolyteLines(r);
    if (*row.message == '\0') {
        EXPECT_TRUE(r.Read()) << lines.back();
        return;
    }
    EXPECT_EQ(r.finding, ElectrolyteFinding::Refused);
    EXPECT_EQ(lines, (std::vector<std::string>{kElectrolyteHeading, row.message}));
    EXPECT_TRUE(GamblegramOf(r).cations.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ElectrolyteRefusals, ::testing::ValuesIn(kRefusedRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElectrolyteReading, SaysWhichValuesAreMissing) {
    const StatusWorking w = WorkOutStatus(TrialStatus(26, 12), {});
    ElectrolyteValues v = DefaultElectrolytes();
    EXPECT_EQ(ElectrolyteLines(ReadElectrolytes(v, w)).back(),
              "No electrolyte reading: Na and Cl are missing.");
    v.Na = 140;
    v.K = 4;  // K and albumin alone read nothing
    const ElectrolyteReading r = ReadElectrolytes(v, w);
    EXPECT_EQ(ElectrolyteLines(r).back(), "No electrolyte reading: Cl is missing.");
    EXPECT_EQ(ElectrolyteReadingText(r), "no reading: Cl missing");
}

TEST(ElectrolyteLines, SetOutAHighGapAcidosisWithAlbumin) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140;
    v.Cl = 100;
    v.albumin = 20;
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(TrialStatus(26, 12), {}));
    const std::vector<std::string> expected = {
        "Electrolyte reading",
        "Anion gap = Na - (Cl + [HCO3]) = 140 - (100 + 12) = 28 mmol/L",
        "Albumin-corrected gap (Figge) = AG + 0.25 x (40 - albumin) = 28 + 0.25 x (40 - 20) = 33 "
        "mmol/L (albumin in g/L)",
        "Normal gap 12 mmol/L, upper limit 16 mmol/L (without K; laboratories differ: use your "
        "laboratory's).",
        "Metabolic acidosis: in the program's own reading.",
        "Corrected gap 33 mmol/L, above 16: a high-anion-gap metabolic acidosis.",
        "Delta ratio = (AGc - normal gap) / (24 - [HCO3]) = (33 - 12) / (24 - 12) = 1.75: 0.8 to "
        "2, a pure high-gap acidosis (Rastegar 2007; Berend, de Vries and Gans 2014).",
        "Verdict: high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis.",
    };
    EXPECT_EQ(ElectrolyteLines(r), expected);
    // The same case in g/dL reads the same, told in g/dL.
    v.albuminUnit = AlbuminUnit::GramsPerDecilitre;
    EXPECT_EQ(ElectrolyteLines(ReadElectrolytes(v, WorkOutStatus(TrialStatus(26, 12), {})))[2],
              "Albumin-corrected gap (Figge) = AG + 2.5 x (4 - albumin) = 28 + 2.5 x (4 - 2) = 33 "
              "mmol/L (albumin in g/dL)");
}

TEST(ElectrolyteLines, AGapJustOverItsLimitShowsTheDigitThatDecides) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140;
    v.Cl = Below(112);
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(TrialStatus(26, 12), {}));
    const std::string line = ElectrolyteLines(r)[5];
    EXPECT_EQ(line.rfind("Anion gap 16.00001 mmol/L, above 16", 0), 0u) << line;
    v.Cl = 112;
    EXPECT_EQ(ElectrolyteLines(ReadElectrolytes(v, WorkOutStatus(TrialStatus(26, 12), {})))[5],
              "Anion gap 16 mmol/L, within 16 (the limit itself counts as within): a normal-gap "
              "(hyperchloraemic) metabolic acidosis.");
}

TEST(ElectrolyteLines, AHighGapWithoutAcidosisSaysToLookForOne) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140;
    v.Cl = 90;
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(TrialStatus(40, 30), {}));
    const std::vector<std::string> lines = ElectrolyteLines(r);
    EXPECT_EQ(lines.back(), std::string("Verdict: ") + kHiddenAcidosisText + ".");
    for (const std::string& line : lines) EXPECT_EQ(line.find("Delta ratio"), std::string::npos);
}

TEST(ElectrolyteLines, NoDeltaRatioAtABicarbonateOf24AndWhy) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140;
    v.Cl = 96;
    const ElectrolyteReading r = ReadElectrolytes(v, WorkOutStatus(TrialStatus(80, 24), {}));
    EXPECT_EQ(ElectrolyteLines(r)[6],
              "No delta ratio: [HCO3] 24 mmol/L is not below 24, so there is no fall of "
              "bicarbonate to set the gap's rise against.");
}

TEST(Gamblegram, ColumnsBalanceAndAlbuminTakesItsShareOfTheGap) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140;
    v.K = 4;
    v.Cl = 100;
    v.albumin = 30;
    const Gamblegram g = GamblegramOf(ReadElectrolytes(v, WorkOutStatus(TrialStatus(26, 12), {})));
    double cations = 0;
    double anions = 0;
    for (const auto& b : g.cations) cations += b.value;
    for (const auto& b : g.anions) anions += b.value;
    EXPECT_EQ(cations, 144.0);
    EXPECT_EQ(anions, 144.0);
    ASSERT_EQ(g.anions.size(), 4u);
    EXPECT_EQ(g.anions[2].name, "Albumin");
    EXPECT_EQ(g.anions[2].value, 7.5);
    EXPECT_EQ(g.anions[3].value, 32.0 - 7.5);
}

TEST(ElectrolyteTable, EveryRowHoldsItsDefaultInItsRangeOrNone) {
    const ElectrolyteValues d = DefaultElectrolytes();
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const float value = d.*row.field;
        EXPECT_TRUE(std::isnan(value) || (value >= row.minimum && value <= row.maximum))
            << row.name;
        EXPECT_EQ(&ElectrolyteRowOf(row.field), &row);
    }
    EXPECT_TRUE(std::isnan(d.Na) && std::isnan(d.Cl) && std::isnan(d.K) && std::isnan(d.albumin));
    EXPECT_EQ(d.normalGap, 12.0f);
    EXPECT_EQ(d.gapLimit, 16.0f);
    EXPECT_EQ(d.normalAlbumin, 40.0f);
}

TEST(DeltaBands, MeetWithoutGapsFromEitherSide) {
    for (std::size_t i = 1; i < kDeltaBands.size(); ++i)
        EXPECT_EQ(kDeltaBands[i].from, kDeltaBands[i - 1].to);
    EXPECT_EQ(DeltaBandOf(std::nextafter(0.4, 0.0)).reading, DeltaReading::NormalGap);
    EXPECT_EQ(DeltaBandOf(0.4).reading, DeltaReading::HighAndNormalGap);
    EXPECT_EQ(DeltaBandOf(2.0).reading, DeltaReading::PureHighGap);
    EXPECT_EQ(DeltaBandOf(std::nextafter(2.0, 3.0)).reading, DeltaReading::HighGapWithAlkalosis);
    EXPECT_EQ(DeltaBandOf(-5.0).reading, DeltaReading::NormalGap);
}

struct UnitRow {
    const char* name;
    float mmHg;
    PressureUnits units;
    const char* text;
};

const UnitRow kUnitRows[] = {
    {"Normal", 40, PressureUnits::Both, "40 mmHg (5.33 kPa)"},
    {"OneKPa", 7.50062f, PressureUnits::KPa, "1.00 kPa"},
    {"HalfUpRoundsAway", 60, PressureUnits::KPa, "8.00 kPa"},
    {"MmHgAlone", 26.5f, PressureUnits::MmHg, "26.5 mmHg"},
    {"Low", 10, PressureUnits::KPa, "1.33 kPa"},
};

class pCO2Units : public ::testing::TestWithParam<UnitRow> {};

TEST_P(pCO2Units, WriteTwoDecimalsOfKPa) {
    EXPECT_EQ(pCO2Text(GetParam().mmHg, GetParam().units), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, pCO2Units, ::testing::ValuesIn(kUnitRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(pCO2Units, ConvertBothWays) {
    EXPECT_DOUBLE_EQ(MmHgFromKPa(1.0), 7.50062);
    EXPECT_DOUBLE_EQ(KPaFromMmHg(7.50062), 1.0);
    for (double kPa : {1.33, 5.33, 8.0, 20.0})
        EXPECT_NEAR(KPaFromMmHg(MmHgFromKPa(kPa)), kPa, 1e-12);
}

// A desktop in a language that writes a decimal comma (as Qt sets the C
// locale from the desktop's at start) changes no number of the readings.
TEST(ElectrolyteLines, TheSameInALocaleWithADecimalComma) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140.5f;
    v.Cl = 100;
    v.albumin = 21;
    const StatusWorking w = WorkOutStatus(TrialStatus(26, 12.5f), {});
    const std::vector<std::string> before = ElectrolyteLines(ReadElectrolytes(v, w));
    const std::vector<std::string> copenhagen = CopenhagenLines(ReadCopenhagen(w.status, {}), w);
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    const std::vector<std::string> after = ElectrolyteLines(ReadElectrolytes(v, w));
    const std::vector<std::string> copenhagenAfter =
        CopenhagenLines(ReadCopenhagen(w.status, {}), w);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(after, before);
    EXPECT_EQ(copenhagenAfter, copenhagen);
    EXPECT_NE(before[2].find("= 32.75 mmol/L"), std::string::npos) << before[2];
}

TEST(ElectrolyteState, AnotherCaseComesWithoutMeasurementsAndKeepsTheRunsLimits) {
    ElectrolyteValues v = DefaultElectrolytes();
    v.Na = 140;
    v.Cl = 100;
    v.gapLimit = 18;
    ShowStatus(TrialStatus(26, 12));
    ApplyElectrolytes(v);
    ShowStatus(TrialStatus(26, 12));  // the same case again
    EXPECT_EQ(AppState.Electrolytes.Na, 140.0f);
    ShowStatus(TrialStatus(30, 12));
    EXPECT_TRUE(std::isnan(AppState.Electrolytes.Na));
    EXPECT_TRUE(std::isnan(AppState.Electrolytes.Cl));
    EXPECT_EQ(AppState.Electrolytes.gapLimit, 18.0f);
    AppState.Electrolytes = DefaultElectrolytes();
    AppState.Status = BloodGasStatus{};
}

}  // namespace
}  // namespace tolvane
