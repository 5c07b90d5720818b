// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and Return on a focused push button press it, as on the desktops
// users know. No button of the program is a default button, so without this
// a focused button would take only Space; Enter anywhere else still presses
// nothing, and Esc is left to each window.
#pragma once

namespace tolvane {

// Installs, once per process, the application-wide handling of Enter and
// Return on the focused push button or tool button. The program's start
// calls it once, before the first window is made.
void InstallEnterPressesFocusedButton();

}  // namespace tolvane
