// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copenhagen.h"

#include <cmath>
#include <cstddef>

#include "engine/working.h"

namespace tolvane {

namespace {

constexpr double kReferencepCO2 = 40.0;

// The table is read by a value of the enumeration.
static_assert(InValueOrder(kCopenhagenLines) && kSlopeTable.size() == kCopenhagenLines.size());

Direction MetabolicComponent(double sbe) {
    if (sbe < -kSbeNormalLimit) return Direction::Acidosis;
    if (sbe > kSbeNormalLimit) return Direction::Alkalosis;
    return Direction::None;
}

Direction RespiratoryComponent(float pCO2) {
    if (pCO2 > kpCO2NormalHigh) return Direction::Acidosis;
    if (pCO2 < kpCO2NormalLow) return Direction::Alkalosis;
    return Direction::None;
}

// The body's limit that an expectation passes: the nearer end of what bodies
// do, for a finite expectation outside them.
std::optional<double> PassedLimit(CopenhagenLine line, double expected) {
    if (!std::isfinite(expected) || WithinBody(line, expected)) return std::nullopt;
    const double low = IsMetabolic(line) ? kBodypCO2Low : -kBodySbeLimit;
    const double high = IsMetabolic(line) ? kBodypCO2High : kBodySbeLimit;
    return expected < low ? low : high;
}

// The observed value against its expectation. `higherIs` is the disorder
// that a value above the expectation points to: more CO2 is more acid, more
// base is more alkaline.
CopenhagenRule Judge(CopenhagenLine line, double expected, double observed, Direction higherIs) {
    CopenhagenRule rule;
    rule.expected = expected;
    rule.observed = observed;
    rule.difference = observed - expected;
    rule.band = CopenhagenBand(line);
    // Written positively, so that a NaN expectation counts as outside.
    rule.outsideBody = !WithinBody(line, expected);
    const Direction lowerIs =
        higherIs == Direction::Acidosis ? Direction::Alkalosis : Direction::Acidosis;
    if (rule.outsideBody) {
        rule.limit = PassedLimit(line, expected);
        if (!rule.limit) return rule;
        // Plain on both outer sides: farther than the band from the limit on
        // the body's side (the compensation reaches the limit at least), or
        // farther than the band beyond the expectation itself. In between,
        // the rule and the limit disagree, and nothing is judged.
        const bool below = expected < *rule.limit;
        const double fromLimit = observed - *rule.limit;
        if (below ? fromLimit > rule.band : rule.difference > rule.band) rule.second = higherIs;
        if (below ? rule.difference < -rule.band : fromLimit < -rule.band) rule.second = lowerIs;
        return rule;
    }
    if (rule.difference > rule.band) {
        rule.second = higherIs;
    } else if (rule.difference < -rule.band) {
        rule.second = lowerIs;
    }
    return rule;
}

CopenhagenRule MetabolicPrimaryRule(CopenhagenLine line, const CopenhagenReading& r) {
    const double expected = CopenhagenExpected(line, Slope(line, r.coefficients), r.sbe);
    return Judge(line, expected, static_cast<double>(r.pCO2), Direction::Acidosis);
}

CopenhagenRule RespiratoryPrimaryRule(CopenhagenLine line, const CopenhagenReading& r) {
    const double expected =
        CopenhagenExpected(line, Slope(line, r.coefficients), static_cast<double>(r.pCO2));
    return Judge(line, expected, r.sbe, Direction::Alkalosis);
}

}  // namespace

bool IsMetabolic(CopenhagenLine line) {
    return line == CopenhagenLine::MetabolicAcidosis || line == CopenhagenLine::MetabolicAlkalosis;
}

const SlopeRow& SlopeRowOf(CopenhagenLine line) {
    return kSlopeTable[static_cast<std::size_t>(line)];
}

const char* CopenhagenLineName(CopenhagenLine line) { return SlopeRowOf(line).name.data(); }

double Slope(CopenhagenLine line, const CopenhagenCoefficients& c) {
    return c.*SlopeRowOf(line).field;
}

double CopenhagenExpected(CopenhagenLine line, double slope, double primary) {
    if (IsMetabolic(line)) return kReferencepCO2 + slope * primary;
    return slope * (primary - kReferencepCO2);
}

double CopenhagenPrimaryAt(CopenhagenLine line, double slope, double expected) {
    if (IsMetabolic(line)) return (expected - kReferencepCO2) / slope;
    return kReferencepCO2 + expected / slope;
}

double CopenhagenBand(CopenhagenLine line) {
    return IsMetabolic(line) ? kCopenhagenpCO2Band : kCopenhagenSbeBand;
}

bool WithinBody(CopenhagenLine line, double expected) {
    // Written positively, so that a NaN expectation counts as outside.
    if (IsMetabolic(line)) return expected >= kBodypCO2Low && expected <= kBodypCO2High;
    return expected >= -kBodySbeLimit && expected <= kBodySbeLimit;
}

double StandardBaseExcess(float pH, float HCO3) {
    return 0.93 * (static_cast<double>(HCO3) - 24.4 + 14.8 * (static_cast<double>(pH) - 7.40));
}

CopenhagenReading ReadCopenhagen(const BloodGasStatus& status,
                                 const CopenhagenCoefficients& coefficients) {
    CopenhagenReading r = ReadCopenhagen(status.pH, status.pCO2,
                                         StandardBaseExcess(status.pH, status.HCO3), coefficients);
    r.HCO3 = status.HCO3;
    return r;
}

CopenhagenReading ReadCopenhagen(float pH, float pCO2, double sbe,
                                 const CopenhagenCoefficients& coefficients) {
    CopenhagenReading r;
    r.pH = pH;
    r.pCO2 = pCO2;
    r.sbe = sbe;
    r.coefficients = coefficients;
    if (!std::isfinite(pH) || !std::isfinite(pCO2) || !std::isfinite(sbe)) {
        r.finding = CopenhagenFinding::Unreadable;
        return r;
    }
    r.metabolic = MetabolicComponent(sbe);
    r.respiratory = RespiratoryComponent(pCO2);
    // The split of the program's own reading: against the single nearest to 7.4.
    if (pH < kNormalpH) {
        r.side = Direction::Acidosis;
    } else if (pH > kNormalpH) {
        r.side = Direction::Alkalosis;
    }

    const bool anyAbnormal = r.metabolic != Direction::None || r.respiratory != Direction::None;
    if (!anyAbnormal) {
        // Exactly on a limit of the pH is within, as for the components.
        const bool pHWithin = pH >= kpHNormalLow && pH <= kpHNormalHigh;
        r.finding = pHWithin ? CopenhagenFinding::Normal : CopenhagenFinding::EdgeOfRanges;
        return r;
    }
    if (r.side == Direction::None) {
        r.finding = CopenhagenFinding::NeutralpH;
        return r;
    }
    const bool metabolicOnSide = r.metabolic == r.side;
    const bool respiratoryOnSide = r.respiratory == r.side;
    if (metabolicOnSide && respiratoryOnSide) {
        r.finding = CopenhagenFinding::Combined;
    } else if (metabolicOnSide) {
        r.finding = CopenhagenFinding::Primary;
        r.primary = Origin::Metabolic;
        r.pCO2Rule =
            MetabolicPrimaryRule(r.side == Direction::Acidosis ? CopenhagenLine::MetabolicAcidosis
                                                               : CopenhagenLine::MetabolicAlkalosis,
                                 r);
    } else if (respiratoryOnSide) {
        r.finding = CopenhagenFinding::Primary;
        r.primary = Origin::Respiratory;
        r.acuteRule = RespiratoryPrimaryRule(CopenhagenLine::AcuteRespiratory, r);
        r.chronicRule = RespiratoryPrimaryRule(CopenhagenLine::ChronicRespiratory, r);
    } else {
        r.finding = CopenhagenFinding::OppositeSide;
    }
    return r;
}

}  // namespace tolvane
