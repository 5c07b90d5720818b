// SPDX-License-Identifier: GPL-3.0-or-later
// The Henderson check that guards Interpret, Copy and Print, with the offer
// to re-enter the values.
#include "dialogs/input_window.h"
#include "engine/consistency.h"
#include "engine/state.h"
#include "mainwin/main_window.h"
#include "platform/message_boxes.h"
#include "platform/qt/desktop_services.h"

namespace tolvane {

bool Form1::ValidateStatus() {
    if (IsConsistent(AppState.Status)) return true;
    if (Desktop().messages->AskYesNo(InconsistencyMessage(AppState.Status, AppState.CRLF),
                                     kInconsistencyTitle)) {
        OpenInputWindow(this);
        RefreshStatusDisplay("##.##");
    }
    // Even after a re-entry the command ends; the user gives it again.
    return false;
}

}  // namespace tolvane
