// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/acid_base_map_texts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QStringList>

#include "engine/compensation.h"
#include "engine/consistency.h"
#include "engine/formats.h"
#include "engine/normal_point.h"

namespace tolvane {

namespace {

// The map's one form of a pCO2 or [HCO3]: "26", "25.5".
QString Value(double value) { return QString::fromStdString(FormatMapValue(value)); }

QString PH(float pH) { return QString::fromStdString(FormatPattern(pH, "#.##")); }

struct LineDistance {
    CompensationRule rule;
    double difference;  // observed minus expected: above or right of the line
    double limit;
};

// "acute respiratory acidosis", "metabolic alkalosis"
QString LineName(const LineDistance& d) { return QString::fromLatin1(RuleName(d.rule)).toLower(); }

QString KindOf(const LineDistance& d) {
    return IsChronic(d.rule) ? QStringLiteral("chronic") : QStringLiteral("acute");
}

}  // namespace

QString DescribeStatusPoint(const BloodGasStatus& status, const CompensationFactors& f) {
    const double pCO2 = status.pCO2;
    const double HCO3 = status.HCO3;
    const QString head = QStringLiteral("pCO2 %1 mmHg, [HCO3] %2 mmol/L, pH %3")
                             .arg(Value(pCO2), Value(HCO3), PH(status.pH));
    if (!std::isfinite(pCO2) || !std::isfinite(HCO3)) return head;
    if (!IsConsistent(status)) {
        // The pH on show belongs to no point of the plane: say so, and where
        // pCO2 and [HCO3] alone would put it.
        const double pHOfValues = PHFromH(ExpectedH(pCO2, HCO3));
        return head + QStringLiteral(
                          ": inconsistent, the pH does not agree with pCO2 and [HCO3], which give "
                          "pH %1; the point stands for pCO2 and [HCO3] only")
                          .arg(PH(static_cast<float>(pHOfValues)));
    }
    if (status.pCO2 == kNormalpCO2 && status.HCO3 == kNormalHCO3)
        return head + QStringLiteral(": at the normal point");

    // The lines drawn on the point's side of the normal point: the two
    // respiratory lines of its pCO2, the metabolic line of its [HCO3].
    const bool highpCO2 = status.pCO2 >= kNormalpCO2;
    const bool lowHCO3 = status.HCO3 <= kNormalHCO3;
    std::vector<LineDistance> lines;
    for (const CompensationRule rule :
         {highpCO2 ? CompensationRule::AcuteRespiratoryAcidosis
                   : CompensationRule::AcuteRespiratoryAlkalosis,
          highpCO2 ? CompensationRule::ChronicRespiratoryAcidosis
                   : CompensationRule::ChronicRespiratoryAlkalosis,
          lowHCO3 ? CompensationRule::MetabolicAcidosis : CompensationRule::MetabolicAlkalosis}) {
        lines.push_back({rule, DistanceFromLine(rule, f, status), BandLimit(rule)});
    }
    // Nearest first, measured in the widths of their bands; lines more than
    // three band widths away go unmentioned unless none is nearer.
    std::stable_sort(lines.begin(), lines.end(), [](const LineDistance& a, const LineDistance& b) {
        return std::abs(a.difference) / a.limit < std::abs(b.difference) / b.limit;
    });
    QStringList parts;
    const LineDistance* previous = nullptr;
    for (const LineDistance& line : lines) {
        if (previous != nullptr && std::abs(line.difference) / line.limit > 3.0) break;
        // The second line of the same family is "the chronic one".
        const QString name =
            previous != nullptr && !IsMetabolic(previous->rule) && !IsMetabolic(line.rule)
                ? QStringLiteral("the %1 one").arg(KindOf(line))
                : QStringLiteral("the %1 line").arg(LineName(line));
        const double rounded = std::round(line.difference * 10.0) / 10.0;
        if (rounded == 0.0) {
            parts << QStringLiteral("on %1").arg(name);
        } else if (IsMetabolic(line.rule)) {
            parts << QStringLiteral("%1 mmHg %2 of %3")
                         .arg(Value(std::abs(rounded)),
                              rounded > 0 ? QStringLiteral("right") : QStringLiteral("left"), name);
        } else {
            parts << QStringLiteral("%1 mmol/L %2 %3")
                         .arg(Value(std::abs(rounded)),
                              rounded > 0 ? QStringLiteral("above") : QStringLiteral("below"),
                              name);
        }
        previous = &line;
    }
    return head + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

}  // namespace tolvane
