// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/command_toolbar.h"

#include <QMouseEvent>
#include <QToolButton>

#include "platform/widgets/button_keys.h"
#include "platform/widgets/twips.h"
#include "resources/artwork.h"

namespace tolvane {
namespace {

// The buttons stand a little below the toolbar's top edge, centred in its height.
constexpr int kButtonTopTwips = (kToolbarHeightTwips - kToolbarButtonHeightTwips) / 2;

}  // namespace

CommandToolbar::CommandToolbar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Toolbar1"));
    setMouseTracking(true);
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const ToolbarButtonInfo& info = kToolbarButtons[static_cast<std::size_t>(i)];
        auto* button = new EnterToolButton(this);
        const QString key = QString::fromLatin1(info.key);
        button->setObjectName(key);
        button->setProperty(kButtonKeyProperty, key);
        const QString caption = QString::fromLatin1(info.caption);
        button->setProperty(kButtonCaptionProperty, caption);
        // "Q & A" must show its ampersand, not take it as a mnemonic.
        button->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setToolTip(QString::fromLatin1(info.tooltip));
        button->setAccessibleName(caption);
        button->setAccessibleDescription(QString::fromLatin1(info.tooltip));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(ToolbarIcon(i + 1));
        button->setIconSize(QSize(24, 24));
        button->setGeometry(TwipsRect(i * kToolbarButtonWidthTwips, kButtonTopTwips,
                                      kToolbarButtonWidthTwips, kToolbarButtonHeightTwips));
        // Tab reaches every command; Space presses the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->setMouseTracking(true);
        // The filter reports the button's moves; the toolbar must not report them twice.
        button->setAttribute(Qt::WA_NoMousePropagation);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, key] { emit ButtonClick(key); });
        buttons_[static_cast<std::size_t>(i)] = button;
    }
}

QToolButton* CommandToolbar::Button(int position) const {
    if (position < 1 || position > kToolbarButtonCount) return nullptr;
    return buttons_[static_cast<std::size_t>(position - 1)];
}

void CommandToolbar::mouseMoveEvent(QMouseEvent* event) {
    emit PointerMove(PixelsToTwips(event->position().x()));
    event->accept();
}

bool CommandToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button != nullptr && button->parentWidget() == this) {
            // A held button keeps the pointer: x is then measured beyond its edges too.
            const QPointF local = static_cast<QMouseEvent*>(event)->position();
            emit PointerMove(PixelsToTwips(button->mapTo(this, local).x()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tolvane
