// SPDX-License-Identifier: GPL-3.0-or-later
// The search over all pages: the index on small pages of its own, then the
// viewer's search panel on the built help, with words taken from the pages.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItemIterator>

#include "help/help_page_text.h"
#include "help/help_search.h"
#include "help/help_search_panel.h"
#include "help/help_viewer_window.h"
#include "platform/qt/winhelp.h"

namespace tolvane {
namespace {

QStringList TargetsOf(const std::vector<HelpSearchHit>& hits) {
    QStringList targets;
    for (const HelpSearchHit& hit : hits) targets << hit.target;
    return targets;
}

HelpSearchIndex SmallIndex() {
    HelpSearchIndex index;
    index.AddPage(QStringLiteral("a.html"), QStringLiteral("Alpha"),
                  QStringLiteral("The gauge rests at the middle.\nHenderson's relation holds.\n"
                                 "[HCO3] is bicarbonate; pH 7.40 is the split."));
    index.AddPage(QStringLiteral("b.html"), QStringLiteral("Beta"),
                  QStringLiteral("Bicarbonate and bicarbonate again.\n\n"
                                 "The acid-base   plane is drawn here."));
    index.AddPage(QStringLiteral("c.html"), QStringLiteral("Gamma"),
                  QStringLiteral("An alphabet of physiology."));
    return index;
}

TEST(HelpSearchIndex, FindsPagesAndTheirFirstMatchingLine) {
    const HelpSearchIndex index = SmallIndex();
    const struct Row {
        const char* name;
        const char* typed;
        QStringList pages;      // most matches first
        const char* firstLine;  // of the first page; empty when none
    } rows[] = {
        {"a word on one page", "gauge", {"a.html"}, "The gauge rests at the middle."},
        {"any case", "GAUGE", {"a.html"}, "The gauge rests at the middle."},
        {"on several pages, most often first",
         "bicarbonate",
         {"b.html", "a.html"},
         "Bicarbonate and bicarbonate again."},
        {"the start of a word", "Hender", {"a.html"}, "Henderson's relation holds."},
        {"not inside a word",
         "ph",
         {"a.html", "c.html"},
         "[HCO3] is bicarbonate; pH 7.40 is the split."},
        {"not inside a word, again", "pha", {}, ""},
        {"signs around a word", "HCO3", {"a.html"}, "[HCO3] is bicarbonate; pH 7.40 is the split."},
        {"signs in what was typed",
         "[HCO3]",
         {"a.html"},
         "[HCO3] is bicarbonate; pH 7.40 is the split."},
        {"a number", "7.40", {"a.html"}, "[HCO3] is bicarbonate; pH 7.40 is the split."},
        {"words in a row, any space between",
         "acid-base plane",
         {"b.html"},
         "The acid-base plane is drawn here."},
        {"words in any order", "plane acid-base", {"b.html"}, "The acid-base plane is drawn here."},
        {"words on different lines of a page",
         "gauge bicarbonate",
         {"a.html"},
         "The gauge rests at the middle."},
        {"every word must be on the page", "gauge plane", {}, ""},
        {"an apostrophe on the page",
         "hendersons relation",
         {"a.html"},
         "Henderson's relation holds."},
        {"an apostrophe typed", "henderson's", {"a.html"}, "Henderson's relation holds."},
        {"no match", "xylophone", {}, ""},
        {"nothing typed", "   ", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<HelpSearchHit> hits = index.Find(QString::fromUtf8(row.typed));
        EXPECT_EQ(TargetsOf(hits), row.pages);
        if (!hits.empty()) {
            EXPECT_EQ(hits.front().line, QString::fromUtf8(row.firstLine));
            EXPECT_FALSE(hits.front().title.isEmpty());
        }
    }
}

// What students type for what the pages say.
TEST(HelpSearchIndex, FindsWhatStudentsTypeForTheWordsOfThePages) {
    HelpSearchIndex index;
    index.AddPage(QStringLiteral("rules.html"), QStringLiteral("Rules"),
                  QStringLiteral("Winters' formula gives the expected pCO2.\n"
                                 "A chronic respiratory alkalosis lowers [HCO3]."));
    index.AddPage(QStringLiteral("panel.html"), QStringLiteral("Panel"),
                  QStringLiteral("The Intrepretation panel.\nAcidemia and alkalaemia."));
    index.AddPage(QStringLiteral("gap.html"), QStringLiteral("Gap"),
                  QStringLiteral("A pH of 7.355 is an acidaemia.\n"
                                 "The [HCO3] falls in diabetic ketoacidosis.\n"
                                 "A negative base excess, in mmol/L."));
    const struct {
        const char* name;
        const char* typed;
        QStringList pages;
    } rows[] = {
        {"words in any order", "alkalosis chronic", {"rules.html"}},
        {"the apostrophe left out", "winters formula", {"rules.html"}},
        {"PaCO2 for pCO2", "PaCO2", {"rules.html"}},
        {"pCO2 for PaCO2 the other way", "expected paco2", {"rules.html"}},
        {"the panel's own spelling", "interpretation panel", {"panel.html"}},
        {"the British spelling", "acidaemia", {"panel.html", "gap.html"}},
        {"the American spelling", "alkalemia", {"panel.html"}},
        {"a word nowhere", "anion gap", {}},
        {"a number whole, not the start of a longer one", "7.35", {}},
        {"the longer number itself", "7.355", {"gap.html"}},
        {"nor the end of one", "355", {}},
        {"the anion's charge sign", "HCO3-", {"rules.html", "gap.html"}},
        {"the anion's brackets", "[HCO3]", {"rules.html", "gap.html"}},
        {"DKA for diabetic ketoacidosis", "dka", {"gap.html"}},
        {"base deficit for a negative base excess", "base deficit", {"gap.html"}},
        {"mEq/L for mmol/L", "mEq/L", {"gap.html"}},
        {"mEq alone", "meq", {"gap.html"}},
        {"quoted words in a row", "\"negative base\"", {"gap.html"}},
        {"quoted words out of their order", "\"base negative\"", {}},
        {"the same words unquoted, in any order", "base negative", {"gap.html"}},
        {"a quoted phrase beside a word", "\"base excess\" acidaemia", {"gap.html"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TargetsOf(index.Find(QString::fromUtf8(row.typed))), row.pages);
    }
}

// A word that no page holds gets the nearest word the pages hold.
TEST(HelpSearchIndex, OffersTheNearestWordOfThePagesForAMisspelling) {
    HelpSearchIndex index;
    index.AddPage(QStringLiteral("c.html"), QStringLiteral("Compensation"),
                  QStringLiteral("Compensation of a metabolic acidosis.\n"
                                 "The compensation rules; the compensating lungs."));
    index.AddPage(QStringLiteral("g.html"), QStringLiteral("Gap"),
                  QStringLiteral("The anion gap and the osmolar gap."));
    const struct {
        const char* name;
        const char* typed;
        const char* offered;  // empty: nothing offered
    } rows[] = {
        {"a letter left out", "compensaton", "compensation"},
        {"two letters swapped", "metbaolic", "metabolic"},
        {"one word of several", "anoin gap", "anion gap"},
        {"inside quotes, kept in them", "\"anoin gap\"", "\"anion gap\""},
        {"a word the pages hold", "compensation", ""},
        {"the start of a word the pages hold", "compens", ""},
        {"nothing near", "xylophone", ""},
        {"a number is no spelling", "7.36", ""},
        {"one slip in a short word", "gpa", "gap"},
        {"but not two", "gpz", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(index.DidYouMean(QString::fromUtf8(row.typed)).toStdString(), row.offered);
    }
}

TEST(HelpSearchSnippet, CutBetweenWordsAroundTheFirstMatch) {
    const QString line = QStringLiteral(
        "The expected pCO2 in a metabolic acidosis follows Winters' formula, which gives "
        "one and a half times the bicarbonate plus eight, within two mmHg either way.");
    const struct {
        const char* name;
        const char* typed;
        const char* snippet;
    } rows[] = {
        {"the start of the line", "expected",
         "The expected pCO2 in a metabolic acidosis follows Winters' ..."},
        {"the middle", "bicarbonate",
         "... and a half times the bicarbonate plus eight, within two mmHg ..."},
        {"the end", "either", "... times the bicarbonate plus eight, within two mmHg either ..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString snippet =
            HelpSearchSnippet(line, HelpSearchPattern(QString::fromUtf8(row.typed)));
        EXPECT_EQ(snippet.toStdString(), row.snippet);
        EXPECT_LE(snippet.size(), 60 + 8);
    }
    EXPECT_EQ(HelpSearchSnippet(QStringLiteral("A short line."), HelpSearchPattern("short")),
              QStringLiteral("A short line."));
    // The last word of a long line: the start moves back to a space, and the
    // room must not end inside the word.
    EXPECT_EQ(HelpSearchSnippet(QStringLiteral("A draw whose pH falls outside the pH limits is "
                                               "thrown away and drawn again. A pH equal to the "
                                               "limit is accepted."),
                                HelpSearchPattern("accepted"))
                  .toStdString(),
              "... thrown away and drawn again. A pH equal to the limit is accepted.");
}

TEST(HelpSearchPanel, ListsThePagesFoundOrSaysThatNoPageHoldsIt) {
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    HelpSearchPanel panel(&host, {});
    panel.SetIndex(SmallIndex());
    const struct {
        const char* typed;
        int listed;
        const char* summary;
    } rows[] = {
        {"bicarbonate", 2, "2 pages"},
        {"gauge", 1, "1 page"},
        {"plane gauge", 0, "No page holds \"plane gauge\"."},
        {"  xylophone  ", 0, "No page holds \"xylophone\"."},
        {" ", 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        panel.Search(QString::fromUtf8(row.typed));
        EXPECT_EQ(panel.Results()->count(), row.listed);
        EXPECT_EQ(panel.Summary().toStdString(), row.summary);
    }
    // A misspelling is offered the word the pages hold; the offer, taken,
    // searches for it.
    panel.Search(QStringLiteral("bicarbonte"));
    EXPECT_EQ(panel.Results()->count(), 0);
    EXPECT_EQ(panel.Suggestion(), QStringLiteral("bicarbonate"));
    auto* offer = panel.findChild<QLabel*>(QStringLiteral("helpSearchSuggestion"));
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->text().contains(QStringLiteral("bicarbonate")));
    emit offer->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(panel.Field()->text(), QStringLiteral("bicarbonate"));
    EXPECT_EQ(panel.Results()->count(), 2);
    EXPECT_TRUE(panel.Suggestion().isEmpty());
}

TEST(HelpSearchIndex, CountsEveryPlaceAndKeepsThePageOrderForEqualCounts) {
    HelpSearchIndex index;
    index.AddPage(QStringLiteral("one.html"), QStringLiteral("One"), QStringLiteral("acid"));
    index.AddPage(QStringLiteral("two.html"), QStringLiteral("Two"),
                  QStringLiteral("acid acid\nacid"));
    index.AddPage(QStringLiteral("three.html"), QStringLiteral("Three"), QStringLiteral("acid"));
    const std::vector<HelpSearchHit> hits = index.Find(QStringLiteral("acid"));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(TargetsOf(hits), (QStringList{"two.html", "one.html", "three.html"}));
    EXPECT_EQ(hits[0].count, 3);
    EXPECT_EQ(hits[1].count, 1);
}

TEST(HelpSearchIndex, ReadsOnlyThePagesOfItsFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("help"));
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(QDir(root.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("help/first.html"),
          "<html><head><title>First</title></head><body><p>saffron here</p></body></html>");
    write(QStringLiteral("help/second.html"),
          "<html><head><title>Second</title></head><body><p>more saffron</p></body></html>");
    write(QStringLiteral("outside.html"),
          "<html><head><title>Outside</title></head><body><p>saffron outside</p></body></html>");
    const HelpSearchIndex index =
        IndexHelpPages(QDir(root.path()).filePath(QStringLiteral("help")),
                       {QStringLiteral("second.html#part"), QStringLiteral("../outside.html"),
                        QStringLiteral("second.html"), QStringLiteral("missing.html")});
    EXPECT_EQ(index.PageCount(), 2);
    const std::vector<HelpSearchHit> hits = index.Find(QStringLiteral("saffron"));
    ASSERT_EQ(hits.size(), 2u);
    // The listed page first, then the others of the folder.
    EXPECT_EQ(TargetsOf(hits), (QStringList{"second.html", "first.html"}));
    EXPECT_EQ(hits[0].title, QStringLiteral("Second"));
    EXPECT_EQ(hits[0].line, QStringLiteral("more saffron"));
}

// ---------------------------------------------------------------------------
// The viewer's search on the built help.

const QString kBuiltFolder = QStringLiteral(TOLVANE_BUILT_HELP_DIR);

class HelpSearchInTheViewer : public ::testing::Test {
protected:
    void SetUp() override {
        viewer.ShowContents(nullptr, kHelpFile);
        window = viewer.Window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Document().has_value());
        // Which page holds which word, counted here from the pages themselves.
        const QDir folder(window->Document()->folder);
        for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile file(folder.filePath(page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QTextDocument document;
            document.setHtml(QString::fromUtf8(file.readAll()));
            static const QRegularExpression word(QStringLiteral("\\b[A-Za-z]{6,}\\b"));
            for (auto it = word.globalMatch(document.toPlainText()); it.hasNext();)
                pagesOf[it.next().captured().toLower()].insert(page);
        }
    }

    // A word on `count` pages that starts no longer word of the help, so that
    // the pages found are the pages that hold it.
    QString AWordOnPages(int count) const {
        for (auto it = pagesOf.begin(); it != pagesOf.end(); ++it) {
            if (it.value().size() != count) continue;
            const auto longer =
                std::find_if(pagesOf.keyBegin(), pagesOf.keyEnd(), [&](const QString& other) {
                    return other != it.key() && other.startsWith(it.key());
                });
            if (longer == pagesOf.keyEnd()) return it.key();
        }
        return {};
    }

    QStringList Listed() const {
        QStringList targets;
        QListWidget* results = window->SearchPanel()->Results();
        for (int i = 0; i < results->count(); ++i)
            targets << results->item(i)->data(Qt::UserRole).toString();
        return targets;
    }

    QtHelpViewer viewer{{kBuiltFolder}};
    HelpViewerWindow* window = nullptr;
    QMap<QString, QSet<QString>> pagesOf;
};

// The search reads a page's text without laying it out: every page of the
// help gives the same title and the same words as Qt's own reading of it.
TEST_F(HelpSearchInTheViewer, EveryPageIsReadAsTheViewerShowsIt) {
    const QDir folder(window->Document()->folder);
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    const auto wordsOf = [](const QString& text) {
        QStringList words;
        for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured();
        return words;
    };
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        QFile file(folder.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QTextDocument document;
        document.setHtml(html);
        const HelpPageText text = ReadHelpPageText(html);
        EXPECT_TRUE(text.problem.isEmpty()) << text.problem.toStdString();
        EXPECT_EQ(text.title, document.metaInformation(QTextDocument::DocumentTitle));
        EXPECT_EQ(wordsOf(text.text), wordsOf(document.toPlainText()));
    }
    EXPECT_TRUE(window->SearchPanel()->LeftOutNote().isEmpty());
}

TEST_F(HelpSearchInTheViewer, AWordOnOnePageOnSeveralAndNowhere) {
    const struct Row {
        const char* name;
        int pages;
    } rows[] = {{"one page", 1}, {"several pages", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString word = AWordOnPages(row.pages);
        ASSERT_FALSE(word.isEmpty());
        SCOPED_TRACE(word.toStdString());
        window->SearchPanel()->Field()->setText(word);  // as if typed
        QStringList listed = Listed();
        QStringList expected = pagesOf.value(word).values();
        listed.sort();
        expected.sort();
        EXPECT_EQ(listed, expected);
        // Each entry names its page and shows a line with the word.
        QListWidget* results = window->SearchPanel()->Results();
        for (int i = 0; i < results->count(); ++i)
            EXPECT_TRUE(results->item(i)->text().contains(word, Qt::CaseInsensitive));
    }
    window->SearchPanel()->Field()->setText(QStringLiteral("xylophonic"));
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(window->SearchPanel()->Summary().contains(QStringLiteral("xylophonic")));
}

TEST_F(HelpSearchInTheViewer, OpeningAResultShowsThePageWithTheWordFound) {
    auto* search = window->findChild<QAction*>(QStringLiteral("helpSearchAction"));
    ASSERT_NE(search, nullptr);
    search->trigger();  // Ctrl+Shift+F
    EXPECT_TRUE(window->SearchPanel()->isVisibleTo(window));

    const QString word = AWordOnPages(2);
    ASSERT_FALSE(word.isEmpty());
    window->SearchPanel()->Field()->setText(word);
    QListWidget* results = window->SearchPanel()->Results();
    ASSERT_EQ(results->count(), 2);
    for (int i = 0; i < results->count(); ++i) {
        const QString target = results->item(i)->data(Qt::UserRole).toString();
        SCOPED_TRACE(target.toStdString());
        emit results->itemActivated(results->item(i));
        EXPECT_EQ(QFileInfo(window->Browser()->source().toLocalFile()).fileName(), target);
        const QTextCursor found = window->Browser()->textCursor();
        EXPECT_EQ(found.selectedText().toLower(), word);
        // F3 then goes on from there.
        EXPECT_EQ(window->FindText()->text(), word);
    }
    // Enter in the field opens the first page listed.
    const QString first = results->item(0)->data(Qt::UserRole).toString();
    window->Browser()->setSource(window->Document()->UrlOf(QStringLiteral("index.html")));
    emit window->SearchPanel()->Field()->returnPressed();
    EXPECT_EQ(QFileInfo(window->Browser()->source().toLocalFile()).fileName(), first);
}

// What students type, on the built help: the search over all pages and the
// find bar of a page, which follows the same rules.
TEST_F(HelpSearchInTheViewer, FindsWhatStudentsTypeOnThePagesThatTreatIt) {
    const struct Row {
        const char* typed;
        QStringList listed;     // among the pages found
        QStringList notListed;  // not among them
        const char* offered;    // "Did you mean", when no page is found
        const char* page;       // where the find bar looks
        const char* selected;   // what it selects, any of "a|b"; empty: not found
    } rows[] = {
        {"base deficit", {"causes.html", "copenhagen.html"}, {}, "", "causes.html", "base deficit"},
        {"dka", {"causes.html", "cases.html"}, {}, "", "cases.html", "diabetic ketoacidosis|dka"},
        {"hco3-", {"physiology.html", "normal.html"}, {}, "", "physiology.html", "hco3"},
        {"mEq", {"normal.html"}, {}, "", "normal.html", "meq|mmol"},
        {"mEq/L", {"normal.html"}, {}, "", "normal.html", "meq/l|mmol/l"},
        {"venous", {"normal.html"}, {}, "", "normal.html", "venous"},
        {"osmolal", {"causes.html"}, {}, "", "causes.html", "osmolal|osmolar"},
        {"hyperventilation", {"causes.html"}, {}, "", "causes.html", "hyperventilation"},
        {"compensaton", {}, {}, "compensation", "compensation.html", ""},
        {"7.35", {"normal.html", "stepbystep.html"}, {"examples.html"}, "", "examples.html", ""},
        {"7.355", {"examples.html"}, {}, "", "examples.html", "7.355"},
        {"\"acid-base plane\"",
         {"compensation.html"},
         {},
         "",
         "compensation.html",
         "acid-base plane"},
        {"\"plane acid-base\"", {}, {"compensation.html"}, "", "compensation.html", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        window->SearchPanel()->Field()->setText(QString::fromUtf8(row.typed));  // as if typed
        const QStringList listed = Listed();
        for (const QString& page : row.listed)
            EXPECT_TRUE(listed.contains(page)) << page.toStdString();
        for (const QString& page : row.notListed)
            EXPECT_FALSE(listed.contains(page)) << page.toStdString();
        if (row.listed.isEmpty()) {
            EXPECT_TRUE(listed.isEmpty()) << listed.join(u' ').toStdString();
        }
        EXPECT_EQ(window->SearchPanel()->Suggestion().toStdString(), row.offered);

        window->Browser()->setSource(window->Document()->UrlOf(QString::fromLatin1(row.page)));
        window->FindText()->setText(QString::fromUtf8(row.typed));
        const bool found = window->FindNext(false);
        EXPECT_EQ(found, *row.selected != '\0');
        if (found) {
            const QString selected =
                window->Browser()->textCursor().selectedText().simplified().toLower();
            EXPECT_TRUE(QString::fromLatin1(row.selected).split(u'|').contains(selected))
                << selected.toStdString();
        }
    }
}

}  // namespace
}  // namespace tolvane
