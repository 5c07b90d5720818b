// SPDX-License-Identifier: GPL-3.0-or-later
// The case bank: each kind as the program's diagnosis and electrolyte
// verdict word it; drawn cases worked again by a student's arithmetic from
// the numbers as shown, which must reach the program's answer; the
// teacher's mix; one seed one set; kinds that the coefficients rule out.
#include "engine/case_bank.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/case_causes.h"
#include "engine/compensation.h"
#include "engine/diagnosis.h"
#include "engine/electrolytes_text.h"
#include "engine/formats.h"

namespace tolvane {
namespace {

CaseMix Only(CaseKind kind) {
    CaseMix mix;
    mix.weights[static_cast<std::size_t>(kind)] = 1.0;
    return mix;
}

struct Read {
    StatusWorking working;
    ElectrolyteReading reading;
};

Read ReadCase(const BankCase& c, const CompensationFactors& factors = {}) {
    Read r{WorkOutStatus(c.status, factors), {}};
    r.reading = ReadElectrolytes(c.electrolytes, r.working);
    return r;
}

// One row a kind: the diagnosis the main window shows and the electrolyte
// verdict, both from the engine's own texts, and whether the chloride is
// up or down against the sodium.
struct KindRowExpectation {
    CaseKind kind;
    const char* diagnosis;
    const char* verdict;
    int chloride;  // +1 up (Na - Cl below 30), -1 down (above 42), 0 either
};

const KindRowExpectation kExpectations[] = {
    {CaseKind::HighGapAcidosis, "Primary Metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis", 0},
    {CaseKind::HiddenHighGapAcidosis, "Primary Metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis", 0},
    {CaseKind::NormalGapAcidosis, "Primary Metabolic acidosis",
     "normal-gap (hyperchloraemic) metabolic acidosis; delta ratio: a normal-gap acidosis", 1},
    {CaseKind::MetabolicAcidosisRespiratoryAcidosis,
     "Primary Metabolic acidosis\nMixed with respiratory acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis", 0},
    {CaseKind::MetabolicAcidosisRespiratoryAlkalosis,
     "Primary Metabolic acidosis\nMixed with respiratory alkalosis",
     "high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis", 0},
    {CaseKind::MetabolicAlkalosis, "Primary Metabolic alkalosis",
     "normal anion gap, no metabolic acidosis to read it in", -1},
    {CaseKind::MetabolicAlkalosisRespiratoryAcidosis,
     "Primary Metabolic alkalosis\nMixed with respiratory acidosis",
     "normal anion gap, no metabolic acidosis to read it in", -1},
    {CaseKind::MetabolicAlkalosisRespiratoryAlkalosis,
     "Primary Metabolic alkalosis\nMixed with respiratory alkalosis",
     "normal anion gap, no metabolic acidosis to read it in", -1},
    {CaseKind::AcuteRespiratoryAcidosis,
     "(I) Acute primary respiratory acidosis\n\n(II) Chronic primary respiratory acidosis\nMixed "
     "with metabolic acidosis",
     "normal-gap (hyperchloraemic) metabolic acidosis", 0},
    {CaseKind::ChronicRespiratoryAcidosis,
     "(I) Acute primary respiratory acidosis\nMixed with metabolic alkalosis\n\n(II) Chronic "
     "primary respiratory acidosis",
     "normal anion gap, no metabolic acidosis to read it in", 0},
    {CaseKind::RespiratoryAcidosisMetabolicAcidosis,
     "(I) Acute primary respiratory acidosis\nMixed with metabolic acidosis\n\n(II) Chronic "
     "primary respiratory acidosis\nMixed with metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a pure high-gap acidosis", 0},
    {CaseKind::RespiratoryAcidosisMetabolicAlkalosis,
     "(I) Acute primary respiratory acidosis\nMixed with metabolic alkalosis\n\n(II) Chronic "
     "primary respiratory acidosis\nMixed with metabolic alkalosis",
     "normal anion gap, no metabolic acidosis to read it in", -1},
    {CaseKind::AcuteRespiratoryAlkalosis,
     "(I) Acute primary respiratory alkalosis\n\n(II) Chronic primary respiratory "
     "alkalosis\nMixed with metabolic alkalosis",
     "normal anion gap, no metabolic acidosis to read it in", 0},
    {CaseKind::ChronicRespiratoryAlkalosis,
     "(I) Acute primary respiratory alkalosis\nMixed with metabolic acidosis\n\n(II) Chronic "
     "primary respiratory alkalosis",
     "normal-gap (hyperchloraemic) metabolic acidosis; delta ratio: a normal-gap acidosis", 0},
    {CaseKind::RespiratoryAlkalosisMetabolicAlkalosis,
     "(I) Acute primary respiratory alkalosis\nMixed with metabolic alkalosis\n\n(II) Chronic "
     "primary respiratory alkalosis\nMixed with metabolic alkalosis",
     "normal anion gap, no metabolic acidosis to read it in", -1},
    {CaseKind::HighGapAcidosisMetabolicAlkalosis, "Primary Metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a high-gap acidosis with a metabolic "
     "alkalosis or a chronic respiratory acidosis",
     0},
    {CaseKind::HiddenHighGapAcidosisMetabolicAlkalosis, "Primary Metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a high-gap acidosis with a metabolic "
     "alkalosis or a chronic respiratory acidosis",
     0},
    {CaseKind::HighAndNormalGapAcidosis, "Primary Metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a high-gap acidosis with a normal-gap "
     "acidosis",
     0},
    {CaseKind::HiddenHighAndNormalGapAcidosis, "Primary Metabolic acidosis",
     "high-anion-gap metabolic acidosis; delta ratio: a high-gap acidosis with a normal-gap "
     "acidosis",
     0},
};

TEST(CaseBankKinds, EachKindReadsAsTheProgramNamesIt) {
    ASSERT_EQ(std::size(kExpectations), kCaseKinds.size());
    for (const KindRowExpectation& e : kExpectations) {
        SCOPED_TRACE(KindRow(e.kind).id);
        const CaseBank bank({}, DefaultElectrolytes(), 7, Only(e.kind));
        ASSERT_TRUE(bank.CanDraw()) << bank.UndrawableText();
        std::set<std::string_view> clinical;
        for (std::uint64_t i = 0; i < 200; ++i) {
            const std::optional<BankCase> c = bank.Draw(i);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->kind, e.kind);
            const Read r = ReadCase(*c);
            ASSERT_TRUE(r.working.record);
            EXPECT_EQ(GetDiagnos(*r.working.record, "\n"), e.diagnosis);
            // The verdict begins so; an acute respiratory acidosis with [HCO3]
            // below 24 adds a delta ratio.
            EXPECT_EQ(ElectrolyteReadingText(r.reading).rfind(e.verdict, 0), 0u)
                << ElectrolyteReadingText(r.reading);
            const double naMinusCl = static_cast<double>(c->electrolytes.Na - c->electrolytes.Cl);
            if (e.chloride > 0) {
                EXPECT_LE(naMinusCl, kHighChlorideNaMinusCl) << "chloride not up";
            } else if (e.chloride < 0) {
                EXPECT_GE(naMinusCl, kLowChlorideNaMinusCl) << "chloride not down";
            }
            // A hidden gap is within its limit as measured, above it corrected.
            if (KindRow(e.kind).hiddenGap) {
                EXPECT_LE(r.reading.gap, r.reading.gapLimit);
                EXPECT_GT(r.reading.ReadGap(), r.reading.gapLimit);
            }
            EXPECT_EQ(std::isnan(c->electrolytes.albumin),
                      KindRow(e.kind).gap == GapReading::NotRead);
            clinical.insert(c->clinical);
        }
        // Every cause of the kind is given, and only those.
        std::set<std::string_view> causes;
        for (const CaseCause& cause : kCaseCauses) {
            if (cause.kind == e.kind) causes.insert(cause.line);
        }
        EXPECT_EQ(clinical, causes);
    }
}

TEST(CaseBankKinds, EveryCauseNamesAKnownSourceAndAPotassiumWithinTheRange) {
    for (const CaseCause& cause : kCaseCauses) {
        SCOPED_TRACE(cause.cause);
        bool known = false;
        for (const CaseSource& source : kCaseSources)
            known = known || cause.source == std::string(source.key);
        EXPECT_TRUE(known);
        EXPECT_GE(cause.minK, kBankK.minimum);
        EXPECT_LE(cause.maxK, kBankK.maximum);
        EXPECT_LE(cause.minK, cause.maxK);
    }
}

// The numbers of a case as a student reads them off the stem: pH to two
// decimals, pCO2 and [HCO3] whole, K to one decimal.
struct Shown {
    double pH, pCO2, HCO3, Na, K, Cl, albumin;
};

Shown ShownOf(const BankCase& c) {
    const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    const ElectrolyteValues& v = c.electrolytes;
    return {number(FormatPattern(c.status.pH, "#.##")),
            number(FormatPattern(c.status.pCO2, "###")),
            number(FormatPattern(c.status.HCO3, "###")),
            number(FormatTrimmed(v.Na, 0)),
            number(FormatTrimmed(v.K, 1)),
            number(FormatTrimmed(v.Cl, 0)),
            std::isnan(v.albumin) ? NAN : number(FormatTrimmed(v.albumin, 0))};
}

// The student's working in double from the shown numbers, with the stated
// rules: the side from the pH, the primary from which hypothesis departs
// further, each second disorder from the band, the gap from its limit and
// the delta ratio from its bands. Every verdict must be the program's.
void ExpectStudentAgrees(const BankCase& c, const Read& r, const CompensationFactors& f) {
    const Shown s = ShownOf(c);
    const Interpretation& record = *r.working.record;
    const bool acidosis = s.pH < 7.4;
    ASSERT_NE(s.pH, 7.4);
    EXPECT_EQ(acidosis, record.Direction == Direction::Acidosis);
    EXPECT_GE(std::fabs(static_cast<double>(c.status.pH) - 7.4), kBankpHDistance);

    const double sign = acidosis ? 1.0 : -1.0;
    const double expectedpCO2 =
        40.0 - static_cast<double>(acidosis ? f.metac : f.metal) * (24.0 - s.HCO3);
    const double acute = static_cast<double>(acidosis ? f.resaac : f.resaal);
    const double chronic = static_cast<double>(acidosis ? f.rescac : f.rescal);
    const double expectedHCO3 = 24.0 + acute * (s.pCO2 - 40.0);
    const double Hm = 24.1 * expectedpCO2 / s.HCO3;
    const double Hr = 24.0 * s.pCO2 / expectedHCO3;
    const double Dm = sign * (Hm - 40.0);
    const double Dr = sign * (Hr - 40.0);
    ASSERT_NE(Dm, Dr);
    const bool respiratory = Dr > Dm;
    EXPECT_EQ(respiratory, record.Origin == Origin::Respiratory);
    // Which way a second disorder lies: a pCO2 below its expectation or an
    // [HCO3] above it points to an alkalosis on top, on either branch.
    const auto second = [&](double towardAlkalosis, double limit) {
        if (towardAlkalosis > limit) return Direction::Alkalosis;
        if (towardAlkalosis < -limit) return Direction::Acidosis;
        return Direction::None;
    };
    const auto recorded = [](bool mixed, Direction d) { return mixed ? d : Direction::None; };
    if (respiratory) {
        const double acuteExcess = s.HCO3 - expectedHCO3;
        const double chronicExcess = s.HCO3 - (24.0 + chronic * (s.pCO2 - 40.0));
        EXPECT_EQ(second(acuteExcess, 2.0), recorded(record.Mixed, record.MixedDirection));
        EXPECT_EQ(second(chronicExcess, 2.0),
                  recorded(record.ChronicMixed, record.ChronicMixedDirection));
    } else {
        const double excess = expectedpCO2 - s.pCO2;
        EXPECT_EQ(second(excess, 3.0), recorded(record.Mixed, record.MixedDirection));
    }

    const ElectrolyteValues& v = c.electrolytes;
    const double gap = s.Na + s.K - (s.Cl + s.HCO3);
    const double read = std::isnan(s.albumin)
                            ? gap
                            : gap + 0.25 * (static_cast<double>(v.normalAlbumin) - s.albumin);
    const double limit = static_cast<double>(v.gapLimitWithK);
    const bool acidosisRead = r.reading.acidosis != AcidosisSource::None;
    EXPECT_EQ(read > limit, r.reading.ReadGap() > r.reading.gapLimit);
    EXPECT_EQ(gap > limit, r.reading.gap > r.reading.gapLimit);
    if (!acidosisRead) {
        EXPECT_LE(read, limit);
        return;
    }
    if (s.HCO3 >= 24.0) {
        EXPECT_FALSE(r.reading.delta) << "a delta ratio without a fall of [HCO3]";
        return;
    }
    const double delta = (read - static_cast<double>(v.normalGapWithK)) / (24.0 - s.HCO3);
    ASSERT_TRUE(r.reading.delta);
    EXPECT_EQ(DeltaBandOf(delta).reading, *r.reading.delta) << delta;
    // A near-normal albumin asks for no correction, and the measured gap reads the same.
    if (s.albumin >= static_cast<double>(v.normalAlbumin) - 5.0) {
        const double measured = (gap - static_cast<double>(v.normalGapWithK)) / (24.0 - s.HCO3);
        EXPECT_EQ(DeltaBandOf(measured).reading, *r.reading.delta) << measured;
    }
}

void ExpectWithinRanges(const BankCase& c) {
    const ElectrolyteValues& v = c.electrolytes;
    for (const auto& [value, range] : {std::pair{static_cast<double>(c.status.pCO2), kBankpCO2},
                                       std::pair{static_cast<double>(c.status.HCO3), kBankHCO3},
                                       std::pair{static_cast<double>(c.status.pH), kBankpH},
                                       std::pair{static_cast<double>(v.Na), kBankNa},
                                       std::pair{static_cast<double>(v.K), kBankK},
                                       std::pair{static_cast<double>(v.Cl), kBankCl}}) {
        EXPECT_GE(value, range.minimum) << range.name;
        EXPECT_LE(value, range.maximum) << range.name;
    }
    if (!std::isnan(v.albumin)) {
        EXPECT_GE(v.albumin, kBankAlbumin.minimum);
        EXPECT_LE(v.albumin, kBankAlbumin.maximum);
    }
}

// A family of seeds: 100,000 cases in all, ten seeds of 10,000.
void CheckFamily(std::uint64_t first, std::uint64_t step) {
    constexpr int kSeeds = 10;
    constexpr int kCasesPerSeed = 10000;
    std::map<CaseKind, int> counts;
    const CompensationFactors factors;
    for (int s = 0; s < kSeeds; ++s) {
        const std::uint64_t seed = first + step * static_cast<std::uint64_t>(s);
        CaseBank bank(factors, DefaultElectrolytes(), seed);
        ASSERT_TRUE(bank.Undrawable().empty()) << bank.UndrawableText();
        for (int i = 0; i < kCasesPerSeed; ++i) {
            const std::optional<BankCase> c = bank.Next();
            ASSERT_TRUE(c);
            const Read r = ReadCase(*c, factors);
            ASSERT_EQ(KindOf(r.working, r.reading), c->kind) << "seed " << seed << " case " << i;
            ExpectWithinRanges(*c);
            ExpectStudentAgrees(*c, r, factors);
            if (::testing::Test::HasFailure()) {
                FAIL() << "seed " << seed << " case " << i << ": pCO2 " << c->status.pCO2
                       << " HCO3 " << c->status.HCO3;
            }
            ++counts[c->kind];
        }
    }
    const double total = kSeeds * kCasesPerSeed;
    for (const CaseKindRow& row : kCaseKinds) {
        EXPECT_NEAR(counts[row.kind] / total, 1.0 / kCaseKinds.size(), 0.02) << row.id;
    }
}

TEST(CaseBankProperty, SmallSeedsGiveDecidableCasesOfTheirKindInEqualShares) { CheckFamily(0, 1); }

TEST(CaseBankProperty, LargeSeedsGiveDecidableCasesOfTheirKindInEqualShares) {
    CheckFamily(0xfedcba9876543210ULL, 0x9e3779b97f4a7c15ULL);
}

TEST(CaseBankMix, SharesFollowTheAskedWeights) {
    const CaseMixParse parse =
        ParseCaseMix("acute-respiratory-acidosis=3, chronic-respiratory-acidosis=1");
    ASSERT_TRUE(parse.mix) << parse.error;
    CaseBank bank({}, DefaultElectrolytes(), 42, *parse.mix);
    std::map<CaseKind, int> counts;
    for (int i = 0; i < 10000; ++i) ++counts[bank.Next()->kind];
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[CaseKind::AcuteRespiratoryAcidosis] / 10000.0, 0.75, 0.02);
    EXPECT_NEAR(counts[CaseKind::ChronicRespiratoryAcidosis] / 10000.0, 0.25, 0.02);
    EXPECT_EQ(MixText(bank.Mix()),
              "acute-respiratory-acidosis 75 %, chronic-respiratory-acidosis 25 %");
}

