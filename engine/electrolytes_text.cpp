// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/electrolytes_text.h"

#include <algorithm>
#include <cmath>

#include "engine/copenhagen.h"
#include "engine/formats.h"

namespace tolvane {

namespace {

std::string General(float value) { return FormatGeneral(value); }
std::string Plain(double value) { return FormatTrimmed(value, 2); }

bool Corrected(const ElectrolyteReading& r) { return r.correctedGap.has_value(); }

std::string GapName(const ElectrolyteReading& r) {
    return Corrected(r) ? "Corrected gap" : "Anion gap";
}

// The gap that is compared, with the digits that decide against its limit.
std::string ReadGapText(const ElectrolyteReading& r) {
    return FormatDeciding(r.ReadGap(), {r.gapLimit});
}

std::string GapLine(const ElectrolyteReading& r) {
    const ElectrolyteValues& v = r.values;
    const std::string gap = Corrected(r) ? Plain(r.gap) : ReadGapText(r);
    if (r.withK) {
        return "Anion gap = Na + K - (Cl + [HCO3]) = " + General(v.Na) + " + " + General(v.K) +
               " - (" + General(v.Cl) + " + " + General(r.HCO3) + ") = " + gap + " mmol/L";
    }
    return "Anion gap = Na - (Cl + [HCO3]) = " + General(v.Na) + " - (" + General(v.Cl) + " + " +
           General(r.HCO3) + ") = " + gap + " mmol/L";
}

std::string AlbuminLine(const ElectrolyteReading& r) {
    if (!Corrected(r)) {
        return "No albumin entered: the gap is not corrected; a low albumin lowers the gap and "
               "can hide a high one.";
    }
    const ElectrolyteValues& v = r.values;
    const AlbuminUnit unit = v.albuminUnit;
    const double slope =
        kAlbuminGapPerGramPerLitre *
        (unit == AlbuminUnit::GramsPerDecilitre ? kGramsPerLitrePerGramPerDecilitre : 1.0);
    return "Albumin-corrected gap (Figge) = AG + " + Plain(slope) + " x (" +
           Plain(AlbuminIn(v.normalAlbumin, unit)) + " - albumin) = " + Plain(r.gap) + " + " +
           Plain(slope) + " x (" + Plain(AlbuminIn(v.normalAlbumin, unit)) + " - " +
           Plain(AlbuminIn(v.albumin, unit)) + ") = " + ReadGapText(r) + " mmol/L (albumin in " +
           AlbuminUnitText(unit) + ")";
}

std::string LimitsLine(const ElectrolyteReading& r) {
    return "Normal gap " + Plain(r.normalGap) + " mmol/L, upper limit " + Plain(r.gapLimit) +
           " mmol/L (" + (r.withK ? "with K" : "without K") +
           "; laboratories differ: use your laboratory's).";
}

std::string AcidosisLine(const ElectrolyteReading& r) {
    const std::string sbe = FormatDeciding(r.sbe, {-kSbeNormalLimit});
    switch (r.acidosis) {
        case AcidosisSource::ProgramsReading:
            return "Metabolic acidosis: in the program's own reading.";
        case AcidosisSource::Sbe:
            return "Metabolic acidosis: SBE " + sbe + " mmol/L, below -2.";
        case AcidosisSource::None:
            break;
    }
    return "Metabolic acidosis: none in the program's own reading, and SBE " + sbe +
           " mmol/L is not below -2.";
}

std::string Compared(const ElectrolyteReading& r) {
    std::string text = GapName(r) + " " + ReadGapText(r) + " mmol/L, ";
    if (r.ReadGap() > r.gapLimit) return text + "above " + Plain(r.gapLimit);
    text += "within " + Plain(r.gapLimit);
    if (r.ReadGap() == r.gapLimit) text += " (the limit itself counts as within)";
    return text;
}

std::string GapKindLine(const ElectrolyteReading& r) {
    switch (r.finding) {
        case ElectrolyteFinding::HighGapAcidosis:
            return Compared(r) + ": a high-anion-gap metabolic acidosis.";
        case ElectrolyteFinding::NormalGapAcidosis:
            return Compared(r) + ": a normal-gap (hyperchloraemic) metabolic acidosis.";
        case ElectrolyteFinding::HighGapWithoutAcidosis:
            return Compared(r) + ": " + kHiddenAcidosisText + ".";
        case ElectrolyteFinding::NormalGapWithoutAcidosis:
            return Compared(r) +
                   ": the gap tells the kind of a metabolic acidosis, and this reading has none.";
        default:
            break;
    }
    return "";
}

std::string BandWords(const DeltaBand& band) {
    if (band.from <= -kDeltaRatioUnbounded) return "below " + Plain(band.to);
    if (band.to >= kDeltaRatioUnbounded) return "above " + Plain(band.from);
    return Plain(band.from) + (band.toIncluded ? " to " : " to below ") + Plain(band.to);
}

std::string DeltaLine(const ElectrolyteReading& r) {
    const std::string gapName = Corrected(r) ? "AGc" : "AG";
    if (!r.deltaRatio) {
        return "No delta ratio: [HCO3] " + General(r.HCO3) +
               " mmol/L is not below 24, so there is no fall of bicarbonate to set the gap's "
               "rise against.";
    }
    const DeltaBand& band = DeltaBandOf(*r.deltaRatio);
    return "Delta ratio = (" + gapName + " - normal gap) / (24 - [HCO3]) = (" + Plain(r.ReadGap()) +
           " - " + Plain(r.normalGap) + ") / (24 - " + General(r.HCO3) +
           ") = " + FormatDeciding(*r.deltaRatio, {0.4, 0.8, 2.0}) + ": " + BandWords(band) + ", " +
           band.text + " (" + band.source + ").";
}

std::string Names(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::string ElectrolyteReadingText(const ElectrolyteReading& r) {
    switch (r.finding) {
        case ElectrolyteFinding::Missing:
            return "no reading: " + Names(r.missing) + " missing";
        case ElectrolyteFinding::Refused:
            return "no reading: a value refused";
        case ElectrolyteFinding::Unreadable:
            return "no reading: the status is not finite numbers";
        case ElectrolyteFinding::HighGapWithoutAcidosis:
            return kHiddenAcidosisText;
        case ElectrolyteFinding::NormalGapWithoutAcidosis:
            return "normal anion gap, no metabolic acidosis to read it in";
        case ElectrolyteFinding::HighGapAcidosis:
        case ElectrolyteFinding::NormalGapAcidosis:
            break;
    }
    std::string text = r.finding == ElectrolyteFinding::HighGapAcidosis
                           ? "high-anion-gap metabolic acidosis"
                           : "normal-gap (hyperchloraemic) metabolic acidosis";
    if (r.deltaRatio) text += std::string("; delta ratio: ") + DeltaBandOf(*r.deltaRatio).text;
    return text;
}

std::vector<std::string> ElectrolyteLines(const ElectrolyteReading& r) {
    std::vector<std::string> lines{kElectrolyteHeading};
    switch (r.finding) {
        case ElectrolyteFinding::Missing:
            lines.push_back("No electrolyte reading: " + Names(r.missing) +
                            (r.missing.size() > 1 ? " are" : " is") + " missing.");
            return lines;
        case ElectrolyteFinding::Refused:
            lines.push_back(r.refusal);
            return lines;
        case ElectrolyteFinding::Unreadable:
            lines.push_back(
                "A value of the status is not a finite number: no electrolyte reading.");
            return lines;
        default:
            break;
    }
    lines.push_back(GapLine(r));
    lines.push_back(AlbuminLine(r));
    lines.push_back(LimitsLine(r));
    lines.push_back(AcidosisLine(r));
    lines.push_back(GapKindLine(r));
    if (r.acidosis != AcidosisSource::None) lines.push_back(DeltaLine(r));
    lines.push_back("Verdict: " + ElectrolyteReadingText(r) + ".");
    return lines;
}

Gamblegram GamblegramOf(const ElectrolyteReading& r) {
    Gamblegram g;
    if (!r.Read()) return g;
    const ElectrolyteValues& v = r.values;
    g.cations.push_back({"Na", static_cast<double>(v.Na)});
    if (r.withK) g.cations.push_back({"K", static_cast<double>(v.K)});
    g.anions.push_back({"Cl", static_cast<double>(v.Cl)});
    g.anions.push_back({"HCO3", static_cast<double>(r.HCO3)});
    // Albumin's negative charge as Figge's slope counts it, never more than the gap.
    double albumin = 0.0;
    if (!std::isnan(v.albumin)) {
        albumin = std::min(kAlbuminGapPerGramPerLitre * static_cast<double>(v.albumin), r.gap);
        g.anions.push_back({"Albumin", albumin});
    }
    g.anions.push_back({"Rest of the gap", r.gap - albumin});
    return g;
}

std::string GamblegramDescription(const ElectrolyteReading& r) {
    const Gamblegram g = GamblegramOf(r);
    if (g.cations.empty()) return "Gamblegram: nothing to draw, " + ElectrolyteReadingText(r) + ".";
    const auto column = [](const std::vector<GamblegramBlock>& blocks) {
        std::string text;
        for (const GamblegramBlock& block : blocks) {
            if (!text.empty()) text += ", ";
            text += block.name + " " + Plain(block.value);
        }
        return text;
    };
    return "Gamblegram in mmol/L. Cations: " + column(g.cations) + ". Anions: " + column(g.anions) +
           ". The gap is " + Plain(r.gap) + " mmol/L; " + ElectrolyteReadingText(r) + ".";
}

}  // namespace tolvane
