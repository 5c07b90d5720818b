// SPDX-License-Identifier: GPL-3.0-or-later
// The answer of --interpret for a consistent case: the case, the program's
// diagnosis as the main window shows it, and the Copenhagen reading, as
// text or as one JSON object.
#pragma once

#include <QJsonObject>
#include <QString>

#include "cli/interpret_request.h"

namespace tolvane {

// Lines ended by "\n": "Case", the four status lines, "Diagnosis" with its
// text one line a line, "Working" with the program's working, then the
// Copenhagen reading; a blank line between.
QString InterpretText(const InterpretRequest& request);

// "pH", "H", "pCO2", "HCO3" (the singles held, as doubles), "diagnosis"
// (lines joined by "\n"), "working" (likewise), "sbe" (the double as
// computed) and "copenhagen" with "primary", "expectation", "verdict",
// "agrees", "agreement" and "lines".
QJsonObject InterpretJson(const InterpretRequest& request);

}  // namespace tolvane
