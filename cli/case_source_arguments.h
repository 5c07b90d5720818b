// SPDX-License-Identifier: GPL-3.0-or-later
// --cases-from bank|options, --kinds LIST and --clinical on|off: where the
// export and --draw take their cases from, read the same way for both.
#pragma once

#include <variant>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include "engine/case_source.h"

namespace tolvane {

QList<QCommandLineOption> CaseSourceOptions();

// The choice, the case bank with all kinds and the clinical line by
// default; or the message naming the bad argument.
std::variant<CaseSourceChoice, QString> ReadCaseSource(const QCommandLineParser& parser);

}  // namespace tolvane
