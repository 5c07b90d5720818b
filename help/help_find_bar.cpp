// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_find_bar.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "help/help_search.h"
#include "platform/widgets/button_keys.h"
#include "platform/widgets/window_actions.h"

namespace tolvane {

HelpFindBar::HelpFindBar(QWidget* parent, QTextBrowser* page) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("helpFindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    label->setObjectName(QStringLiteral("helpFindLabel"));
    helpFindText_ = new QLineEdit(this);
    helpFindText_->setObjectName(QStringLiteral("helpFindText"));
    helpFindText_->setClearButtonEnabled(true);
    label->setBuddy(helpFindText_);
    auto* previousButton = new EnterPushButton(QStringLiteral("Previous"), this);
    previousButton->setObjectName(QStringLiteral("helpFindPrevious"));
    auto* nextButton = new EnterPushButton(QStringLiteral("Next"), this);
    nextButton->setObjectName(QStringLiteral("helpFindNext"));
    helpFindResult_ = new QLabel(this);
    helpFindResult_->setObjectName(QStringLiteral("helpFindResult"));
    auto* closeButton = new EnterToolButton(this);
    closeButton->setObjectName(QStringLiteral("helpFindClose"));
    closeButton->setText(QStringLiteral("Close"));
    layout->addWidget(label);
    layout->addWidget(helpFindText_, 1);
    layout->addWidget(previousButton);
    layout->addWidget(nextButton);
    layout->addWidget(helpFindResult_);
    layout->addWidget(closeButton);
    hide();

    // Esc closes the bar while the focus is in it, and only then.
    AddWindowAction(
        this, "helpFindHideAction", QString(), {QKeySequence(Qt::Key_Escape)}, [this] { hide(); },
        Qt::WidgetWithChildrenShortcut);

    connect(helpFindText_, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
    connect(helpFindText_, &QLineEdit::textEdited, this, [this] { helpFindResult_->clear(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previousButton, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(closeButton, &QToolButton::clicked, this, &QWidget::hide);
}

void HelpFindBar::Open() {
    show();
    helpFindText_->setFocus(Qt::ShortcutFocusReason);
    helpFindText_->selectAll();
}

void HelpFindBar::ShowWord(const QString& word) {
    helpFindText_->setText(word);
    helpFindResult_->clear();
    show();
}

bool HelpFindBar::FindNext(bool backward) {
    // The same rules as the search over all pages: words at the start of a
    // word, numbers whole, quoted words as a phrase, and their synonyms.
    const QRegularExpression pattern = HelpSearchPattern(helpFindText_->text());
    if (pattern.pattern().isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A new search starts where the reader is, not at the top of the page.
    if (!page_->textCursor().hasSelection())
        page_->setTextCursor(page_->cursorForPosition(QPoint(0, 0)));
    bool found = page_->find(pattern, flags);
    if (!found) {
        // Wrap round to the other end of the page.
        QTextCursor cursor = page_->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        page_->setTextCursor(cursor);
        found = page_->find(pattern, flags);
    }
    helpFindResult_->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

}  // namespace tolvane
