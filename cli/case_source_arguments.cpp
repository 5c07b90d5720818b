// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/case_source_arguments.h"

namespace tolvane {

namespace {

const QString kCasesFrom = QStringLiteral("cases-from");
const QString kKinds = QStringLiteral("kinds");
const QString kClinical = QStringLiteral("clinical");

}  // namespace

QList<QCommandLineOption> CaseSourceOptions() {
    return {
        {kCasesFrom,
         QStringLiteral("bank (the default): the teaching case bank, every case decidable from "
                        "what is shown, with electrolytes; options: Trial's draw within the "
                        "Options limits."),
         QStringLiteral("source")},
        {kKinds,
         QStringLiteral("The bank's kinds of case, comma-separated, each optionally =weight: "
                        "kind names or the groups all, metabolic-acidosis, mixed, electrolytes, "
                        "respiratory, metabolic (default all, equal shares)."),
         QStringLiteral("list")},
        {kClinical, QStringLiteral("on (the default) or off: the bank's clinical line."),
         QStringLiteral("on|off")},
    };
}

std::variant<CaseSourceChoice, QString> ReadCaseSource(const QCommandLineParser& parser) {
    CaseSourceChoice choice;
    if (parser.isSet(kCasesFrom)) {
        const std::optional<CaseOrigin> origin =
            ParseCaseOrigin(parser.value(kCasesFrom).toStdString());
        if (!origin) {
            return QStringLiteral("--%1 '%2': must be bank or options")
                .arg(kCasesFrom, parser.value(kCasesFrom));
        }
        choice.origin = *origin;
    }
    if (parser.isSet(kKinds)) {
        if (choice.origin != CaseOrigin::Bank)
            return QStringLiteral("--%1: only with --%2 bank").arg(kKinds, kCasesFrom);
        const CaseMixParse parse = ParseCaseMix(parser.value(kKinds).toStdString());
        if (!parse.mix)
            return QStringLiteral("--%1 %2").arg(kKinds, QString::fromStdString(parse.error));
        choice.mix = *parse.mix;
    }
    if (parser.isSet(kClinical)) {
        const QString value = parser.value(kClinical);
        if (value != QStringLiteral("on") && value != QStringLiteral("off"))
            return QStringLiteral("--%1 '%2': must be on or off").arg(kClinical, value);
        if (choice.origin != CaseOrigin::Bank)
            return QStringLiteral("--%1: only with --%2 bank").arg(kClinical, kCasesFrom);
        choice.clinical = value == QStringLiteral("on");
    }
    return choice;
}

}  // namespace tolvane
