// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/draw_mode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <variant>

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/case_source_arguments.h"
#include "engine/diagnosis.h"
#include "engine/formats.h"
#include "engine/working.h"

namespace tolvane {

namespace {

const QString kDraw = QStringLiteral("draw");
const QString kSeed = QStringLiteral("seed");
const QString kJson = QStringLiteral("json");

constexpr int kMaxDraws = 1000000;

// A single as the shortest decimal that reads back as the same single.
double Shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return ReadNumber(text);
}

QJsonObject CaseJson(const DrawnCase& c, const CompensationFactors& factors) {
    const StatusWorking working = WorkOutStatus(c.status, factors);
    QJsonObject json{
        {QStringLiteral("pH"), Shortest(c.status.pH)},
        {QStringLiteral("H"), Shortest(c.status.H)},
        {QStringLiteral("pCO2"), Shortest(c.status.pCO2)},
        {QStringLiteral("HCO3"), Shortest(c.status.HCO3)},
        {QStringLiteral("clinical"),
         QString::fromUtf8(c.clinical.data(), static_cast<qsizetype>(c.clinical.size()))},
        {QStringLiteral("diagnosis"),
         QString::fromStdString(working.record ? GetDiagnos(*working.record, "\n")
                                               : kUnknownStatusText)},
    };
    const ElectrolyteValues& v = c.electrolytes;
    for (const auto& [name, value] : {std::pair{"Na", v.Na}, std::pair{"K", v.K},
                                      std::pair{"Cl", v.Cl}, std::pair{"albumin", v.albumin}}) {
        if (!std::isnan(value)) json.insert(QLatin1String(name), Shortest(value));
    }
    // A case within the Options limits has the kind its blood gas reads as.
    const std::optional<GasReading> gas = GasReadingOf(working);
    json.insert(QStringLiteral("kind"), QLatin1String(c.kind ? KindRow(*c.kind).id
                                                      : gas  ? GasReadingId(*gas)
                                                             : "other"));
    return json;
}

int RunDraw(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const auto bad = [&](const QString& message) {
        err << kCommandName << ": " << message << '\n';
        return kExitBadArguments;
    };
    bool number = false;
    const int count = parser.value(kDraw).toInt(&number);
    if (!number || count < 1 || count > kMaxDraws) {
        return bad(QStringLiteral("--%1 '%2': must be a whole number from 1 to %3")
                       .arg(kDraw, parser.value(kDraw), QString::number(kMaxDraws)));
    }
    if (!parser.isSet(kSeed)) return bad(QStringLiteral("--%1: missing").arg(kSeed));
    const qulonglong seed = parser.value(kSeed).toULongLong(&number);
    if (!number) {
        return bad(QStringLiteral("--%1 '%2': must be a whole number from 0 to %3")
                       .arg(kSeed, parser.value(kSeed), QString::number(~0ULL)));
    }
    if (!parser.isSet(kJson))
        return bad(QStringLiteral("--%1: missing (the cases are written as JSON)").arg(kJson));
    const auto choice = ReadCaseSource(parser);
    if (const QString* error = std::get_if<QString>(&choice)) return bad(*error);

    const CompensationFactors factors;
    SeededCases cases(std::get<CaseSourceChoice>(choice), TrialOptions{}, factors,
                      DefaultElectrolytes(), seed);
    const std::string notice = cases.Notice();
    if (!notice.empty()) err << kCommandName << ": " << QString::fromStdString(notice) << '\n';
    for (int i = 0; i < count; ++i) {
        const std::optional<DrawnCase> c = cases.Next();
        if (!c) return kExitNoCase;
        out << QJsonDocument(CaseJson(*c, factors)).toJson(QJsonDocument::Compact) << '\n';
    }
    return kExitSuccess;
}

}  // namespace

CommandLineMode DrawMode() {
    QList<QCommandLineOption> options{
        {kSeed, QStringLiteral("The seed of the set: the same seed, the same cases."),
         QStringLiteral("S")},
        {kJson, QStringLiteral("Prints JSON.")},
    };
    options.append(CaseSourceOptions());
    return {QCommandLineOption(kDraw,
                               QStringLiteral("Draws N cases of a seed and prints one JSON object "
                                              "a line, without a window."),
                               QStringLiteral("N")),
            options, &RunDraw};
}

}  // namespace tolvane
