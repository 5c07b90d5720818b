// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer on the help document as the build leaves it next to the
// program: topics, contents, a missing file, and nothing from outside.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "help/help_pictures.h"
#include "help/help_viewer_window.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/winhelp.h"
#include "platform/testing/desktop_fakes.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tolvane {
namespace {

const QString kBuiltFolder = QStringLiteral(TOLVANE_BUILT_HELP_DIR);

QString BuiltDocument() { return QDir(kBuiltFolder).filePath(QStringLiteral("orvik.hlp")); }

QStringList AnchorsOf(const QTextDocument* document) {
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid()) names << it.fragment().charFormat().anchorNames();
    return names;
}

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            QFileInfo(QDir(BuiltDocument()).filePath(QStringLiteral("manifest.json"))).isFile())
            << "the build did not put orvik.hlp next to the program";
    }

    HelpViewerWindow* Show(int topic) {
        viewer.ShowTopic(&owner, kHelpFile, topic);
        return viewer.Window();
    }

    // The page on show, relative to the document, without its anchor.
    QString CurrentPage() const {
        return QDir(Canonical(BuiltDocument()))
            .relativeFilePath(Canonical(viewer.Window()->Browser()->source().toLocalFile()));
    }

    tolvane::testing::ScopedDesktopFakes fakes;
    QWidget owner;
    QtHelpViewer viewer{{kBuiltFolder}};
};

TEST_F(HelpViewerTest, EveryTopicOfTheProgramOpensItsSection) {
    struct Row {
        int topic;
        const char* page;
        const char* anchor;  // empty: the top of the page
    };
    const Row rows[] = {
        {1, "input.html", ""},           {2, "options.html", ""},
        {3, "main.html", "status"},      {4, "main.html", "diagnosis"},
        {5, "toolbar.html", ""},         {6, "exams.html", ""},
        {7, "table.html", ""},           {8, "input.html", "manipH"},
        {9, "input.html", "maniH"},      {10, "input.html", "lblpH"},
        {11, "input.html", "lblH"},      {12, "input.html", "hsbpH"},
        {13, "input.html", "lblpCO2"},   {14, "input.html", "lblHCO3"},
        {15, "input.html", "hsbpCO2"},   {16, "input.html", "hsbHCO3"},
        {17, "input.html", "Command1"},  {18, "input.html", "Slider1"},
        {19, "options.html", "minpCO2"}, {20, "options.html", "maxpCO2"},
        {21, "options.html", "minpH"},   {22, "options.html", "maxpH"},
        {23, "options.html", "minHCO3"}, {24, "options.html", "maxHCO3"},
        {25, "options.html", "exams"},   {26, "options.html", "ok"},
        {27, "options.html", "cancel"},  {29, "copenhagen.html", "rules"},
        {30, "practice.html", ""},       {31, "exports.html", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.topic);
        HelpViewerWindow* window = Show(row.topic);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(CurrentPage(), QString::fromLatin1(row.page));
        EXPECT_EQ(window->Browser()->source().fragment(), QString::fromLatin1(row.anchor));
        if (*row.anchor) {
            EXPECT_TRUE(
                AnchorsOf(window->Browser()->document()).contains(QString::fromLatin1(row.anchor)));
        }
        EXPECT_GT(window->Browser()->toPlainText().size(), 200);
        EXPECT_FALSE(window->Browser()->documentTitle().isEmpty());
        // The contents list marks where the reader is.
        ASSERT_NE(window->ContentsList()->currentItem(), nullptr);
        EXPECT_EQ(window->ContentsList()
                      ->currentItem()
                      ->data(0, Qt::UserRole)
                      .toString()
                      .section(QLatin1Char('#'), 0, 0),
                  QString::fromLatin1(row.page));
    }
}

TEST_F(HelpViewerTest, EveryTopicNumberResolvesIncludingTheUnusedOnes) {
    HelpViewerWindow* window = Show(1);
    for (int topic = 1; topic <= 27; ++topic) {
        SCOPED_TRACE(topic);
        EXPECT_TRUE(window->Document()->topics.contains(topic));
        Show(topic);
        EXPECT_NE(CurrentPage(), QStringLiteral("index.html"));
        EXPECT_TRUE(window->StatusText().isEmpty() ||
                    !window->StatusText().contains(QStringLiteral("not in")));
    }
}

