// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <cstdio>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>

#include "cli/command_line_modes.h"

namespace tolvane {

namespace {

const QString kHelpAll = QStringLiteral("help-all");

// Every name of every option of the command line, without dashes.
QSet<QString> KnownOptionNames(const std::vector<CommandLineMode>& modes) {
    QSet<QString> names{QStringLiteral("h"),    QStringLiteral("?"),
                        QStringLiteral("help"), kHelpAll,
                        QStringLiteral("v"),    QStringLiteral("version")};
    for (const CommandLineMode& mode : modes) {
        for (const QString& name : mode.selector.names()) names.insert(name);
        for (const QCommandLineOption& option : mode.options) {
            for (const QString& name : option.names()) names.insert(name);
        }
    }
    return names;
}

QString Dashed(const QCommandLineOption& option) {
    return QStringLiteral("--") + option.names().constLast();
}

bool ModeReads(const CommandLineMode& mode, const QString& name) {
    for (const QCommandLineOption& option : mode.options) {
        if (option.names().contains(name)) return true;
    }
    return false;
}

}  // namespace

bool WantsCommandLine(int argc, char** argv) {
    const QSet<QString> names = KnownOptionNames(CommandLineModes());
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QStringLiteral("--")) break;
        if (!argument.startsWith(QLatin1Char('-'))) continue;
        const QString name =
            argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1).section(u'=', 0, 0);
        if (names.contains(name)) return true;
    }
    return false;
}

namespace {

// Help and version: Qt's own, which print and end the process, when the
// command line runs as the program; otherwise their texts on out.
enum class HelpBy { Qt, Streams };

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err, HelpBy helpBy) {
    const std::vector<CommandLineMode> modes = CommandLineModes();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Teaching and practising the interpretation of an arterial acid-base "
                       "status.\nWithout options the program opens its windows; a mode prints "
                       "its result and opens none."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Modes may share an option; the parser takes each name once.
    QSet<QString> added;
    for (const CommandLineMode& mode : modes) {
        parser.addOption(mode.selector);
        for (const QCommandLineOption& option : mode.options) {
            if (added.contains(option.names().constFirst())) continue;
            added.insert(option.names().constFirst());
            parser.addOption(option);
        }
    }
    const auto bad = [&](const QString& message) {
        err << kCommandName << ": " << message << '\n';
        err.flush();
        return kExitBadArguments;
    };

    if (!parser.parse(arguments)) return bad(parser.errorText());
    const bool helpAsked = parser.isSet(help) || parser.optionNames().contains(kHelpAll);
    // Qt's handling prints the help (with Qt's own options for --help-all)
    // or the version, and ends the process.
    if (helpBy == HelpBy::Qt && (helpAsked || parser.isSet(version))) parser.process(arguments);
    if (helpAsked) {
        out << parser.helpText();
        return kExitSuccess;
    }
    if (parser.isSet(version)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << '\n';
        return kExitSuccess;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return bad(QStringLiteral("unexpected argument '%1'")
                       .arg(parser.positionalArguments().constFirst()));
    }

    const CommandLineMode* chosen = nullptr;
    for (const CommandLineMode& mode : modes) {
        if (!parser.isSet(mode.selector)) continue;
        if (chosen != nullptr) {
            return bad(QStringLiteral("%1: cannot be given with %2")
                           .arg(Dashed(mode.selector), Dashed(chosen->selector)));
        }
        chosen = &mode;
    }
    QStringList selectors;
    for (const CommandLineMode& mode : modes) selectors << Dashed(mode.selector);
    for (const QString& name : parser.optionNames()) {
        if (chosen != nullptr && ModeReads(*chosen, name)) continue;
        for (const CommandLineMode& mode : modes) {
            if (&mode == chosen || !ModeReads(mode, name)) continue;
            return bad(QStringLiteral("--%1: only with %2").arg(name, Dashed(mode.selector)));
        }
    }
    if (chosen == nullptr) {
        return bad(QStringLiteral("no mode given (%1); see --help")
                       .arg(selectors.join(QStringLiteral(", "))));
    }
    const int status = chosen->run(parser, out, err);
    out.flush();
    err.flush();
    return status;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Run(QCoreApplication::arguments(), out, err, HelpBy::Qt);
}

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return Run(arguments, out, err, HelpBy::Streams);
}

}  // namespace tolvane
