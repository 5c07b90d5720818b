// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/window_actions.h"

#include <utility>

#include <QAction>
#include <QWidget>

namespace tolvane {

QAction* AddWindowAction(QWidget* owner, const char* name, const QString& text,
                         const QList<QKeySequence>& keys, std::function<void()> run,
                         Qt::ShortcutContext context) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    QObject::connect(action, &QAction::triggered, owner, std::move(run));
    owner->addAction(action);
    return action;
}

}  // namespace tolvane