TEST_F(HelpViewerTest, TheCallOfTheProgramReachesTheViewer) {
    HelpViewer* saved = Desktop().help;
    Desktop().help = &viewer;
    EXPECT_TRUE(WinHelpA(&owner, kHelpFile, HELP_CONTEXT, 4));
    EXPECT_EQ(CurrentPage(), QStringLiteral("main.html"));
    EXPECT_EQ(viewer.Window()->Browser()->source().fragment(), QStringLiteral("diagnosis"));
    EXPECT_TRUE(WinHelpA(&owner, kHelpFile, HELP_CONTENTS, 0));
    EXPECT_EQ(CurrentPage(), QStringLiteral("index.html"));
    Desktop().help = saved;
}

TEST_F(HelpViewerTest, ContentsListsPagesThatExist) {
    viewer.ShowContents(&owner, kHelpFile);
    HelpViewerWindow* window = viewer.Window();
    EXPECT_EQ(CurrentPage(), QStringLiteral("index.html"));
    int entries = 0;
    for (QTreeWidgetItemIterator it(window->ContentsList()); *it; ++it) {
        const QString target = (*it)->data(0, Qt::UserRole).toString();
        SCOPED_TRACE(target.toStdString());
        ++entries;
        window->ContentsList()->setCurrentItem(*it);  // the user picks the entry
        EXPECT_EQ(CurrentPage(), target.section(QLatin1Char('#'), 0, 0));
        const QString anchor = target.section(QLatin1Char('#'), 1);
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(AnchorsOf(window->Browser()->document()).contains(anchor));
        }
        EXPECT_FALSE(window->Browser()->toPlainText().isEmpty());
    }
    EXPECT_GE(entries, 12);
}

// The contents open on the headings of the learning path with their pages;
// the sections of a page stay folded until asked for.
TEST_F(HelpViewerTest, TheContentsShowEveryPageUnderItsHeadingAndFoldItsSections) {
    viewer.ShowContents(&owner, kHelpFile);
    HelpViewerWindow* window = viewer.Window();
    QStringList shown;
    for (QTreeWidgetItemIterator it(window->ContentsList()); *it; ++it) {
        const QString target = (*it)->data(0, Qt::UserRole).toString();
        const QString page = target.section(QLatin1Char('#'), 0, 0);
        bool visible = true;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            visible = visible && up->isExpanded();
        if (!visible) continue;
        shown << target;
        // A shown section belongs to a heading of the contents page.
        if (target.contains(u'#')) {
            EXPECT_EQ(page, QStringLiteral("index.html")) << target.toStdString();
        }
    }
    for (const char* page : {"physiology.html", "normal.html", "causes.html", "interpretation.html",
                             "options.html", "practice.html", "exams.html", "exports.html"}) {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(page))) << page;
    }
    // The physiology comes before the windows, the windows before the teacher's pages.
    EXPECT_LT(shown.indexOf(QStringLiteral("physiology.html")),
              shown.indexOf(QStringLiteral("interpretation.html")));
    EXPECT_LT(shown.indexOf(QStringLiteral("interpretation.html")),
              shown.indexOf(QStringLiteral("main.html")));
    EXPECT_LT(shown.indexOf(QStringLiteral("keyboard.html")),
              shown.indexOf(QStringLiteral("exams.html")));
}

