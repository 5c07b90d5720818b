// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom, the desktop's font size, the contents list's width and printing
// the page on show, in the help viewer on the built help.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "help/help_page_commands.h"
#include "help/help_viewer_window.h"
#include "platform/qt/winhelp.h"
#include "platform/testing/desktop_fakes.h"

namespace tolvane {
namespace {

const QString kBuiltFolder = QStringLiteral(TOLVANE_BUILT_HELP_DIR);

// The point size of the page's first paragraph of body text.
qreal BodyTextSize(const HelpBrowser* browser) {
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 0 && block.text().size() > 40)
            return block.begin().fragment().charFormat().fontPointSize();
    return 0;
}

TEST(HelpZoom, StepsUpAndDownWithinTheirRange) {
    const struct {
        double zoom;
        int steps;
        double expected;
    } rows[] = {
        {1.0, 1, 1.1}, {1.1, 1, 1.25}, {1.0, -1, 0.9},  {1.0, -2, 0.8},
        {3.0, 1, 3.0}, {0.5, -1, 0.5}, {1.12, -1, 1.0}, {1.0, 20, 3.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.zoom << " by " << row.steps);
        EXPECT_DOUBLE_EQ(NextHelpZoom(row.zoom, row.steps), row.expected);
    }
}

TEST(HelpPageLines, ParagraphsCutBetweenWordsInThePrintersCharacters) {
    const struct {
        const char* name;
        QString text;
        QStringList lines;
    } rows[] = {
        {"short lines stay", QStringLiteral("Title\n\nA line."), {"Title", "", "A line."}},
        {"a long paragraph is cut between words",
         QStringLiteral("one two three four five six"),
         {"one two", "three four", "five six"}},
        {"signs that Latin-1 lacks are spelt out",
         QStringLiteral("pH \u2264 7.35 \u2212 0.1 \u2192 acid\u00e6mia"),
         {"pH <= 7.35", "- 0.1 ->", QStringLiteral("acid\u00e6mia")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HelpPageLines(row.text, 10), row.lines);
    }
}

class HelpPageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer.ShowContents(nullptr, kHelpFile);
        window = viewer.Window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Document().has_value());
        window->FollowLink(QUrl(QStringLiteral("compensation.html")));
    }

    QAction* Action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }

    tolvane::testing::ScopedDesktopFakes fakes;
    QtHelpViewer viewer{{kBuiltFolder}};
    HelpViewerWindow* window = nullptr;
};

TEST_F(HelpPageCommandsTest, CtrlPlusMinusAndZeroZoomTheTextOfEveryPage) {
    HelpBrowser* browser = window->Browser();
    browser->SetDesktopFontSize(9);
    const qreal own = BodyTextSize(browser);
    ASSERT_GT(own, 0);
    QAction* in = Action("helpZoomInAction");
    QAction* out = Action("helpZoomOutAction");
    QAction* usual = Action("helpZoomResetAction");
    ASSERT_TRUE(in && out && usual);
    EXPECT_TRUE(in->shortcuts().contains(QKeySequence(QKeySequence::ZoomIn)));
    EXPECT_TRUE(in->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+="))));
    EXPECT_TRUE(out->shortcuts().contains(QKeySequence(QKeySequence::ZoomOut)));
    EXPECT_EQ(usual->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));

    const struct {
        QAction* action;
        qreal zoom;
    } steps[] = {{in, 1.1}, {in, 1.25}, {out, 1.1}, {usual, 1.0}, {out, 0.9}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action->objectName().toStdString());
        step.action->trigger();
        EXPECT_DOUBLE_EQ(browser->Zoom(), step.zoom);
        EXPECT_NEAR(BodyTextSize(browser), own * step.zoom, 0.01);
    }
    // The next page comes at the same zoom.
    in->trigger();
    in->trigger();
    window->FollowLink(QUrl(QStringLiteral("interpretation.html")));
    EXPECT_NEAR(BodyTextSize(browser), own * 1.1, 0.01);
    EXPECT_TRUE(window->StatusText().isEmpty() ||
                !window->StatusText().startsWith(QStringLiteral("Not shown")));
}

TEST_F(HelpPageCommandsTest, ThePageFollowsALargerDesktopFont) {
    HelpBrowser* browser = window->Browser();
    browser->SetDesktopFontSize(9);
    const qreal own = BodyTextSize(browser);
    ASSERT_GT(own, 0);
    const struct {
        qreal desktop;
        qreal scale;
    } rows[] = {{15, 1.5}, {12, 1.2}, {10, 1.0}, {8, 1.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.desktop);
        browser->SetDesktopFontSize(row.desktop);
        EXPECT_NEAR(BodyTextSize(browser), own * row.scale, 0.01);
    }
}

TEST_F(HelpPageCommandsTest, TheContentsListIsWideEnoughForItsTitles) {
    QTreeWidget* contents = window->ContentsList();
    contents->expandAll();
    const QFontMetrics metrics(contents->font());
    int titles = 0;
    for (QTreeWidgetItemIterator it(contents); *it; ++it, ++titles) {
        SCOPED_TRACE((*it)->text(0).toStdString());
        const QRect place = contents->visualItemRect(*it);
        EXPECT_LE(place.left() + metrics.horizontalAdvance((*it)->text(0)),
                  contents->viewport()->width());
    }
    EXPECT_GT(titles, 5);
    // The page keeps the larger part of the window.
    EXPECT_GT(window->Browser()->width(), window->width() / 2);
}

TEST_F(HelpPageCommandsTest, PrintSendsThePageOnShowThroughTheProgramsPrinter) {
    QAction* print = Action("helpPrintAction");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    print->trigger();
    ASSERT_EQ(fakes.printer.jobs.size(), 1u);
    const QString job = QString::fromLatin1(fakes.printer.jobs.front());
    const QString firstLine = window->Browser()->toPlainText().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(job.startsWith(firstLine.simplified())) << job.left(200).toStdString();
    for (const QString& line : job.split(QLatin1Char('\n'))) EXPECT_LE(line.size(), 80);
    EXPECT_TRUE(fakes.messages.log.empty());

    // A printer that fails says so, as it does for the report.
    fakes.printer.failNextJob = true;
    print->trigger();
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log.front().text, "The printer reported an error");
    EXPECT_EQ(fakes.messages.log.front().title, "Print");
}

}  // namespace
}  // namespace tolvane
