// The splash window, InitFrm: shown modally during start-up, closed by its
// 2000 ms timer, a click or any key.
#pragma once

class QWidget;

namespace tolvane {

void OpenSplashWindow(QWidget* owner);

}  // namespace tolvane
