// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/electrolyte_arguments.h"

#include <cmath>

#include "engine/electrolytes.h"
#include "engine/formats.h"

namespace tolvane {

namespace {

const QString kAlbuminUnit = QStringLiteral("albumin-unit");
const QString kUnits = QStringLiteral("units");

QString Key(const ElectrolyteRow& row) { return QString::fromUtf8(row.key.data(), row.key.size()); }

QString Number(double value) { return QString::fromStdString(FormatTrimmed(value, 2)); }

QString Description(const ElectrolyteRow& row) {
    QString name = QString::fromUtf8(row.name.data(), row.name.size());
    // A word, not a symbol, reads in lower case within the sentence.
    if (name.size() > 2) name[0] = name[0].toLower();
    const QString unit = QString::fromUtf8(row.unit.data(), row.unit.size());
    QString text = std::isnan(row.defaultValue)
                       ? QStringLiteral("The case's %1 in %2, %3 to %4.")
                       : QStringLiteral("The %1 for this run in %2, %3 to %4, default %5.");
    text = text.arg(name, unit, Number(row.minimum), Number(row.maximum));
    if (!std::isnan(row.defaultValue)) text = text.arg(Number(row.defaultValue));
    if (row.field == &ElectrolyteValues::albumin)
        text += QStringLiteral(" In g/dL with --albumin-unit g/dL (0.5 to 6).");
    if (row.field == &ElectrolyteValues::Na)
        text += QStringLiteral(" With --cl adds the electrolyte reading.");
    return text;
}

bool AnyGiven(const QCommandLineParser& parser) {
    if (parser.isSet(kAlbuminUnit)) return true;
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        if (parser.isSet(Key(row))) return true;
    }
    return false;
}

}  // namespace

QList<QCommandLineOption> ElectrolyteOptions() {
    QList<QCommandLineOption> options;
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        options.append(QCommandLineOption(Key(row), Description(row),
                                          QString::fromUtf8(row.unit.data(), row.unit.size())));
    }
    options.append(QCommandLineOption(kAlbuminUnit,
                                      QStringLiteral("The unit of --albumin: g/L (the default) "
                                                     "or g/dL."),
                                      QStringLiteral("unit")));
    options.append(UnitsOption());
    return options;
}

QCommandLineOption UnitsOption() {
    return QCommandLineOption(
        kUnits,
        QStringLiteral("mmhg (the default) or kpa: --pco2 given and pCO2 printed in kPa; for "
                       "--export the stems, the expected pCO2 and its tolerance (--tolerances "
                       "pco2 too) in kPa. 1 kPa = 7.50062 mmHg, two decimals."),
        QStringLiteral("unit"));
}

std::variant<std::optional<ElectrolyteValues>, QString> ReadElectrolyteArguments(
    const QCommandLineParser& parser) {
    if (!AnyGiven(parser)) return std::optional<ElectrolyteValues>{};
    for (const char* needed : {"na", "cl"}) {
        const QString key = QString::fromLatin1(needed);
        if (!parser.isSet(key)) {
            return QStringLiteral("--%1: missing; the anion gap needs both --na and --cl").arg(key);
        }
    }
    ElectrolyteValues values = DefaultElectrolytes();
    if (parser.isSet(kAlbuminUnit)) {
        const QString unit = parser.value(kAlbuminUnit);
        if (unit == QStringLiteral("g/dL")) {
            values.albuminUnit = AlbuminUnit::GramsPerDecilitre;
        } else if (unit != QStringLiteral("g/L")) {
            return QStringLiteral("--%1 '%2': must be g/L or g/dL").arg(kAlbuminUnit, unit);
        }
    }
    for (const ElectrolyteRow& row : kElectrolyteTable) {
        const QString key = Key(row);
        if (!parser.isSet(key)) continue;
        const QString text = parser.value(key);
        bool number = false;
        double given = text.toDouble(&number);
        if (!number || !std::isfinite(given))
            return QStringLiteral("--%1 '%2': must be a number").arg(key, text);
        if (row.field == &ElectrolyteValues::albumin &&
            values.albuminUnit == AlbuminUnit::GramsPerDecilitre)
            given *= kGramsPerLitrePerGramPerDecilitre;
        if (auto refusal = RangeRefusal(row, given, values.albuminUnit))
            return QStringLiteral("--%1 '%2': %3").arg(key, text, QString::fromStdString(*refusal));
        values.*row.field = static_cast<float>(given);
    }
    return values;
}

std::variant<PressureUnits, QString> ReadPressureUnits(const QCommandLineParser& parser) {
    if (!parser.isSet(kUnits)) return PressureUnits::MmHg;
    const QString unit = parser.value(kUnits).toLower();
    if (unit == QStringLiteral("kpa")) return PressureUnits::KPa;
    if (unit == QStringLiteral("mmhg")) return PressureUnits::MmHg;
    return QStringLiteral("--%1 '%2': must be mmhg or kpa").arg(kUnits, parser.value(kUnits));
}

}  // namespace tolvane
