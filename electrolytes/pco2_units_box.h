// SPDX-License-Identifier: GPL-3.0-or-later
// The "pCO2 in" box of Practice and the Electrolytes window: mmHg, kPa or
// both, one choice for the run (AppState.pCO2Units) that both windows show
// and follow.
#pragma once

class QComboBox;
class QWidget;

namespace tolvane {

// A box named "pCO2UnitsCombo" that sets the units for the run and follows
// them when another window sets them.
QComboBox* NewpCO2UnitsBox(QWidget* parent);

}  // namespace tolvane
