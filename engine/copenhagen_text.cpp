// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copenhagen_text.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/copenhagen_words.h"
#include "engine/formats.h"

namespace tolvane {

using namespace copenhagen_words;

namespace {

// A compared value, saying so where it took more digits than the usual ones.
template <typename T>
std::string Deciding(T value, std::initializer_list<T> limits, int decimals = 2,
                     bool keepZeros = false) {
    const std::string text = FormatDeciding(value, limits, decimals, keepZeros);
    const std::string usual =
        FormatDeciding(value, std::initializer_list<T>{}, decimals, keepZeros);
    return text == usual ? text : text + " (the value held, to the digit that decides)";
}

// A number that no comparison reads: two decimals at most.
std::string Plain(double value) { return FormatTrimmed(value, 2); }

std::string General(float value) { return FormatGeneral(value); }

// A coefficient as given: 0.4, 1, 0.375.
std::string Coefficient(double value) { return FormatSignificant(value, 15); }

std::string SbeText(const CopenhagenReading& r) {
    return Deciding(r.sbe, {-kSbeNormalLimit, kSbeNormalLimit});
}

// Whether an observed value lies on the body's side of the limit that its
// expectation passes.
bool OnBodysSide(const CopenhagenRule& rule) {
    return rule.expected < *rule.limit ? rule.observed >= *rule.limit
                                       : rule.observed <= *rule.limit;
}

// An expectation, with the digits that show it on the right side of what
// bodies do and of the observed value's band.
std::string Expected(const CopenhagenRule& rule, double bodyLow, double bodyHigh) {
    return Deciding(rule.expected,
                    {bodyLow, bodyHigh, rule.observed - rule.band, rule.observed + rule.band});
}

std::string SbeRuleExpectation(double slope, float pCO2, const CopenhagenRule& rule) {
    return "expected SBE = " + Coefficient(slope) + " x (" +
           FormatDeciding(pCO2, {kpCO2NormalLow, kpCO2NormalHigh}) +
           " - 40) = " + Expected(rule, -kBodySbeLimit, kBodySbeLimit) + " mmol/L";
}

std::string pCO2RuleExpectation(double slope, const CopenhagenRule& rule) {
    return "expected pCO2 = 40 + " + Coefficient(slope) +
           " x SBE = " + Expected(rule, kBodypCO2Low, kBodypCO2High) + " mmHg";
}

double MetabolicSlope(const CopenhagenReading& r) {
    return r.side == Direction::Alkalosis ? r.coefficients.metabolicAlkalosis
                                          : r.coefficients.metabolicAcidosis;
}

// The test of one rule in words: the difference against the band, or, for an
// expectation past what bodies do, the limit's test and the expectation's.
std::string RuleLine(const std::string& name, const std::string& expectation,
                     const CopenhagenRule& rule, const char* unit, Origin primary,
                     const std::string& bodyRange) {
    std::string line = name + ": " + expectation;
    const double band = rule.band;
    if (rule.outsideBody && !rule.limit) {
        return line + ", outside what bodies do (" + bodyRange + "): no second disorder is judged.";
    }
    if (rule.outsideBody) {
        // The compensation stops at the limit: the observed value is judged
        // against it on the body's side, against the expectation beyond it.
        const bool below = rule.expected < *rule.limit;
        const std::string towardsBody = std::string(below ? "+" : "-") + Plain(band);
        const std::string awayFromBody = std::string(below ? "-" : "+") + Plain(band);
        line += std::string(below ? ", below" : ", above") + " what bodies do (" + bodyRange + ")";
        const std::string fromLimit =
            "observed minus limit = " + Deciding(rule.observed - *rule.limit, {-band, band}) + " " +
            unit;
        const std::string fromExpected =
            "observed minus expected = " + Deciding(rule.difference, {-band, band}) + " " + unit;
        const std::string limit = "the limit of " + Plain(*rule.limit) + " " + unit;
        if (!rule.second) {
            return line + ", so judged against " + limit + ": " + fromLimit + " and " +
                   fromExpected + ", neither beyond " + towardsBody +
                   " from the limit nor beyond " + awayFromBody +
                   " from the expectation: no second disorder is judged.";
        }
        const std::string mixed = "mixed with " + Disorder(SecondKind(primary), *rule.second) + ".";
        if (OnBodysSide(rule))
            return line + ", so judged against " + limit + ": " + fromLimit + ", beyond " +
                   towardsBody + ": " + mixed;
        return line + ": " + fromExpected + ", beyond " + awayFromBody +
               " even from the expectation: " + mixed;
    }
    const std::string difference = Deciding(rule.difference, {-band, band});
    line += "; observed minus expected = " + difference + " " + unit + ", ";
    if (rule.second) {
        line += std::string("beyond ") + (rule.difference > 0 ? "+" : "-") + Plain(band) + ": " +
                RuleVerdict(rule, primary) + ".";
    } else {
        line += "within -" + Plain(band) + " to +" + Plain(band);
        if (std::fabs(rule.difference) == band) line += " (the limit itself counts as within)";
        line += ": expected compensation.";
    }
    return line;
}

std::string ComponentLine(const CopenhagenReading& r) {
    std::string line = "Metabolic component: SBE " + SbeText(r) + " mmol/L, ";
    if (r.metabolic == Direction::Acidosis) return line + "below -2: metabolic acidosis.";
    if (r.metabolic == Direction::Alkalosis) return line + "above +2: metabolic alkalosis.";
    line += "within -2 to +2";
    if (std::fabs(r.sbe) == kSbeNormalLimit) line += " (the limit itself counts as within)";
    return line + ": none.";
}

std::string RespiratoryLine(const CopenhagenReading& r) {
    const std::string pCO2 = Deciding(r.pCO2, {kpCO2NormalLow, kpCO2NormalHigh});
    std::string line = "Respiratory component: pCO2 " + pCO2 + " mmHg, ";
    if (r.respiratory == Direction::Acidosis) return line + "above 45: respiratory acidosis.";
    if (r.respiratory == Direction::Alkalosis) return line + "below 35: respiratory alkalosis.";
    line += "within 35 to 45";
    if (r.pCO2 == kpCO2NormalLow || r.pCO2 == kpCO2NormalHigh)
        line += " (the limit itself counts as within)";
    return line + ": none.";
}

std::string SideLine(const CopenhagenReading& r) {
    const std::string pH = Deciding(r.pH, {kNormalpH}, 2, true);
    if (r.side == Direction::Acidosis) return "pH " + pH + " is below 7.40: the acidosis side.";
    if (r.side == Direction::Alkalosis) return "pH " + pH + " is above 7.40: the alkalosis side.";
    return "pH is exactly 7.40: neither side.";
}

// -1, 0 or +1: which side of the limit the value lies on.
template <typename T>
int Side(T value, T limit) {
    return (value > limit) - (value < limit);
}

// Which way a component within its range leans from the middle of it:
// `acid` is +1 where the component lies on the acid side, -1 on the other.
const char* Leaning(int acid) {
    if (acid == 0) return "at the middle of its range";
    return acid > 0 ? "towards acidosis" : "towards alkalosis";
}

std::string EdgeOfRangesLine(const CopenhagenReading& r) {
    const bool low = r.pH < kpHNormalLow;
    const std::string pH = Deciding(r.pH, {low ? kpHNormalLow : kpHNormalHigh}, 2, true);
    return std::string("Primary: none; both components are within their normal ranges, but pH ") +
           pH + (low ? " is below 7.35: " : " is above 7.45: ") + Aemia(r.side) + ", with " +
           EdgeWords(r) + " (pCO2 " + General(r.pCO2) + " mmHg " +
           Leaning(Side(r.pCO2, kNormalpCO2)) + ", SBE " + SbeText(r) + " mmol/L " +
           Leaning(Side(0.0, r.sbe)) + ")" +
           (BothAtTheEdge(r) ? ", which together move the pH out of its range."
                             : ", which do not make that pH together.");
}

std::string PrimaryLine(const CopenhagenReading& r) {
    switch (r.finding) {
        case CopenhagenFinding::Normal:
            return "Primary: none; both components are within their normal ranges.";
        case CopenhagenFinding::EdgeOfRanges:
            return EdgeOfRangesLine(r);
        case CopenhagenFinding::Primary:
            return "Primary: " + Disorder(r.primary, r.side) +
                   ", the component on the side of the pH.";
        case CopenhagenFinding::Combined:
            return std::string("Primary: none; both components point to ") + Word(r.side) +
                   ": a combined respiratory and metabolic " + Word(r.side) +
                   ", no compensation to judge.";
        case CopenhagenFinding::OppositeSide:
            return std::string("Primary: none; the abnormal component points to ") +
                   Word(r.side == Direction::Acidosis ? Direction::Alkalosis
                                                      : Direction::Acidosis) +
                   ", against the pH, and nothing points with it.";
        case CopenhagenFinding::NeutralpH:
            return "Primary: none; at pH exactly 7.40 no component is on the side of the pH.";
        case CopenhagenFinding::Unreadable:
            break;
    }
    return "Primary: none.";
}

}  // namespace

// The words the reading and the agreement of the two readings share.
namespace copenhagen_words {

// Whether both components lean the way of the pH, so that together, at the
// edges of their ranges, they make a pH beyond its range. A pH given apart
// from its components need not be theirs.
bool BothAtTheEdge(const CopenhagenReading& r) {
    const int acid = r.side == Direction::Acidosis ? 1 : -1;
    return Side(r.pCO2, kNormalpCO2) == acid && Side(0.0, r.sbe) == acid;
}

const char* Word(Direction direction) {
    return direction == Direction::Alkalosis ? "alkalosis" : "acidosis";
}

std::string Disorder(Origin origin, Direction direction) {
    return std::string(origin == Origin::Metabolic ? "metabolic " : "respiratory ") +
           Word(direction);
}

// The kind of a primary's second disorder: the other component.
Origin SecondKind(Origin primary) {
    return primary == Origin::Metabolic ? Origin::Respiratory : Origin::Metabolic;
}

// The blood's state when neither component is abnormal but the pH is.
const char* Aemia(Direction side) {
    return side == Direction::Alkalosis ? "an alkalaemia" : "an acidaemia";
}

std::string EdgeWords(const CopenhagenReading& r) {
    return BothAtTheEdge(r) ? "both components at the edge of their ranges"
                            : "both components within their ranges";
}

std::string RuleVerdict(const CopenhagenRule& rule, Origin primary) {
    if (rule.outsideBody && !rule.second) return "expectation outside what bodies do";
    if (!rule.second) return "expected compensation";
    const std::string mixed = "mixed with " + Disorder(SecondKind(primary), *rule.second);
    if (!rule.outsideBody) return mixed;
    return mixed + (OnBodysSide(rule) ? ", judged against the body's limit"
                                      : ", beyond an expectation past the body's limit");
}

}  // namespace copenhagen_words

std::string CopenhagenPrimaryText(const CopenhagenReading& r) {
    switch (r.finding) {
        case CopenhagenFinding::Normal:
            return "normal";
        case CopenhagenFinding::Primary:
            return Disorder(r.primary, r.side);
        case CopenhagenFinding::Combined:
            return std::string("combined respiratory and metabolic ") + Word(r.side);
        case CopenhagenFinding::EdgeOfRanges:
        case CopenhagenFinding::OppositeSide:
        case CopenhagenFinding::NeutralpH:
        case CopenhagenFinding::Unreadable:
            break;
    }
    return "none";
}

std::string CopenhagenExpectationText(const CopenhagenReading& r) {
    if (r.pCO2Rule) return pCO2RuleExpectation(MetabolicSlope(r), *r.pCO2Rule);
    if (r.acuteRule && r.chronicRule) {
        return "acute: " +
               SbeRuleExpectation(r.coefficients.acuteRespiratory, r.pCO2, *r.acuteRule) +
               "; chronic: " +
               SbeRuleExpectation(r.coefficients.chronicRespiratory, r.pCO2, *r.chronicRule);
    }
    return "";
}

std::string CopenhagenVerdictText(const CopenhagenReading& r) {
    switch (r.finding) {
        case CopenhagenFinding::Normal:
            return "normal acid-base balance";
        case CopenhagenFinding::EdgeOfRanges:
            return std::string(r.side == Direction::Alkalosis ? "alkalaemia" : "acidaemia") +
                   " with " + EdgeWords(r) + ", no primary";
        case CopenhagenFinding::Primary:
            if (r.pCO2Rule) return RuleVerdict(*r.pCO2Rule, r.primary);
            return "acute: " + RuleVerdict(*r.acuteRule, r.primary) +
                   "; chronic: " + RuleVerdict(*r.chronicRule, r.primary);
        case CopenhagenFinding::Combined:
            return "combined disorder, no compensation to judge";
        case CopenhagenFinding::OppositeSide:
            return "abnormal component against the pH, no primary";
        case CopenhagenFinding::NeutralpH:
            return "pH exactly 7.40, no primary";
        case CopenhagenFinding::Unreadable:
            break;
    }
    return "a value is not a finite number, no reading";
}

std::vector<std::string> CopenhagenLines(const CopenhagenReading& r, const StatusWorking& w) {
    std::vector<std::string> lines{kCopenhagenHeading};
    if (r.finding == CopenhagenFinding::Unreadable) {
        lines.push_back("A value is not a finite number: the status cannot be read.");
        lines.push_back("Verdict: " + CopenhagenVerdictText(r) + ".");
        lines.push_back(CopenhagenAgreementText(r, w));
        return lines;
    }
    std::string sbe = "SBE = 0.93 x ([HCO3] - 24.4 + 14.8 x (pH - 7.40))";
    if (std::isfinite(r.HCO3)) {
        sbe += " = 0.93 x (" + General(r.HCO3) + " - 24.4 + 14.8 x (" + General(r.pH) + " - 7.40))";
    }
    lines.push_back(sbe + " = " + SbeText(r) + " mmol/L");
    lines.push_back(ComponentLine(r));
    lines.push_back(RespiratoryLine(r));
    lines.push_back(SideLine(r));
    lines.push_back(PrimaryLine(r));
    const std::string pCO2Range = Plain(kBodypCO2Low) + " to " + Plain(kBodypCO2High) + " mmHg";
    const std::string sbeRange =
        "-" + Plain(kBodySbeLimit) + " to +" + Plain(kBodySbeLimit) + " mmol/L";
    if (r.pCO2Rule) {
        lines.push_back(RuleLine(
            "Rule of the " + Disorder(r.primary, r.side),
            pCO2RuleExpectation(MetabolicSlope(r), *r.pCO2Rule) + " (SBE " + SbeText(r) + ")",
            *r.pCO2Rule, "mmHg", r.primary, pCO2Range));
    }
    if (r.acuteRule) {
        lines.push_back(RuleLine(
            "Acute rule", SbeRuleExpectation(r.coefficients.acuteRespiratory, r.pCO2, *r.acuteRule),
            *r.acuteRule, "mmol/L", r.primary, sbeRange));
    }
    if (r.chronicRule) {
        lines.push_back(
            RuleLine("Chronic rule",
                     SbeRuleExpectation(r.coefficients.chronicRespiratory, r.pCO2, *r.chronicRule),
                     *r.chronicRule, "mmol/L", r.primary, sbeRange));
    }
    lines.push_back("Verdict: " + CopenhagenVerdictText(r) + ".");
    lines.push_back(CopenhagenAgreementText(r, w));
    return lines;
}

}  // namespace tolvane
