// SPDX-License-Identifier: GPL-3.0-or-later
// Context help in a window: F1 opens the help topic of the control that has
// the focus (the window's own topic when that control carries none), and a
// right-click on a control that carries a topic offers "What's This?".
// Controls carry their topic number in the property kHelpTopicProperty.
#pragma once

class QWidget;

namespace tolvane {

inline constexpr const char* kHelpTopicProperty = "helpContextId";

// Gives a control its help topic number.
void SetHelpTopic(QWidget* control, int topic);
int HelpTopicOf(const QWidget* control);  // 0 when it carries none

// Turns on F1 and "What's This?" for the window and its controls.
void InstallContextHelp(QWidget* window, int windowTopic);
// F1 in a window that carries no topic (About) opens the help's contents.
void InstallHelpContentsKey(QWidget* window);
// Only the right-click "What's This?" for the given controls (the main
// window, whose F1 always opens the contents).
void InstallWhatsThisMenu(QWidget* control);

}  // namespace tolvane
