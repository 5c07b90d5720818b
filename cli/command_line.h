// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: a mode such as --interpret prints its result
// and ends without opening a window, on a QCoreApplication (no display
// needed); --help and --version as Qt programs give them. Without any of
// the command line's options the program starts its windows.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace tolvane {

// True when an argument names an option of the command line.
bool WantsCommandLine(int argc, char** argv);

// Runs the command line in a QCoreApplication of its own, on the standard
// output and error; returns the exit status.
int RunCommandLine(int argc, char** argv);

// The same on given arguments (the first the program's name), in the
// running application.
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tolvane
