// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_report.h"

#include <string>
#include <vector>

#include <QJsonArray>
#include <QStringList>

#include "engine/copenhagen_text.h"
#include "engine/electrolytes_text.h"
#include "engine/interpretation.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "output/status_report.h"

namespace tolvane {

namespace {

// The diagnosis exactly as InterpretStatus gives it to the main window,
// with "\n" between its lines.
QString Diagnosis(const InterpretRequest& request) {
    return QString::fromStdString(InterpretStatus(request.status, request.factors, "\n"));
}

struct Readings {
    StatusWorking working;
    CopenhagenReading copenhagen;
    std::optional<ElectrolyteReading> electrolytes;
};

Readings Read(const InterpretRequest& request) {
    Readings readings{WorkOutStatus(request.status, request.factors),
                      ReadCopenhagen(request.status, request.copenhagen), std::nullopt};
    if (request.electrolytes)
        readings.electrolytes = ReadElectrolytes(*request.electrolytes, readings.working);
    return readings;
}

QJsonValue OrNull(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QString InterpretText(const InterpretRequest& request) {
    const Readings readings = Read(request);
    QStringList lines{QStringLiteral("Case")};
    for (const std::string& line : FormatStatusLines(request.status))
        lines << QString::fromStdString(line);
    if (request.units == PressureUnits::KPa) {
        // The case's pCO2 as it was given; the working below is in the rules' mmHg.
        lines.last() =
            QStringLiteral("pCO2 = %1 kPa (%2)")
                .arg(QString::fromStdString(KPaText(request.status.pCO2)), lines.last().mid(7));
    }
    lines << QString() << QStringLiteral("Diagnosis") << Diagnosis(request) << QString();
    lines << QStringLiteral("Working") << QString::fromStdString(WorkingText(readings.working))
          << QString();
    for (const std::string& line : CopenhagenLines(readings.copenhagen, readings.working))
        lines << QString::fromStdString(line);
    if (readings.electrolytes) {
        lines << QString();
        for (const std::string& line : ElectrolyteLines(*readings.electrolytes))
            lines << QString::fromStdString(line);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QJsonObject InterpretJson(const InterpretRequest& request) {
    const Readings readings = Read(request);
    const CopenhagenReading& r = readings.copenhagen;
    QJsonArray lines;
    for (const std::string& line : CopenhagenLines(r, readings.working))
        lines.append(QString::fromStdString(line));
    const QJsonObject copenhagen{
        {QStringLiteral("primary"), QString::fromStdString(CopenhagenPrimaryText(r))},
        {QStringLiteral("expectation"), QString::fromStdString(CopenhagenExpectationText(r))},
        {QStringLiteral("verdict"), QString::fromStdString(CopenhagenVerdictText(r))},
        {QStringLiteral("agrees"), CopenhagenAgrees(r, readings.working)},
        {QStringLiteral("agreement"),
         QString::fromStdString(CopenhagenAgreementText(r, readings.working))},
        {QStringLiteral("lines"), lines},
    };
    const BloodGasStatus& s = request.status;
    QJsonObject json{
        {QStringLiteral("pH"), static_cast<double>(s.pH)},
        {QStringLiteral("H"), static_cast<double>(s.H)},
        {QStringLiteral("pCO2"), static_cast<double>(s.pCO2)},
        {QStringLiteral("HCO3"), static_cast<double>(s.HCO3)},
        {QStringLiteral("diagnosis"), Diagnosis(request)},
        {QStringLiteral("working"), QString::fromStdString(WorkingText(readings.working))},
        {QStringLiteral("sbe"), r.sbe},
        {QStringLiteral("copenhagen"), copenhagen},
    };
    if (request.units == PressureUnits::KPa)
        json.insert(QStringLiteral("pCO2kPa"), KPaFromMmHg(static_cast<double>(s.pCO2)));
    if (readings.electrolytes) {
        const ElectrolyteReading& e = *readings.electrolytes;
        QJsonArray electrolyteLines;
        for (const std::string& line : ElectrolyteLines(e))
            electrolyteLines.append(QString::fromStdString(line));
        json.insert(QStringLiteral("anionGap"), e.Read() ? QJsonValue(e.gap) : QJsonValue());
        json.insert(QStringLiteral("anionGapCorrected"),
                    OrNull(e.Read() ? e.correctedGap : std::nullopt));
        json.insert(QStringLiteral("deltaRatio"), OrNull(e.deltaRatio));
        json.insert(QStringLiteral("electrolytes"),
                    QJsonObject{{QStringLiteral("reading"),
                                 QString::fromStdString(ElectrolyteReadingText(e))},
                                {QStringLiteral("lines"), electrolyteLines}});
    }
    return json;
}

}  // namespace tolvane
