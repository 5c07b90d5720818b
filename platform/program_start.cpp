// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_start.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tolvane {
namespace {

// Whether Qt will open its windows on a display server: with no platform
// chosen (X or Wayland then), or X or Wayland chosen by name.
QByteArray ChosenPlatform() { return qgetenv("QT_QPA_PLATFORM").split(';').constFirst().trimmed(); }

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

// A display that is set but cannot be reached shows only when Qt opens it:
// Qt's warnings of that failure and its fatal end become the one line.
void TellUnreachableDisplay(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be"))) {
        std::fprintf(stderr, "%s\n", kDisplayUnreachableText);
        std::_Exit(1);
    }
    if (message.startsWith(QLatin1String("could not connect to display")) ||
        message.startsWith(QLatin1String("Could not load the Qt platform plugin")))
        return;
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

std::optional<int> PrepareProgramStart() {
    if (!PlatformNeedsDisplay()) return std::nullopt;
    if (NoDisplaySet()) {
        std::fprintf(stderr, "%s\n", kNoDisplayText);
        return 1;
    }
    previousHandler = qInstallMessageHandler(&TellUnreachableDisplay);
    return std::nullopt;
}

}  // namespace tolvane
