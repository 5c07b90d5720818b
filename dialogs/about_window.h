// The About window, AboutFrm.
#pragma once

#include <string>

class QWidget;

namespace tolvane {

// The seven lines of the About text, each ended by AppState.CRLF.
std::string AboutText();

// Creates AboutFrm, shows it modally and destroys it when it has closed.
void OpenAboutWindow(QWidget* owner);

}  // namespace tolvane
