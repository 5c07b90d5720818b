// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIODevice>
#include <QSet>

#include "cli/argument_bytes.h"
#include "cli/command_line_modes.h"
#include "project_version.h"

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

// The options of Qt's windows that every Qt program takes, as given.
std::optional<QString> QtOptionName(const QString& argument) {
    static const QSet<QString> kQtOptions{
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("reverse"),
        QStringLiteral("session"),         QStringLiteral("display"),
        QStringLiteral("geometry"),        QStringLiteral("style"),
        QStringLiteral("stylesheet"),      QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),          QStringLiteral("dograb"),
        QStringLiteral("qmljsdebugger")};
    if (!argument.startsWith(QLatin1Char('-'))) return std::nullopt;
    const QString name =
        argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1).section(u'=', 0, 0);
    if (!kQtOptions.contains(name)) return std::nullopt;
    return argument.section(u'=', 0, 0);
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

    // Qt reads its own options (-platform, -style, ...) only where it opens
    // windows; read here they would fall apart into unknown letters.
    for (const QString& argument : arguments.sliced(std::min<qsizetype>(1, arguments.size()))) {
        if (argument == QStringLiteral("--")) break;
        if (const std::optional<QString> qt = QtOptionName(argument)) {
            return bad(QStringLiteral("%1: an option of Qt's windows; a mode opens no window "
                                      "and takes no Qt option")
                           .arg(*qt));
        }
    }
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

// Standard output checked once everything is written, on every way out:
// Qt's --help and --version end the process themselves. A full disk, a
// closed output or a file-size limit would otherwise lose the output with
// a zero exit status.
// Plain bytes: a static with a destructor would be gone before the check.
char lostOutputReason[256] = {};

void CheckStandardOutputAtExit() {
    // A write that failed before the exit (Qt's --help writes and exits at
    // once, a long text failing in the middle) left its reason here.
    const int earlierError = errno;
    errno = 0;
    const bool failed = std::ferror(stdout) != 0;
    const bool unflushed = std::fflush(stdout) != 0;
    const int flushError = errno;
    const bool unclosed = std::fclose(stdout) != 0;
    const int closeError = errno;
    const int error = flushError != 0   ? flushError
                      : closeError != 0 ? closeError
                      : failed          ? earlierError
                                        : 0;
    const char* reason = lostOutputReason;
    if (!failed && !unflushed && !unclosed && reason[0] == '\0') return;
    std::fprintf(stderr, "%s: the output could not be written: %s\n", kCommandName,
                 reason[0] != '\0' ? reason
                 : error != 0      ? std::strerror(error)
                                   : "a write failed");
    std::fflush(stderr);
    std::_Exit(kExitOutputLost);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    std::atexit(&CheckStandardOutputAtExit);
#if !defined(_WIN32)
    // A closed standard output: the next file the program opens would take
    // its number and the output. The output goes nowhere, and says so.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF) {
        std::snprintf(lostOutputReason, sizeof lostOutputReason, "standard output is closed");
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0 && nowhere != STDOUT_FILENO) {
            ::dup2(nowhere, STDOUT_FILENO);
            ::close(nowhere);
        }
    }
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The arguments' own bytes: a file name need not be UTF-8.
    const int status = Run(ArgumentTexts(argc, argv), out, err, HelpBy::Qt);
    out.flush();
    // The stream's device heard the system's reason; stdio no longer has it.
    if (out.status() != QTextStream::Ok && lostOutputReason[0] == '\0')
        std::snprintf(lostOutputReason, sizeof lostOutputReason, "%s",
                      qPrintable(out.device()->errorString()));
    return status;
}

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return Run(arguments, out, err, HelpBy::Streams);
}

}  // namespace tolvane
