// The Input window, Form2.
#pragma once

class QWidget;

namespace tolvane {

// Creates Form2, runs its load step, shows it modally and destroys it when
// it has closed. AppState.Status holds what the user set.
void OpenInputWindow(QWidget* owner);

}  // namespace tolvane