TEST_F(HelpViewerTest, EveryLinkInThePagesLeadsToAPageAndAnchorOfTheDocument) {
    HelpViewerWindow* window = Show(1);
    QDirIterator pages(BuiltDocument(), {QStringLiteral("*.html")});
    int links = 0;
    while (pages.hasNext()) {
        const QString page = pages.next();
        window->Browser()->setSource(QUrl::fromLocalFile(page));
        QStringList targets;
        for (QTextBlock block = window->Browser()->document()->begin(); block.isValid();
             block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor() &&
                    !it.fragment().charFormat().anchorHref().isEmpty())
                    targets << it.fragment().charFormat().anchorHref();
        targets.removeDuplicates();
        for (const QString& href : targets) {
            SCOPED_TRACE(
                (QFileInfo(page).fileName() + QStringLiteral(" -> ") + href).toStdString());
            ++links;
            const QUrl from = QUrl::fromLocalFile(page);
            window->FollowLink(QUrl(href));
            const QUrl expected = from.resolved(QUrl(href));
            EXPECT_EQ(Canonical(window->Browser()->source().toLocalFile()),
                      Canonical(expected.toLocalFile()));
            if (expected.hasFragment()) {
                EXPECT_TRUE(AnchorsOf(window->Browser()->document()).contains(expected.fragment()));
            }
            window->Browser()->setSource(from);
        }
    }
    EXPECT_GT(links, 40);
}

TEST_F(HelpViewerTest, TheFigureShows) {
    HelpViewerWindow* window = Show(1);
    window->Browser()->setSource(
        window->Document()->UrlOf(QStringLiteral("compensation.html#plane")));
    const QVariant image = window->Browser()->loadResource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("figures/acid-base-plane.svg")));
    ASSERT_EQ(image.typeId(), QMetaType::QImage);
    const QImage picture = image.value<QImage>();
    EXPECT_EQ(picture.size(), QSize(400, 360));
    // Shown at its own size in the window as it opens, so that its text reads
    // as large as the page's: a figure fitted down to the page shrinks it.
    int shownWidth = 0;
    QTextDocument* document = window->Browser()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                shownWidth = static_cast<int>(it.fragment().charFormat().toImageFormat().width());
    EXPECT_GE(shownWidth, picture.width() * 95 / 100);
    // Drawn, not blank: some pixels are far from white.
    int dark = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            if (qGray(picture.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 100);
}

TEST_F(HelpViewerTest, ASecondRequestBringsTheSameWindowForward) {
    HelpViewerWindow* first = Show(8);
    HelpViewerWindow* second = Show(19);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isWindow());
    EXPECT_EQ(second->windowModality(), Qt::NonModal);
    EXPECT_EQ(CurrentPage(), QStringLiteral("options.html"));
}

TEST_F(HelpViewerTest, HelpIsAWindowOfItsOwnThatOutlivesTheDialogThatAskedForIt) {
    // The program's dialogs are modal to their owners only, so the help,
    // with no owner, is blocked by none of them.
    auto* dialog = new QDialog(&owner);
    ShowOnlyOverOwner(*dialog);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->show();
    viewer.ShowTopic(dialog, kHelpFile, 12);
    QPointer<HelpViewerWindow> window = viewer.Window();
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);

    // With the dialog open, a click in the contents still changes the page.
    QTreeWidgetItem* options = nullptr;
    for (QTreeWidgetItemIterator it(window->ContentsList()); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("options.html")) options = *it;
    ASSERT_NE(options, nullptr);
    window->ContentsList()->setCurrentItem(options);
    EXPECT_EQ(CurrentPage(), QStringLiteral("options.html"));

    dialog->hide();  // the dialog closes
    delete dialog;
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(CurrentPage(), QStringLiteral("options.html"));
}

TEST(ShowOnlyOverOwner, ADialogWithAnOwnerBlocksOnlyItsOwnersWindows) {
    QWidget owner;
    QDialog owned(&owner);
    ShowOnlyOverOwner(owned);
    EXPECT_EQ(owned.windowModality(), Qt::WindowModal);
    // Without an owner there is nothing to be modal to but the program.
    QDialog alone;
    ShowOnlyOverOwner(alone);
    EXPECT_EQ(alone.windowModality(), Qt::NonModal);
}

