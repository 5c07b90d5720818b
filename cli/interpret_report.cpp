// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_report.h"

#include <optional>
#include <string>

#include <QJsonArray>

#include "output/interpret_report.h"

namespace tolvane {

namespace {

InterpretReport Report(const InterpretRequest& request) {
    return ReportInterpretation(request.status, request.factors, request.copenhagen,
                                request.electrolytes, request.units);
}

QJsonArray Lines(const std::vector<std::string>& lines) {
    QJsonArray array;
    for (const std::string& line : lines) array.append(QString::fromStdString(line));
    return array;
}

QJsonValue OrNull(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QString InterpretText(const InterpretRequest& request) {
    return QString::fromStdString(InterpretReportText(Report(request)));
}

QJsonObject InterpretJson(const InterpretRequest& request) {
    const InterpretReport r = Report(request);
    const QJsonObject copenhagen{
        {QStringLiteral("primary"), QString::fromStdString(r.primary)},
        {QStringLiteral("expectation"), QString::fromStdString(r.expectation)},
        {QStringLiteral("verdict"), QString::fromStdString(r.verdict)},
        {QStringLiteral("agrees"), r.agrees},
        {QStringLiteral("agreement"), QString::fromStdString(r.agreement)},
        {QStringLiteral("lines"), Lines(r.copenhagenLines)},
    };
    const BloodGasStatus& s = request.status;
    QJsonObject json{
        {QStringLiteral("pH"), static_cast<double>(s.pH)},
        {QStringLiteral("H"), static_cast<double>(s.H)},
        {QStringLiteral("pCO2"), static_cast<double>(s.pCO2)},
        {QStringLiteral("HCO3"), static_cast<double>(s.HCO3)},
        {QStringLiteral("diagnosis"), QString::fromStdString(r.diagnosis)},
        {QStringLiteral("working"), QString::fromStdString(r.working)},
        {QStringLiteral("sbe"), r.sbe},
        {QStringLiteral("copenhagen"), copenhagen},
    };
    if (r.units == PressureUnits::KPa) json.insert(QStringLiteral("pCO2kPa"), r.pCO2kPa);
    if (r.hasElectrolytes) {
        json.insert(QStringLiteral("anionGap"), OrNull(r.anionGap));
        json.insert(QStringLiteral("anionGapCorrected"), OrNull(r.anionGapCorrected));
        json.insert(QStringLiteral("deltaRatio"), OrNull(r.deltaRatio));
        json.insert(
            QStringLiteral("electrolytes"),
            QJsonObject{{QStringLiteral("reading"), QString::fromStdString(r.electrolyteReading)},
                        {QStringLiteral("lines"), Lines(r.electrolyteLines)}});
    }
    return json;
}

}  // namespace tolvane
