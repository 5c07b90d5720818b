// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching case bank: cases of the kinds that courses teach, with the
// values that patients show and the electrolytes beside the blood gas,
// each decidable from the numbers as they are shown. The kind of a case is
// what the program's own reading finds in it, so the answer key stays the
// program's working. One seed gives one set, and a longer set begins with
// the shorter one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/electrolytes.h"
#include "engine/state.h"
#include "engine/working.h"

namespace tolvane {

class RandomSource;
struct CaseCause;

// What the blood gas alone reads, as the diagnosis words it: a metabolic
// primary with its one reading, a respiratory one with its acute and
// chronic reading (compensated on one of them, or mixed the same way on both).
enum class GasReading {
    MetabolicAcidosis,
    MetabolicAcidosisRespiratoryAcidosis,
    MetabolicAcidosisRespiratoryAlkalosis,
    MetabolicAlkalosis,
    MetabolicAlkalosisRespiratoryAcidosis,
    MetabolicAlkalosisRespiratoryAlkalosis,
    AcuteRespiratoryAcidosis,    // acute reading compensated, chronic mixed with acidosis
    ChronicRespiratoryAcidosis,  // chronic reading compensated, acute mixed with alkalosis
    RespiratoryAcidosisMetabolicAcidosis,
    RespiratoryAcidosisMetabolicAlkalosis,
    AcuteRespiratoryAlkalosis,
    ChronicRespiratoryAlkalosis,
    RespiratoryAlkalosisMetabolicAcidosis,
    RespiratoryAlkalosisMetabolicAlkalosis,
};

// What the electrolyte reading adds: nothing to read (no metabolic
// acidosis, a normal gap), or the kind of the metabolic acidosis with its
// delta ratio's band.
enum class GapReading {
    NotRead,
    HighGap,              // high gap, delta ratio 0.8 to 2
    NormalGap,            // gap within its limit, delta ratio below 0.4 or none
    HighGapAndAlkalosis,  // high gap, delta ratio above 2
    HighAndNormalGap,     // high gap, delta ratio 0.4 to below 0.8
};

enum class CaseKind {
    HighGapAcidosis,
    HiddenHighGapAcidosis,
    NormalGapAcidosis,
    MetabolicAcidosisRespiratoryAcidosis,
    MetabolicAcidosisRespiratoryAlkalosis,
    MetabolicAlkalosis,
    MetabolicAlkalosisRespiratoryAcidosis,
    MetabolicAlkalosisRespiratoryAlkalosis,
    AcuteRespiratoryAcidosis,
    ChronicRespiratoryAcidosis,
    RespiratoryAcidosisMetabolicAcidosis,
    RespiratoryAcidosisMetabolicAlkalosis,
    AcuteRespiratoryAlkalosis,
    ChronicRespiratoryAlkalosis,
    RespiratoryAlkalosisMetabolicAlkalosis,
    HighGapAcidosisMetabolicAlkalosis,
    HiddenHighGapAcidosisMetabolicAlkalosis,
    HighAndNormalGapAcidosis,
    HiddenHighAndNormalGapAcidosis,
};

struct CaseKindRow {
    CaseKind kind;
    const char* id;    // as the command line names it
    const char* name;  // as the reading names it
    GasReading gas;
    GapReading gap;
    // A low albumin lowers the measured gap within its limit; only the
    // corrected gap is high.
    bool hiddenGap;
};

// The program reads a metabolic acidosis wherever one of its readings finds
// one: in an acute respiratory acidosis the chronic reading does, in a
// chronic respiratory alkalosis the acute one, so the electrolytes of those
// kinds read as a normal gap. A respiratory alkalosis mixed with a metabolic
// acidosis on both readings is no kind: within the ranges its pH is never
// above 7.40.
inline constexpr std::array<CaseKindRow, 19> kCaseKinds = {{
    {CaseKind::HighGapAcidosis, "high-gap-acidosis", "high-anion-gap metabolic acidosis",
     GasReading::MetabolicAcidosis, GapReading::HighGap, false},
    {CaseKind::HiddenHighGapAcidosis, "hidden-high-gap-acidosis",
     "high-anion-gap metabolic acidosis hidden by a low albumin", GasReading::MetabolicAcidosis,
     GapReading::HighGap, true},
    {CaseKind::NormalGapAcidosis, "normal-gap-acidosis",
     "normal-gap (hyperchloraemic) metabolic acidosis", GasReading::MetabolicAcidosis,
     GapReading::NormalGap, false},
    {CaseKind::MetabolicAcidosisRespiratoryAcidosis, "metabolic-acidosis-respiratory-acidosis",
     "primary metabolic acidosis mixed with respiratory acidosis",
     GasReading::MetabolicAcidosisRespiratoryAcidosis, GapReading::HighGap, false},
    {CaseKind::MetabolicAcidosisRespiratoryAlkalosis, "metabolic-acidosis-respiratory-alkalosis",
     "primary metabolic acidosis mixed with respiratory alkalosis",
     GasReading::MetabolicAcidosisRespiratoryAlkalosis, GapReading::HighGap, false},
    {CaseKind::MetabolicAlkalosis, "metabolic-alkalosis", "primary metabolic alkalosis",
     GasReading::MetabolicAlkalosis, GapReading::NotRead, false},
    {CaseKind::MetabolicAlkalosisRespiratoryAcidosis, "metabolic-alkalosis-respiratory-acidosis",
     "primary metabolic alkalosis mixed with respiratory acidosis",
     GasReading::MetabolicAlkalosisRespiratoryAcidosis, GapReading::NotRead, false},
    {CaseKind::MetabolicAlkalosisRespiratoryAlkalosis, "metabolic-alkalosis-respiratory-alkalosis",
     "primary metabolic alkalosis mixed with respiratory alkalosis",
     GasReading::MetabolicAlkalosisRespiratoryAlkalosis, GapReading::NotRead, false},
    {CaseKind::AcuteRespiratoryAcidosis, "acute-respiratory-acidosis",
     "acute primary respiratory acidosis", GasReading::AcuteRespiratoryAcidosis,
     GapReading::NormalGap, false},
    {CaseKind::ChronicRespiratoryAcidosis, "chronic-respiratory-acidosis",
     "chronic primary respiratory acidosis", GasReading::ChronicRespiratoryAcidosis,
     GapReading::NotRead, false},
    {CaseKind::RespiratoryAcidosisMetabolicAcidosis, "respiratory-acidosis-metabolic-acidosis",
     "primary respiratory acidosis mixed with metabolic acidosis",
     GasReading::RespiratoryAcidosisMetabolicAcidosis, GapReading::HighGap, false},
    {CaseKind::RespiratoryAcidosisMetabolicAlkalosis, "respiratory-acidosis-metabolic-alkalosis",
     "primary respiratory acidosis mixed with metabolic alkalosis",
     GasReading::RespiratoryAcidosisMetabolicAlkalosis, GapReading::NotRead, false},
    {CaseKind::AcuteRespiratoryAlkalosis, "acute-respiratory-alkalosis",
     "acute primary respiratory alkalosis", GasReading::AcuteRespiratoryAlkalosis,
     GapReading::NotRead, false},
    {CaseKind::ChronicRespiratoryAlkalosis, "chronic-respiratory-alkalosis",
     "chronic primary respiratory alkalosis", GasReading::ChronicRespiratoryAlkalosis,
     GapReading::NormalGap, false},
    {CaseKind::RespiratoryAlkalosisMetabolicAlkalosis, "respiratory-alkalosis-metabolic-alkalosis",
     "primary respiratory alkalosis mixed with metabolic alkalosis",
     GasReading::RespiratoryAlkalosisMetabolicAlkalosis, GapReading::NotRead, false},
    {CaseKind::HighGapAcidosisMetabolicAlkalosis, "high-gap-acidosis-metabolic-alkalosis",
     "high-anion-gap metabolic acidosis with a metabolic alkalosis", GasReading::MetabolicAcidosis,
     GapReading::HighGapAndAlkalosis, false},
    {CaseKind::HiddenHighGapAcidosisMetabolicAlkalosis,
     "hidden-high-gap-acidosis-metabolic-alkalosis",
     "high-anion-gap metabolic acidosis with a metabolic alkalosis, the gap hidden by a low "
     "albumin",
     GasReading::MetabolicAcidosis, GapReading::HighGapAndAlkalosis, true},
    {CaseKind::HighAndNormalGapAcidosis, "high-and-normal-gap-acidosis",
     "high-anion-gap acidosis with a normal-gap acidosis", GasReading::MetabolicAcidosis,
     GapReading::HighAndNormalGap, false},
    {CaseKind::HiddenHighAndNormalGapAcidosis, "hidden-high-and-normal-gap-acidosis",
     "high-anion-gap acidosis with a normal-gap acidosis, the gap hidden by a low albumin",
     GasReading::MetabolicAcidosis, GapReading::HighAndNormalGap, true},
}};

// The table is in the order of the enumeration, so a kind is its row's index.
constexpr bool KindsInOrder() {
    for (std::size_t i = 0; i < kCaseKinds.size(); ++i) {
        if (static_cast<std::size_t>(kCaseKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(KindsInOrder());

// A kind's place in kCaseKinds and in the tables indexed as it is.
inline std::size_t KindIndex(CaseKind kind) { return static_cast<std::size_t>(kind); }

const CaseKindRow& KindRow(CaseKind kind);

// Groups a teacher chooses by, beside the kinds' own names: "all",
// "metabolic-acidosis" (every kind whose reading has one), "mixed" (a
// second disorder in the blood gas or in the electrolytes), "electrolytes"
// (the kinds whose gap is read), "respiratory", "metabolic" (the primary).
inline constexpr std::array<const char*, 6> kCaseKindGroups = {
    "all", "metabolic-acidosis", "mixed", "electrolytes", "respiratory", "metabolic"};

// The ranges of the bank's values: what patients show (the help's teaching
// ranges for the blood gas).
struct BankRange {
    const char* name;
    const char* unit;
    double minimum;
    double maximum;
};
inline constexpr BankRange kBankpCO2 = {"pCO2", "mmHg", 15, 90};
inline constexpr BankRange kBankHCO3 = {"[HCO3]", "mmol/L", 4, 45};
inline constexpr BankRange kBankpH = {"pH", "", 6.95, 7.65};
inline constexpr BankRange kBankNa = {"Na", "mmol/L", 125, 155};
inline constexpr BankRange kBankK = {"K", "mmol/L", 2.5, 6.5};
inline constexpr BankRange kBankCl = {"Cl", "mmol/L", 85, 125};
inline constexpr BankRange kBankAlbumin = {"Albumin", "g/L", 15, 50};
inline constexpr std::array<BankRange, 7> kBankRanges = {kBankpCO2, kBankHCO3, kBankpH,     kBankNa,
                                                         kBankK,    kBankCl,   kBankAlbumin};

// How far every compared value stays from its threshold. pCO2, [HCO3], Na,
// Cl and albumin are whole numbers and K has one decimal, so what is shown
// is what is compared; the pH is shown with two decimals.
inline constexpr double kBankpHDistance = 0.01;   // from 7.40
inline constexpr double kBankExcessMargin = 0.5;  // mmHg or mmol/L, from a band's edge
inline constexpr double kBankHMargin = 1.0;       // nmol/L, between the two hypotheses
inline constexpr double kBankGapMargin = 1.0;     // mmol/L, from the gap's limit
inline constexpr double kBankDeltaMargin = 0.05;  // from a delta ratio band's edge
inline constexpr double kBankSbeMargin = 0.5;     // mmol/L, from -2 where no acidosis is read

// The chloride against the sodium (Na - Cl, normally about 36 mmol/L): up
// in a normal-gap acidosis, which loses bicarbonate and keeps chloride,
// down in a metabolic alkalosis, which loses chloride.
inline constexpr double kHighChlorideNaMinusCl = 34.0;
inline constexpr double kLowChlorideNaMinusCl = 40.0;
// +1 where the kind has the chloride up, -1 where down, 0 either.
int ChlorideSide(const CaseKindRow& row);

// Albumin this far below its normal value is low: its correction of the
// gap is worth asking for.
inline constexpr double kLowAlbuminBelowNormal = 5.0;  // g/L
bool AlbuminIsLow(const ElectrolyteValues& values);

// The measured electrolytes as a case shows them, each with its unit: Na,
// Cl and albumin whole, K to one decimal ("K", "4.4 mmol/L"); none that
// the case lacks.
struct ShownElectrolyte {
    std::string name;
    std::string value;
};
std::vector<ShownElectrolyte> ShownElectrolytes(const ElectrolyteValues& values);

struct BankCase {
    BloodGasStatus status;
    // Na, K and Cl always; albumin where the kind reads a metabolic acidosis.
    ElectrolyteValues electrolytes;
    CaseKind kind = CaseKind::HighGapAcidosis;
    // A typical cause, in a line as a case note gives it.
    std::string_view clinical;
};

// The kind that the program's own reading finds in a status with its
// electrolytes; nothing for a reading that is no kind of the bank.
std::optional<GasReading> GasReadingOf(const StatusWorking& working);
// "metabolic-acidosis", "acute-respiratory-acidosis", ...: the name of the
// kind that the blood gas alone reads as.
const char* GasReadingId(GasReading reading);
std::optional<CaseKind> KindOf(const StatusWorking& working, const ElectrolyteReading& reading);

// True when every compared value of the case is clear of its threshold by
// the margins above, under these coefficients and normal values.
bool DecidableFromShown(const StatusWorking& working, const ElectrolyteReading& reading);

// The teacher's mix: a weight for each kind, in the order of kCaseKinds.
struct CaseMix {
    std::array<double, kCaseKinds.size()> weights{};
    bool Empty() const;
};
CaseMix EqualMix();

// "high-gap-acidosis,mixed" or "acute-respiratory-acidosis=2,chronic-respiratory-acidosis=1":
// kinds and groups, each with an optional weight (a group's weight goes to
// each of its kinds). The mix, or the message naming what is wrong.
struct CaseMixParse {
    std::optional<CaseMix> mix;
    std::string error;
};
CaseMixParse ParseCaseMix(std::string_view list);

// The kinds in the mix with their shares in percent: "high-gap-acidosis 50 %, ...".
std::string MixText(const CaseMix& mix);

class CaseBank {
public:
    // The bank under the program's coefficients and the run's normal gap
    // and albumin (the measurements of `normals` are not used).
    CaseBank(const CompensationFactors& factors, const ElectrolyteValues& normals,
             std::uint64_t seed, const CaseMix& mix = EqualMix());

    // Case `index` of the seed's set (from 0), the same whatever was drawn
    // before; nothing when no kind of the mix can be drawn.
    std::optional<BankCase> Draw(std::uint64_t index) const;
    // The next case of the set.
    std::optional<BankCase> Next() { return Draw(next_++); }

    // The kinds of the mix that no case within the ranges reads as, under
    // these coefficients; they are left out of the mix.
    const std::vector<CaseKind>& Undrawable() const { return undrawable_; }
    // One sentence naming them, empty when every kind can be drawn.
    std::string UndrawableText() const;
    // The mix drawn: the one asked without the kinds that cannot be drawn.
    const CaseMix& Mix() const { return mix_; }
    // False when no kind of the mix is left.
    bool CanDraw() const { return total_ > 0.0; }

private:
    // A whole-number pCO2 and [HCO3] that read as the kind, with its status
    // and the albumins (g/L) that leave it a gap to draw.
    struct Pair {
        BloodGasStatus status;
        std::int16_t minAlbumin = 0;
        std::int16_t maxAlbumin = 0;
    };
    std::optional<BankCase> DrawKind(CaseKind kind, RandomSource& random) const;

    CompensationFactors factors_;
    ElectrolyteValues normals_;
    std::uint64_t seed_;
    CaseMix mix_;
    double total_ = 0.0;
    std::array<std::vector<Pair>, kCaseKinds.size()> pairs_;
    std::array<std::vector<const CaseCause*>, kCaseKinds.size()> causes_;
    std::vector<CaseKind> undrawable_;
    std::uint64_t next_ = 0;
};

}  // namespace tolvane
