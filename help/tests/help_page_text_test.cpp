// SPDX-License-Identifier: GPL-3.0-or-later
// A page's text read from its HTML without a text document, and the pages
// that the viewer refuses because their layout would take minutes.
#include <gtest/gtest.h>

#include <QStringList>

#include "help/help_page_text.h"

namespace tolvane {
namespace {

QStringList LinesOf(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString plain = line.simplified();
        if (!plain.isEmpty()) lines << plain;
    }
    return lines;
}

QString Repeated(const char* piece, int times) { return QString::fromUtf8(piece).repeated(times); }

TEST(HelpPageText, TheTitleAndOneLineForEachParagraphCellAndItem) {
    const struct {
        const char* name;
        QString html;
        const char* title;
        QStringList lines;
    } rows[] = {
        {"paragraphs and a title",
         QStringLiteral("<html><head><title>Acids &amp; bases</title><style>p { color: red }"
                        "</style></head><body><h1>Head</h1><p>one\ntwo</p><p>three</p>"
                        "</body></html>"),
         "Acids & bases",
         {"Head", "one two", "three"}},
        {"table cells and list items",
         QStringLiteral("<table><tr><th>a</th><td>b</td></tr><tr><td>c</td></tr></table>"
                        "<ul><li>x<li>y</ul>"),
         "",
         {"a", "b", "c", "x", "y"}},
        {"entities and a line break",
         QStringLiteral("<p>pH &lt; 7.35 &times; 2 &#955;&#x3bb; &nbsp;&unknown;<br>next</p>"),
         "",
         {QStringLiteral("pH < 7.35 \u00d7 2 \u03bb\u03bb &unknown;"), "next"}},
        {"preformatted lines stay lines",
         QStringLiteral("<pre>a = b\nc = d</pre><p>after</p>"),
         "",
         {"a = b", "c = d", "after"}},
        {"comments, scripts and declarations are no text",
         QStringLiteral("<!DOCTYPE html><!-- <p>hidden</p> --><script>var a = 1 < 2;</script>"
                        "<p>seen <b>bold</b>, <i>mixed</i></p>"),
         "",
         {"seen bold, mixed"}},
        {"paragraphs left open are not nesting",
         QStringLiteral("<body>") + Repeated("<p>word", 500), "",
         QStringList(500, QStringLiteral("word"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const HelpPageText page = ReadHelpPageText(row.html);
        EXPECT_EQ(page.problem.toStdString(), "");
        EXPECT_EQ(page.title.toStdString(), row.title);
        EXPECT_EQ(LinesOf(page.text), row.lines);
    }
}

TEST(HelpPageText, APageTooDeepTooLargeOrWithTooLongAWordIsRefusedAndSaysWhy) {
    const QString tooDeep = QStringLiteral("is nested more than 100 levels deep");
    const QString tooLong = QStringLiteral("holds more than 1000 characters without a space");
    const QString tooManyBlocks =
        QStringLiteral("has more than 10000 paragraphs, lines and other blocks");
    const QString tooManyCells = QStringLiteral("has more than 2000 table cells");
    const struct {
        const char* name;
        QString html;
        QString problem;
    } rows[] = {
        {"nested tables", Repeated("<table><tr><td>", 34) + QStringLiteral("x"), tooDeep},
        {"bold never closed", Repeated("<b>", 101) + QStringLiteral("x"), tooDeep},
        {"as deep as allowed", Repeated("<b>", 100) + QStringLiteral("x"), QString()},
        {"closed again in time", Repeated("<div><b>x</b></div>", 1000), QString()},
        {"one long word", QStringLiteral("<p>") + QString(1001, QLatin1Char('a')), tooLong},
        {"a word that tags do not break", QStringLiteral("<p>") + Repeated("aaaa<b>aaaa</b>", 130),
         tooLong},
        {"words joined by no-break spaces", Repeated("ab&nbsp;", 400), tooLong},
        {"as long as allowed", QStringLiteral("<p>") + QString(1000, QLatin1Char('a')), QString()},
        {"long text of short words", Repeated("word ", 100000), QString()},
        {"as many paragraphs as allowed", Repeated("<p>x</p>", 10000), QString()},
        {"one paragraph more", Repeated("<p>x</p>", 10001), tooManyBlocks},
        {"list items", QStringLiteral("<ul>") + Repeated("<li>x", 10000), tooManyBlocks},
        {"line breaks", QStringLiteral("<p>") + Repeated("x<br>", 10001), tooManyBlocks},
        {"lines of preformatted text", QStringLiteral("<pre>") + Repeated("x\n", 10001),
         tooManyBlocks},
        {"as many cells as allowed", Repeated("<tr><td>x<td>y", 1000), QString()},
        {"a flat table of one cell more", Repeated("<tr><td>x", 2001), tooManyCells},
        {"header cells", Repeated("<tr><th>x", 2001), tooManyCells},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const HelpPageText page = ReadHelpPageText(row.html);
        EXPECT_EQ(page.problem, row.problem);
        if (!row.problem.isEmpty()) {
            EXPECT_TRUE(page.text.isEmpty());
        }
    }
}

TEST(HelpPageText, AReadingPastItsDeadlineStopsAndSaysSo) {
    // Within the bound on blocks: words in a few paragraphs.
    const QString html =
        (Repeated("<b>a few words</b> ", 2000) + QStringLiteral("<p>")).repeated(10);
    EXPECT_EQ(ReadHelpPageText(html, QDeadlineTimer(0)).problem,
              QStringLiteral("took too long to read"));
    EXPECT_TRUE(ReadHelpPageText(html).problem.isEmpty());
}

}  // namespace
}  // namespace tolvane
