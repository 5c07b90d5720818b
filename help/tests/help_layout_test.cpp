// SPDX-License-Identifier: GPL-3.0-or-later
// Every page of the built help read at the viewer's default size, at the
// screen scale the test runs with (QT_SCALE_FACTOR 1, 1.5, 2): nothing wider
// than the page, no word or number broken across lines, figures drawn for
// the screen, and a section asked for near a page's end shown at the top.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <cmath>

#include "help/help_page_layout.h"
#include "help/help_viewer_window.h"
#include "platform/qt/winhelp.h"

namespace tolvane {
namespace {

const QString kBuiltFolder = QStringLiteral(TOLVANE_BUILT_HELP_DIR);

QString BuiltDocument() { return QDir(kBuiltFolder).filePath(QStringLiteral("orvik.hlp")); }

// The size the viewer takes on a 1280 x 1024 screen beside the main window
// at its usual place, at this test's screen scale.
QSize DefaultViewerSize() {
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    const QRect screen(0, 0, static_cast<int>(1280 / scale), static_cast<int>(1024 / scale));
    const QRect mainWindowFrame(35, 47, 577, 416);
    return HelpPlace(mainWindowFrame, screen, QSize(880, 620)).size();
}

bool InWord(const QString& text, int i) {
    if (i < 0 || i >= text.size()) return false;
    const QChar c = text.at(i);
    if (c.isLetterOrNumber()) return true;
    // A point or comma inside a number: "6.90", "1,5".
    return (c == QLatin1Char('.') || c == QLatin1Char(',')) && i > 0 && i + 1 < text.size() &&
           text.at(i - 1).isDigit() && text.at(i + 1).isDigit();
}

// What does not fit in one block of the page, said in words; empty if all does.
QStringList FaultsOf(const QTextBlock& block) {
    QStringList faults;
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (line.naturalTextWidth() > line.width() + 0.5)
            faults << QStringLiteral("clipped, %1 wide in %2: \"%3\"")
                          .arg(line.naturalTextWidth())
                          .arg(line.width())
                          .arg(text.mid(line.textStart(), line.textLength()));
        const int end = line.textStart() + line.textLength();
        if (i + 1 < layout->lineCount() && InWord(text, end - 1) && InWord(text, end))
            faults << QStringLiteral("broken inside \"%1|%2\"")
                          .arg(text.mid(std::max(0, end - 8), std::min(8, end)), text.mid(end, 8));
    }
    return faults;
}

class HelpPageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        viewer.ShowContents(nullptr, kHelpFile);
        window = viewer.Window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Document().has_value()) << "the build did not put orvik.hlp here";
        window->resize(DefaultViewerSize());
        window->show();
        QApplication::processEvents();
    }

    void Open(const QString& target) {
        window->Browser()->setSource(window->Document()->UrlOf(target));
        QApplication::processEvents();
        // A long page is laid out in pieces while the program is idle, and
        // the scroll bars follow each piece: lay it out whole and let them
        // take the whole page's size, as they have once the reader looks.
        window->Browser()->document()->size();
        QApplication::processEvents();
    }

    QtHelpViewer viewer{{kBuiltFolder}};
    HelpViewerWindow* window = nullptr;
};

TEST_F(HelpPageLayout, EveryPageReadsWithoutSidewaysScrolling) {
    HelpBrowser* browser = window->Browser();
    ASSERT_GE(browser->viewport()->width(), 300) << "the page is narrower than at any real size";
    QDirIterator pages(BuiltDocument(), {QStringLiteral("*.html")});
    int count = 0;
    while (pages.hasNext()) {
        const QString page = QFileInfo(pages.next()).fileName();
        SCOPED_TRACE(page.toStdString());
        ++count;
        Open(page);
        QTextDocument* document = browser->document();
        EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(document->size().width(), browser->viewport()->width() + 0.5);
        QStringList faults;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            faults << FaultsOf(block);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // Tables and other frames are no wider than the page.
        for (QTextFrame* frame : document->rootFrame()->childFrames()) {
            const QRectF box = document->documentLayout()->frameBoundingRect(frame);
            EXPECT_LE(box.width(), document->textWidth()) << "a frame at y " << box.top();
        }
    }
    EXPECT_GE(count, 11);
}

