// SPDX-License-Identifier: GPL-3.0-or-later
// A help page's title and plain text, read from its HTML in one pass without
// building a text document, and the page refused when the viewer could not
// lay it out in reasonable time: Qt's layout grows with the square of the
// nesting depth and of the length of an unbroken word, and with the number
// of blocks and table cells.
#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringView>

namespace tolvane {

// The deepest nesting of elements a page may have; the pages of the help
// nest a dozen levels at most.
inline constexpr int kHelpPageDepthLimit = 100;
// The most characters a page may hold without a space between them.
inline constexpr int kHelpPageWordLimit = 1000;
// The most blocks (paragraphs, headings, list items, line breaks, lines of
// preformatted text) and table cells a page may have: Qt lays out a page whole, on the
// windows' own thread, and a page at these bounds keeps that within what a
// click may wait. The pages of the help have a few hundred blocks at most.
inline constexpr int kHelpPageBlockLimit = 10000;
inline constexpr int kHelpPageCellLimit = 2000;

struct HelpPageText {
    // Empty when the page can be shown, else why not, as the end of a
    // sentence about the file ("is nested more than 100 levels deep").
    QString problem;
    QString title;
    QString text;  // one paragraph, list item or table cell per line
};

// Reads the page, or says why it is refused; a reading that outlasts
// `deadline` stops and says so.
HelpPageText ReadHelpPageText(QStringView html, QDeadlineTimer deadline = QDeadlineTimer::Forever);

}  // namespace tolvane
