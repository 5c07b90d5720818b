// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window's reading of a typed answer; the texts it shows about
// a case and its steps are the engine's (engine/practice_texts.h).
#pragma once

#include <optional>
#include <string>

#include "engine/practice_texts.h"

namespace tolvane {

// The number the student typed, with a decimal point or comma; nothing
// when it is no number.
std::optional<double> ReadNumberAnswer(const std::string& typed);

}  // namespace tolvane