TEST(HelpPlace, BesideTheHostAndNeverOverItsToolbarWhenAvoidable) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize help(880, 620);
    const struct {
        const char* name;
        QRect host;
        QRect expected;
    } rows[] = {
        // Room on the right: beside it, top edges level.
        {"room on the right", QRect(0, 40, 390, 420), QRect(398, 40, 880, 620)},
        // Room on the left only.
        {"room on the left", QRect(890, 40, 390, 420), QRect(2, 40, 880, 620)},
        // The main window at its usual place: narrowed to the right side.
        {"narrowed on the right", QRect(35, 47, 577, 416), QRect(620, 47, 660, 620)},
        // No side wide enough: at the screen's right edge, the host's left
        // part still in view.
        {"no room", QRect(300, 47, 700, 416), QRect(400, 47, 880, 620)},
        // Low on the screen: pulled up so that it stays on the screen.
        {"low host", QRect(0, 800, 390, 200), QRect(398, 404, 880, 620)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect place = HelpPlace(row.host, screen, help);
        EXPECT_EQ(place, row.expected);
        EXPECT_TRUE(screen.contains(place));
    }
}

// The main window at its usual place with its toolbar under the title bar.
TEST(HelpPlace, TheMainWindowsToolbarStaysInViewOnEveryScreenFrom800x600Up) {
    const QRect host(35, 47, 577, 416);
    const QRect toolBar(38, 75, 571, 56);
    const QSize help(880, 620);
    for (const QSize screenSize :
         {QSize(800, 600), QSize(1024, 600), QSize(1024, 768), QSize(1280, 720), QSize(1280, 800),
          QSize(1280, 1024), QSize(1366, 768), QSize(1440, 900), QSize(1920, 1080),
          QSize(2560, 1440)}) {
        SCOPED_TRACE(::testing::Message() << screenSize.width() << " x " << screenSize.height());
        const QRect screen(QPoint(0, 0), screenSize);
        const QRect place = HelpPlace(host, screen, help, toolBar);
        EXPECT_TRUE(screen.contains(place));
        EXPECT_FALSE(place.intersects(toolBar));
        // Still a page to read.
        EXPECT_GE(place.width(), 480);
        EXPECT_GE(place.height(), 360);
    }
}

// The test platform's screen is 800 pixels wide, too narrow for the help
// beside the host: the help opens below the host's toolbar, not over it, whether the toolbar is a
// QToolBar or, as in the main window, a row of tool buttons.
TEST(HelpViewerOwners, TheHostsToolbarStaysInViewOnASmallScreen) {
    for (const bool plainRow : {false, true}) {
        SCOPED_TRACE(plainRow ? "a row of tool buttons" : "a QToolBar");
        QMainWindow host;
        host.setObjectName(QStringLiteral("host"));
        QWidget* toolBar = nullptr;
        if (plainRow) {
            auto* centre = new QWidget(&host);
            centre->setObjectName(QStringLiteral("hostCentre"));
            host.setCentralWidget(centre);
            toolBar = new QWidget(centre);
            toolBar->setObjectName(QStringLiteral("Toolbar1"));
            toolBar->setGeometry(0, 0, 577, 56);
            for (int i = 0; i < 5; ++i) {
                auto* button = new QToolButton(toolBar);
                button->setObjectName(QStringLiteral("button%1").arg(i));
                button->setGeometry(i * 52, 5, 52, 46);
            }
        } else {
            auto* bar = new QToolBar(&host);
            bar->setObjectName(QStringLiteral("hostToolBar"));
            for (const char* caption : {"Trial", "Input", "Interpret", "Options", "Table"})
                bar->addAction(QString::fromLatin1(caption));
            host.addToolBar(bar);
            host.setCentralWidget(new QWidget(&host));
            host.centralWidget()->setObjectName(QStringLiteral("hostCentre"));
            toolBar = bar;
        }
        host.resize(577, 390);
        host.move(35, 47);
        host.show();
        const QRect screen = host.screen()->availableGeometry();
        ASSERT_LT(screen.width(), 880 + 577) << "the test needs a screen too small for both";

        QtHelpViewer viewer({kBuiltFolder});
        viewer.ShowContents(&host, kHelpFile);
        HelpViewerWindow* window = viewer.Window();
        ASSERT_NE(window, nullptr);
        const QRect toolBarOnScreen(toolBar->mapToGlobal(QPoint(0, 0)), toolBar->size());
        EXPECT_FALSE(window->frameGeometry().intersects(toolBarOnScreen))
            << "help at " << window->frameGeometry().y() << ", toolbar to "
            << toolBarOnScreen.bottom();
        EXPECT_TRUE(screen.contains(window->frameGeometry().topLeft()));
    }
}

