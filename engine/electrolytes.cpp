// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/electrolytes.h"

#include <cmath>

#include "engine/copenhagen.h"
#include "engine/formats.h"

namespace tolvane {

const ElectrolyteRow& ElectrolyteRowOf(float ElectrolyteValues::*field) {
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        if (row.field == field) return row;
    }
    return kElectrolyteTable.front();
}

ElectrolyteValues DefaultElectrolytes() {
    ElectrolyteValues values;
    for (const ElectrolyteRow& row : kElectrolyteTable)
        values.*row.field = static_cast<float>(row.defaultValue);
    return values;
}

ElectrolyteValues WithoutMeasurements(ElectrolyteValues values) {
    const ElectrolyteValues none = DefaultElectrolytes();
    values.Na = none.Na;
    values.K = none.K;
    values.Cl = none.Cl;
    values.albumin = none.albumin;
    return values;
}

const DeltaBand& DeltaBandOf(double ratio) {
    for (const DeltaBand& band : kDeltaBands) {
        if (ratio < band.to || (band.toIncluded && ratio == band.to)) return band;
    }
    return kDeltaBands.back();
}

bool HasMetabolicAcidosis(const StatusWorking& working) {
    if (!working.record) return false;
    const Interpretation& r = *working.record;
    if (r.Origin == Origin::Metabolic) return r.Direction == Direction::Acidosis;
    if (r.Origin != Origin::Respiratory) return false;
    return (r.Mixed && r.MixedDirection == Direction::Acidosis) ||
           (r.ChronicMixed && r.ChronicMixedDirection == Direction::Acidosis);
}

const char* AlbuminUnitText(AlbuminUnit unit) {
    return unit == AlbuminUnit::GramsPerDecilitre ? "g/dL" : "g/L";
}

double AlbuminIn(double gramsPerLitre, AlbuminUnit unit) {
    return unit == AlbuminUnit::GramsPerDecilitre
               ? gramsPerLitre / kGramsPerLitrePerGramPerDecilitre
               : gramsPerLitre;
}

std::optional<std::string> RangeRefusal(const ElectrolyteRow& row, double value, AlbuminUnit unit) {
    // Written positively, so that a NaN is refused too.
    if (value >= row.minimum && value <= row.maximum) return std::nullopt;
    // Albumin is told in the unit it was given in.
    const bool albumin = row.field == &ElectrolyteValues::albumin;
    const auto shown = [&](double v) { return FormatTrimmed(albumin ? AlbuminIn(v, unit) : v, 2); };
    const std::string unitText = " " + std::string(albumin ? AlbuminUnitText(unit) : row.unit);
    return std::string(row.name) + " " + shown(value) + unitText +
           " is outside what bodies show (" + shown(row.minimum) + " to " + shown(row.maximum) +
           unitText + "): nothing is computed from it.";
}

bool ElectrolyteReading::Read() const {
    return finding != ElectrolyteFinding::Missing && finding != ElectrolyteFinding::Refused &&
           finding != ElectrolyteFinding::Unreadable;
}

ElectrolyteReading ReadElectrolytes(const ElectrolyteValues& values, const StatusWorking& working) {
    ElectrolyteReading r;
    r.values = values;
    r.HCO3 = working.status.HCO3;
    r.sbe = StandardBaseExcess(working.status.pH, working.status.HCO3);
    r.withK = !std::isnan(values.K);
    if (std::isnan(values.Na)) r.missing.emplace_back("Na");
    if (std::isnan(values.Cl)) r.missing.emplace_back("Cl");
    if (!r.missing.empty()) {
        r.finding = ElectrolyteFinding::Missing;
        return r;
    }
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const float value = values.*row.field;
        // A measurement left out is no fault; a limit of the run must be a number.
        if (std::isnan(value) && std::isnan(static_cast<float>(row.defaultValue))) continue;
        if (auto refusal = RangeRefusal(row, static_cast<double>(value), values.albuminUnit)) {
            r.finding = ElectrolyteFinding::Refused;
            r.refusal = *refusal;
            return r;
        }
    }
    if (!std::isfinite(working.status.pH) || !std::isfinite(working.status.HCO3) ||
        !std::isfinite(working.status.pCO2)) {
        r.finding = ElectrolyteFinding::Unreadable;
        return r;
    }
    const double cations =
        static_cast<double>(values.Na) + (r.withK ? static_cast<double>(values.K) : 0.0);
    r.gap = cations - (static_cast<double>(values.Cl) + static_cast<double>(r.HCO3));
    r.normalGap = r.withK ? values.normalGapWithK : values.normalGap;
    r.gapLimit = r.withK ? values.gapLimitWithK : values.gapLimit;
    if (!std::isnan(values.albumin)) {
        r.correctedGap =
            r.gap + kAlbuminGapPerGramPerLitre * (static_cast<double>(values.normalAlbumin) -
                                                  static_cast<double>(values.albumin));
    }
    if (r.gap < 0.0 || r.ReadGap() < 0.0) {
        r.finding = ElectrolyteFinding::Refused;
        r.refusal = "The anion gap is negative (" + FormatTrimmed(r.ReadGap(), 2) +
                    " mmol/L), which no body shows: check the values entered; nothing is read "
                    "from them.";
        return r;
    }
    if (HasMetabolicAcidosis(working)) {
        r.acidosis = AcidosisSource::ProgramsReading;
    } else if (r.sbe < -kSbeNormalLimit) {
        r.acidosis = AcidosisSource::Sbe;
    }
    const bool high = r.ReadGap() > r.gapLimit;
    if (r.acidosis == AcidosisSource::None) {
        r.finding = high ? ElectrolyteFinding::HighGapWithoutAcidosis
                         : ElectrolyteFinding::NormalGapWithoutAcidosis;
        return r;
    }
    r.finding = high ? ElectrolyteFinding::HighGapAcidosis : ElectrolyteFinding::NormalGapAcidosis;
    const double fall = kDeltaRatioNormalHCO3 - static_cast<double>(r.HCO3);
    if (fall > 0.0) {
        r.deltaRatio = (r.ReadGap() - r.normalGap) / fall;
        r.delta = DeltaBandOf(*r.deltaRatio).reading;
    }
    return r;
}

}  // namespace tolvane
