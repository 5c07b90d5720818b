// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_mode.h"

#include <variant>

#include <QJsonDocument>

#include "cli/interpret_report.h"
#include "cli/interpret_request.h"
#include "engine/consistency.h"
#include "engine/electrolytes.h"

namespace tolvane {

namespace {

int RunInterpret(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const auto read = ReadInterpretRequest(parser);
    if (const QString* error = std::get_if<QString>(&read)) {
        err << kCommandName << ": " << *error << '\n';
        return kExitBadArguments;
    }
    const InterpretRequest& request = std::get<InterpretRequest>(read);
    // The main window interprets only a consistent status; so does this.
    if (!IsConsistent(request.status)) {
        err << QString::fromStdString(InconsistencyMessage(request.status, "\n")) << '\n';
        return kExitBadArguments;
    }
    // A negative gap is refused as an out-of-range value is: named, nothing printed.
    if (request.electrolytes) {
        const ElectrolyteReading reading =
            ReadElectrolytes(*request.electrolytes, WorkOutStatus(request.status, request.factors));
        if (reading.finding == ElectrolyteFinding::Refused) {
            err << kCommandName << ": " << QString::fromStdString(reading.refusal) << '\n';
            return kExitBadArguments;
        }
    }
    if (request.json) {
        out << QJsonDocument(InterpretJson(request)).toJson(QJsonDocument::Compact) << '\n';
    } else {
        out << InterpretText(request);
    }
    return kExitSuccess;
}

}  // namespace

CommandLineMode InterpretMode() {
    return {QCommandLineOption(QStringLiteral("interpret"),
                               QStringLiteral("Interprets one case (--pco2, --hco3, optionally "
                                              "--ph, and --na with --cl for the anion gap) and "
                                              "prints it without a window.")),
            InterpretOptions(), &RunInterpret};
}

}  // namespace tolvane