TEST(HelpViewerOwners, WorksWithoutAnOwnerAndFromItsOwnWindow) {
    QtHelpViewer viewer({kBuiltFolder});
    viewer.ShowContents(nullptr, kHelpFile);
    HelpViewerWindow* window = viewer.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    // F1 pressed in the help window itself keeps the one window.
    viewer.ShowTopic(window->Browser(), kHelpFile, 2);
    EXPECT_EQ(viewer.Window(), window);
    EXPECT_TRUE(window->Browser()->source().toLocalFile().endsWith(QStringLiteral("options.html")));
}

TEST_F(HelpViewerTest, AnUnknownTopicShowsTheContentsAndSaysSo) {
    HelpViewerWindow* window = Show(99);
    EXPECT_EQ(CurrentPage(), QStringLiteral("index.html"));
    EXPECT_TRUE(window->StatusText().contains(QStringLiteral("99")));
}

TEST_F(HelpViewerTest, NothingIsLoadedFromOutsideTheHelp) {
    HelpViewerWindow* window = Show(1);
    HelpBrowser* browser = window->Browser();
    struct Row {
        const char* name;
        int type;
        QUrl url;
        const char* status;
    };
    const QString outside = QDir(kBuiltFolder).filePath(QStringLiteral("outside-the-help.css"));
    WriteFile(outside, "body { color: red; }");
    const Row rows[] = {
        {"http image", QTextDocument::ImageResource,
         QUrl(QStringLiteral("http://example.com/figure.png")),
         "Not shown: http://example.com/figure.png lies outside the help folder."},
        {"https style sheet", QTextDocument::StyleSheetResource,
         QUrl(QStringLiteral("https://example.com/help.css")),
         "Not shown: https://example.com/help.css lies outside the help folder."},
        {"ftp page", QTextDocument::HtmlResource,
         QUrl(QStringLiteral("ftp://example.com/index.html")),
         "Not shown: ftp://example.com/index.html lies outside the help folder."},
        {"file outside the folder", QTextDocument::StyleSheetResource, QUrl::fromLocalFile(outside),
         "lies outside the help folder."},
        {"relative escape", QTextDocument::StyleSheetResource,
         QUrl(QStringLiteral("../outside-the-help.css")), "lies outside the help folder."},
        {"qrc resource", QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/anything.png")),
         "Not shown: qrc:/anything.png lies outside the help folder."},
        {"data picture", QTextDocument::ImageResource,
         QUrl(QStringLiteral("data:image/png;base64,iVBORw0KGgo=")),
         "lies outside the help folder."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An answer of the kind asked for, so that Qt does not go and read
        // the file itself, holding nothing of the file.
        const QVariant answer = browser->loadResource(row.type, row.url);
        switch (row.type) {
            case QTextDocument::ImageResource:
                ASSERT_EQ(answer.typeId(), QMetaType::QImage);
                EXPECT_EQ(answer.value<QImage>(), HelpPicturePlaceholder());
                break;
            case QTextDocument::StyleSheetResource:
                ASSERT_EQ(answer.typeId(), QMetaType::QString);
                EXPECT_EQ(answer.toString(), QString());
                break;
            default:
                ASSERT_EQ(answer.typeId(), QMetaType::QString);
                EXPECT_TRUE(
                    answer.toString().contains(QStringLiteral("This page cannot be shown")));
        }
        EXPECT_TRUE(window->StatusText().endsWith(QString::fromLatin1(row.status)))
            << window->StatusText().toStdString();
    }
    // Our own files do load.
    EXPECT_FALSE(
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("help.css")))
            .toString()
            .isEmpty());
    EXPECT_TRUE(
        browser->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("toolbar.html")))
            .toString()
            .contains(QStringLiteral("Toolbar"), Qt::CaseInsensitive));
    QFile::remove(outside);
}

