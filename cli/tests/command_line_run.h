// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the command line in the test process, with what it printed.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/command_line.h"

namespace tolvane::testing {

struct CommandLineRun {
    int status = -1;
    QString out;
    QString err;
};

// The arguments after the program's name.
inline CommandLineRun RunArguments(const QStringList& arguments) {
    CommandLineRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = RunCommandLine(QStringList{QStringLiteral("tolvane")} + arguments, out, err);
    out.flush();
    err.flush();
    return run;
}

}  // namespace tolvane::testing
