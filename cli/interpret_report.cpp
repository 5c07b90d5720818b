// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_report.h"

#include <string>
#include <vector>

#include <QJsonArray>
#include <QStringList>

#include "engine/copenhagen_text.h"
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
};

Readings Read(const InterpretRequest& request) {
    return {WorkOutStatus(request.status, request.factors),
            ReadCopenhagen(request.status, request.copenhagen)};
}

}  // namespace

QString InterpretText(const InterpretRequest& request) {
    const Readings readings = Read(request);
    QStringList lines{QStringLiteral("Case")};
    for (const std::string& line : FormatStatusLines(request.status))
        lines << QString::fromStdString(line);
    lines << QString() << QStringLiteral("Diagnosis") << Diagnosis(request) << QString();
    lines << QStringLiteral("Working") << QString::fromStdString(WorkingText(readings.working))
          << QString();
    for (const std::string& line : CopenhagenLines(readings.copenhagen, readings.working))
        lines << QString::fromStdString(line);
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
    return QJsonObject{
        {QStringLiteral("pH"), static_cast<double>(s.pH)},
        {QStringLiteral("H"), static_cast<double>(s.H)},
        {QStringLiteral("pCO2"), static_cast<double>(s.pCO2)},
        {QStringLiteral("HCO3"), static_cast<double>(s.HCO3)},
        {QStringLiteral("diagnosis"), Diagnosis(request)},
        {QStringLiteral("working"), QString::fromStdString(WorkingText(readings.working))},
        {QStringLiteral("sbe"), r.sbe},
        {QStringLiteral("copenhagen"), copenhagen},
    };
}

}  // namespace tolvane