TEST_F(HelpViewerTest, ALinkOutOfTheHelpKeepsTheCurrentPage) {
    HelpViewerWindow* window = Show(3);
    HelpBrowser* browser = window->Browser();
    const QUrl before = browser->source();
    const QUrl links[] = {
        QUrl(QStringLiteral("http://example.com/")),
        QUrl(QStringLiteral("https://example.com/acid-base.html")),
        QUrl(QStringLiteral("mailto:someone@example.com")),
        QUrl::fromLocalFile(QStringLiteral("/etc/hosts")),
        QUrl(QStringLiteral("../../CMakeCache.txt")),
        QUrl(QStringLiteral("manifest.json")),  // ours, but not a page
    };
    for (const QUrl& link : links) {
        SCOPED_TRACE(link.toString().toStdString());
        emit browser->anchorClicked(link);
        EXPECT_EQ(browser->source(), before);
        EXPECT_TRUE(window->StatusText().contains(QStringLiteral("outside the help")));
    }
}

TEST_F(HelpViewerTest, LinksBackAndForward) {
    HelpViewerWindow* window = Show(5);
    HelpBrowser* browser = window->Browser();
    emit browser->anchorClicked(QUrl(QStringLiteral("input.html")));
    EXPECT_EQ(CurrentPage(), QStringLiteral("input.html"));
    emit browser->anchorClicked(QUrl(QStringLiteral("#Slider1")));
    EXPECT_EQ(CurrentPage(), QStringLiteral("input.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("Slider1"));

    auto* back = window->findChild<QAction*>(QStringLiteral("helpBackAction"));
    auto* forward = window->findChild<QAction*>(QStringLiteral("helpForwardAction"));
    ASSERT_TRUE(back && forward);
    back->trigger();
    back->trigger();
    EXPECT_EQ(CurrentPage(), QStringLiteral("toolbar.html"));
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(CurrentPage(), QStringLiteral("input.html"));
}

TEST_F(HelpViewerTest, FindsAWordInThePage) {
    HelpViewerWindow* window = Show(1);
    window->Browser()->setSource(window->Document()->UrlOf(QStringLiteral("physiology.html")));
    auto* find = window->findChild<QAction*>(QStringLiteral("helpFindAction"));
    ASSERT_NE(find, nullptr);
    find->trigger();  // Ctrl+F
    EXPECT_TRUE(window->FindBar()->isVisibleTo(window));

    window->FindText()->setText(QStringLiteral("henderson"));
    ASSERT_TRUE(window->FindNext(false));
    const int first = window->Browser()->textCursor().selectionStart();
    EXPECT_EQ(window->Browser()->textCursor().selectedText().toLower(),
              QStringLiteral("henderson"));
    ASSERT_TRUE(window->FindNext(false));
    EXPECT_GT(window->Browser()->textCursor().selectionStart(), first);
    ASSERT_TRUE(window->FindNext(true));
    EXPECT_EQ(window->Browser()->textCursor().selectionStart(), first);

    window->FindText()->setText(QStringLiteral("xylophone"));
    EXPECT_FALSE(window->FindNext(false));
}

struct MissingFile {
    enum Kind { Text, Pipe, LinkToDevZero, Oversized };
    const char* name;  // in the folder "orvik.hlp"
    const char* text = "";
    Kind kind = Text;
};

struct MissingRow {
    const char* name;
    std::vector<MissingFile> files;
    const char* says;        // in the window
    bool namesTheDocument;   // found, but not usable: names it, else the folders searched
    const char* statusLine;  // exactly
};

void MakeFile(const QString& path, const MissingFile& missing) {
    QDir().mkpath(QFileInfo(path).path());
    switch (missing.kind) {
        case MissingFile::Text:
            WriteFile(path, missing.text);
            break;
        case MissingFile::Pipe:
#ifdef Q_OS_UNIX
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
            GTEST_SKIP() << "named pipes in the file system: Unix only";
#endif
            break;
        case MissingFile::LinkToDevZero:
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case MissingFile::Oversized: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(5 * 1024 * 1024));
            break;
        }
    }
}

