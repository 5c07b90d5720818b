// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer's bar for finding a word in the page on show: the word,
// Previous and Next (round the end of the page), and whether it was found.
// It reads what was typed as the search over all pages does.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace tolvane {

class HelpFindBar final : public QWidget {
public:
    HelpFindBar(QWidget* parent, QTextBrowser* page);

    // Shows the bar with its field focused and its word selected.
    void Open();
    // Shows the bar holding `word`, as the search over all pages found it.
    void ShowWord(const QString& word);
    // The next (or previous) place of the word from where the reader is,
    // round the end of the page; false when the page does not hold it.
    bool FindNext(bool backward);

    QLineEdit* Text() const { return helpFindText_; }

private:
    QTextBrowser* page_;
    QLineEdit* helpFindText_;
    QLabel* helpFindResult_;
};

}  // namespace tolvane
