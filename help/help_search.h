// SPDX-License-Identifier: GPL-3.0-or-later
// A search over the whole help: which pages hold a word, and the line that
// holds it. The index knows only the pages' plain text; nothing leaves the
// help folder.
#pragma once

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace tolvane {

// What the reader typed, word by word: each word matches at the start of a
// word of the page, in any case, with or without apostrophes ("winters"
// finds "Winters'"), and as any of its synonyms (PaCO2 and pCO2, acidaemia
// and acidemia, interpretation and the panel's "Intrepretation"). Empty
// when nothing but space was typed.
std::vector<QRegularExpression> HelpSearchWordPatterns(const QString& typed);

// Any of the typed words, as above: where a page shows what was found.
QRegularExpression HelpSearchPattern(const QString& typed);

// The part of `line` around the first match of `pattern`, about `room`
// characters long and cut between words, with "..." where it was cut.
QString HelpSearchSnippet(const QString& line, const QRegularExpression& pattern, int room = 60);

struct HelpSearchHit {
    QString target;  // the page, relative to the help folder
    QString title;
    QString line;   // the first line that holds the most of the typed words
    int count = 0;  // how often the page holds them
};

class HelpSearchIndex {
public:
    // Pages keep the order in which they are added; `text` is the page's
    // plain text with one paragraph per line.
    void AddPage(const QString& target, const QString& title, const QString& text);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // A page that is not searched, and why (the end of a sentence about it).
    struct LeftOut {
        QString target;
        QString problem;
    };
    void LeaveOut(const QString& target, const QString& problem);
    const std::vector<LeftOut>& PagesLeftOut() const { return leftOut_; }

    // The pages that hold every typed word, in any order and anywhere on
    // the page, those that hold them most often first, and pages of equal
    // count in the order they were added.
    std::vector<HelpSearchHit> Find(const QString& typed) const;

private:
    struct Page {
        QString target;
        QString title;
        QStringList lines;
    };
    std::vector<Page> pages_;
    std::vector<LeftOut> leftOut_;
};

// The longest the help spends reading its pages for the search.
inline constexpr int kHelpIndexTimeLimitMs = 2000;

// Reads the pages of a help folder into an index: `targets` in that order
// (pages named twice or with an #anchor count once), then every other
// .html page of the folder by name. Only files inside `folder` are read,
// each from its text alone (see ReadHelpPageText); a page the viewer would
// refuse, and every page still unread when `deadline` passes, is left out.
HelpSearchIndex IndexHelpPages(const QString& folder, const QStringList& targets,
                               QDeadlineTimer deadline = QDeadlineTimer(kHelpIndexTimeLimitMs));

}  // namespace tolvane
