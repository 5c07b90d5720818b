// SPDX-License-Identifier: GPL-3.0-or-later
// A window placed beside its owner: which side, how far it gives way, and
// never off the screen.
#include <gtest/gtest.h>

#include <QMainWindow>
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
