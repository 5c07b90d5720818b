// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the base-excess reading and the program's own agree, and the line
// that says how they part when they do not.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/copenhagen_text.h"
#include "engine/copenhagen_words.h"

namespace tolvane {

using namespace copenhagen_words;

namespace {

std::string ProgramFinds(const StatusWorking& w) {
    if (!w.record) return "no classification (Unknown acid-base status)";
    const Interpretation& rec = *w.record;
    if (rec.Direction == Direction::None) return "a normal acid-base balance";
    const auto second = [](bool mixed, Direction direction, Origin primary) {
        return mixed ? "mixed with " + Disorder(SecondKind(primary), direction)
                     : std::string("expected compensation");
    };
    switch (rec.Origin) {
        case Origin::Metabolic:
            return "a primary metabolic " + std::string(Word(rec.Direction)) + ", " +
                   second(rec.Mixed, rec.MixedDirection, Origin::Metabolic);
        case Origin::Respiratory:
            return "a primary respiratory " + std::string(Word(rec.Direction)) +
                   " (acute: " + second(rec.Mixed, rec.MixedDirection, Origin::Respiratory) +
                   "; chronic: " +
                   second(rec.ChronicMixed, rec.ChronicMixedDirection, Origin::Respiratory) + ")";
        case Origin::None:
            break;
    }
    return "an " + std::string(Word(rec.Direction)) +
           " whose two hypotheses tie, with no primary origin";
}

std::string CopenhagenFinds(const CopenhagenReading& r) {
    switch (r.finding) {
        case CopenhagenFinding::Normal:
            return "a normal acid-base balance";
        case CopenhagenFinding::EdgeOfRanges:
            return std::string(Aemia(r.side)) + " with " + EdgeWords(r) + " and no primary";
        case CopenhagenFinding::Primary:
            if (r.primary == Origin::Metabolic) {
                return "a primary " + Disorder(r.primary, r.side) + ", " +
                       RuleVerdict(*r.pCO2Rule, r.primary);
            }
            return "a primary " + Disorder(r.primary, r.side) + " (" + CopenhagenVerdictText(r) +
                   ")";
        case CopenhagenFinding::Combined:
            return std::string("a combined respiratory and metabolic ") + Word(r.side) +
                   " with no primary";
        case CopenhagenFinding::OppositeSide:
            return "no primary, the abnormal component lying against the pH";
        case CopenhagenFinding::NeutralpH:
            return "no primary at pH exactly 7.40";
        case CopenhagenFinding::Unreadable:
            break;
    }
    return "no reading";
}

bool SameSecond(const CopenhagenRule& rule, bool mixed, Direction direction) {
    if (rule.outsideBody && !rule.second) return false;
    if (!rule.second) return !mixed;
    return mixed && *rule.second == direction;
}

bool SamePrimary(const CopenhagenReading& r, const Interpretation& rec) {
    if (r.finding == CopenhagenFinding::Normal) return rec.Direction == Direction::None;
    return r.finding == CopenhagenFinding::Primary && rec.Direction == r.side &&
           rec.Origin == r.primary;
}

// A disorder a reading names: its kind and its direction.
using NamedDisorder = std::pair<Origin, Direction>;
// The disorders a reading names, one set for each way it judges the
// compensation (acute and chronic for a respiratory primary); none where it
// names no definite disorders.
using DisorderSets = std::vector<std::set<NamedDisorder>>;

std::set<NamedDisorder> WithSecond(NamedDisorder primary, bool mixed, Direction direction) {
    std::set<NamedDisorder> named{primary};
    if (mixed) named.insert({SecondKind(primary.first), direction});
    return named;
}

DisorderSets ProgramDisorders(const StatusWorking& w) {
    if (!w.record || w.record->Direction == Direction::None || w.record->Origin == Origin::None)
        return {};
    const Interpretation& rec = *w.record;
    const NamedDisorder primary{rec.Origin, rec.Direction};
    DisorderSets sets{WithSecond(primary, rec.Mixed, rec.MixedDirection)};
    if (rec.Origin == Origin::Respiratory)
        sets.push_back(WithSecond(primary, rec.ChronicMixed, rec.ChronicMixedDirection));
    return sets;
}

DisorderSets CopenhagenDisorders(const CopenhagenReading& r) {
    if (r.finding == CopenhagenFinding::Combined)
        return {{{Origin::Respiratory, r.side}, {Origin::Metabolic, r.side}}};
    if (r.finding != CopenhagenFinding::Primary) return {};
    const NamedDisorder primary{r.primary, r.side};
    DisorderSets sets;
    for (const std::optional<CopenhagenRule>* rule : {&r.pCO2Rule, &r.acuteRule, &r.chronicRule}) {
        if (!rule->has_value()) continue;
        const CopenhagenRule& judged = **rule;
        if (judged.outsideBody && !judged.second) return {};
        sets.push_back(WithSecond(primary, judged.second.has_value(),
                                  judged.second.value_or(Direction::None)));
    }
    return sets;
}

// Where both readings, in every way they judge, name the same two
// disorders and part only on which came first: the two, the program's
// primary first.
std::optional<std::string> SameTwoDisorders(const CopenhagenReading& r, const StatusWorking& w) {
    DisorderSets sets = ProgramDisorders(w);
    const DisorderSets theirs = CopenhagenDisorders(r);
    if (sets.empty() || theirs.empty()) return std::nullopt;
    sets.insert(sets.end(), theirs.begin(), theirs.end());
    for (const std::set<NamedDisorder>& named : sets)
        if (named.size() != 2 || named != sets.front()) return std::nullopt;
    const NamedDisorder first{w.record->Origin, w.record->Direction};
    const NamedDisorder second =
        *sets.front().begin() == first ? *sets.front().rbegin() : *sets.front().begin();
    return Disorder(first.first, first.second) + " and " + Disorder(second.first, second.second);
}

}  // namespace

bool CopenhagenAgrees(const CopenhagenReading& r, const StatusWorking& w) {
    if (!w.record || !SamePrimary(r, *w.record)) return false;
    const Interpretation& rec = *w.record;
    if (r.finding == CopenhagenFinding::Normal) return true;
    if (r.pCO2Rule) return SameSecond(*r.pCO2Rule, rec.Mixed, rec.MixedDirection);
    return SameSecond(*r.acuteRule, rec.Mixed, rec.MixedDirection) &&
           SameSecond(*r.chronicRule, rec.ChronicMixed, rec.ChronicMixedDirection);
}

std::string CopenhagenAgreementText(const CopenhagenReading& r, const StatusWorking& w) {
    if (CopenhagenAgrees(r, w)) return "The two readings agree: " + ProgramFinds(w) + ".";
    const std::string findings = ": the bicarbonate rules find " + ProgramFinds(w) +
                                 "; the base-excess rules find " + CopenhagenFinds(r) + ".";
    if (w.record && SamePrimary(r, *w.record))
        return "The two readings part on the second disorder" + findings;
    if (const auto both = SameTwoDisorders(r, w))
        return "The two readings find the same two disorders, " + *both +
               ", named in another order" + findings;
    return "The two readings part on the primary disorder" + findings;
}

}  // namespace tolvane
