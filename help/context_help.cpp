// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/context_help.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include "platform/qt/winhelp.h"
#include "platform/widgets/window_actions.h"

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

// F1 is looked at without its modifiers; the desktop's own help key (F1 on
// most, another on some) opens the same.
QList<QKeySequence> HelpKeys() {
    QList<QKeySequence> keys;
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::ShiftModifier | Qt::ControlModifier, Qt::ShiftModifier | Qt::AltModifier,
          Qt::ControlModifier | Qt::AltModifier,
          Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier})
        keys.append(QKeySequence(QKeyCombination(modifiers, Qt::Key_F1)));
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::HelpContents))
        if (!keys.contains(key)) keys.append(key);
    return keys;
}

enum class HelpScope { FocusedControl, Contents };

QAction* AddHelpAction(QWidget* window, HelpScope scope) {
    return AddWindowAction(
        window, kContextHelpActionName, QStringLiteral("Help"), HelpKeys(), [window, scope] {
            if (scope == HelpScope::Contents) {
                WinHelpA(window, kHelpFile, HELP_CONTENTS, 0);
                return;
            }
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr || focused->window() != window) focused = window->focusWidget();
            QWidget* carrier = TopicCarrier(focused, window);
            const int topic = carrier ? HelpTopicOf(carrier) : HelpTopicOf(window);
            if (topic != 0)
                OpenTopic(window, topic);
            else
                WinHelpA(window, kHelpFile, HELP_CONTENTS, 0);
        });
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
    // The control's own commands follow (the main window's "Acid-Base Map");
    // a window's help key is no command of its own.
    for (QAction* action : control->actions())
        if (action->objectName() != QLatin1String(kContextHelpActionName)) menu->addAction(action);
    menu->popup(globalPos);
}

// The control's right-click asks for the menu of its topic's carrier.
void OfferWhatsThisOnRightClick(QWidget* control, QWidget* window) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control, window](const QPoint& pos) {
                         if (QWidget* carrier = TopicCarrier(control, window))
                             OfferWhatsThis(carrier, control->mapToGlobal(pos));
                     });
}

}  // namespace

QAction* InstallContextHelp(QWidget* window, int windowTopic) {
    SetHelpTopic(window, windowTopic);
    return AddHelpAction(window, HelpScope::FocusedControl);
}

QAction* InstallHelpContentsKey(QWidget* window) {
    return AddHelpAction(window, HelpScope::Contents);
}

void InstallWhatsThisMenus(QWidget* window) {
    OfferWhatsThisOnRightClick(window, window);
    for (QWidget* control : window->findChildren<QWidget*>())
        if (!control->isWindow()) OfferWhatsThisOnRightClick(control, window);
}

void InstallWhatsThisMenu(QWidget* control) {
    if (HelpTopicOf(control) == 0) return;
    OfferWhatsThisOnRightClick(control, control);
}

}  // namespace tolvane
