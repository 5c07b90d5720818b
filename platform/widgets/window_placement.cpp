// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/window_placement.h"

#include <QEvent>
#include <QMetaObject>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tolvane {

QRect PlaceBeside(const QRect& ownerFrame, const QRect& available, QSize size,
                  const BesideRules& rules, const QMargins& frame) {
    // The arithmetic is on the outer frame, the part of the screen the window takes.
    const QSize edges(frame.left() + frame.right(), frame.top() + frame.bottom());
    size = (size + edges).boundedTo(available.size());
    const int narrowest = rules.narrowest > 0
                              ? std::min(rules.narrowest + edges.width(), size.width())
                              : size.width();
    const int rightRoom = available.right() - ownerFrame.right() - kBesideGap;
    const int leftRoom = ownerFrame.left() - available.left() - kBesideGap;
    int width = size.width();
    int height = size.height();
    const auto inside = [&](int x, int y) { return QRect(x, y, width, height) - frame; };
    const auto levelTop = [&] {
        return std::clamp(ownerFrame.top(), available.top(), available.bottom() + 1 - height);
    };
    if (rightRoom >= width) return inside(ownerFrame.right() + 1 + kBesideGap, levelTop());
    if (leftRoom >= width) return inside(ownerFrame.left() - kBesideGap - width, levelTop());
    if (std::max(rightRoom, leftRoom) >= narrowest) {
        width = std::max(rightRoom, leftRoom);
        const int x =
            rightRoom >= leftRoom ? ownerFrame.right() + 1 + kBesideGap : available.left();
        return inside(x, levelTop());
    }
    if (!rules.keepInView.isEmpty()) {
        // Over the owner, but below the part of it that must stay in view.
        const int top = std::max(rules.keepInView.bottom() + 1 + kBesideGap, available.top());
        const int room = available.bottom() + 1 - top;
        const int lowest =
            rules.lowest > 0 ? std::min(rules.lowest + edges.height(), height) : height;
        if (room >= lowest) {
            height = std::min(height, room);
            return inside(
                std::clamp(ownerFrame.left(), available.left(), available.right() + 1 - width),
                top);
        }
    }
    return inside(available.right() + 1 - width, levelTop());
}

QRect FitInside(const QRect& inner, const QRect& available, const QMargins& frame) {
    QRect outer = inner + frame;
    outer.setSize(outer.size().boundedTo(available.size()));
    outer.moveLeft(
        std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width()));
    outer.moveTop(
        std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height()));
    return outer - frame;
}

QMargins FrameOf(const QWidget* window, const QWidget* like) {
    const auto margins = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
        // At a fractional scale (1.5 at 144 dpi) the frame and the screen's
        // area are rounded to whole pixels of the program's, and either may
        // have been rounded the wrong way by one.
        const qreal ratio = w->devicePixelRatioF();
        if (ratio != std::floor(ratio)) frame += 1;
        return frame;
    };
    if (window != nullptr && window->isVisible()) return margins(window);
    return like != nullptr ? margins(like->window()) : QMargins();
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
    // No narrower nor lower than the window's layout lets it be.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    BesideRules given = rules;
    if (given.narrowest > 0) given.narrowest = std::max(given.narrowest, least.width());
    if (given.lowest > 0) given.lowest = std::max(given.lowest, least.height());
    const QMargins margins = FrameOf(window, owner);
    const QRect place = PlaceBeside(frame, available, window->size(), given, margins);
    window->resize(place.size());
    window->move(place.topLeft() - QPoint(margins.left(), margins.top()));
    KeepOnScreen(window);
}

namespace {

// Fits its window into the screen whenever the window's frame changes.
class ScreenKeeper final : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("screenKeeper"));
        window->installEventFilter(this);
    }

    void Fit() {
        frame_ = FrameOf(window_);
        const QScreen* screen = window_->screen();
        if (screen == nullptr ||
            (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
            return;
        const QRect inner = window_->geometry();
        const QRect fitted = FitInside(inner, screen->availableGeometry(), frame_);
        if (fitted == inner) return;
        if (fitted.size() != inner.size()) window_->resize(fitted.size());
        window_->move(fitted.topLeft() - QPoint(frame_.left(), frame_.top()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A dialog finds its place when it is shown, a window its frame later.
        if (watched == window_ &&
            (type == QEvent::Show ||
             ((type == QEvent::Move || type == QEvent::Resize) && FrameOf(window_) != frame_))) {
            // After the event, when the window's geometry holds the new frame.
            QMetaObject::invokeMethod(this, &ScreenKeeper::Fit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    QMargins frame_;
};

}  // namespace

void KeepOnScreen(QWidget* window) {
    auto* keeper = window->findChild<ScreenKeeper*>(QStringLiteral("screenKeeper"),
                                                    Qt::FindDirectChildrenOnly);
    if (keeper == nullptr) keeper = new ScreenKeeper(window);
    keeper->Fit();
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
