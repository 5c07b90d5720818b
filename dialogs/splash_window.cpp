// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/splash_window.h"

#include <memory>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/qt/desktop_services.h"
#include "platform/widgets/control_geometry.h"
#include "platform/widgets/twips.h"
#include "platform/window_toolkit.h"
#include "resources/artwork.h"

namespace tolvane {

InitFrm::InitFrm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("InitFrm"));
    // No title bar: the name is what a screen reader says while it shows.
    setAccessibleName(QStringLiteral("Tolvane is starting"));
    setFixedSize(Twips(6960), Twips(2970));
    PlaceWindow(this, 1275, 1965);
    // With no controls the window itself takes every key.
    setFocusPolicy(Qt::StrongFocus);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &InitFrm::Timer1_Timer);
    Timer1->start();
}

void InitFrm::Timer1_Timer() { close(); }

void InitFrm::done(int result) {
    Timer1->stop();
    QDialog::done(result);
}

void InitFrm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio) picture_ = SplashPicture(ratio);
    QPainter painter(this);
    // Drawn at its own size; what lies beyond the window is cut off.
    painter.drawPixmap(0, 0, picture_);
    // The fixed border: a thin dark frame just inside the window's edge.
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void InitFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void InitFrm::keyPressEvent(QKeyEvent* event) {
    // Any key at all, a lone Shift or Ctrl included.
    event->accept();
    close();
}

void InitFrm::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

void OpenSplashWindow(QWidget* owner) {
    auto form = std::make_unique<InitFrm>(owner);
    Desktop().toolkit->ShowModal(*form);
}

}  // namespace tolvane