TEST_F(HelpPageLayout, FiguresFitThePageAndAreDrawnForTheScreen) {
    HelpBrowser* browser = window->Browser();
    QDirIterator pages(BuiltDocument(), {QStringLiteral("*.html")});
    int figures = 0;
    while (pages.hasNext()) {
        const QString page = QFileInfo(pages.next()).fileName();
        Open(page);
        QTextDocument* document = browser->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().isImageFormat()) continue;
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                SCOPED_TRACE((page + QLatin1Char(' ') + format.name()).toStdString());
                ++figures;
                EXPECT_GT(format.width(), 100);
                EXPECT_LE(format.width(), browser->viewport()->width());
                const QImage image =
                    document
                        ->resource(QTextDocument::ImageResource,
                                   document->baseUrl().resolved(QUrl(format.name())))
                        .value<QImage>();
                ASSERT_FALSE(image.isNull());
                // One image pixel to each device pixel: sharp, not stretched.
                const qreal ratio = browser->devicePixelRatioF();
                EXPECT_EQ(image.devicePixelRatio(), ratio);
                EXPECT_EQ(image.width(), std::lround(format.width() * ratio));
                EXPECT_EQ(image.height(), std::lround(format.height() * ratio));
            }
        }
    }
    EXPECT_GE(figures, 1);
}

// The anchors of a page, in page order.
QStringList AnchorsInOrder(const QTextDocument* document) {
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names << it.fragment().charFormat().anchorNames();
    return names;
}

TEST_F(HelpPageLayout, ATopicNearThePageEndComesToTheTopMarked) {
    HelpBrowser* browser = window->Browser();
    // The last control topics of the Options and Input windows, and the last
    // section of every page that has sections.
    std::vector<QUrl> targets = {window->Document()->UrlOf(window->Document()->topics.value(27)),
                                 window->Document()->UrlOf(window->Document()->topics.value(18))};
    QDirIterator pages(BuiltDocument(), {QStringLiteral("*.html")});
    while (pages.hasNext()) {
        const QString page = QFileInfo(pages.next()).fileName();
        Open(page);
        const QStringList anchors = AnchorsInOrder(browser->document());
        if (!anchors.isEmpty())
            targets.push_back(window->Document()->UrlOf(page + QLatin1Char('#') + anchors.last()));
    }
    for (const QUrl& target : targets) {
        SCOPED_TRACE(target.toString().toStdString());
        Open(QStringLiteral("index.html"));
        browser->setSource(target);
        QApplication::processEvents();
        const QTextBlock heading = AnchorBlock(browser->document(), target.fragment());
        ASSERT_TRUE(heading.isValid());
        const qreal top = browser->document()->documentLayout()->blockBoundingRect(heading).top();
        // The heading's first line is the first line of the view.
        EXPECT_NEAR(browser->verticalScrollBar()->value(), top,
                    heading.blockFormat().topMargin() + 1);
        // Marked for a moment, then plain again.
        const auto marks = browser->extraSelections();
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks.first().cursor.block(), heading);
        ASSERT_TRUE(browser->MarkTimer()->isActive());
        // The moment passes: the timer fires.
        QMetaObject::invokeMethod(browser->MarkTimer(), "timeout", Qt::DirectConnection);
        EXPECT_TRUE(browser->extraSelections().isEmpty());
    }

    // F1 on the last control of the Options window, through the program's call.
    viewer.ShowTopic(nullptr, kHelpFile, 27);
    QApplication::processEvents();
    const QTextBlock cancel = AnchorBlock(browser->document(), QStringLiteral("cancel"));
    ASSERT_TRUE(cancel.isValid());
    EXPECT_NEAR(browser->verticalScrollBar()->value(),
                browser->document()->documentLayout()->blockBoundingRect(cancel).top(),
                cancel.blockFormat().topMargin() + 1);
}

TEST_F(HelpPageLayout, APageOpenedAtItsTopHasNoRoomAddedBelow) {
    HelpBrowser* browser = window->Browser();
    Open(QStringLiteral("options.html#cancel"));
    Open(QStringLiteral("options.html"));
    QTextDocument* document = browser->document();
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    EXPECT_DOUBLE_EQ(document->rootFrame()->frameFormat().bottomMargin(),
                     document->documentMargin());
}

}  // namespace
}  // namespace tolvane
