// SPDX-License-Identifier: GPL-3.0-or-later
// A case's kind as the program's own reading names it: the blood gas's
// reading and the electrolytes' gap, and what a case of the kind shows.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/case_bank.h"
#include "engine/formats.h"

namespace tolvane {

const CaseKindRow& KindRow(CaseKind kind) { return kCaseKinds[KindIndex(kind)]; }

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

}  // namespace tolvane
