// The compensation table window, CompFrm.
#pragma once

class QWidget;

namespace tolvane {

// Creates CompFrm, loads it from AppState.Factors, shows it modally and
// destroys it when it has closed. Writes AppState.Factors only on OK.
void OpenCompensationTableWindow(QWidget* owner);

}  // namespace tolvane
