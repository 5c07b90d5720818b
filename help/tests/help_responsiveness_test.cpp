// SPDX-License-Identifier: GPL-3.0-or-later
// The help stays responsive whatever its folder holds: pages whose layout
// would take minutes are refused with the reason, the search reads pages
// without laying them out, and decoded pictures keep to a memory budget.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include "help/help_pictures.h"
#include "help/help_search.h"
#include "help/help_search_panel.h"
#include "help/help_viewer_window.h"
#include "platform/testing/desktop_fakes.h"

namespace tolvane {
namespace {

QByteArray Page(const QByteArray& title, const QByteArray& body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// An SVG figure a few bytes long that asks to be drawn `side` pixels square.
QByteArray Square(int side) {
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") +
           QByteArray::number(side) + "\" height=\"" + QByteArray::number(side) +
           "\"><rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}

class HelpResponsiveness : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        Write(
            "manifest.json",
            R"({"contents": "index.html", "pages": [{"title": "Start", "target": "index.html"}]})");
        Write("index.html", Page("Start", "<p>saffron and thyme</p>"));
        Write("deep.html", Page("Deep", QByteArray("<b>").repeated(200000) + "saffron"));
        Write("tables.html",
              Page("Tables", QByteArray("<table><tr><td>").repeated(8000) + "saffron"));
        // One unbroken word, as large as the help reads any file.
        const QByteArray start = "<html><body><p>";
        Write("word.html", start + QByteArray(4 * 1024 * 1024 - start.size(), 'a'));
        QByteArray figures;
        for (int i = 0; i < 8; ++i)
            figures += "<p><img src=\"big.svg?" + QByteArray::number(i) + "\"></p>";
        Write("figures.html", Page("Figures", figures));
        Write("big.svg", Square(4096));
    }

    void Write(const char* name, const QByteArray& data) {
        QFile file(QDir(root.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    HelpViewerWindow* Open() {
        tolvane::testing::ScopedDesktopFakes fakes;
        auto* window = new HelpViewerWindow(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        owned.reset(window);
        window->Open(root.path(), {});
        window->show();
        return window;
    }

    QTemporaryDir root;
    std::unique_ptr<HelpViewerWindow> owned;
};

TEST_F(HelpResponsiveness, ThePagesThatWouldFreezeTheLayoutAreRefusedWithTheReason) {
    HelpViewerWindow* window = Open();
    HelpBrowser* browser = window->Browser();
    const struct {
        const char* page;
        const char* status;
    } rows[] = {
        {"deep.html", "Not shown: deep.html is nested more than 100 levels deep."},
        {"tables.html", "Not shown: tables.html is nested more than 100 levels deep."},
        {"word.html", "Not shown: word.html holds more than 1000 characters without a space."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        window->FollowLink(QUrl(QString::fromLatin1(row.page)));
        EXPECT_EQ(window->StatusText().toStdString(), row.status);
        EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("This page cannot be shown")))
            << browser->toPlainText().left(200).toStdString();
        // Nothing of the page reached the layout.
        EXPECT_LT(browser->document()->characterCount(), 500);
    }
    window->FollowLink(QUrl(QStringLiteral("index.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("saffron and thyme")));
}

// Flat pages within every other limit whose layout would hold the windows
// (a Trial click waited a minute behind 4 MiB of paragraphs): beyond the
// bounds on blocks and table cells, refused with the reason.
TEST_F(HelpResponsiveness, PagesOfTooManyBlocksOrCellsAreRefusedWithTheReason) {
    Write("paragraphs.html", Page("Paragraphs", QByteArray("<p>saffron</p>").repeated(30000)));
    Write("cells.html",
          Page("Cells",
               "<table>" + QByteArray("<tr><td>saffron</td></tr>").repeated(4000) + "</table>"));
    Write("bounds.html",
          Page("Bounds", "<table>" + QByteArray("<tr><td>x</td><td>y</td></tr>").repeated(1000) +
                             "</table>" + QByteArray("<p>saffron</p>").repeated(6000)));
    HelpViewerWindow* window = Open();
    HelpBrowser* browser = window->Browser();
    const struct {
        const char* page;
        const char* status;
    } rows[] = {
        {"paragraphs.html",
         "Not shown: paragraphs.html has more than 10000 paragraphs, lines and other blocks."},
        {"cells.html", "Not shown: cells.html has more than 2000 table cells."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        window->FollowLink(QUrl(QString::fromLatin1(row.page)));
        EXPECT_EQ(window->StatusText().toStdString(), row.status);
        EXPECT_LT(browser->document()->characterCount(), 500);
    }
    // A page within both bounds is shown whole.
    window->FollowLink(QUrl(QStringLiteral("bounds.html")));
    EXPECT_EQ(window->StatusText().toStdString(), "");
    EXPECT_EQ(browser->toPlainText().count(QStringLiteral("saffron")), 6000);
}

TEST_F(HelpResponsiveness, TheSearchReadsEveryOtherPageAndNamesThoseItLeavesOut) {
    Write("very-deep.html", Page("Very deep", QByteArray("<i>").repeated(300) + "saffron"));
    HelpViewerWindow* window = Open();
    HelpSearchPanel* panel = window->SearchPanel();
    panel->Search(QStringLiteral("saffron"));
    EXPECT_EQ(panel->Summary(), QStringLiteral("1 page"));
    const QString note = panel->LeftOutNote();
    EXPECT_TRUE(
        note.contains(QStringLiteral("Not searched: deep.html is nested more than 100 "
                                     "levels deep.")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Not searched: tables.html is nested")));
    EXPECT_TRUE(note.contains(QStringLiteral("Not searched: very-deep.html is nested")));
    EXPECT_TRUE(note.contains(QStringLiteral("Not searched either: 1 more page.")));
}

TEST_F(HelpResponsiveness, AnIndexPastItsTimeReadsNoMorePages) {
    const HelpSearchIndex index = IndexHelpPages(root.path(), {}, QDeadlineTimer(0));
    EXPECT_EQ(index.PageCount(), 0);
    ASSERT_EQ(index.PagesLeftOut().size(), 5u);  // every page of the folder
    for (const HelpSearchIndex::LeftOut& page : index.PagesLeftOut())
        EXPECT_EQ(page.problem, QStringLiteral("was not read in time"));
}

TEST_F(HelpResponsiveness, ThePicturesOfAPageKeepToTheirMemoryAndTheCacheToThePageOnShow) {
    HelpViewerWindow* window = Open();
    HelpBrowser* browser = window->Browser();
    window->FollowLink(QUrl(QStringLiteral("figures.html")));
    // One figure of 64 MiB fits the page's budget; the others are not drawn.
    EXPECT_GT(browser->PictureBytes(), 0);
    EXPECT_LE(browser->PictureBytes(), kHelpPagePictureBytes);
    EXPECT_TRUE(window->StatusText().contains(
        QStringLiteral("needs 64 MiB of memory, more than the page's pictures have left")))
        << window->StatusText().toStdString();
    // Another page: the pictures of the one before are let go.
    window->FollowLink(QUrl(QStringLiteral("index.html")));
    EXPECT_EQ(browser->PictureBytes(), 0);
    window->FollowLink(QUrl(QStringLiteral("figures.html")));
    EXPECT_LE(browser->PictureBytes(), kHelpPagePictureBytes);
}

TEST(HelpPictureMemory, APictureWithinTheSizeLimitButOverTheMemoryLeftSaysSo) {
    const HelpPicture picture = DecodeHelpPicture(Square(1024), QSize(), 1024 * 1024);
    EXPECT_TRUE(picture.image.isNull());
    EXPECT_EQ(picture.problem.toStdString(),
              "needs 4 MiB of memory, more than the page's pictures have left");
    EXPECT_FALSE(DecodeHelpPicture(Square(1024), QSize(), 4 * 1024 * 1024).image.isNull());
}

}  // namespace
}  // namespace tolvane
