// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's mix of the bank's kinds: equal shares, a list of kinds and
// groups with their weights as the command line takes it, and its summary.
#include <optional>
#include <string>
#include <string_view>

#include "engine/case_bank.h"
#include "engine/formats.h"

namespace tolvane {

namespace {

std::string Percent(double share) { return FormatTrimmed(share * 100.0, 1); }

}  // namespace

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
            // Read the same in every locale, which strtod does not.
            const std::optional<double> read = ReadWholeNumber(number);
            if (read) weight = *read;
            if (!read || !(weight >= 0.0) || !(weight <= 1000.0)) {
                return {std::nullopt,
                        "'" + std::string(item) + "': a weight is a number from 0 to 1000"};
            }
        }
        bool known = IsGroup(name);
        for (const CaseKindRow& row : kCaseKinds) {
            if (name == row.id) known = true;
            if (name == row.id || (IsGroup(name) && InGroup(row, name)))
                mix.weights[KindIndex(row.kind)] = weight;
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
        const double w = mix.weights[KindIndex(row.kind)];
        if (w <= 0.0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(row.id) + " " + Percent(w / total) + " %";
    }
    return text;
}

}  // namespace tolvane
