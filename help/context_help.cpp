// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/context_help.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "platform/winhelp.h"

namespace tolvane {

void SetHelpTopic(QWidget* control, int topic) { control->setProperty(kHelpTopicProperty, topic); }

int HelpTopicOf(const QWidget* control) {
    return control ? control->property(kHelpTopicProperty).toInt() : 0;
}

namespace {

// The nearest widget from `widget` up to `window` that carries a topic.
QWidget* TopicCarrier(QWidget* widget, const QWidget* window) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (HelpTopicOf(w) != 0) return w;
        if (w == window) break;
    }
    return nullptr;
}

void OpenTopic(QWidget* control, int topic) {
    WinHelpA(control->window(), kHelpFile, HELP_CONTEXT, static_cast<std::uintptr_t>(topic));
}

// A small pop-up menu on the control with the one command "What's This?".
void OfferWhatsThis(QWidget* control, const QPoint& globalPos) {
    auto* menu = new QMenu(control);
    menu->setObjectName(QStringLiteral("whatsThisMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* whatsThis = menu->addAction(QStringLiteral("What's This?"));
    whatsThis->setObjectName(QStringLiteral("whatsThisAction"));
    const int topic = HelpTopicOf(control);
    QObject::connect(whatsThis, &QAction::triggered, control,
                     [control, topic] { OpenTopic(control, topic); });
    menu->popup(globalPos);
}

// Watches the key presses and right-clicks of one window. It filters the
// application's events, so that F1 is seen whichever control has the focus
// and before that control can use the key.
class ContextHelpFilter final : public QObject {
public:
    explicit ContextHelpFilter(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ContextMenu) return false;
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->window() != window_) return false;
        if (event->type() == QEvent::KeyPress) {
            // F1 with or without Shift, Ctrl or Alt.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
            QWidget* carrier = TopicCarrier(widget, window_);
            const int topic = carrier ? HelpTopicOf(carrier) : HelpTopicOf(window_);
            if (topic != 0)
                OpenTopic(window_, topic);
            else
                WinHelpA(window_, kHelpFile, HELP_CONTENTS, 0);
            return true;
        }
        QWidget* carrier = TopicCarrier(widget, window_);
        if (carrier == nullptr) return false;
        OfferWhatsThis(carrier, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QWidget* window_;
};

// The right-click menu of one control.
class WhatsThisFilter final : public QObject {
public:
    explicit WhatsThisFilter(QWidget* control) : QObject(control), control_(control) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != control_ || event->type() != QEvent::ContextMenu) return false;
        if (HelpTopicOf(control_) == 0) return false;
        OfferWhatsThis(control_, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QWidget* control_;
};

}  // namespace

void InstallContextHelp(QWidget* window, int windowTopic) {
    SetHelpTopic(window, windowTopic);
    // The filter is a child of the window and leaves the application with it.
    qApp->installEventFilter(new ContextHelpFilter(window));
}

void InstallHelpContentsKey(QWidget* window) {
    qApp->installEventFilter(new ContextHelpFilter(window));
}

void InstallWhatsThisMenu(QWidget* control) {
    control->installEventFilter(new WhatsThisFilter(control));
}

}  // namespace tolvane
