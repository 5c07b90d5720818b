// SPDX-License-Identifier: GPL-3.0-or-later
// Context help in a window: one window action, on F1 with or without Shift,
// Ctrl or Alt and on the desktop's help-contents key, opens the help topic
// of the control that has the focus (the window's own topic when that
// control carries none). A right-click on a control that carries a topic
// offers "What's This?". Controls carry their topic number in the property
// kHelpTopicProperty.
#pragma once

class QAction;
class QWidget;

namespace tolvane {

inline constexpr const char* kHelpTopicProperty = "helpContextId";
// The objectName of every window's help action.
inline constexpr const char* kContextHelpActionName = "contextHelpAction";

// Gives a control its help topic number.
void SetHelpTopic(QWidget* control, int topic);
int HelpTopicOf(const QWidget* control);  // 0 when it carries none

// Gives the window its topic and its help action. Returns the action.
QAction* InstallContextHelp(QWidget* window, int windowTopic);
// The help action of a window whose F1 always opens the help's contents
// (the main window, About), whichever control has the focus.
QAction* InstallHelpContentsKey(QWidget* window);

// "What's This?" on a right-click of each control of the window made so far
// (Input, Options, the table): the control's topic, the nearest topic above
// it, or the window's own.
void InstallWhatsThisMenus(QWidget* window);
// Only the right-click "What's This?" for the given control (the status box
// and the diagnosis of the main window); one that carries no topic keeps
// its own menu.
void InstallWhatsThisMenu(QWidget* control);

}  // namespace tolvane
