// SPDX-License-Identifier: GPL-3.0-or-later
// A window's command with its keys: an action of the window that its keys
// start while the window is the active one, whichever of its controls has
// the focus.
#pragma once

#include <functional>

#include <QKeySequence>
#include <QList>
#include <QString>
#include <Qt>

class QAction;
class QWidget;

namespace tolvane {

// The action `name` (its objectName) with this text and these keys, added to
// `owner`, running `run` with `owner` as its context. The keys count while
// `owner`'s window is active, or with Qt::WidgetWithChildrenShortcut only
// while the focus is inside `owner`.
QAction* AddWindowAction(QWidget* owner, const char* name, const QString& text,
                         const QList<QKeySequence>& keys, std::function<void()> run,
                         Qt::ShortcutContext context = Qt::WindowShortcut);

}  // namespace tolvane
