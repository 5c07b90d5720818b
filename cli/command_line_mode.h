// SPDX-License-Identifier: GPL-3.0-or-later
// One mode of the command line: the option that selects it, the options it
// reads, and what it does. A mode runs without any window.
#pragma once

#include <functional>

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QTextStream>

class QCommandLineParser;

namespace tolvane {

// Exit statuses of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadArguments = 2;
// The output was lost on the way: a full disk, a closed output, a file-size
// limit. One line on standard error says why.
inline constexpr int kExitOutputLost = 1;

// The name that begins every message of the command line: "tolvane: ...".
inline constexpr const char* kCommandName = "tolvane";

struct CommandLineMode {
    // The option that selects the mode, "interpret" for --interpret.
    QCommandLineOption selector;
    // The options that only this mode reads.
    QList<QCommandLineOption> options;
    // Runs the mode on parsed arguments; returns the exit status. A bad
    // argument is one line on err naming it, and kExitBadArguments.
    std::function<int(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)> run;
};

}  // namespace tolvane
