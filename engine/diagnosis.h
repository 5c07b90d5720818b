// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnosis text of an interpretation record.
#pragma once

#include <string>

#include "engine/interpretation.h"

namespace tolvane {

inline constexpr const char* kNormalText = "Normal acid base balance";

// The lines of the text are joined by crlf.
std::string GetDiagnos(const Interpretation& record, const std::string& crlf);

}  // namespace tolvane
