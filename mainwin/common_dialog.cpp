// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/common_dialog.h"

#include "platform/desktop_services.h"
#include "platform/file_name_dialog.h"

namespace tolvane {

void CommonDialog::ShowOpen() {
    FileName = Desktop().fileDialog->AskOpen(DialogTitle, FileName, Filter);
}

}  // namespace tolvane
