// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/program_start.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvane {
namespace {

// The platform named by -platform, which Qt takes before QT_QPA_PLATFORM.
QByteArray platformArgument;

// Whether Qt will open its windows on a display server: with no platform
// chosen (X or Wayland then), or X or Wayland chosen by name.
QByteArray ChosenPlatform() {
    const QByteArray chosen =
        platformArgument.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : platformArgument;
    return chosen.split(';').constFirst().trimmed();
}

bool PlatformNeedsDisplay() {
    const QByteArray chosen = ChosenPlatform();
    return chosen.isEmpty() || chosen.startsWith("xcb") || chosen.startsWith("wayland");
}

bool NoDisplaySet() {
    const QByteArray chosen = ChosenPlatform();
    const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Qt's Wayland client finds the compositor's default socket by itself.
    if (chosen.startsWith("wayland")) return false;
    if (chosen.startsWith("xcb")) return !x;
    return !x && !wayland;
}

QtMessageHandler previousHandler = nullptr;
// The platform plugin Qt last said it could not find or load.
char failedPlatform[64] = {};

// A platform that cannot be loaded, or a display that is set but cannot be
// reached, shows only when Qt opens it: Qt's warnings of that failure and its
// fatal end become the one line.
void TellPlatformFailure(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be"))) {
        const QByteArray name(failedPlatform);
        if (name.isEmpty() || name.startsWith("xcb") || name.startsWith("wayland"))
            std::fprintf(stderr, "%s\n", kDisplayUnreachableText);
        else
            std::fprintf(stderr, "%s\"%s\".\n", kPlatformNotLoadedText, name.constData());
        std::_Exit(1);
    }
    for (const char* start :
         {"Could not find the Qt platform plugin \"", "Could not load the Qt platform plugin \""}) {
        if (!message.startsWith(QLatin1String(start))) continue;
        const QString rest = message.mid(static_cast<qsizetype>(std::strlen(start)));
        std::snprintf(failedPlatform, sizeof failedPlatform, "%s",
                      qPrintable(rest.section(QLatin1Char('"'), 0, 0)));
        return;
    }
    if (message.startsWith(QLatin1String("could not connect to display"))) return;
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

std::optional<int> PrepareProgramStart(int argc, char** argv) {
    // As Qt reads it: one dash or two, the name in the next argument.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") platformArgument = argv[i + 1];
    }
    if (PlatformNeedsDisplay() && NoDisplaySet()) {
        std::fprintf(stderr, "%s\n", kNoDisplayText);
        return 1;
    }
    previousHandler = qInstallMessageHandler(&TellPlatformFailure);
    return std::nullopt;
}

}  // namespace tolvane
