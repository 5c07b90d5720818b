// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/desktop_services.h"

#include "platform/qt/qt_services.h"

namespace tolvane {

DesktopServices& Desktop() {
    static DesktopServices services;
    return services;
}

DesktopServices QtDesktopServices() {
    static QtWindowToolkit toolkit;
    static QtMessageBoxes messages;
    static QtFileNameDialog fileDialog;
    static QtClipboard clipboard;
    static QtPrinter printer;
    return DesktopServices{&toolkit, &messages, &fileDialog, &clipboard, &printer, nullptr};
}

}  // namespace tolvane
