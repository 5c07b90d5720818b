// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/export_mode.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include <QCommandLineParser>

#include "cli/argument_bytes.h"
#include "cli/case_source_arguments.h"
#include "cli/coefficient_arguments.h"
#include "cli/electrolyte_arguments.h"
#include "cli/parameter_list.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/text_files.h"

namespace tolvane {

namespace {

const QString kExport = QStringLiteral("export");
const QString kCases = QStringLiteral("cases");
const QString kOut = QStringLiteral("out");
const QString kSeed = QStringLiteral("seed");
const QString kParts = QStringLiteral("parts");
const QString kCategory = QStringLiteral("category");
const QString kCoefficients = QStringLiteral("coefficients");
const QString kTolerances = QStringLiteral("tolerances");
const QString kFeedback = QStringLiteral("feedback");

struct ExportRequest {
    ExamFormat format = ExamFormat::MoodleXml;
    ExamSetRequest set;
    QString out;
    QString category;
};

std::optional<QString> ReadParts(const QString& list, ExamParts& parts) {
    parts = ExamParts{false, false, false, false};
    for (const QString& item : list.split(u',')) {
        const QString name = item.trimmed();
        if (name == QStringLiteral("primary")) {
            parts.primary = true;
        } else if (name == QStringLiteral("compensation")) {
            parts.compensation = true;
        } else if (name == QStringLiteral("second")) {
            parts.secondDisorder = true;
        } else if (name == QStringLiteral("sbe")) {
            parts.baseExcess = true;
        } else if (name == QStringLiteral("aniongap")) {
            parts.anionGap = true;
        } else if (name == QStringLiteral("delta")) {
            parts.delta = true;
        } else {
            return QStringLiteral(
                       "--%1 '%2': the parts are primary, compensation, second, sbe, aniongap "
                       "and delta")
                .arg(kParts, item);
        }
    }
    return std::nullopt;
}

// "pco2=3,hco3=2,sbe=1": the tolerances of the number parts.
std::optional<QString> ReadTolerances(const QString& list, ExamSetRequest& request) {
    const auto fault = ReadParameterList(list, kExamToleranceTable, ValueGrain::Any, request);
    if (!fault) return std::nullopt;
    const ExamToleranceRow& row = fault->row != nullptr ? *fault->row : kExamToleranceTable[0];
    return QStringLiteral("--%1 '%2': give %3 a tolerance %4")
        .arg(kTolerances, fault->entry, ParameterKeys(kExamToleranceTable, QStringLiteral(" or ")),
             ParameterRange(row, ValueGrain::Any));
}

// "pco2 (mmHg, default 3), hco3 (mmol/L, default 2) and sbe (mmol/L, default 1)".
QString TolerancesHelp() {
    QStringList items;
    for (const ExamToleranceRow& row : kExamToleranceTable) {
        items << QStringLiteral("%1 (%2, default %3)")
                     .arg(ParameterText(row.key), ParameterText(row.unit),
                          ParameterNumber(row.defaultValue));
    }
    const QString last = items.takeLast();
    return QStringLiteral("The tolerances of the number parts: %1 and %2, e.g. pco2=4,hco3=1.5.")
        .arg(items.join(QStringLiteral(", ")), last);
}

std::variant<ExportRequest, QString> ReadExportRequest(const QCommandLineParser& parser) {
    ExportRequest request;
    const QString formatName = parser.value(kExport);
    const std::optional<ExamFormat> format = ParseExamFormat(formatName.toStdString());
    if (!format) {
        return QStringLiteral("--%1 '%2': the formats are moodle, gift and qti")
            .arg(kExport, formatName);
    }
    request.format = *format;

    if (!parser.isSet(kCases)) return QStringLiteral("--%1: missing").arg(kCases);
    bool number = false;
    const int cases = parser.value(kCases).toInt(&number);
    if (!number || cases < kExamCasesRow.minimum || cases > kExamCasesRow.maximum) {
        return QStringLiteral("--%1 '%2': must be a whole number %3")
            .arg(kCases, parser.value(kCases), ParameterRange(kExamCasesRow, ValueGrain::Any));
    }
    request.set.cases = cases;

    if (!parser.isSet(kOut) || parser.value(kOut).isEmpty())
        return QStringLiteral("--%1: missing").arg(kOut);
    request.out = parser.value(kOut);

    if (parser.isSet(kSeed)) {
        const qulonglong seed = parser.value(kSeed).toULongLong(&number);
        if (!number) {
            return QStringLiteral("--%1 '%2': must be a whole number from 0 to %3")
                .arg(kSeed, parser.value(kSeed), QString::number(~0ULL));
        }
        request.set.seed = seed;
    } else {
        request.set.seed = NewExamSeed();
    }
    if (parser.isSet(kParts)) {
        if (auto error = ReadParts(parser.value(kParts), request.set.parts)) return *error;
    }
    if (parser.isSet(kCoefficients)) {
        if (auto error = ReadCompensationFactors(parser.value(kCoefficients), request.set.factors))
            return QStringLiteral("--%1 %2").arg(kCoefficients, *error);
    }
    const auto units = ReadPressureUnits(parser);
    if (const QString* error = std::get_if<QString>(&units)) return *error;
    request.set.pCO2Units = std::get<PressureUnits>(units);
    if (parser.isSet(kTolerances)) {
        // Unset, so that a pCO2 tolerance given equal to the mmHg default is seen as given.
        const float before =
            std::exchange(request.set.pCO2Tolerance, std::numeric_limits<float>::quiet_NaN());
        if (auto error = ReadTolerances(parser.value(kTolerances), request.set)) return *error;
        if (std::isnan(request.set.pCO2Tolerance)) {
            request.set.pCO2Tolerance = before;
        } else if (request.set.pCO2Units == PressureUnits::KPa) {
            // A tolerance given in kPa is held in the mmHg of the rules.
            request.set.pCO2Tolerance =
                static_cast<float>(MmHgFromKPa(static_cast<double>(request.set.pCO2Tolerance)));
        }
    }
    if (parser.isSet(kFeedback)) {
        const auto feedback = ParseExamFeedback(parser.value(kFeedback).toStdString());
        if (!feedback) {
            return QStringLiteral("--%1 '%2': the feedbacks are working, hints and none")
                .arg(kFeedback, parser.value(kFeedback));
        }
        request.set.feedback = *feedback;
    }
    const auto source = ReadCaseSource(parser);
    if (const QString* error = std::get_if<QString>(&source)) return *error;
    request.set.source = std::get<CaseSourceChoice>(source);
    request.category = parser.value(kCategory);
    return request;
}

int RunExport(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const auto read = ReadExportRequest(parser);
    if (const QString* error = std::get_if<QString>(&read)) {
        err << kCommandName << ": " << *error << '\n';
        return kExitBadArguments;
    }
    const ExportRequest& request = std::get<ExportRequest>(read);
    try {
        StdioTextFiles files;
        const ExamSetOutline outline =
            ExportExamSet(files, ArgumentBytes(request.out), request.format, request.set,
                          request.category.toStdString());
        if (!outline.notice.empty())
            err << kCommandName << ": " << QString::fromStdString(outline.notice) << '\n';
        out << "Wrote " << request.set.cases << " cases to " << request.out << " ("
            << QString::fromStdString(ExamFormatName(request.format)) << ", seed "
            << request.set.seed << ")";
        // The bank's mix is named; a set within the Options limits reads as it always did.
        if (request.set.source.origin == CaseOrigin::Bank)
            out << " from " << QString::fromStdString(outline.sourceText);
        if (outline.skippedUnknown > 0) {
            out << "; " << outline.skippedUnknown
                << " drawn cases of unknown acid-base status were left out";
        }
        out << ".\n";
        return kExitSuccess;
    } catch (const std::exception& failure) {
        err << kCommandName << ": " << QString::fromStdString(failure.what()) << '\n';
        return kExitExportFailed;
    }
}

}  // namespace

CommandLineMode ExportMode() {
    QList<QCommandLineOption> options{
        {kCases, QStringLiteral("The number of cases of the exam set."), QStringLiteral("N")},
        {kOut, QStringLiteral("The file the exam set is written to."), QStringLiteral("file")},
        {kSeed,
         QStringLiteral("The seed of the random cases: the same seed gives the same set. "
                        "Without it a random seed, which the program prints."),
         QStringLiteral("S")},
        {kParts,
         QStringLiteral("The parts each case asks: primary, compensation, second, sbe, "
                        "aniongap, delta (default primary,compensation,second); the "
                        "electrolyte parts where the case's electrolytes read a metabolic "
                        "acidosis."),
         QStringLiteral("list")},
        {kCategory,
         QStringLiteral("The question bank's category below the course (default "
                        "\"Tolvane exam\")."),
         QStringLiteral("name")},
        {kTolerances, TolerancesHelp(), QStringLiteral("list")},
        {kFeedback,
         QStringLiteral("What a student is told after an answer (default working): working "
                        "names the program's answer in each choice's feedback and gives the "
                        "working, hints says right or wrong and where to look, none nothing."),
         QStringLiteral("kind")},
        {kCoefficients,
         QStringLiteral("The program's coefficients for this run, as the compensation "
                        "table sets them (e.g. metac=1.2,rescac=0.35)."),
         QStringLiteral("list")},
        UnitsOption(),
    };
    options.append(CaseSourceOptions());
    return {QCommandLineOption(kExport,
                               QStringLiteral("Writes an exam set for a learning platform "
                                              "(moodle, gift or qti) to --out, without a window."),
                               QStringLiteral("format")),
            options, &RunExport};
}

}  // namespace tolvane
