// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer's search over all pages: a field for a word and the list
// of pages that hold it, each with its matching line.
#pragma once

#include <QWidget>
#include <functional>

#include "help/help_search.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tolvane {

class HelpSearchPanel final : public QWidget {
public:
    // `open` shows a page (target relative to the help folder) with the
    // typed word found in it.
    using OpenPage = std::function<void(const QString& target, const QString& typed)>;

    HelpSearchPanel(QWidget* parent, OpenPage open);

    void SetIndex(HelpSearchIndex index);
    void Search(const QString& typed);
    void FocusField();

    QLineEdit* Field() const { return helpSearchText_; }
    QListWidget* Results() const { return helpSearchResults_; }
    QString Summary() const;
    // The spelling offered when no page holds what was typed; empty if none.
    QString Suggestion() const { return suggestion_; }
    // The pages the search leaves out and why; empty when it reads them all.
    QString LeftOutNote() const;

private:
    void OpenItem(QListWidgetItem* item);

    OpenPage open_;
    HelpSearchIndex index_;
    QLineEdit* helpSearchText_;
    QListWidget* helpSearchResults_;
    QLabel* helpSearchSummary_;
    QLabel* helpSearchSuggestion_;
    QString suggestion_;
    QLabel* helpSearchLeftOut_;
};

}  // namespace tolvane
