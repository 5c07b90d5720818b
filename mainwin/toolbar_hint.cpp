// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar button under the pointer shows its tooltip as a hint in
// status panel 2; the bare background clears it.
#include <QString>

#include "engine/formats.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/main_window.h"
#include "mainwin/status_bar.h"
#include "resources/artwork.h"

namespace tolvane {

void Form1::OnToolbarMouseMove(double xTwips) {
    const std::int16_t x = RoundToInt(xTwips);
    const std::int16_t width = RoundToInt(kToolbarButtonWidthTwips);
    // Truncation toward zero: a pointer dragged up to one width left of the
    // toolbar still counts as button 1.
    const auto position = static_cast<std::int16_t>(x / width + 1);
    if (position == lastHintButton_) return;
    if (position < 1 || position > kToolbarButtonCount) return;
    StatusPanel* panel = StatusBar1->Panel(2);
    panel->SetText(
        QString::fromLatin1(kToolbarButtons[static_cast<std::size_t>(position - 1)].tooltip));
    // ImageList1, the toolbar's picture store, is the artwork's toolbar pictures.
    panel->SetPicture(ToolbarPicture(position, StatusBar1->PictureSize(), devicePixelRatioF()));
    lastHintButton_ = position;
}

void Form1::OnBackgroundMouseMove() {
    StatusPanel* panel = StatusBar1->Panel(2);
    if (panel->Text().isEmpty()) return;
    panel->SetPicture({});
    panel->SetText({});
}

}  // namespace tolvane
