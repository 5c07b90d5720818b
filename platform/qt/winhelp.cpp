// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/winhelp.h"

#include "platform/qt/desktop_services.h"

namespace tolvane {

bool WinHelpA(QWidget* hWndMain, const char* lpszHelp, unsigned uCommand, std::uintptr_t dwData) {
    HelpViewer* viewer = Desktop().help;
    if (viewer == nullptr || lpszHelp == nullptr) return false;
    switch (uCommand) {
        case HELP_CONTENTS:
            viewer->ShowContents(hWndMain, lpszHelp);
            return true;
        case HELP_CONTEXT:
            viewer->ShowTopic(hWndMain, lpszHelp, static_cast<int>(dwData));
            return true;
        default:
            return false;
    }
}

}  // namespace tolvane
