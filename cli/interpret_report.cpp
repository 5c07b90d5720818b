// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_report.h"

#include <string>

#include <QJsonArray>

#include "output/interpret_report.h"

namespace tolvane {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

InterpretReport Report(const InterpretRequest& request) {
    return ReportInterpretation(request.status, request.factors, request.copenhagen);
}

}  // namespace

QString InterpretText(const InterpretRequest& request) {
    return Text(InterpretReportText(Report(request)));
}

QJsonObject InterpretJson(const InterpretRequest& request) {
    const InterpretReport r = Report(request);
    QJsonArray lines;
    for (const std::string& line : r.copenhagenLines) lines.append(Text(line));
    const QJsonObject copenhagen{
        {QStringLiteral("primary"), Text(r.primary)},
        {QStringLiteral("expectation"), Text(r.expectation)},
        {QStringLiteral("verdict"), Text(r.verdict)},
        {QStringLiteral("agrees"), r.agrees},
        {QStringLiteral("agreement"), Text(r.agreement)},
        {QStringLiteral("lines"), lines},
    };
    const BloodGasStatus& s = request.status;
    return QJsonObject{
        {QStringLiteral("pH"), static_cast<double>(s.pH)},
        {QStringLiteral("H"), static_cast<double>(s.H)},
        {QStringLiteral("pCO2"), static_cast<double>(s.pCO2)},
        {QStringLiteral("HCO3"), static_cast<double>(s.HCO3)},
        {QStringLiteral("diagnosis"), Text(r.diagnosis)},
        {QStringLiteral("working"), Text(r.working)},
        {QStringLiteral("sbe"), r.sbe},
        {QStringLiteral("copenhagen"), copenhagen},
    };
}

}  // namespace tolvane
