// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/window_placement.h"

#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace tolvane {

QRect PlaceBeside(const QRect& ownerFrame, const QRect& available, QSize size,
                  const BesideRules& rules) {
    size = size.boundedTo(available.size());
    const int narrowest =
        rules.narrowest > 0 ? std::min(rules.narrowest, size.width()) : size.width();
    const int rightRoom = available.right() - ownerFrame.right() - kBesideGap;
    const int leftRoom = ownerFrame.left() - available.left() - kBesideGap;
    int width = size.width();
    int height = size.height();
    const auto levelTop = [&] {
        return std::clamp(ownerFrame.top(), available.top(), available.bottom() + 1 - height);
    };
    if (rightRoom >= width) return {ownerFrame.right() + 1 + kBesideGap, levelTop(), width, height};
    if (leftRoom >= width)
        return {ownerFrame.left() - kBesideGap - width, levelTop(), width, height};
    if (std::max(rightRoom, leftRoom) >= narrowest) {
        width = std::max(rightRoom, leftRoom);
        const int x =
            rightRoom >= leftRoom ? ownerFrame.right() + 1 + kBesideGap : available.left();
        return {x, levelTop(), width, height};
    }
    if (!rules.keepInView.isEmpty()) {
        // Over the owner, but below the part of it that must stay in view.
        const int top = std::max(rules.keepInView.bottom() + 1 + kBesideGap, available.top());
        const int room = available.bottom() + 1 - top;
        const int lowest = rules.lowest > 0 ? std::min(rules.lowest, height) : height;
        if (room >= lowest) {
            height = std::min(height, room);
            const int x =
                std::clamp(ownerFrame.left(), available.left(), available.right() + 1 - width);
            return {x, top, width, height};
        }
    }
    return {available.right() + 1 - width, levelTop(), width, height};
}

QRect ToolBarsOf(const QWidget* owner) {
    QRect bars;
    if (owner == nullptr) return bars;
    const auto add = [&](const QWidget* bar) {
        if (bar != owner && bar->isVisibleTo(owner) && bar->window() == owner)
            bars |= QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    };
    for (const QToolBar* bar : owner->findChildren<QToolBar*>()) add(bar);
    // A row of tool buttons on a plain widget is a toolbar too.
    for (const QToolButton* button : owner->findChildren<QToolButton*>()) {
        const QWidget* row = button->parentWidget();
        if (row != nullptr && qobject_cast<const QToolBar*>(row) == nullptr &&
            button->isVisibleTo(owner))
            add(row);
    }
    return bars;
}

void MoveBeside(QWidget* window, const QWidget* owner, const BesideRules& rules) {
    if (owner == nullptr) return;
    const QRect frame = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!available.isValid()) {
        window->move(frame.right() + 1 + kBesideGap, frame.top());
        return;
    }
    const QRect place = PlaceBeside(frame, available, window->size(), rules);
    window->resize(place.size());
    window->move(place.topLeft());
}

void DeleteWithOwner(QWidget* window, QObject* owner) {
    QObject::connect(owner, &QObject::destroyed, window, [window] { delete window; });
}

void BringForward(QWidget* window) {
    window->show();
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace tolvane
