// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services the windows use. They point at nothing until the
// program's start puts the Qt implementations and its help viewer in place,
// or a test its fakes.
#pragma once

namespace tolvane {

class WindowToolkit;
class MessageBoxes;
class FileNameDialog;
class Clipboard;
class Printer;
class HelpViewer;

struct DesktopServices {
    WindowToolkit* toolkit = nullptr;
    MessageBoxes* messages = nullptr;
    FileNameDialog* fileDialog = nullptr;
    Clipboard* clipboard = nullptr;
    Printer* printer = nullptr;
    HelpViewer* help = nullptr;
};

DesktopServices& Desktop();

// The Qt implementations, alive for the whole run; no help viewer, which is
// the program's own (help/).
DesktopServices QtDesktopServices();

}  // namespace tolvane
