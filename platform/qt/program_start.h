// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does first, before its QApplication exists.
#pragma once

#include <optional>

namespace tolvane {

inline constexpr const char* kNoDisplayText =
    "Tolvane needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are "
    "empty).";
inline constexpr const char* kDisplayUnreachableText =
    "Tolvane needs a graphical display, and the one set could not be reached.";
// Followed by the platform's name in quotes and a full stop.
inline constexpr const char* kPlatformNotLoadedText = "Tolvane could not load the Qt platform ";

// Checks that a display is there for the windows: without one the program says so in one line and
// ends with status 1 instead of Qt's abort, as it does when the platform
// chosen (QT_QPA_PLATFORM or -platform) cannot be loaded. A platform that
// needs no display (offscreen) is left to Qt. Returns the exit status to end
// with at once, or nothing to go on.
std::optional<int> PrepareProgramStart(int argc, char** argv);

}  // namespace tolvane
