// SPDX-License-Identifier: GPL-3.0-or-later
// Every window stands at its place on the screen by its outer frame: the
// corner of its border or title bar, not of its inside, is the place given.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPoint>
#include <QWidget>

#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "mainwin/main_window.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/widgets/twips.h"

namespace tolvane::testing {
namespace {

struct PlacementRow {
    WindowCase window;
    int left;  // twips from the screen's left edge
    int top;
    bool framed;  // false for the splash, which has no border of the toolkit's
};

std::string Corner(QPoint point) {
    return std::to_string(point.x()) + ", " + std::to_string(point.y());
}

void PrintTo(const PlacementRow& row, std::ostream* out) { *out << row.window.name; }

std::unique_ptr<QWidget> MakeMainWindow(QWidget*) { return std::make_unique<Form1>(); }

std::unique_ptr<QWidget> MakeSplash(QWidget* owner) { return std::make_unique<InitFrm>(owner); }

const PlacementRow kPlacements[] = {
    {{"Form1", MakeMainWindow}, 525, 705, true},
    {{"Form2", Loaded<Form2>}, 3000, 1515, true},
    {{"Form3", Loaded<Form3>}, 1605, 1455, true},
    {{"CompFrm", Loaded<CompFrm>}, 1665, 1590, true},
    {{"AboutFrm", Loaded<AboutFrm>}, 2175, 2085, true},
    {{"InitFrm", MakeSplash}, 1275, 1965, false},
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementRow> {
protected:
    WindowPlacementTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
};

TEST_P(WindowPlacementTest, TheOuterFrameStandsAtTheGivenPlace) {
    const PlacementRow& row = GetParam();
    std::unique_ptr<QWidget> window = row.window.make(nullptr);
    window->show();
    QCoreApplication::processEvents();
    const QPoint place(Twips(row.left), Twips(row.top));
    EXPECT_EQ(Corner(window->frameGeometry().topLeft()), Corner(place));
    // The test platform draws a thin frame round a framed window, so that a
    // window placed by its inside would stand visibly lower and to the right.
    if (row.framed) {
        EXPECT_NE(Corner(window->geometry().topLeft()), Corner(place));
    } else {
        EXPECT_EQ(Corner(window->geometry().topLeft()), Corner(place));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementRow>& info) {
                             return std::string(info.param.window.name);
                         });

}  // namespace
}  // namespace tolvane::testing
