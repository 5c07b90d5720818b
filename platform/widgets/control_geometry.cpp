// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/control_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/widgets/twips.h"

namespace tolvane {

void PlaceControl(QWidget* control, int left, int top, int width, int height) {
    QRect place = TwipsRect(left, top, width, height);
    place.setSize(place.size().expandedTo(control->sizeHint()));
    control->setGeometry(place);
}

void PlaceWindow(QWidget* window, int left, int top) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    // move() places a window by its frame, which a window manager adds
    // around it; setGeometry() would place its inside there instead.
    window->move(origin + QPoint(Twips(left), Twips(top)));
}

}  // namespace tolvane
