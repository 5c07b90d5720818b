// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/case_bank.h"

#include <array>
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

}  // namespace

bool DecidableFromShown(const StatusWorking& working, const ElectrolyteReading& reading) {
    return GasDecidable(working) && GapDecidable(reading);
}

CaseBank::CaseBank(const CompensationFactors& factors, const ElectrolyteValues& normals,
                   std::uint64_t seed, const CaseMix& mix)
    : factors_(factors), normals_(normals), seed_(seed), mix_(mix) {
    for (const CaseCause& cause : kCaseCauses) causes_[KindIndex(cause.kind)].push_back(&cause);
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
                pairs_[KindIndex(row.kind)].push_back(pair);
            }
        }
    }
    MixingRandomSource trial(Mix64(~seed_));
    for (const CaseKindRow& row : kCaseKinds) {
        double& weight = mix_.weights[KindIndex(row.kind)];
        if (weight <= 0.0) continue;
        // A kind drawn once from a stream of its own is known to be drawable.
        if (pairs_[KindIndex(row.kind)].empty() || !DrawKind(row.kind, trial)) {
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
        const double w = mix_.weights[KindIndex(row.kind)];
        if (w <= 0.0) continue;
        kind = row.kind;
        running += w;
        if (target < running) break;
    }
    return DrawKind(kind, random);
}

std::optional<BankCase> CaseBank::DrawKind(CaseKind kind, RandomSource& random) const {
    const std::vector<Pair>& pairs = pairs_[KindIndex(kind)];
    if (pairs.empty()) return std::nullopt;
    const CaseKindRow& row = KindRow(kind);
    const int chloride = ChlorideSide(row);
    const std::vector<const CaseCause*>& causes = causes_[KindIndex(kind)];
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