TEST(CaseBankMix, GroupsAndErrors) {
    struct Row {
        const char* list;
        std::set<CaseKind> kinds;  // empty: refused
    } rows[] = {
        {"high-gap-acidosis", {CaseKind::HighGapAcidosis}},
        {"electrolytes",
         {CaseKind::HighGapAcidosis, CaseKind::HiddenHighGapAcidosis, CaseKind::NormalGapAcidosis,
          CaseKind::MetabolicAcidosisRespiratoryAcidosis,
          CaseKind::MetabolicAcidosisRespiratoryAlkalosis,
          CaseKind::RespiratoryAcidosisMetabolicAcidosis, CaseKind::AcuteRespiratoryAcidosis,
          CaseKind::ChronicRespiratoryAlkalosis, CaseKind::HighGapAcidosisMetabolicAlkalosis,
          CaseKind::HiddenHighGapAcidosisMetabolicAlkalosis, CaseKind::HighAndNormalGapAcidosis,
          CaseKind::HiddenHighAndNormalGapAcidosis}},
        {"respiratory, metabolic-alkalosis",
         {CaseKind::AcuteRespiratoryAcidosis, CaseKind::ChronicRespiratoryAcidosis,
          CaseKind::RespiratoryAcidosisMetabolicAcidosis,
          CaseKind::RespiratoryAcidosisMetabolicAlkalosis, CaseKind::AcuteRespiratoryAlkalosis,
          CaseKind::ChronicRespiratoryAlkalosis, CaseKind::RespiratoryAlkalosisMetabolicAlkalosis,
          CaseKind::MetabolicAlkalosis}},
        {"all,mixed=0",
         {CaseKind::HighGapAcidosis, CaseKind::HiddenHighGapAcidosis, CaseKind::NormalGapAcidosis,
          CaseKind::MetabolicAlkalosis, CaseKind::AcuteRespiratoryAcidosis,
          CaseKind::ChronicRespiratoryAcidosis, CaseKind::AcuteRespiratoryAlkalosis,
          CaseKind::ChronicRespiratoryAlkalosis}},
        {"vomiting", {}},
        {"high-gap-acidosis=x", {}},
        {"high-gap-acidosis=-1", {}},
        {"high-gap-acidosis=0", {}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        const CaseMixParse parse = ParseCaseMix(row.list);
        if (row.kinds.empty()) {
            EXPECT_FALSE(parse.mix);
            EXPECT_FALSE(parse.error.empty());
            continue;
        }
        ASSERT_TRUE(parse.mix) << parse.error;
        std::set<CaseKind> kinds;
        for (const CaseKindRow& k : kCaseKinds) {
            if (parse.mix->weights[static_cast<std::size_t>(k.kind)] > 0.0) kinds.insert(k.kind);
        }
        EXPECT_EQ(kinds, row.kinds);
    }
}

bool SameCase(const BankCase& a, const BankCase& b) {
    const auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return a.status == b.status && a.kind == b.kind && a.clinical == b.clinical &&
           same(a.electrolytes.Na, b.electrolytes.Na) && same(a.electrolytes.K, b.electrolytes.K) &&
           same(a.electrolytes.Cl, b.electrolytes.Cl) &&
           same(a.electrolytes.albumin, b.electrolytes.albumin);
}

TEST(CaseBankSeed, OneSeedOneSetAndALongerSetBeginsWithTheShorter) {
    CaseBank first({}, DefaultElectrolytes(), 99);
    CaseBank again({}, DefaultElectrolytes(), 99);
    const CaseBank other({}, DefaultElectrolytes(), 100);
    std::vector<BankCase> drawn;
    for (int i = 0; i < 300; ++i) drawn.push_back(*first.Next());
    // Drawn out of order, and after other draws, each case is the same.
    for (std::uint64_t i = 300; i-- > 0;) EXPECT_TRUE(SameCase(*again.Draw(i), drawn[i])) << i;
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(SameCase(*again.Next(), drawn[static_cast<std::size_t>(i)]));
    int differ = 0;
    for (std::uint64_t i = 0; i < 300; ++i) differ += SameCase(*other.Draw(i), drawn[i]) ? 0 : 1;
    EXPECT_GT(differ, 250);
}

TEST(CaseBankLimits, AKindTheCoefficientsRuleOutIsSaidOnceAndNeverDrawn) {
    // With the chronic slope equal to the acute one, no case is compensated
    // on one reading and mixed on the other.
    CompensationFactors factors;
    factors.rescac = factors.resaac;
    CaseBank bank(factors, DefaultElectrolytes(), 3);
    ASSERT_TRUE(bank.CanDraw());
    const std::vector<CaseKind> expected = {CaseKind::AcuteRespiratoryAcidosis,
                                            CaseKind::ChronicRespiratoryAcidosis};
    EXPECT_EQ(bank.Undrawable(), expected);
    EXPECT_EQ(bank.UndrawableText(),
              "No case within the bank's ranges reads as acute-respiratory-acidosis and "
              "chronic-respiratory-acidosis under these coefficients; the other kinds are drawn.");
    for (int i = 0; i < 2000; ++i) {
        const BankCase c = *bank.Next();
        EXPECT_NE(c.kind, CaseKind::AcuteRespiratoryAcidosis);
        EXPECT_NE(c.kind, CaseKind::ChronicRespiratoryAcidosis);
        const Read r = ReadCase(c, factors);
        EXPECT_EQ(KindOf(r.working, r.reading), c.kind);
    }
    // A mix of ruled-out kinds only draws nothing, rather than another kind.
    CaseBank none(factors, DefaultElectrolytes(), 3, Only(CaseKind::AcuteRespiratoryAcidosis));
    EXPECT_FALSE(none.CanDraw());
    EXPECT_FALSE(none.Draw(0));
}

// The help's page lists the engine's kinds, causes and sources as they stand.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#x27;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

TEST(CaseBankHelp, ThePageHasEveryKindCauseAndSource) {
    std::ifstream file(TOLVANE_SOURCE_DIR "/help/orvik.hlp/casebank.html");
    ASSERT_TRUE(file.is_open());
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const CaseKindRow& row : kCaseKinds) {
        const std::string line =
            "<li>" + Escaped(row.name) + ": <code>" + Escaped(row.id) + "</code></li>";
        EXPECT_NE(page.find(line), std::string::npos) << line;
    }
    for (const CaseCause& cause : kCaseCauses) {
        const std::string line = "<li><i>" + Escaped(cause.cause) + "</i> (K " +
                                 FormatDecimals(cause.minK, 1) + " to " +
                                 FormatDecimals(cause.maxK, 1) + " mmol/L; " +
                                 Escaped(cause.source) + "): " + Escaped(cause.line) + "</li>";
        // Under its kind's heading, before the next kind's.
        const std::size_t heading =
            page.find("<p><b>" + Escaped(KindRow(cause.kind).name) + "</b></p>");
        ASSERT_NE(heading, std::string::npos) << KindRow(cause.kind).name;
        const std::size_t at = page.find(line, heading);
        EXPECT_NE(at, std::string::npos) << line;
        EXPECT_LT(at, page.find("<p><b>", heading + 1)) << line;
    }
    for (const CaseSource& source : kCaseSources) {
        const std::string line =
            "<li>" + Escaped(source.key) + ": " + Escaped(source.citation) + "</li>";
        EXPECT_NE(page.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tolvane
