// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_request.h"

#include <cmath>
#include <optional>

#include "cli/coefficient_arguments.h"
#include "cli/electrolyte_arguments.h"
#include "cli/parameter_list.h"
#include "engine/compensation.h"

namespace tolvane {

namespace {

const QString kpCO2 = QStringLiteral("pco2");
const QString kHCO3 = QStringLiteral("hco3");
const QString kpH = QStringLiteral("ph");
const QString kJson = QStringLiteral("json");
const QString kCoefficients = QStringLiteral("coefficients");
const QString kCopenhagenCoefficients = QStringLiteral("sbe-coefficients");

// A value of the status: a finite number within (low, high) once held as a
// single.
std::optional<QString> ReadValue(const QCommandLineParser& parser, const QString& name, double low,
                                 double high, float& value) {
    if (!parser.isSet(name)) return QStringLiteral("--%1: missing").arg(name);
    const QString text = parser.value(name);
    bool number = false;
    const double given = text.toDouble(&number);
    // The single the status holds, not the double read: 1e-45 is a denormal
    // and 1e-300 nothing at all as a single, and either would divide by zero.
    const float held = static_cast<float>(given);
    if (!number || !std::isfinite(given) || !std::isnormal(held) || held <= low || held >= high) {
        return QStringLiteral("--%1 '%2': must be a number above %3 and below %4")
            .arg(name, text, QString::number(low), QString::number(high));
    }
    value = held;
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
    BloodGasStatus& s = request.status;
    const auto units = ReadPressureUnits(parser);
    if (const QString* error = std::get_if<QString>(&units)) return *error;
    request.units = std::get<PressureUnits>(units);
    // The widest values a single holds meaningfully for a status.
    if (request.units == PressureUnits::KPa) {
        if (auto error = ReadValue(parser, kpCO2, 0.0, KPaFromMmHg(1000.0), s.pCO2)) return *error;
        // From the text as given, not from its single, into the mmHg the rules use.
        s.pCO2 = static_cast<float>(MmHgFromKPa(parser.value(kpCO2).toDouble()));
    } else if (auto error = ReadValue(parser, kpCO2, 0.0, 1000.0, s.pCO2)) {
        return *error;
    }
    if (auto error = ReadValue(parser, kHCO3, 0.0, 1000.0, s.HCO3)) return *error;
    if (parser.isSet(kpH)) {
        if (auto error = ReadValue(parser, kpH, 0.0, 14.0, s.pH)) return *error;
        // As the Input window derives [H+] from the pH.
        s.H = static_cast<float>(HFromPH(s.pH));
    } else {
        s.H = static_cast<float>(ExpectedH(s.pCO2, s.HCO3));
        s.pH = static_cast<float>(PHFromH(s.H));
    }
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
