// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts. The classic Windows faces are not shipped on Linux;
// the metric-compatible Liberation faces stand in for them.
#pragma once

#include <QFont>

namespace tolvane {

// "MS Sans Serif" look: Liberation Sans, falling back to any sans serif.
QFont SansSerifFont(double pointSize, bool bold);
// "Courier New" look: Liberation Mono, falling back to any monospace face.
QFont MonospaceFont(double pointSize, bool bold);

}  // namespace tolvane
