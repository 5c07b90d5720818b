// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/case_bank.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/case_causes.h"
#include "engine/copenhagen.h"
#include "engine/formats.h"
#include "engine/trial.h"
#include "platform/random_source.h"

namespace tolvane {

namespace {

std::size_t IndexOf(CaseKind kind) { return static_cast<std::size_t>(kind); }

bool Within(double value, const BankRange& range) {
    return value >= range.minimum && value <= range.maximum;
}

bool Clear(double value, double threshold, double margin) {
    return std::fabs(value - threshold) >= margin;
}

// The blood gas's share of the rule: the pH's side from its two decimals,
// the two hypotheses apart, and every test for a second disorder clear of
// its band's edge.
bool GasDecidable(const StatusWorking& w) {
    if (!w.record || (w.route != WorkingRoute::Acidosis && w.route != WorkingRoute::Alkalosis))
        return false;
    if (!Clear(w.status.pH, kNormalpH, kBankpHDistance)) return false;
    if (!Clear(w.Dm, w.Dr, kBankHMargin)) return false;
    for (const auto& test : {w.acuteTest, w.chronicTest, w.pCO2Test}) {
        if (test && !Clear(std::fabs(test->difference), test->limit, kBankExcessMargin))
            return false;
    }
    return true;
}

// The electrolytes' share: the gap, measured and corrected, clear of its
// limit and the delta ratio of its bands' edges; where no acidosis is read,
// the base excess clear of the edge at which the reading would look for one.
bool GapDecidable(const ElectrolyteReading& r) {
    if (!r.Read()) return false;
    if (r.acidosis == AcidosisSource::None) {
        return r.sbe >= -kSbeNormalLimit + kBankSbeMargin &&
               r.ReadGap() <= r.gapLimit - kBankGapMargin && r.gap <= r.gapLimit - kBankGapMargin;
    }
    if (!Clear(r.ReadGap(), r.gapLimit, kBankGapMargin) ||
        !Clear(r.gap, r.gapLimit, kBankGapMargin))
        return false;
    // Without a fall of [HCO3] there is no delta ratio to decide.
    if (!r.deltaRatio) return r.HCO3 >= kDeltaRatioNormalHCO3;
    const auto clearOfEdges = [](double ratio) {
        for (const DeltaBand& band : kDeltaBands) {
            if (band.to < kDeltaRatioUnbounded && !Clear(ratio, band.to, kBankDeltaMargin))
                return false;
        }
        return true;
    };
    if (!clearOfEdges(*r.deltaRatio)) return false;
    // A near-normal albumin asks for no correction: the delta ratio of the
    // measured gap, which a student may take then, reads the same.
    if (!r.correctedGap || AlbuminIsLow(r.values)) return true;
    const double measured =
        (r.gap - r.normalGap) / (kDeltaRatioNormalHCO3 - static_cast<double>(r.HCO3));
    return DeltaBandOf(measured).reading == *r.delta && clearOfEdges(measured);
}

// SplitMix64's finalizer: case streams of one seed that share no state.
std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A whole number in [low, high], each equally likely.
int PickWhole(int low, int high, RandomSource& random) {
    const int count = high - low + 1;
    int pick = static_cast<int>(static_cast<float>(count) * random.NextUniform());
    if (pick >= count) pick = count - 1;
    return low + pick;
}

// Albumin where the gap is read: low where it hides the gap, near normal else (g/L).
constexpr int kLowAlbuminMin = 15;
constexpr int kLowAlbuminMax = 28;
constexpr int kNormalAlbuminMin = 36;
constexpr int kNormalAlbuminMax = 48;
constexpr int kNaMin = 132;
constexpr int kNaMax = 148;
// The gap a patient shows at the least, mmol/L, and how far a normal gap
// goes below its normal value.
constexpr double kLowestGap = 3.0;
constexpr double kNormalGapSpread = 4.0;
// The highest delta ratio drawn beyond 2, as the fall of [HCO3] times this.
constexpr double kAlkalosisDeltaSpan = 1.5;

// Tries for the electrolytes of one kind before the bank gives up on a case.
constexpr int kMaxCaseDraws = 512;

// The ReadGap interval that gives the kind, for a status with [HCO3] and a
// correction (the corrected minus the measured gap).
struct GapInterval {
    double low;
    double high;
};

GapInterval TargetGap(const CaseKindRow& row, double HCO3, double correction,
                      const ElectrolyteValues& normals) {
    const double normal = normals.normalGapWithK;
    const double limit = normals.gapLimitWithK;
    const double fall = kDeltaRatioNormalHCO3 - HCO3;
    const double m = kBankGapMargin;
    const double d = kBankDeltaMargin;
    GapInterval g{normal - kNormalGapSpread, limit - m};
    switch (row.gap) {
        case GapReading::NotRead:
            break;
        case GapReading::NormalGap:
            if (fall > 0.0) g.high = std::min(limit - m, normal + (0.4 - d) * fall);
            break;
        case GapReading::HighGap:
            g = {std::max(limit + m, normal + (0.8 + d) * fall), normal + (2.0 - d) * fall};
            break;
        case GapReading::HighGapAndAlkalosis:
            g.low = std::max(limit + m, normal + (2.0 + d) * fall);
            g.high = g.low + kAlkalosisDeltaSpan * fall;
            break;
        case GapReading::HighAndNormalGap:
            g = {std::max(limit + m, normal + (0.4 + d) * fall), normal + (0.8 - d) * fall};
            break;
    }
    if (row.gap != GapReading::NotRead && row.gap != GapReading::NormalGap) {
        // The measured gap on the side the kind asks: within its limit where
        // the albumin hides it, above it otherwise.
        if (row.hiddenGap) {
            g.high = std::min(g.high, limit - m + correction);
        } else {
            g.low = std::max(g.low, limit + m + correction);
        }
    }
    g.low = std::max(g.low, kLowestGap + std::max(correction, 0.0));
    return g;
}

double Correction(double albumin, const ElectrolyteValues& normals) {
    return kAlbuminGapPerGramPerLitre * (static_cast<double>(normals.normalAlbumin) - albumin);
}

// The albumins (g/L) that leave the kind a gap to draw at this [HCO3], from
// the lowest to the highest: a low albumin must lower the gap enough to
// hide it, and no more than a normal gap can take. Nothing where none does.
std::optional<std::pair<int, int>> AlbuminsFor(const CaseKindRow& row, double HCO3,
                                               const ElectrolyteValues& normals) {
    const int low = row.hiddenGap ? kLowAlbuminMin : kNormalAlbuminMin;
    const int high = row.hiddenGap ? kLowAlbuminMax : kNormalAlbuminMax;
    std::optional<std::pair<int, int>> range;
    for (int albumin = low; albumin <= high; ++albumin) {
        const GapInterval g = TargetGap(row, HCO3, Correction(albumin, normals), normals);
        if (g.low > g.high) continue;
        if (!range) range = std::pair{albumin, albumin};
        range->second = albumin;
    }
    return range;
}

std::string Percent(double share) { return FormatTrimmed(share * 100.0, 1); }

}  // namespace

const CaseKindRow& KindRow(CaseKind kind) { return kCaseKinds[IndexOf(kind)]; }

std::vector<ShownElectrolyte> ShownElectrolytes(const ElectrolyteValues& values) {
    std::vector<ShownElectrolyte> shown;
    const auto add = [&](const char* name, float value, int decimals, const char* unit) {
        if (!std::isnan(value))
            shown.push_back({name, FormatTrimmed(value, decimals) + " " + unit});
    };
    add("Na", values.Na, 0, "mmol/L");
    add("K", values.K, 1, "mmol/L");
    add("Cl", values.Cl, 0, "mmol/L");
    add("Albumin", values.albumin, 0, "g/L");
    return shown;
}

bool AlbuminIsLow(const ElectrolyteValues& values) {
    return static_cast<double>(values.albumin) <
           static_cast<double>(values.normalAlbumin) - kLowAlbuminBelowNormal;
}

int ChlorideSide(const CaseKindRow& row) {
    if (row.gas == GasReading::MetabolicAcidosis && row.gap == GapReading::NormalGap) return 1;
    switch (row.gas) {
        case GasReading::MetabolicAlkalosis:
        case GasReading::MetabolicAlkalosisRespiratoryAcidosis:
        case GasReading::MetabolicAlkalosisRespiratoryAlkalosis:
        case GasReading::RespiratoryAcidosisMetabolicAlkalosis:
        case GasReading::RespiratoryAlkalosisMetabolicAlkalosis:
            return -1;
        default:
            return 0;
    }
}

std::optional<GasReading> GasReadingOf(const StatusWorking& w) {
    if (!w.record || (w.route != WorkingRoute::Acidosis && w.route != WorkingRoute::Alkalosis))
        return std::nullopt;
    const Interpretation& r = *w.record;
    const bool acidosis = r.Direction == Direction::Acidosis;
    if (r.Origin == Origin::Metabolic) {
        if (!r.Mixed)
            return acidosis ? GasReading::MetabolicAcidosis : GasReading::MetabolicAlkalosis;
        const bool respiratoryAcidosis = r.MixedDirection == Direction::Acidosis;
        if (acidosis) {
            return respiratoryAcidosis ? GasReading::MetabolicAcidosisRespiratoryAcidosis
                                       : GasReading::MetabolicAcidosisRespiratoryAlkalosis;
        }
        return respiratoryAcidosis ? GasReading::MetabolicAlkalosisRespiratoryAcidosis
                                   : GasReading::MetabolicAlkalosisRespiratoryAlkalosis;
    }
    if (r.Origin != Origin::Respiratory) return std::nullopt;
    const Direction acute = r.Mixed ? r.MixedDirection : Direction::None;
    const Direction chronic = r.ChronicMixed ? r.ChronicMixedDirection : Direction::None;
    // Compensated as the acute rule expects, the chronic rule finds too
    // little compensation, and the other way round.
    const Direction less = acidosis ? Direction::Acidosis : Direction::Alkalosis;
    const Direction more = acidosis ? Direction::Alkalosis : Direction::Acidosis;
    if (acute == Direction::None && chronic == less) {
        return acidosis ? GasReading::AcuteRespiratoryAcidosis
                        : GasReading::AcuteRespiratoryAlkalosis;
    }
    if (acute == more && chronic == Direction::None) {
        return acidosis ? GasReading::ChronicRespiratoryAcidosis
                        : GasReading::ChronicRespiratoryAlkalosis;
    }
    if (acute != chronic || acute == Direction::None) return std::nullopt;
    if (acute == Direction::Acidosis) {
        return acidosis ? GasReading::RespiratoryAcidosisMetabolicAcidosis
                        : GasReading::RespiratoryAlkalosisMetabolicAcidosis;
    }
    return acidosis ? GasReading::RespiratoryAcidosisMetabolicAlkalosis
                    : GasReading::RespiratoryAlkalosisMetabolicAlkalosis;
}

const char* GasReadingId(GasReading reading) {
    switch (reading) {
        case GasReading::MetabolicAcidosis:
            return "metabolic-acidosis";
        case GasReading::MetabolicAcidosisRespiratoryAcidosis:
            return "metabolic-acidosis-respiratory-acidosis";
        case GasReading::MetabolicAcidosisRespiratoryAlkalosis:
            return "metabolic-acidosis-respiratory-alkalosis";
        case GasReading::MetabolicAlkalosis:
            return "metabolic-alkalosis";
        case GasReading::MetabolicAlkalosisRespiratoryAcidosis:
            return "metabolic-alkalosis-respiratory-acidosis";
        case GasReading::MetabolicAlkalosisRespiratoryAlkalosis:
            return "metabolic-alkalosis-respiratory-alkalosis";
        case GasReading::AcuteRespiratoryAcidosis:
            return "acute-respiratory-acidosis";
        case GasReading::ChronicRespiratoryAcidosis:
            return "chronic-respiratory-acidosis";
        case GasReading::RespiratoryAcidosisMetabolicAcidosis:
            return "respiratory-acidosis-metabolic-acidosis";
        case GasReading::RespiratoryAcidosisMetabolicAlkalosis:
            return "respiratory-acidosis-metabolic-alkalosis";
        case GasReading::AcuteRespiratoryAlkalosis:
            return "acute-respiratory-alkalosis";
        case GasReading::ChronicRespiratoryAlkalosis:
            return "chronic-respiratory-alkalosis";
        case GasReading::RespiratoryAlkalosisMetabolicAcidosis:
            return "respiratory-alkalosis-metabolic-acidosis";
        case GasReading::RespiratoryAlkalosisMetabolicAlkalosis:
            return "respiratory-alkalosis-metabolic-alkalosis";
    }
    return "other";
}

std::optional<CaseKind> KindOf(const StatusWorking& working, const ElectrolyteReading& reading) {
    const std::optional<GasReading> gas = GasReadingOf(working);
    if (!gas || !reading.Read()) return std::nullopt;
    GapReading gap = GapReading::NotRead;
    bool hidden = false;
    switch (reading.finding) {
        case ElectrolyteFinding::NormalGapWithoutAcidosis:
            break;
        case ElectrolyteFinding::NormalGapAcidosis:
            if (reading.delta && *reading.delta != DeltaReading::NormalGap) return std::nullopt;
            gap = GapReading::NormalGap;
            break;
        case ElectrolyteFinding::HighGapAcidosis:
            if (!reading.delta) return std::nullopt;
            switch (*reading.delta) {
                case DeltaReading::PureHighGap:
                    gap = GapReading::HighGap;
                    break;
                case DeltaReading::HighGapWithAlkalosis:
                    gap = GapReading::HighGapAndAlkalosis;
                    break;
                case DeltaReading::HighAndNormalGap:
                    gap = GapReading::HighAndNormalGap;
                    break;
                case DeltaReading::NormalGap:
                    return std::nullopt;
            }
            hidden = reading.correctedGap.has_value() && reading.gap <= reading.gapLimit;
            break;
        default:
            return std::nullopt;
    }
    // A gap read in an acidosis that only the base excess finds is no kind
    // of the bank: the blood gas would not tell it.
    if (gap != GapReading::NotRead && reading.acidosis != AcidosisSource::ProgramsReading)
        return std::nullopt;
    for (const CaseKindRow& row : kCaseKinds) {
        if (row.gas == *gas && row.gap == gap && row.hiddenGap == hidden) return row.kind;
    }
    return std::nullopt;
}

bool DecidableFromShown(const StatusWorking& working, const ElectrolyteReading& reading) {
    return GasDecidable(working) && GapDecidable(reading);
}

bool CaseMix::Empty() const {
    for (const double w : weights) {
        if (w > 0.0) return false;
    }
    return true;
}

CaseMix EqualMix() {
    CaseMix mix;
    mix.weights.fill(1.0);
    return mix;
}

namespace {

bool InGroup(const CaseKindRow& row, std::string_view group) {
    const bool metabolicPrimary = row.gas <= GasReading::MetabolicAlkalosisRespiratoryAlkalosis;
    if (group == "all") return true;
    const bool compensatedRespiratory = row.gas == GasReading::AcuteRespiratoryAcidosis ||
                                        row.gas == GasReading::ChronicRespiratoryAlkalosis;
    if (group == "electrolytes") return row.gap != GapReading::NotRead;
    if (group == "metabolic-acidosis")
        return row.gap != GapReading::NotRead && !compensatedRespiratory;
    if (group == "mixed") {
        return (row.gas != GasReading::MetabolicAcidosis &&
                row.gas != GasReading::MetabolicAlkalosis &&
                row.gas != GasReading::AcuteRespiratoryAcidosis &&
                row.gas != GasReading::ChronicRespiratoryAcidosis &&
                row.gas != GasReading::AcuteRespiratoryAlkalosis &&
                row.gas != GasReading::ChronicRespiratoryAlkalosis) ||
               row.gap == GapReading::HighGapAndAlkalosis ||
               row.gap == GapReading::HighAndNormalGap;
    }
    if (group == "respiratory") return !metabolicPrimary;
    if (group == "metabolic") return metabolicPrimary;
    return false;
}

bool IsGroup(std::string_view name) {
    for (const char* group : kCaseKindGroups) {
        if (name == group) return true;
    }
    return false;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

CaseMixParse ParseCaseMix(std::string_view list) {
    CaseMix mix;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = Trimmed(list.substr(start, comma - start));
        start = comma + 1;
        const std::size_t equals = item.find('=');
        const std::string_view name = Trimmed(item.substr(0, equals));
        double weight = 1.0;
        if (equals != std::string_view::npos) {
            const std::string number(Trimmed(item.substr(equals + 1)));
            // from_chars reads the same in every locale, which strtod does not.
            const auto read = std::from_chars(number.data(), number.data() + number.size(), weight);
            if (number.empty() || read.ec != std::errc{} ||
                read.ptr != number.data() + number.size() || !(weight >= 0.0) ||
                !(weight <= 1000.0)) {
                return {std::nullopt,
                        "'" + std::string(item) + "': a weight is a number from 0 to 1000"};
            }
        }
        bool known = IsGroup(name);
        for (const CaseKindRow& row : kCaseKinds) {
            if (name == row.id) known = true;
            if (name == row.id || (IsGroup(name) && InGroup(row, name)))
                mix.weights[IndexOf(row.kind)] = weight;
        }
        if (!known) {
            return {std::nullopt, "'" + std::string(name) +
                                      "': not a kind of case; the kinds are listed in the help "
                                      "of the case bank, with the groups all, metabolic-acidosis, "
                                      "mixed, electrolytes, respiratory and metabolic"};
        }
    }
    if (mix.Empty()) return {std::nullopt, "no kind of case has a weight above 0"};
    return {mix, ""};
}

std::string MixText(const CaseMix& mix) {
    double total = 0.0;
    int count = 0;
    for (const double w : mix.weights) {
        total += w;
        if (w > 0.0) ++count;
    }
    if (count == static_cast<int>(kCaseKinds.size())) {
        bool equal = true;
        for (const double w : mix.weights) equal = equal && w == mix.weights.front();
        if (equal) return "all kinds, equal shares";
    }
    std::string text;
    for (const CaseKindRow& row : kCaseKinds) {
        const double w = mix.weights[IndexOf(row.kind)];
        if (w <= 0.0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(row.id) + " " + Percent(w / total) + " %";
    }
    return text;
}

CaseBank::CaseBank(const CompensationFactors& factors, const ElectrolyteValues& normals,
                   std::uint64_t seed, const CaseMix& mix)
    : factors_(factors), normals_(normals), seed_(seed), mix_(mix) {
    for (const CaseCause& cause : kCaseCauses) causes_[IndexOf(cause.kind)].push_back(&cause);
    for (int p = static_cast<int>(kBankpCO2.minimum); p <= static_cast<int>(kBankpCO2.maximum);
         ++p) {
        for (int h = static_cast<int>(kBankHCO3.minimum); h <= static_cast<int>(kBankHCO3.maximum);
             ++h) {
            const BloodGasStatus status = TrialCase(static_cast<float>(p), static_cast<float>(h));
            if (!Within(status.pH, kBankpH)) continue;
            const StatusWorking working = WorkOutStatus(status, factors_);
            const std::optional<GasReading> gas = GasReadingOf(working);
            if (!gas || !GasDecidable(working)) continue;
            const double sbe = StandardBaseExcess(status.pH, status.HCO3);
            for (const CaseKindRow& row : kCaseKinds) {
                if (row.gas != *gas) continue;
                if (row.gap == GapReading::NotRead) {
                    // No acidosis for the base excess to find either.
                    if (sbe < -kSbeNormalLimit + kBankSbeMargin) continue;
                } else if (row.gap != GapReading::NormalGap && h > kDeltaRatioNormalHCO3 - 2.0) {
                    // The delta ratio needs a fall of [HCO3] to read.
                    continue;
                }
                Pair pair{status};
                if (row.gap == GapReading::NotRead) {
                    const GapInterval g = TargetGap(row, h, 0.0, normals_);
                    if (g.low > g.high) continue;
                } else if (const auto albumins = AlbuminsFor(row, h, normals_)) {
                    pair.minAlbumin = static_cast<std::int16_t>(albumins->first);
                    pair.maxAlbumin = static_cast<std::int16_t>(albumins->second);
                } else {
                    continue;
                }
                pairs_[IndexOf(row.kind)].push_back(pair);
            }
        }
    }
    MixingRandomSource trial(Mix64(~seed_));
    for (const CaseKindRow& row : kCaseKinds) {
        double& weight = mix_.weights[IndexOf(row.kind)];
        if (weight <= 0.0) continue;
        // A kind drawn once from a stream of its own is known to be drawable.
        if (pairs_[IndexOf(row.kind)].empty() || !DrawKind(row.kind, trial)) {
            undrawable_.push_back(row.kind);
            weight = 0.0;
            continue;
        }
        total_ += weight;
    }
}

std::string CaseBank::UndrawableText() const {
    if (undrawable_.empty()) return "";
    std::string names;
    for (std::size_t i = 0; i < undrawable_.size(); ++i) {
        if (i > 0) names += i + 1 == undrawable_.size() ? " and " : ", ";
        names += KindRow(undrawable_[i]).id;
    }
    return "No case within the bank's ranges reads as " + names +
           " under these coefficients; the other kinds are drawn.";
}

std::optional<BankCase> CaseBank::Draw(std::uint64_t index) const {
    if (total_ <= 0.0) return std::nullopt;
    MixingRandomSource random(Mix64(seed_ ^ Mix64(index + 1)));
    const double target = static_cast<double>(random.NextUniform()) * total_;
    double running = 0.0;
    CaseKind kind = kCaseKinds.front().kind;
    for (const CaseKindRow& row : kCaseKinds) {
        const double w = mix_.weights[IndexOf(row.kind)];
        if (w <= 0.0) continue;
        kind = row.kind;
        running += w;
        if (target < running) break;
    }
    return DrawKind(kind, random);
}

std::optional<BankCase> CaseBank::DrawKind(CaseKind kind, RandomSource& random) const {
    const std::vector<Pair>& pairs = pairs_[IndexOf(kind)];
    if (pairs.empty()) return std::nullopt;
    const CaseKindRow& row = KindRow(kind);
    const int chloride = ChlorideSide(row);
    const std::vector<const CaseCause*>& causes = causes_[IndexOf(kind)];
    for (int attempt = 0; attempt < kMaxCaseDraws; ++attempt) {
        const Pair& pair = pairs[static_cast<std::size_t>(
            PickWhole(0, static_cast<int>(pairs.size()) - 1, random))];
        const CaseCause& cause = *causes[static_cast<std::size_t>(
            PickWhole(0, static_cast<int>(causes.size()) - 1, random))];
        BankCase c;
        c.kind = kind;
        c.clinical = cause.line;
        c.status = pair.status;
        const double HCO3 = static_cast<double>(pair.status.HCO3);
        ElectrolyteValues& v = c.electrolytes;
        v = WithoutMeasurements(normals_);
        // K in tenths within the cause's range.
        v.K = static_cast<float>(
                  PickWhole(RoundToInt(cause.minK * 10.0), RoundToInt(cause.maxK * 10.0), random)) /
              10.0f;
        v.Na = static_cast<float>(PickWhole(kNaMin, kNaMax, random));
        double correction = 0.0;
        if (row.gap != GapReading::NotRead) {
            v.albumin = static_cast<float>(PickWhole(pair.minAlbumin, pair.maxAlbumin, random));
            correction = Correction(v.albumin, normals_);
        }
        const GapInterval gap = TargetGap(row, HCO3, correction, normals_);
        // Cl from the gap: Na + K - [HCO3] - measured gap.
        const double base = static_cast<double>(v.Na) + static_cast<double>(v.K) - HCO3;
        int lowCl = std::max(static_cast<int>(std::ceil(base - (gap.high - correction))),
                             static_cast<int>(kBankCl.minimum));
        int highCl = std::min(static_cast<int>(std::floor(base - (gap.low - correction))),
                              static_cast<int>(kBankCl.maximum));
        const int na = static_cast<int>(v.Na);
        if (chloride > 0) lowCl = std::max(lowCl, na - static_cast<int>(kHighChlorideNaMinusCl));
        if (chloride < 0) highCl = std::min(highCl, na - static_cast<int>(kLowChlorideNaMinusCl));
        if (lowCl > highCl) continue;
        v.Cl = static_cast<float>(PickWhole(lowCl, highCl, random));
        const StatusWorking working = WorkOutStatus(c.status, factors_);
        const ElectrolyteReading reading = ReadElectrolytes(v, working);
        if (KindOf(working, reading) == kind && DecidableFromShown(working, reading)) return c;
    }
    return std::nullopt;
}

}  // namespace tolvane
