// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_report.h"

#include <string>

#include <QJsonArray>

#include "output/interpret_report.h"

namespace tolvane {

namespace {

InterpretReport Report(const InterpretRequest& request) {
    return ReportInterpretation(request.status, request.factors, request.copenhagen);
}

}  // namespace

QString InterpretText(const InterpretRequest& request) {
    return QString::fromStdString(InterpretReportText(Report(request)));
}

QJsonObject InterpretJson(const InterpretRequest& request) {
    const InterpretReport r = Report(request);
    QJsonArray lines;
    for (const std::string& line : r.copenhagenLines) lines.append(QString::fromStdString(line));
    const QJsonObject copenhagen{
        {QStringLiteral("primary"), QString::fromStdString(r.primary)},
        {QStringLiteral("expectation"), QString::fromStdString(r.expectation)},
        {QStringLiteral("verdict"), QString::fromStdString(r.verdict)},
        {QStringLiteral("agrees"), r.agrees},
        {QStringLiteral("agreement"), QString::fromStdString(r.agreement)},
        {QStringLiteral("lines"), lines},
    };
    const BloodGasStatus& s = request.status;
    return QJsonObject{
        {QStringLiteral("pH"), static_cast<double>(s.pH)},
        {QStringLiteral("H"), static_cast<double>(s.H)},
        {QStringLiteral("pCO2"), static_cast<double>(s.pCO2)},
        {QStringLiteral("HCO3"), static_cast<double>(s.HCO3)},
        {QStringLiteral("diagnosis"), QString::fromStdString(r.diagnosis)},
        {QStringLiteral("working"), QString::fromStdString(r.working)},
        {QStringLiteral("sbe"), r.sbe},
        {QStringLiteral("copenhagen"), copenhagen},
    };
}

}  // namespace tolvane
