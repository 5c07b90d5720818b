// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_request.h"

#include <cmath>
#include <optional>

#include "cli/coefficient_arguments.h"
#include "cli/electrolyte_arguments.h"
#include "cli/parameter_list.h"
#include "engine/compensation.h"
#include "output/interpret_report.h"

namespace tolvane {

namespace {

const QString kpCO2 = QStringLiteral("pco2");
const QString kHCO3 = QStringLiteral("hco3");
const QString kpH = QStringLiteral("ph");
const QString kJson = QStringLiteral("json");
const QString kCoefficients = QStringLiteral("coefficients");
const QString kCopenhagenCoefficients = QStringLiteral("sbe-coefficients");

// A value of the status, taken as HeldInterpretValue takes it.
std::optional<QString> ReadValue(const QCommandLineParser& parser, const QString& name,
                                 InterpretValueRange range, float& value) {
    if (!parser.isSet(name)) return QStringLiteral("--%1: missing").arg(name);
    const QString text = parser.value(name);
    bool number = false;
    const double given = text.toDouble(&number);
    const std::optional<float> held =
        number ? HeldInterpretValue(given, range) : std::optional<float>();
    if (!held) {
        return QStringLiteral("--%1 '%2': must be a number above %3 and below %4")
            .arg(name, text, QString::number(range.low), QString::number(range.high));
    }
    value = *held;
    return std::nullopt;
}

// The slopes' keys and defaults, in the order of kSlopeTable.
QString SlopesHelp() {
    const auto key = [](CopenhagenLine line) { return ParameterText(SlopeRowOf(line).key); };
    const auto slope = [](CopenhagenLine line) {
        return ParameterNumber(SlopeRowOf(line).defaultValue);
    };
    using L = CopenhagenLine;
    return QStringLiteral(
               "The slopes of the Copenhagen reading for this run: %1 (expected pCO2 = 40 + k x "
               "SBE, default %2), %3 (default %4), %5 and %6 (expected SBE = k x (pCO2 - 40), "
               "defaults %7 and %8).")
        .arg(key(L::MetabolicAcidosis), slope(L::MetabolicAcidosis), key(L::MetabolicAlkalosis),
             slope(L::MetabolicAlkalosis), key(L::AcuteRespiratory), key(L::ChronicRespiratory),
             slope(L::AcuteRespiratory), slope(L::ChronicRespiratory));
}

}  // namespace

QList<QCommandLineOption> InterpretOptions() {
    QList<QCommandLineOption> options{
        {kpCO2, QStringLiteral("The case's pCO2 in mmHg (in kPa with --units kpa)."),
         QStringLiteral("mmHg")},
        {kHCO3, QStringLiteral("The case's [HCO3] in mmol/L."), QStringLiteral("mmol/L")},
        {kpH,
         QStringLiteral("The case's pH; without it the pH follows from pCO2 and [HCO3] by the "
                        "Henderson relation, as a trial case's does."),
         QStringLiteral("pH")},
        {kJson, QStringLiteral("One JSON object instead of text.")},
        {kCoefficients,
         QStringLiteral("The program's coefficients for this run, as the compensation table "
                        "sets them: %1 (e.g. metac=1.2,rescac=0.35).")
             .arg(ParameterKeys(kCoefficientTable)),
         QStringLiteral("list")},
        {kCopenhagenCoefficients, SlopesHelp(), QStringLiteral("list")},
    };
    return options + ElectrolyteOptions();
}

std::variant<InterpretRequest, QString> ReadInterpretRequest(const QCommandLineParser& parser) {
    InterpretRequest request;
    const auto units = ReadPressureUnits(parser);
    if (const QString* error = std::get_if<QString>(&units)) return *error;
    request.units = std::get<PressureUnits>(units);
    float pCO2 = 0.0f;
    float HCO3 = 0.0f;
    if (auto error = ReadValue(parser, kpCO2, InterpretpCO2Range(request.units), pCO2))
        return *error;
    pCO2 = InterpretedpCO2(parser.value(kpCO2).toDouble(), request.units);
    if (auto error = ReadValue(parser, kHCO3, kInterpretComponentRange, HCO3)) return *error;
    std::optional<float> pH;
    if (parser.isSet(kpH)) {
        float given = 0.0f;
        if (auto error = ReadValue(parser, kpH, kInterpretpHRange, given)) return *error;
        pH = given;
    }
    request.status = InterpretedStatus(pCO2, HCO3, pH);
    if (parser.isSet(kCoefficients)) {
        if (auto error = ReadCompensationFactors(parser.value(kCoefficients), request.factors))
            return QStringLiteral("--%1 %2").arg(kCoefficients, *error);
    }
    if (parser.isSet(kCopenhagenCoefficients)) {
        if (auto error = ReadCopenhagenCoefficients(parser.value(kCopenhagenCoefficients),
                                                    request.copenhagen))
            return QStringLiteral("--%1 %2").arg(kCopenhagenCoefficients, *error);
    }
    const auto electrolytes = ReadElectrolyteArguments(parser);
    if (const QString* error = std::get_if<QString>(&electrolytes)) return *error;
    request.electrolytes = std::get<std::optional<ElectrolyteValues>>(electrolytes);
    request.json = parser.isSet(kJson);
    return request;
}

}  // namespace tolvane
