// SPDX-License-Identifier: GPL-3.0-or-later
// The Copenhagen coefficients window: it shows the run's slopes, OK writes
// all four through the named write that tells the map, Cancel and Default
// write nothing, and F1 opens its page.
#include "map/copenhagen_coefficients_window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>

#include "engine/state.h"
#include "help/context_help.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"

namespace tolvane {
namespace {

// Counts what AppState's listeners hear of the Copenhagen slopes.
class CopenhagenListener final : public StateListener {
public:
    CopenhagenListener() { StateNews().Add(this); }
    ~CopenhagenListener() override { StateNews().Remove(this); }
    CopenhagenListener(const CopenhagenListener&) = delete;
    CopenhagenListener& operator=(const CopenhagenListener&) = delete;
    void CopenhagenApplied() override { heard.push_back(AppState.Copenhagen); }
    std::vector<CopenhagenCoefficients> heard;
};

class CopenhagenCoefficientsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplyCopenhagen({1.2, 0.5, 0.1, 0.35});
        window = OpenCopenhagenCoefficientsWindow(&owner);
    }
    void TearDown() override {
        delete window.data();
        AppState.Copenhagen = {};
    }

    QDoubleSpinBox* Slope(const char* name) {
        return testing::Child<QDoubleSpinBox>(*window, name);
    }
    QPushButton* Button(const char* name) { return testing::Child<QPushButton>(*window, name); }

    testing::ScopedDesktopFakes fakes;
    QWidget owner;
    CopenhagenListener listener;
    QPointer<CopenhagenCoefficientsWindow> window;
};

TEST_F(CopenhagenCoefficientsWindowTest, ShowsTheRunsSlopesInTheOrderOfTheRules) {
    EXPECT_EQ(window->Shown(), (CopenhagenCoefficients{1.2, 0.5, 0.1, 0.35}));
    EXPECT_EQ(Slope("metabolicAcidosisSlope")->value(), 1.2);
    EXPECT_EQ(Slope("chronicRespiratorySlope")->value(), 0.35);
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->parentWidget(), &owner);
    // Tab runs through the four slopes first.
    std::vector<std::string> order = testing::KeyboardOrder(Slope("metabolicAcidosisSlope"));
    // A spin box's own line edit is its focus proxy, one stop with it.
    std::erase_if(order, [](const std::string& name) { return name.starts_with("qt_spinbox"); });
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"metabolicAcidosisSlope", "metabolicAlkalosisSlope",
                                        "acuteRespiratorySlope", "chronicRespiratorySlope"}));
}

TEST_F(CopenhagenCoefficientsWindowTest, OkWritesAllFourAtOnceAndTellsTheListeners) {
    listener.heard.clear();
    Slope("metabolicAcidosisSlope")->setValue(1.5);
    Slope("acuteRespiratorySlope")->setValue(0.2);
    EXPECT_TRUE(listener.heard.empty());  // nothing is written while the values move
    Button("copenhagenOk")->click();
    const CopenhagenCoefficients expected{1.5, 0.5, 0.2, 0.35};
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], expected);
    EXPECT_EQ(AppState.Copenhagen, expected);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(CopenhagenCoefficientsWindowTest, CancelAndEscWriteNothing) {
    listener.heard.clear();
    Slope("metabolicAlkalosisSlope")->setValue(1.0);
    Button("copenhagenCancel")->click();
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(AppState.Copenhagen, (CopenhagenCoefficients{1.2, 0.5, 0.1, 0.35}));

    window = OpenCopenhagenCoefficientsWindow(&owner);
    testing::ShowActive(*window);
    Slope("metabolicAlkalosisSlope")->setValue(1.0);
    testing::PressKey(window.data(), Qt::Key_Escape);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(AppState.Copenhagen.metabolicAlkalosis, 0.5);
}

TEST_F(CopenhagenCoefficientsWindowTest, DefaultShowsThePapersSlopesAndOnlyOkWritesThem) {
    listener.heard.clear();
    Button("copenhagenDefault")->click();
    EXPECT_EQ(window->Shown(), CopenhagenCoefficients{});
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(AppState.Copenhagen.metabolicAcidosis, 1.2);
    Button("copenhagenOk")->click();
    EXPECT_EQ(AppState.Copenhagen, CopenhagenCoefficients{});
}

TEST_F(CopenhagenCoefficientsWindowTest, F1OpensThePageOfTheRules) {
    QAction* help = window->findChild<QAction*>(QString::fromLatin1(kContextHelpActionName));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    help->trigger();
    ASSERT_EQ(fakes.help.calls.size(), 1u);
    EXPECT_EQ(fakes.help.calls[0].owner, window.data());
    EXPECT_EQ(fakes.help.calls[0].topic, kCopenhagenCoefficientsHelpTopic);
}

}  // namespace
}  // namespace tolvane
