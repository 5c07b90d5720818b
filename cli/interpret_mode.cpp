// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpret_mode.h"

#include <variant>

#include <QJsonDocument>
#include <QStringList>

#include "cli/interpret_report.h"
#include "cli/interpret_request.h"
#include "engine/consistency.h"
#include "engine/copenhagen.h"
#include "engine/electrolytes.h"

namespace tolvane {

namespace {

// The inconsistency in one line, as a command line reports a bad argument:
// the message box's text ends in a question that no command line asks.
QString InconsistentpHLine(const QCommandLineParser& parser, const BloodGasStatus& s) {
    const double expected = ExpectedH(s.pCO2, s.HCO3);
    return QStringLiteral(
               "%1: --ph %2 does not fit --pco2 %3 and --hco3 %4: [H+] %5 nmol/L from the pH "
               "against 24.1 x pCO2 / [HCO3] = %6 nmol/L (pH %7), more than 1 nmol/L apart; leave "
               "out --ph to take the pH from pCO2 and [HCO3]")
        .arg(QString::fromLatin1(kCommandName), parser.value(QStringLiteral("ph")),
             parser.value(QStringLiteral("pco2")), parser.value(QStringLiteral("hco3")),
             QString::number(static_cast<double>(s.H), 'f', 1), QString::number(expected, 'f', 1),
             QString::number(PHFromH(expected), 'f', 2));
}

// Values that no body has are read all the same, for a teacher may want to
// show what the rules make of them, but each is said to be one.
QStringList BodyWarnings(const BloodGasStatus& s) {
    QStringList warnings;
    const QString head = QString::fromLatin1(kCommandName) + QStringLiteral(": warning: ");
    const QString readAsGiven = QStringLiteral("; the case is read as given");
    if (!(s.pH >= kLivingpHLow && s.pH <= kLivingpHHigh)) {
        warnings << head +
                        QStringLiteral(
                            "pH %1 lies outside %2 to %3, the range taught as "
                            "compatible with life")
                            .arg(QString::number(static_cast<double>(s.pH), 'f', 2),
                                 QString::number(static_cast<double>(kLivingpHLow)),
                                 QString::number(static_cast<double>(kLivingpHHigh))) +
                        readAsGiven;
    }
    if (static_cast<double>(s.pCO2) < kBodypCO2Low) {
        warnings << head +
                        QStringLiteral(
                            "pCO2 %1 mmHg lies below %2 mmHg, lower than breathing "
                            "takes it")
                            .arg(QString::number(static_cast<double>(s.pCO2), 'g', 6),
                                 QString::number(kBodypCO2Low)) +
                        readAsGiven;
    }
    return warnings;
}

int RunInterpret(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const auto read = ReadInterpretRequest(parser);
    if (const QString* error = std::get_if<QString>(&read)) {
        err << kCommandName << ": " << *error << '\n';
        return kExitBadArguments;
    }
    const InterpretRequest& request = std::get<InterpretRequest>(read);
    // The main window interprets only a consistent status; so does this.
    if (!IsConsistent(request.status)) {
        err << InconsistentpHLine(parser, request.status) << '\n';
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
    for (const QString& warning : BodyWarnings(request.status)) err << warning << '\n';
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
