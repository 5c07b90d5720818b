// SPDX-License-Identifier: GPL-3.0-or-later
// The working of the diagnosis that the main window shows, taken when the
// diagnosis was shown, whether or not the map was open then: the map shows
// the working that decided, not one made again from what has changed since.
#pragma once

#include <optional>

#include "engine/working.h"

namespace tolvane {

// Empty while the main window shows no diagnosis.
const std::optional<StatusWorking>& ShownDiagnosisWorking();

}  // namespace tolvane
