// SPDX-License-Identifier: GPL-3.0-or-later
// The user interpretation panel: what its three boxes show and hide, and
// that the user's choices survive hiding and the reset of a new trial.
#include <ostream>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "mainwin/tests/form1_fixture.h"
#include "mainwin/user_panel.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/twips.h"

namespace tolvane::testing {
namespace {

std::set<int> VisibleFrames(const UserPanel& panel) {
    std::set<int> visible;
    for (int n = 2; n <= 10; ++n)
        if (panel.Frame(n)->isVisibleTo(&panel)) visible.insert(n);
    return visible;
}

struct Step {
    int check;
    bool ticked;
};

struct VisibilityRow {
    const char* name;
    std::vector<Step> steps;
    std::set<int> visible;
    bool check1, check2, check3;
};

void PrintTo(const VisibilityRow& row, std::ostream* os) { *os << row.name; }

class UserPanelVisibility : public Form1Test,
                            public ::testing::WithParamInterface<VisibilityRow> {};

TEST_P(UserPanelVisibility, FollowsTheBoxes) {
    const VisibilityRow& row = GetParam();
    UserPanel& panel = *Child<UserPanel>(*form, "Frame1");
    for (const Step& step : row.steps) panel.Check(step.check)->setChecked(step.ticked);
    EXPECT_EQ(VisibleFrames(panel), row.visible);
    EXPECT_EQ(panel.Check(1)->isChecked(), row.check1);
    EXPECT_EQ(panel.Check(2)->isChecked(), row.check2);
    EXPECT_EQ(panel.Check(3)->isChecked(), row.check3);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UserPanelVisibility,
    ::testing::Values(
        VisibilityRow{"AtStart", {}, {2}, false, false, false},
        VisibilityRow{"PrimaryTicked", {{3, true}}, {2, 3, 4, 5, 6}, false, false, true},
        VisibilityRow{
            "MixedTicked", {{3, true}, {1, true}}, {2, 3, 4, 5, 6, 7, 8}, true, false, true},
        VisibilityRow{"ChronicMixedTicked",
                      {{3, true}, {2, true}},
                      {2, 3, 4, 5, 6, 9, 10},
                      false,
                      true,
                      true},
        VisibilityRow{"AllTicked",
                      {{3, true}, {1, true}, {2, true}},
                      {2, 3, 4, 5, 6, 7, 8, 9, 10},
                      true,
                      true,
                      true},
        VisibilityRow{"MixedUnticked",
                      {{3, true}, {1, true}, {1, false}},
                      {2, 3, 4, 5, 6},
                      false,
                      false,
                      true},
        VisibilityRow{"PrimaryUntickedWithAllTicked",
                      {{3, true}, {1, true}, {2, true}, {3, false}},
                      {2},
                      false,
                      false,
                      false},
        VisibilityRow{"PrimaryTickedAgain",
                      {{3, true}, {1, true}, {2, true}, {3, false}, {3, true}},
                      {2, 3, 4, 5, 6},
                      false,
                      false,
                      true},
        VisibilityRow{"PrimaryUntickedTwice", {{3, false}, {3, false}}, {2}, false, false, false}),
    [](const ::testing::TestParamInfo<VisibilityRow>& info) { return info.param.name; });

using UserPanelTest = Form1Test;

TEST_F(UserPanelTest, StartsWithNothingSelectedAndEachPairExcludesOnlyItself) {
    UserPanel& panel = *Child<UserPanel>(*form, "Frame1");
    for (int n = 1; n <= 12; ++n) EXPECT_FALSE(panel.Option(n)->isChecked()) << n;
    panel.Option(1)->setChecked(true);
    panel.Option(3)->setChecked(true);
    panel.Option(2)->setChecked(true);
    EXPECT_FALSE(panel.Option(1)->isChecked());
    EXPECT_TRUE(panel.Option(3)->isChecked());
    panel.Option(4)->click();
    EXPECT_FALSE(panel.Option(3)->isChecked());
    EXPECT_TRUE(panel.Option(2)->isChecked());
    for (int n = 5; n <= 12; ++n) EXPECT_FALSE(panel.Option(n)->isChecked()) << n;
}

TEST_F(UserPanelTest, ControlsSitInTheirFramesWithTheirCaptions) {
    struct Row {
        int option;
        int frame;
        const char* caption;
        int top;
    };
    const Row rows[] = {
        {1, 5, "Respiratory", 240}, {2, 5, "Metabolic", 540},   {3, 6, "Acidosis", 240},
        {4, 6, "Alkalosis", 540},   {6, 7, "Respiratory", 240}, {5, 7, "Metabolic", 540},
        {8, 8, "Acidosis", 240},    {7, 8, "Alkalosis", 540},   {10, 9, "Respiratory", 240},
        {9, 9, "Metabolic", 540},   {12, 10, "Acidosis", 240},  {11, 10, "Alkalosis", 540}};
    UserPanel& panel = *Child<UserPanel>(*form, "Frame1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        QRadioButton* option = panel.Option(row.option);
        EXPECT_EQ(option->objectName(), QStringLiteral("Option%1").arg(row.option));
        EXPECT_EQ(option->parentWidget(), panel.Frame(row.frame));
        EXPECT_EQ(option->text().toStdString(), row.caption);
        ExpectPlaced(option, 120, row.top, 1455, 195);
    }
    EXPECT_EQ(panel.Check(3)->parentWidget(), panel.Frame(2));
    EXPECT_EQ(panel.Check(1)->parentWidget(), panel.Frame(3));
    EXPECT_EQ(panel.Check(2)->parentWidget(), panel.Frame(4));
    ExpectPlaced(panel.Check(3), 800, 0, 220, 195);
    ExpectPlaced(panel.Check(1), 1080, 0, 220, 195);
    ExpectPlaced(panel.Check(2), 2040, 0, 220, 195);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(panel.Check(n)->text().isEmpty());
    EXPECT_EQ(panel.Frame(2)->title(), QStringLiteral("Primary"));
    EXPECT_EQ(panel.Frame(3)->title(), QStringLiteral("Mixed with"));
    EXPECT_EQ(panel.Frame(4)->title(), QStringLiteral("(If chronic) mixed with"));
    EXPECT_EQ(panel.Frame(4)->geometry(), TwipsRect(120, 3120, 3615, 1215));
    EXPECT_EQ(panel.Frame(6)->geometry(), TwipsRect(1800, 240, 1695, 855));
}

TEST_F(UserPanelTest, SelectionsStayWhileHiddenAndThroughATrial) {
    UserPanel& panel = *Child<UserPanel>(*form, "Frame1");
    panel.Check(3)->setChecked(true);
    panel.Check(1)->setChecked(true);
    panel.Check(2)->setChecked(true);
    panel.Option(1)->setChecked(true);   // primary respiratory
    panel.Option(3)->setChecked(true);   // acidosis
    panel.Option(5)->setChecked(true);   // mixed metabolic
    panel.Option(11)->setChecked(true);  // chronic mixed alkalosis

    panel.Check(1)->setChecked(false);
    EXPECT_TRUE(panel.Option(5)->isChecked());

    SequenceRandom random({0.3571f, 0.1678f});
    ScopedCoreServices core(nullptr, &random);
    ASSERT_TRUE(form->TrialCommand());
    EXPECT_EQ(VisibleFrames(panel), std::set<int>{2});

    panel.Check(3)->setChecked(true);
    panel.Check(1)->setChecked(true);
    panel.Check(2)->setChecked(true);
    EXPECT_TRUE(panel.Option(1)->isChecked());
    EXPECT_TRUE(panel.Option(3)->isChecked());
    EXPECT_TRUE(panel.Option(5)->isChecked());
    EXPECT_TRUE(panel.Option(11)->isChecked());
    EXPECT_FALSE(panel.Option(2)->isChecked());
}

TEST_F(UserPanelTest, ChoicesInThePanelChangeNeitherStatusNorDiagnosis) {
    form->InterpretCommand();
    UserPanel& panel = *Child<UserPanel>(*form, "Frame1");
    panel.Check(3)->click();
    panel.Option(2)->click();
    panel.Option(4)->click();
    panel.Check(1)->click();
    panel.Option(6)->click();
    EXPECT_EQ(form->DiagnosisText(), "Normal acid base balance");
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "24", "40"}));
    EXPECT_EQ(AppState.Status.H, 40.0f);
}

}  // namespace
}  // namespace tolvane::testing
