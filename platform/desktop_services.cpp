// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_services.h"

#include "platform/qt_services.h"

namespace tolvane {

DesktopServices& Desktop() {
    static QtWindowToolkit toolkit;
    static QtMessageBoxes messages;
    static QtFileNameDialog fileDialog;
    static QtClipboard clipboard;
    static QtPrinter printer;
    // The help viewer is the program's own (help/); main() puts it here.
    static DesktopServices services{&toolkit,   &messages, &fileDialog,
                                    &clipboard, &printer,  nullptr};
    return services;
}

}  // namespace tolvane
