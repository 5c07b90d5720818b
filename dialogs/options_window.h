// The Options window, Form3.
#pragma once

class QWidget;

namespace tolvane {

// Creates Form3, loads it from AppState.Options, shows it modally and
// destroys it when it has closed. Writes AppState.Options only on OK.
void OpenOptionsWindow(QWidget* owner);

}  // namespace tolvane
