// SPDX-License-Identifier: GPL-3.0-or-later
// A window placed beside its owner: which side, how far it gives way, and
// never off the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "platform/widgets/window_placement.h"

namespace tolvane {
namespace {

TEST(PlaceBeside, BesideTheOwnerAsFarAsTheRulesLetItGiveWay) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize size(640, 900);
    const QRect toolBar(40, 80, 560, 56);
    const struct {
        const char* name;
        QRect owner;
        BesideRules rules;
        QRect expected;
    } rows[] = {
        {"room on the right", QRect(35, 47, 577, 416), {}, QRect(620, 47, 640, 900)},
        {"room on the left only", QRect(700, 47, 577, 416), {}, QRect(52, 47, 640, 900)},
        // Without leave to narrow it, at the screen's right edge over the owner.
        {"no side wide enough", QRect(300, 47, 700, 416), {}, QRect(640, 47, 640, 900)},
        {"narrowed to the wider side",
         QRect(300, 47, 700, 416),
         {200, {}, 0},
         QRect(0, 47, 292, 900)},
        {"below the part kept in view",
         QRect(35, 47, 1200, 416),
         {600, toolBar, 400},
         QRect(35, 144, 640, 880)},
        {"too little room below it: the right edge",
         QRect(35, 47, 1200, 416),
         {600, toolBar, 900},
         QRect(640, 47, 640, 900)},
        {"low owner: pulled up onto the screen",
         QRect(0, 900, 390, 100),
         {},
         QRect(398, 124, 640, 900)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect place = PlaceBeside(row.owner, screen, size, row.rules);
        EXPECT_EQ(place, row.expected);
        EXPECT_TRUE(screen.contains(place));
    }
}

TEST(PlaceBeside, AWindowLargerThanTheScreenIsMadeToFitIt) {
    const QRect screen(0, 0, 800, 600);
    const QRect place = PlaceBeside(QRect(35, 47, 577, 416), screen, QSize(640, 940));
    EXPECT_EQ(place.size(), QSize(640, 600));
    EXPECT_TRUE(screen.contains(place));
}

// The frame a window manager adds: one pixel round, a 20-pixel title bar and
// a 5-pixel resize handle, as openbox draws it.
constexpr QMargins kFrame(1, 20, 1, 5);

TEST(PlaceBeside, TheWindowWithItsFrameStaysOnTheScreen) {
    const QRect toolBar(36, 67, 575, 50);
    const BesideRules mapRules{380, toolBar, 480};
    const struct {
        const char* name;
        QRect available;
        QRect owner;  // the owner's outer frame
        QSize size;   // the inside the window asks for
        BesideRules rules;
        QRect expected;  // the inside it gets
    } rows[] = {
        // The frame's width counts against the room beside the owner.
        {"1024 x 768: narrowed beside the owner, top pulled up for the title bar",
         QRect(0, 0, 1024, 768), QRect(35, 47, 577, 411), QSize(640, 900), mapRules,
         QRect(621, 20, 402, 743)},
        {"1920 x 1080: wide beside the owner, level with it", QRect(0, 0, 1920, 1080),
         QRect(35, 47, 577, 411), QSize(1280, 900), mapRules, QRect(621, 67, 1280, 900)},
        // 1280 x 1024 at 144 dpi: 853 x 682 of the program's pixels.
        {"144 dpi: below the toolbar, the frame's height taken off the room", QRect(0, 0, 853, 682),
         QRect(35, 47, 577, 411), QSize(640, 900), mapRules, QRect(36, 145, 640, 532)},
        // 2560 x 1440 at scale 2: 1280 x 720.
        {"scale 2: beside, as tall as the screen less the frame", QRect(0, 0, 1280, 720),
         QRect(35, 47, 577, 411), QSize(640, 900), mapRules, QRect(621, 20, 640, 695)},
        {"no rules: at the right edge with its frame",
         QRect(0, 0, 1024, 768),
         QRect(300, 47, 700, 411),
         QSize(640, 400),
         {},
         QRect(383, 67, 640, 400)},
        {"left of the owner, the frame clear of it",
         QRect(0, 0, 1280, 1024),
         QRect(700, 47, 577, 411),
         QSize(640, 400),
         {},
         QRect(51, 67, 640, 400)},
        {"a second screen to the right", QRect(1280, 0, 1024, 768), QRect(1300, 47, 577, 411),
         QSize(640, 900), mapRules, QRect(1886, 20, 417, 743)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect place = PlaceBeside(row.owner, row.available, row.size, row.rules, kFrame);
        EXPECT_EQ(place, row.expected);
        EXPECT_TRUE(row.available.contains(place + kFrame));
        EXPECT_FALSE((place + kFrame).intersects(row.rules.keepInView));
    }
}

TEST(FitInside, MovesAndShrinksOnlyAsFarAsTheFrameNeeds) {
    const QRect screen(0, 0, 1024, 768);
    const struct {
        const char* name;
        QRect inner;
        QRect expected;
    } rows[] = {
        {"inside with its frame: left as it is", QRect(1, 20, 400, 743), QRect(1, 20, 400, 743)},
        {"its handle below the screen: moved up", QRect(621, 60, 402, 728),
         QRect(621, 35, 402, 728)},
        {"its border beyond the right edge: moved left", QRect(700, 100, 400, 300),
         QRect(623, 100, 400, 300)},
        {"its title bar above the top: moved down", QRect(100, 5, 400, 300),
         QRect(100, 20, 400, 300)},
        {"taller than the screen: as tall as it less the frame", QRect(100, 40, 640, 900),
         QRect(100, 20, 640, 743)},
        {"wider than the screen: as wide as it less the frame", QRect(-50, 40, 1200, 300),
         QRect(1, 40, 1022, 300)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FitInside(row.inner, screen, kFrame), row.expected);
    }
}

// A window shown partly off the screen is brought onto it with its frame,
// and one placed beside its owner is never made narrower than its layout.
TEST(KeepOnScreen, AWindowShownOffTheScreenComesOntoIt) {
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    const QRect available = window.screen()->availableGeometry();
    window.resize(300, available.height() + 200);
    window.move(available.right() - 100, available.bottom() - 100);
    KeepOnScreen(&window);
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
}

TEST(MoveBeside, NeverNarrowerThanTheWindowsLayoutAllows) {
    QWidget owner;
    owner.setObjectName(QStringLiteral("owner"));
    const QRect available = owner.screen()->availableGeometry();
    // Some 420 pixels beside the owner: room for the rules, not for the layout.
    owner.setGeometry(available.left() + 10, available.top() + 30, available.width() - 440, 200);
    owner.show();
    QCoreApplication::processEvents();
    const QRect toolBar(owner.frameGeometry().left(), owner.geometry().top(),
                        owner.frameGeometry().width(), 40);
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setMinimumWidth(440);
    window.resize(600, 300);
    MoveBeside(&window, &owner, {380, toolBar, 200});
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(window.width(), 440);
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_FALSE(window.frameGeometry().intersects(toolBar))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
}

TEST(ToolBarsOf, TheShownToolBarsOfTheOwnerOnTheScreen) {
    QMainWindow owner;
    owner.setObjectName(QStringLiteral("owner"));
    EXPECT_TRUE(ToolBarsOf(&owner).isEmpty());
    auto* bar = new QToolBar(&owner);
    bar->setObjectName(QStringLiteral("bar"));
    bar->addAction(QStringLiteral("Trial"));
    owner.addToolBar(bar);
    owner.resize(400, 300);
    owner.move(50, 60);
    owner.show();
    const QRect bars = ToolBarsOf(&owner);
    EXPECT_EQ(bars, QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    EXPECT_TRUE(owner.geometry().contains(bars));
    bar->hide();
    EXPECT_TRUE(ToolBarsOf(&owner).isEmpty());
}

TEST(ToolBarsOf, ARowOfToolButtonsOnAPlainWidgetIsAToolbar) {
    QWidget owner;
    owner.setObjectName(QStringLiteral("owner"));
    auto* row = new QWidget(&owner);
    row->setObjectName(QStringLiteral("row"));
    row->setGeometry(0, 0, 300, 56);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(row);
        button->setObjectName(QStringLiteral("button%1").arg(i));
        button->setGeometry(i * 52, 4, 52, 46);
    }
    auto* body = new QWidget(&owner);
    body->setObjectName(QStringLiteral("body"));
    body->setGeometry(0, 56, 300, 200);
    owner.resize(300, 256);
    owner.move(20, 30);
    owner.show();
    EXPECT_EQ(ToolBarsOf(&owner), QRect(row->mapToGlobal(QPoint(0, 0)), row->size()));
}

}  // namespace
}  // namespace tolvane
