// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/acid_base_map_texts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QStringList>

#include "engine/formats.h"
#include "engine/working.h"

namespace tolvane {

namespace {

// A status value with at most one decimal, none when it is zero: "26", "25.5".
QString Value(double value) {
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0.0) return QStringLiteral("0");
    return QString::number(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

QString PH(float pH) { return QString::fromStdString(FormatPattern(pH, "#.##")); }

struct LineDistance {
    QString family;  // "respiratory acidosis"
    QString kind;    // "acute", "chronic" or "" for a metabolic line
    double difference;
    double limit;
    bool metabolic;
};

QString LineName(const LineDistance& d) {
    return (d.kind.isEmpty() ? QString() : d.kind + QLatin1Char(' ')) + d.family;
}

}  // namespace

QString DescribeStatusPoint(const BloodGasStatus& status, const CompensationFactors& f) {
    const double pCO2 = status.pCO2;
    const double HCO3 = status.HCO3;
    const QString head = QStringLiteral("pCO2 %1 mmHg, [HCO3] %2 mmol/L, pH %3")
                             .arg(Value(pCO2), Value(HCO3), PH(status.pH));
    if (!std::isfinite(pCO2) || !std::isfinite(HCO3)) return head;
    if (status.pCO2 == kNormalpCO2 && status.HCO3 == kNormalHCO3)
        return head + QStringLiteral(": at the normal point");

    // The lines drawn on the point's side of the normal point: the two
    // respiratory lines of its pCO2, the metabolic line of its [HCO3].
    std::vector<LineDistance> lines;
    const bool highpCO2 = status.pCO2 >= kNormalpCO2;
    const QString respiratory =
        highpCO2 ? QStringLiteral("respiratory acidosis") : QStringLiteral("respiratory alkalosis");
    const double acute = highpCO2 ? f.resaac : f.resaal;
    const double chronic = highpCO2 ? f.rescac : f.rescal;
    lines.push_back({respiratory, QStringLiteral("acute"),
                     HCO3 - (kNormalHCO3 + acute * (pCO2 - kNormalpCO2)), kHCO3MixedLimit, false});
    lines.push_back({respiratory, QStringLiteral("chronic"),
                     HCO3 - (kNormalHCO3 + chronic * (pCO2 - kNormalpCO2)), kHCO3MixedLimit,
                     false});
    const bool lowHCO3 = status.HCO3 <= kNormalHCO3;
    const double metabolic = lowHCO3 ? f.metac : f.metal;
    lines.push_back(
        {lowHCO3 ? QStringLiteral("metabolic acidosis") : QStringLiteral("metabolic alkalosis"),
         QString(), pCO2 - (kNormalpCO2 + metabolic * (HCO3 - kNormalHCO3)), kpCO2MixedLimit,
         true});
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
        const QString name = previous != nullptr && !previous->metabolic && !line.metabolic
                                 ? QStringLiteral("the %1 one").arg(line.kind)
                                 : QStringLiteral("the %1 line").arg(LineName(line));
        const double rounded = std::round(line.difference * 10.0) / 10.0;
        if (rounded == 0.0) {
            parts << QStringLiteral("on %1").arg(name);
        } else if (line.metabolic) {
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