TEST(HelpViewerMissing, TheViewerSaysWhatIsMissingAndThenFindsTheFileOnceItIsThere) {
    const char* const notFound = "The help file orvik.hlp was not found.";
    const MissingRow rows[] = {
        {"no help file at all", {}, "was not found", false, notFound},
        {"a folder without a manifest",
         {{"index.html", "<p>x</p>"}},
         "was not found",
         false,
         notFound},
        {"a damaged manifest",
         {{"manifest.json", "{ \"topics\": "}},
         "is damaged: unterminated object at byte 12.",
         true,
         "The help file orvik.hlp is damaged."},
        {"a manifest that is a list",
         {{"manifest.json", "[1,2,3]"}},
         "is damaged: it holds a list where the contents and the topics belong.",
         true,
         "The help file orvik.hlp is damaged."},
        {"a manifest that names no contents page",
         {{"manifest.json", "{\"topics\": {\"3\": \"index.html\"}}"}},
         "is damaged: it names no contents page.",
         true,
         "The help file orvik.hlp is damaged."},
        {"pages that are not a list",
         {{"manifest.json", "{\"contents\": \"index.html\", \"pages\": {}}"},
          {"index.html", "<p>x</p>"}},
         "is damaged: \"pages\" is not a list.",
         true,
         "The help file orvik.hlp is damaged."},
        {"topics that are not a table",
         {{"manifest.json", "{\"contents\": \"index.html\", \"topics\": [3]}"},
          {"index.html", "<p>x</p>"}},
         "is damaged: \"topics\" is not a table of topic numbers.",
         true,
         "The help file orvik.hlp is damaged."},
        {"no contents page",
         {{"manifest.json", "{\"contents\": \"index.html\"}"}},
         "Its contents page \"index.html\" was not found.",
         true,
         "The help file orvik.hlp cannot be shown: its contents page was not found."},
        {"a manifest that is a named pipe",
         {{"manifest.json", "", MissingFile::Pipe}},
         "is not a regular file.",
         true,
         "The help file orvik.hlp cannot be shown: its list of topics is not a regular file."},
        {"a manifest that links to /dev/zero",
         {{"manifest.json", "", MissingFile::LinkToDevZero}},
         "lies outside the help folder.",
         true,
         "The help file orvik.hlp cannot be shown: its list of topics lies outside the help "
         "folder."},
        {"a manifest over the size limit",
         {{"manifest.json", "", MissingFile::Oversized}},
         "is larger than 4 MiB.",
         true,
         "The help file orvik.hlp cannot be shown: its list of topics is larger than 4 MiB."},
    };
    for (const MissingRow& row : rows) {
        SCOPED_TRACE(row.name);
        tolvane::testing::ScopedDesktopFakes fakes;
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString document = QDir(folder.path()).filePath(QStringLiteral("orvik.hlp"));
        for (const MissingFile& file : row.files)
            MakeFile(QDir(document).filePath(QString::fromLatin1(file.name)), file);
        QWidget owner;
        QtHelpViewer viewer({folder.path()});
        viewer.ShowTopic(&owner, kHelpFile, 3);  // returns: nothing modal waits
        HelpViewerWindow* window = viewer.Window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        const QString text = window->Browser()->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("orvik.hlp")));
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(
            row.namesTheDocument ? QFileInfo(document).canonicalFilePath() : folder.path())))
            << text.toStdString();
        EXPECT_EQ(window->StatusText().toStdString(), row.statusLine);
        EXPECT_TRUE(fakes.messages.log.empty());
        EXPECT_EQ(window->ContentsList()->topLevelItemCount(), 0);

        // Once the file is there, the next request shows it.
        for (const char* name : {"manifest.json", "index.html"})
            QFile::remove(QDir(document).filePath(QString::fromLatin1(name)));
        WriteFile(
            QDir(document).filePath(QStringLiteral("manifest.json")),
            R"({"contents": "index.html", "pages": [{"title": "Start", "target": "index.html"}],
                      "topics": {"3": "index.html#three"}})");
        WriteFile(QDir(document).filePath(QStringLiteral("index.html")),
                  "<html><head><title>Start</title></head><body><h1><a "
                  "name=\"three\"></a>Three</h1></body></html>");
        viewer.ShowTopic(&owner, kHelpFile, 3);
        EXPECT_EQ(window->Browser()->source().fragment(), QStringLiteral("three"));
        EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Three")));
        EXPECT_EQ(window->ContentsList()->topLevelItemCount(), 1);
    }
}

}  // namespace
}  // namespace tolvane
