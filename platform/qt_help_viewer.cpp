// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help_viewer_window.h"
#include "platform/qt_services.h"

namespace tolvane {

std::unique_ptr<HelpViewer> MakeQtHelpViewer() { return std::make_unique<QtHelpViewer>(); }

}  // namespace tolvane
