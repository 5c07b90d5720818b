// SPDX-License-Identifier: GPL-3.0-or-later
// A text box of the acid-base map that keeps its own copy keys.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>

namespace tolvane {

// The working's text box. Its own Select All and Copy keys take the text
// while it has the focus, before the window's Copy Picture.
class WorkingTextEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
                event->accept();
                return true;
            }
        }
        return QPlainTextEdit::event(event);
    }
};

}  // namespace tolvane
