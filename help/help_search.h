// SPDX-License-Identifier: GPL-3.0-or-later
// A search over the whole help: which pages hold a word, and the line that
// holds it. The index knows only the pages' plain text; nothing leaves the
// help folder.
#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace tolvane {

// What the reader typed, one pattern for each thing looked for: a word, or
// words in a row typed in double quotes. A word matches at the start of a
// word of the page, in any case, with or without apostrophes ("winters"
// finds "Winters'") and the brackets or charge sign round it ("HCO3-" and
// "[HCO3]" find HCO3); a number matches whole ("7.35" is not found in
// "7.355"); and each matches as any of its synonyms (PaCO2 and pCO2,
// acidaemia and acidemia, mEq/L and mmol/L, DKA and diabetic ketoacidosis,
// base deficit and negative base excess, ...). Empty when nothing but space
// was typed.
std::vector<QRegularExpression> HelpSearchWordPatterns(const QString& typed);

// Any of the typed words or phrases, as above: where a page shows what was
// found, and what the find bar of a page looks for.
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

    // What was typed, with each word that no page holds replaced by the
    // nearest word the pages hold (one or two letters off): "compensaton"
    // gives "compensation". Empty when every word is held or none is near.
    QString DidYouMean(const QString& typed) const;

private:
    struct Page {
        QString target;
        QString title;
        QStringList lines;
    };
    std::vector<Page> pages_;
    std::vector<LeftOut> leftOut_;
    QHash<QString, int> words_;  // each word of the pages, lower case, and how often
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
