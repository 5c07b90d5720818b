// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/acid_base_map_texts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QStringList>

#include "engine/diagnosis.h"
#include "engine/formats.h"

namespace tolvane {

namespace {

// A status value with at most one decimal, none when it is zero: "26", "25.5".
QString Value(double value) {
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0.0) return QStringLiteral("0");
    return QString::number(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

QString General(float value) { return QString::fromStdString(FormatGeneral(value)); }

// A computed value of the working, to two decimals as the help quotes them.
QString Fixed(float value) {
    const double v = static_cast<double>(value);
    return QString::number(std::abs(v) < 0.005 ? 0.0 : v, 'f', 2);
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

namespace {

QString DisorderWord(Direction direction) {
    return direction == Direction::Alkalosis ? QStringLiteral("alkalosis")
                                             : QStringLiteral("acidosis");
}

QString TestLine(const QString& name, const QString& formula, const MixedTestWorking& test,
                 const QString& unit, const QString& secondKind) {
    const QString limit = General(test.limit);
    QString verdict;
    if (test.mixed) {
        verdict = QStringLiteral("beyond %1%2: mixed with %3 %4")
                      .arg(test.difference > 0 ? QStringLiteral("+") : QStringLiteral("-"), limit,
                           secondKind, DisorderWord(test.direction));
    } else {
        verdict = QStringLiteral(
                      "within %1%2 (the limit itself counts as within): no mixed "
                      "disorder")
                      .arg(QChar(0x00B1), limit);
    }
    return QStringLiteral("%1: %2 = %3 %4, %5.")
        .arg(name, formula, Fixed(test.difference), unit, verdict);
}

}  // namespace

QString WorkingText(const StatusWorking& w) {
    const BloodGasStatus& s = w.status;
    const CompensationFactors& f = w.factors;
    const QString pCO2 = Value(s.pCO2);
    const QString HCO3 = Value(s.HCO3);
    QStringList lines;
    const bool alkalosis = w.branch == Direction::Alkalosis;
    switch (w.route) {
        case WorkingRoute::Acidosis:
            lines << QStringLiteral("pH %1 is below 7.40: the acidosis rules.").arg(PH(s.pH));
            break;
        case WorkingRoute::Alkalosis:
            lines << QStringLiteral("pH %1 is above 7.40: the alkalosis rules.").arg(PH(s.pH));
            break;
        case WorkingRoute::AcidosisAtNormalpH:
            lines << QStringLiteral(
                         "pH is exactly 7.40 with pCO2 %1 mmHg, 55 or more: taken as "
                         "an acidosis, the acidosis rules.")
                         .arg(pCO2);
            break;
        case WorkingRoute::Normal:
            lines << QStringLiteral(
                "pH is exactly 7.40 with pCO2 exactly 40 mmHg and [HCO3] "
                "exactly 24 mmol/L: the normal point.");
            break;
        case WorkingRoute::UnknownAtNormalpH:
            lines << QStringLiteral(
                         "pH is exactly 7.40, pCO2 %1 mmHg is below 55, and the values "
                         "are not exactly pCO2 40 and [HCO3] 24.")
                         .arg(pCO2)
                  << QStringLiteral(
                         "A normal pH with abnormal values can hide two opposite "
                         "disorders: the program does not classify it.");
            break;
        case WorkingRoute::ZeroExpectedHCO3:
        case WorkingRoute::Unclassifiable:
            break;
    }
    if (w.route == WorkingRoute::ZeroExpectedHCO3) {
        lines << QStringLiteral("pH %1 is %2 7.40: the %3 rules.")
                     .arg(PH(s.pH), alkalosis ? QStringLiteral("above") : QStringLiteral("below"),
                          alkalosis ? QStringLiteral("alkalosis") : QStringLiteral("acidosis"));
    }
    if (w.route == WorkingRoute::Unclassifiable) {
        lines << QStringLiteral(
            "A value is not a finite number, or [HCO3] is 0: the status "
            "cannot be classified.");
    }

    const bool branch = w.branch != Direction::None;
    if (branch) {
        const QString metabolic = General(alkalosis ? f.metal : f.metac);
        const QString respiratory = General(w.respiratoryCoefficient);
        lines << (alkalosis ? QStringLiteral("Metabolic hypothesis: expected pCO2 = 40 + %1 x "
                                             "(%2 - 24) = %3 mmHg")
                            : QStringLiteral("Metabolic hypothesis: expected pCO2 = 40 - %1 x "
                                             "(24 - %2) = %3 mmHg"))
                     .arg(metabolic, HCO3, Fixed(w.expectedpCO2));
        lines << (alkalosis ? QStringLiteral("Respiratory hypothesis, acute rule: expected [HCO3] "
                                             "= 24 - %1 x (40 - %2) = %3 mmol/L")
                            : QStringLiteral("Respiratory hypothesis, acute rule: expected [HCO3] "
                                             "= 24 + %1 x (%2 - 40) = %3 mmol/L"))
                     .arg(respiratory, pCO2, Fixed(w.expectedHCO3));
    }
    if (w.route == WorkingRoute::ZeroExpectedHCO3) {
        lines << QStringLiteral(
                     "With the acute respiratory %1 coefficient %2 (%3) the expected "
                     "[HCO3] is zero at pCO2 %4 mmHg, so Hr = 24 x pCO2 / 0 has no "
                     "value: the status is not classified.")
                     .arg(alkalosis ? QStringLiteral("alkalosis") : QStringLiteral("acidosis"),
                          General(w.respiratoryCoefficient),
                          alkalosis ? QStringLiteral("resaal") : QStringLiteral("resaac"), pCO2);
    }
    if (w.record && branch) {
        lines << QStringLiteral("Hm = 24.1 x %1 / %2 = %3 nmol/L; Hr = 24 x %4 / %5 = %6 nmol/L")
                     .arg(Fixed(w.expectedpCO2), HCO3, Fixed(w.Hm), pCO2, Fixed(w.expectedHCO3),
                          Fixed(w.Hr));
        const QString deviations = alkalosis
                                       ? QStringLiteral("Dm = 40 - Hm = %1, Dr = 40 - Hr = %2")
                                       : QStringLiteral("Dm = Hm - 40 = %1, Dr = Hr - 40 = %2");
        QString winner;
        switch (w.record->Origin) {
            case Origin::Respiratory:
                winner = QStringLiteral("Dr is larger: the primary disorder is respiratory.");
                break;
            case Origin::Metabolic:
                winner = QStringLiteral("Dm is larger: the primary disorder is metabolic.");
                break;
            case Origin::None:
                winner = QStringLiteral(
                    "Dm equals Dr: no origin, both respiratory readings, no "
                    "mixed test.");
                break;
        }
        lines << deviations.arg(Fixed(w.Dm), Fixed(w.Dr)) + QStringLiteral(": ") + winner;
        const QString metabolicKind = QStringLiteral("metabolic");
        if (w.acuteTest) {
            lines << TestLine(
                QStringLiteral("Acute test on [HCO3]"),
                alkalosis
                    ? QStringLiteral("da = 24 - HCO3 - (40 - pCO2) x %1").arg(General(f.resaal))
                    : QStringLiteral("da = HCO3 - 24 - (pCO2 - 40) x %1").arg(General(f.resaac)),
                *w.acuteTest, QStringLiteral("mmol/L"), metabolicKind);
        }
        if (w.chronicTest) {
            lines << TestLine(
                QStringLiteral("Chronic test on [HCO3]"),
                alkalosis
                    ? QStringLiteral("dc = 24 - HCO3 - %1 x (40 - pCO2)").arg(General(f.rescal))
                    : QStringLiteral("dc = HCO3 - 24 - %1 x (pCO2 - 40)").arg(General(f.rescac)),
                *w.chronicTest, QStringLiteral("mmol/L"), metabolicKind);
        }
        if (w.pCO2Test) {
            lines << TestLine(
                QStringLiteral("Test on pCO2"),
                alkalosis
                    ? QStringLiteral("dp = pCO2 - 40 - (HCO3 - 24) x %1").arg(General(f.metal))
                    : QStringLiteral("dp = 40 - pCO2 - (24 - HCO3) x %1").arg(General(f.metac)),
                *w.pCO2Test, QStringLiteral("mmHg"), QStringLiteral("respiratory"));
        }
    }
    const std::string diagnosis =
        w.record ? GetDiagnos(*w.record, "\n") : std::string(kUnknownStatusText);
    lines << QStringLiteral("Diagnosis:") << QString::fromStdString(diagnosis);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tolvane
