// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services the windows use. They point at the Qt
// implementations unless a test has put fakes in their place; the help
// viewer is none until the program installs its own.
#pragma once

namespace tolvane {

class WindowToolkit;
class MessageBoxes;
class FileNameDialog;
class Clipboard;
class Printer;
class HelpViewer;

struct DesktopServices {
    WindowToolkit* toolkit;
    MessageBoxes* messages;
    FileNameDialog* fileDialog;
    Clipboard* clipboard;
    Printer* printer;
    HelpViewer* help;
};

DesktopServices& Desktop();

}  // namespace tolvane
