// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_geometry.h"

#include <QWidget>

#include "platform/twips.h"

namespace tolvane {

void PlaceControl(QWidget* control, int left, int top, int width, int height) {
    QRect place = TwipsRect(left, top, width, height);
    place.setSize(place.size().expandedTo(control->sizeHint()));
    control->setGeometry(place);
}

}  // namespace tolvane
