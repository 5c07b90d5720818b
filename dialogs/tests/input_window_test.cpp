// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the Input window: its controls, the load step, the linked
// scales, the mode switch, the consistency gauge and the modal opening.
#include "dialogs/input_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "engine/state.h"
#include "gui/state_signals.h"
#include "help/context_help.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/twips.h"

namespace tolvane {
namespace {

using testing::Child;

std::string TextOf(const QLabel* label) { return label->text().toStdString(); }

BloodGasStatus MakeStatus(float pH, float H, float pCO2, float HCO3) {
    BloodGasStatus status;
    status.pH = pH;
    status.H = H;
    status.pCO2 = pCO2;
    status.HCO3 = HCO3;
    return status;
}

class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    std::unique_ptr<Form2> Create() { return std::make_unique<Form2>(&owner_); }

    std::unique_ptr<Form2> Open() {
        auto form = Create();
        form->Load();
        return form;
    }

    QWidget owner_;
};

// --- Controls at creation --------------------------------------------------

TEST_F(InputWindowTest, ControlsHaveTheirNamesPlacesAndTexts) {
    struct Row {
        const char* name;
        int left, top, width, height;
        const char* text;  // nullptr for controls without a text
    };
    const Row rows[] = {
        {"manipH", 240, 120, 615, 255, "pH"},
        {"maniH", 2160, 120, 1455, 255, "[H+] nmol/L"},
        {"lblpH", 240, 360, 1215, 495, "7.44"},
        {"lblH", 2160, 360, 1215, 495, "40"},
        {"hsbpH", 240, 840, 1215, 255, nullptr},
        {"Label3", 240, 1425, 1215, 255, "pCO2 mmHg"},
        {"Label4", 2160, 1440, 1455, 255, "[HCO3-] mmol/L"},
        {"lblpCO2", 240, 1680, 1215, 495, "40"},
        {"lblHCO3", 2160, 1680, 1215, 495, "24"},
        {"hsbpCO2", 240, 2160, 1215, 255, nullptr},
        {"hsbHCO3", 2160, 2160, 1215, 255, nullptr},
        {"Command1", 240, 2640, 1215, 375, "OK"},
        {"Slider1", 1440, 2640, 2295, 270, nullptr},
    };
    auto form = Create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* widget = Child<QWidget>(*form, row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), form.get());
        // A control whose text would be clipped at the stand-in fonts grows
        // right and down from its corner.
        const QRect table = TwipsRect(row.left, row.top, row.width, row.height);
        EXPECT_EQ(widget->pos(), table.topLeft());
        EXPECT_EQ(widget->size(), qobject_cast<QRadioButton*>(widget)
                                      ? table.size().expandedTo(widget->sizeHint())
                                      : table.size());
        if (!row.text) continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(TextOf(label), row.text);
        } else {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text().toStdString(), row.text);
        }
    }
}

TEST_F(InputWindowTest, WindowIsAFixedDialogWithOnlyACloseBox) {
    auto form = Create();
    EXPECT_EQ(form->objectName(), "Form2");
    EXPECT_EQ(form->windowTitle(), "Acid-Base Input");
    EXPECT_EQ(form->parentWidget(), &owner_);
    // Wider than 3630, so that the gauge ends inside (see below).
    const QSize size(Twips(3975), Twips(3210));
    EXPECT_EQ(form->minimumSize(), size);
    EXPECT_EQ(form->maximumSize(), size);
    EXPECT_EQ(form->pos(), QPoint(Twips(3000), Twips(1515)));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 8.25);
    EXPECT_TRUE(form->font().bold());
    // Captions and option buttons use the window's font.
    for (const QWidget* w : {static_cast<QWidget*>(Child<QLabel>(*form, "Label3")),
                             static_cast<QWidget*>(Child<QRadioButton>(*form, "maniH")),
                             static_cast<QWidget*>(Child<QPushButton>(*form, "Command1"))}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 8.25);
        EXPECT_TRUE(w->font().bold());
    }
}

// The gauge ends inside the window with the left column's margin on its
// right, and its thumb shows whole at the top of the range.
TEST_F(InputWindowTest, GaugeEndsInsideTheWindowWithTheLeftMargin) {
    auto form = Create();
    auto* slider = Child<QSlider>(*form, "Slider1");
    ASSERT_NE(slider, nullptr);
    const QRect gauge = slider->geometry();
    const int leftMargin = Child<QLabel>(*form, "lblpH")->x();
    EXPECT_EQ(leftMargin, Twips(240));
    EXPECT_LT(gauge.right(), form->width());
    // Three lengths rounded to pixels each: a pixel either way at odd
    // resolutions.
    EXPECT_NEAR(form->width() - (gauge.x() + gauge.width()), leftMargin, 1);

    slider->setValue(1000);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, slider);
    EXPECT_LT(slider->mapTo(form.get(), thumb.topRight()).x(), form->width());
}

TEST_F(InputWindowTest, ValueLabelsHaveASingleBorderLargeBoldCentredText) {
    auto form = Create();
    for (const QLabel* label : {Child<QLabel>(*form, "lblpH"), Child<QLabel>(*form, "lblH"),
                                Child<QLabel>(*form, "lblpCO2"), Child<QLabel>(*form, "lblHCO3")}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->frameShape(), QFrame::Box);
        EXPECT_EQ(label->frameShadow(), QFrame::Plain);
        EXPECT_EQ(label->lineWidth(), 1);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 18.0);
        EXPECT_TRUE(label->font().bold());
    }
    for (const QLabel* label : {Child<QLabel>(*form, "Label3"), Child<QLabel>(*form, "Label4"),
                                Child<QLabel>(*form, "Label1")}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
    }
}

TEST_F(InputWindowTest, ScalesAndGaugeStartInTheirCreationState) {
    struct Row {
        const char* name;
        const QAbstractSlider* control;
        int minimum, maximum, value, single, page;
    };
    auto form = Create();
    const Row rows[] = {
        {"hsbpH", Child<QScrollBar>(*form, "hsbpH"), 544, 870, 740, 1, 10},
        {"hsbpCO2", Child<QScrollBar>(*form, "hsbpCO2"), 10, 150, 40, 1, 10},
        {"hsbHCO3", Child<QScrollBar>(*form, "hsbHCO3"), 10, 1300, 240, 1, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->orientation(), Qt::Horizontal);
        EXPECT_EQ(row.control->minimum(), row.minimum);
        EXPECT_EQ(row.control->maximum(), row.maximum);
        EXPECT_EQ(row.control->value(), row.value);
        EXPECT_EQ(row.control->singleStep(), row.single);
        EXPECT_EQ(row.control->pageStep(), row.page);
        // A dragged thumb must not notify until it is released.
        EXPECT_FALSE(row.control->hasTracking());
    }
    EXPECT_FALSE(form->ReconfiguringPHScale());
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->orientation(), Qt::Horizontal);
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->minimum(), 0);
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->maximum(), 1000);
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), 500);
    EXPECT_EQ(form->GaugeValue(), 500);
    EXPECT_TRUE(Child<QRadioButton>(*form, "manipH")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(*form, "maniH")->isChecked());
}

TEST_F(InputWindowTest, ZeroMarkIsSizedToItsTextUnderTheGaugeMiddle) {
    auto form = Create();
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "Label1")), "0");
    EXPECT_EQ(Child<QLabel>(*form, "Label1")->pos(), QPoint(Twips(2520), Twips(3000)));
    EXPECT_EQ(Child<QLabel>(*form, "Label1")->size(), Child<QLabel>(*form, "Label1")->sizeHint());
    EXPECT_TRUE(Child<QLabel>(*form, "Label1")->alignment() & Qt::AlignHCenter);
    const int gaugeMiddle = Child<QSlider>(*form, "Slider1")->geometry().center().x();
    EXPECT_LE(Child<QLabel>(*form, "Label1")->geometry().left(), gaugeMiddle);
    EXPECT_GE(Child<QLabel>(*form, "Label1")->geometry().right() + Twips(150), gaugeMiddle);
}

TEST_F(InputWindowTest, ControlsCarryTheirHelpTopics) {
    auto form = Create();
    const std::pair<const QWidget*, int> rows[] = {
        {form.get(), 1},
        {Child<QRadioButton>(*form, "manipH"), 8},
        {Child<QRadioButton>(*form, "maniH"), 9},
        {Child<QLabel>(*form, "lblpH"), 10},
        {Child<QLabel>(*form, "lblH"), 11},
        {Child<QScrollBar>(*form, "hsbpH"), 12},
        {Child<QLabel>(*form, "lblpCO2"), 13},
        {Child<QLabel>(*form, "lblHCO3"), 14},
        {Child<QScrollBar>(*form, "hsbpCO2"), 15},
        {Child<QScrollBar>(*form, "hsbHCO3"), 16},
        {Child<QPushButton>(*form, "Command1"), 17},
        {Child<QSlider>(*form, "Slider1"), 18},
        {Child<QLabel>(*form, "Label3"), 0},
        {Child<QLabel>(*form, "Label4"), 0},
        {Child<QLabel>(*form, "Label1"), 0},
    };
    for (const auto& [control, topic] : rows) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(HelpTopicOf(control), topic);
    }
}

// --- OK and the close box -----------------------------------------------------

TEST_F(InputWindowTest, OkAndCloseBoxCloseAndKeepWhatTheScalesWrote) {
    const std::pair<const char*, std::function<void(Form2&)>> closers[] = {
        {"OK", [](Form2& form) { Child<QPushButton>(form, "Command1")->click(); }},
        {"close box", [](Form2& form) { form.close(); }},
    };
    for (const auto& [name, closeWindow] : closers) {
        SCOPED_TRACE(name);
        SetDefaultOptionsAndStatus();
        auto form = Open();
        form->show();
        Child<QScrollBar>(*form, "hsbpCO2")->setValue(55);
        closeWindow(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(AppState.Status.pCO2, 55.0f);
        EXPECT_EQ(AppState.Status.pH, 7.4f);
        EXPECT_EQ(AppState.Status.H, 40.0f);
        EXPECT_EQ(AppState.Status.HCO3, 24.0f);
    }
}

// --- The load step ----------------------------------------------------------

struct OpeningCase {
    const char* name;
    BloodGasStatus before;
    // Status after opening: pH and the two scale values exact, H within 0.005.
    float pH;
    double H;
    float pCO2, HCO3;
    const char *lblpH, *lblH, *lblpCO2, *lblHCO3;
    int phPosition, pCO2Position, HCO3Position;
    int gauge;  // the computed value; Slider1 shows it pinned to 0..1000
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class InputWindowOpeningTest : public InputWindowTest,
                               public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(InputWindowOpeningTest, OpeningPutsTheStatusOnTheScales) {
    const OpeningCase& c = GetParam();
    AppState.Status = c.before;
    auto form = Open();
    EXPECT_EQ(AppState.Status.pH, c.pH);
    EXPECT_NEAR(AppState.Status.H, c.H, 0.005);
    EXPECT_EQ(AppState.Status.pCO2, c.pCO2);
    EXPECT_EQ(AppState.Status.HCO3, c.HCO3);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), c.lblpH);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblH")), c.lblH);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpCO2")), c.lblpCO2);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblHCO3")), c.lblHCO3);
    EXPECT_EQ(Child<QScrollBar>(*form, "hsbpH")->value(), c.phPosition);
    EXPECT_EQ(Child<QScrollBar>(*form, "hsbpCO2")->value(), c.pCO2Position);
    EXPECT_EQ(Child<QScrollBar>(*form, "hsbHCO3")->value(), c.HCO3Position);
    EXPECT_EQ(form->GaugeValue(), c.gauge);
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), std::clamp(c.gauge, 0, 1000));
    EXPECT_TRUE(Child<QRadioButton>(*form, "manipH")->isChecked());
    EXPECT_EQ(Child<QScrollBar>(*form, "hsbpH")->x(), Twips(240));
}

const float kTrialH = static_cast<float>(ExpectedH(46, 10));
const float kTrialPH = static_cast<float>(PHFromH(kTrialH));
const float kPH7404H = static_cast<float>(HFromPH(7.404f));
const float kPH9 = static_cast<float>(PHFromH(1));
const float kPH3631 = static_cast<float>(PHFromH(3631));

INSTANTIATE_TEST_SUITE_P(
    Statuses, InputWindowOpeningTest,
    ::testing::Values(
        // No handler runs: H stays 40 although pH 7.4 stands for 39.81.
        OpeningCase{"StartUp", MakeStatus(7.4f, 40, 40, 24), 7.4f, 40.0, 40, 24, "7.4", "40", "40",
                    "24", 740, 40, 240, 500},
        // Inconsistent but on every scale's grid: no handler, so no gauge.
        OpeningCase{"InconsistentOnTheGrid", MakeStatus(7.4f, 45, 40, 24), 7.4f, 45.0, 40, 24,
                    "7.4", "45", "40", "24", 740, 40, 240, 500},
        OpeningCase{"PHToNearestHundredth", MakeStatus(7.3567f, 43.97f, 40, 24), 7.36f, 43.65, 40,
                    24, "7.36", "44", "40", "24", 736, 40, 240, 543},
        OpeningCase{"PHAtPosition740Untouched", MakeStatus(7.404f, kPH7404H, 40, 24), 7.404f,
                    kPH7404H, 40, 24, "7.4", "39", "40", "24", 740, 40, 240, 500},
        OpeningCase{"TrialCaseBecomesInconsistent", MakeStatus(kTrialPH, kTrialH, 46, 10), 6.96f,
                    109.65, 46, 10, "6.96", "110", "46", "10", 696, 46, 100, 495},
        OpeningCase{"PCO2BelowScale", MakeStatus(7.4f, 40, 5, 24), 7.4f, 40.0, 5, 24, "7.4", "40",
                    "5", "24", 740, 5, 240, 3983},
        OpeningCase{"PCO2AboveScale", MakeStatus(7.4f, 40, 200, 24), 7.4f, 40.0, 200, 24, "7.4",
                    "40", "200", "24", 740, 200, 240, 100},
        OpeningCase{"HCO3AboveScale150", MakeStatus(7.4f, 40, 40, 150), 7.4f, 40.0, 40, 150, "7.4",
                    "40", "40", "150", 740, 40, 1500, 3112},
        OpeningCase{"HCO3AboveScale200", MakeStatus(7.4f, 40, 40, 200), 7.4f, 40.0, 40, 200, "7.4",
                    "40", "40", "200", 740, 40, 2000, 4149},
        OpeningCase{"PHAboveScaleFromH1", MakeStatus(kPH9, 1, 40, 24), 9.0f, 1.0, 40, 24, "9", "1",
                    "40", "24", 900, 40, 240, 12},
        OpeningCase{"HighestH", MakeStatus(kPH3631, 3631, 40, 24), 5.44f, 3630.78, 40, 24, "5.44",
                    "3631", "40", "24", 544, 40, 240, 45196}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST_F(InputWindowTest, WidenedScaleStillMovesAndWritesItsValue) {
    AppState.Status.HCO3 = 150;
    auto form = Open();
    EXPECT_EQ(Child<QScrollBar>(*form, "hsbHCO3")->maximum(), 1500);
    Child<QScrollBar>(*form, "hsbHCO3")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(AppState.Status.HCO3, 149.9f);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblHCO3")), "149.9");
}

// --- Scale changes ----------------------------------------------------------

struct ScaleCase {
    const char* name;
    bool hMode;
    std::function<void(Form2&)> move;
    double pH;  // within 1e-6
    double H;   // within 0.005
    const char *lblpH, *lblH;
    int gauge;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class InputWindowScaleTest : public InputWindowTest,
                             public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(InputWindowScaleTest, FirstScaleSetsOneViewAndDerivesTheOther) {
    const ScaleCase& c = GetParam();
    auto form = Open();
    if (c.hMode) Child<QRadioButton>(*form, "maniH")->click();
    c.move(*form);
    EXPECT_NEAR(AppState.Status.pH, c.pH, 1e-6);
    EXPECT_NEAR(AppState.Status.H, c.H, 0.005);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), c.lblpH);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblH")), c.lblH);
    EXPECT_EQ(form->GaugeValue(), c.gauge);
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), std::clamp(c.gauge, 0, 1000));
    // pCO2 and HCO3 are set on their own scales only.
    EXPECT_EQ(AppState.Status.pCO2, 40.0f);
    EXPECT_EQ(AppState.Status.HCO3, 24.0f);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpCO2")), "40");
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblHCO3")), "24");
}

void Step(Form2& form, QAbstractSlider::SliderAction action) {
    Child<QScrollBar>(form, "hsbpH")->triggerAction(action);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, InputWindowScaleTest,
    ::testing::Values(ScaleCase{"PHSmallStepRight", false,
                                [](Form2& f) { Step(f, QAbstractSlider::SliderSingleStepAdd); },
                                7.41f, 38.90, "7.41", "39", 484},
                      ScaleCase{"PHSmallStepLeft", false,
                                [](Form2& f) { Step(f, QAbstractSlider::SliderSingleStepSub); },
                                7.39f, 40.74, "7.39", "41", 500},
                      ScaleCase{"PHLargeStepRight", false,
                                [](Form2& f) { Step(f, QAbstractSlider::SliderPageStepAdd); }, 7.5f,
                                31.62, "7.5", "32", 394},
                      ScaleCase{"PHPosition700", false,
                                [](Form2& f) { Child<QScrollBar>(f, "hsbpH")->setValue(700); },
                                7.0f, 100.0, "7", "100", 1245},
                      ScaleCase{"HPosition100", true,
                                [](Form2& f) { Child<QScrollBar>(f, "hsbpH")->setValue(100); },
                                7.0f, 100.0, "7.", "100", 1245},
                      ScaleCase{"HSmallStepRight", true,
                                [](Form2& f) { Step(f, QAbstractSlider::SliderSingleStepAdd); },
                                7.387216, 41.0, "7.39", "41", 500},
                      ScaleCase{"HLargeStepLeft", true,
                                [](Form2& f) { Step(f, QAbstractSlider::SliderPageStepSub); },
                                7.522879, 30.0, "7.52", "30", 373}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(InputWindowTest, PCO2AndHCO3ScalesMoveOnlyTheirOwnValueAndTheGauge) {
    struct Row {
        const char* name;
        std::function<void(Form2&)> move;
        float pCO2, HCO3;
        const char *lblpCO2, *lblHCO3;
        int gauge;
    };
    const Row rows[] = {
        // H 40 against an expectation of 10.04: the gauge value leaves its range.
        {"PCO2Down10", [](Form2& f) { Child<QScrollBar>(f, "hsbpCO2")->setValue(10); }, 10, 24,
         "10", "24", 1992},
        {"PCO2Step",
         [](Form2& f) {
             Child<QScrollBar>(f, "hsbpCO2")->triggerAction(QAbstractSlider::SliderPageStepAdd);
         },
         50, 24, "50", "24", 398},
        {"HCO3Tenth", [](Form2& f) { Child<QScrollBar>(f, "hsbHCO3")->setValue(241); }, 40, 24.1f,
         "40", "24.1", 500},
        {"HCO3Half", [](Form2& f) { Child<QScrollBar>(f, "hsbHCO3")->setValue(120); }, 40, 12, "40",
         "12", 249},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetDefaultOptionsAndStatus();
        auto form = Open();
        row.move(*form);
        EXPECT_EQ(AppState.Status.pCO2, row.pCO2);
        EXPECT_EQ(AppState.Status.HCO3, row.HCO3);
        EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpCO2")), row.lblpCO2);
        EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblHCO3")), row.lblHCO3);
        EXPECT_EQ(AppState.Status.pH, 7.4f);
        EXPECT_EQ(AppState.Status.H, 40.0f);
        EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "7.4");
        EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblH")), "40");
        EXPECT_EQ(form->GaugeValue(), row.gauge);
        EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), std::clamp(row.gauge, 0, 1000));
    }
}

// --- The gauge ----------------------------------------------------------------

TEST_F(InputWindowTest, GaugeShowsHAgainstTheHendersonExpectation) {
    struct Row {
        float H, pCO2, HCO3;
        int gauge, shown;
    };
    const Row rows[] = {
        {42, 40, 24, 523, 523},  // just outside the 1 nmol/L dead zone
        {41, 40, 24, 500, 500},  // inside it
        {39.5f, 40, 24, 500, 500},
        {38, 40, 24, 473, 473},    // below the expectation: left of the middle
        {40, 10, 24, 1992, 1000},  // beyond twice the expectation: pinned right
        {80.4f, 40, 24, 1001, 1000},
        {1, 150, 1, 0, 0},  // far below: 1 / 3615 of the expectation
    };
    auto form = Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "H " << row.H << " pCO2 " << row.pCO2 << " HCO3 " << row.HCO3);
        AppState.Status.H = row.H;
        AppState.Status.pCO2 = row.pCO2;
        AppState.Status.HCO3 = row.HCO3;
        form->SetSlider();
        EXPECT_EQ(form->GaugeValue(), row.gauge);
        EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), row.shown);
    }
}

// --- The mode switch --------------------------------------------------------

struct ScaleState {
    int left, minimum, maximum, value;
};

void ExpectScale(const Form2& form, const ScaleState& s) {
    EXPECT_EQ(Child<QScrollBar>(form, "hsbpH")->geometry(), TwipsRect(s.left, 840, 1215, 255));
    EXPECT_EQ(Child<QScrollBar>(form, "hsbpH")->minimum(), s.minimum);
    EXPECT_EQ(Child<QScrollBar>(form, "hsbpH")->maximum(), s.maximum);
    EXPECT_EQ(Child<QScrollBar>(form, "hsbpH")->value(), s.value);
    EXPECT_FALSE(form.ReconfiguringPHScale());
}

TEST_F(InputWindowTest, ModeSwitchAtPH740ChangesNoValueLabelOrGauge) {
    auto form = Open();
    Step(*form, QAbstractSlider::SliderSingleStepAdd);
    Step(*form, QAbstractSlider::SliderSingleStepSub);
    const BloodGasStatus set = AppState.Status;
    ASSERT_EQ(set.pH, 7.4f);
    ASSERT_NEAR(set.H, 39.81, 0.005);
    ASSERT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "7.4");
    ASSERT_EQ(TextOf(Child<QLabel>(*form, "lblH")), "40");
    Child<QSlider>(*form, "Slider1")->setValue(123);  // moved by hand; only SetSlider sets it again

    Child<QRadioButton>(*form, "maniH")->click();
    EXPECT_TRUE(Child<QRadioButton>(*form, "maniH")->isChecked());
    ExpectScale(*form, {2160, 1, 3600, 40});
    EXPECT_EQ(AppState.Status.H, set.H);  // not rounded to the scale's 40
    EXPECT_EQ(AppState.Status.pH, set.pH);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "7.4");
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblH")), "40");
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), 123);

    Child<QRadioButton>(*form, "maniH")->click();  // again in the same mode: nothing moves
    ExpectScale(*form, {2160, 1, 3600, 40});
    EXPECT_EQ(AppState.Status.H, set.H);

    Child<QRadioButton>(*form, "manipH")->click();
    EXPECT_TRUE(Child<QRadioButton>(*form, "manipH")->isChecked());
    ExpectScale(*form, {240, 544, 870, 740});
    EXPECT_EQ(AppState.Status.H, set.H);
    EXPECT_EQ(AppState.Status.pH, set.pH);
    EXPECT_EQ(Child<QSlider>(*form, "Slider1")->value(), 123);
}

TEST_F(InputWindowTest, ModeSwitchAtLowestPHRaisesTheHMaximum) {
    auto form = Open();
    Child<QScrollBar>(*form, "hsbpH")->setValue(544);
    const BloodGasStatus set = AppState.Status;
    ASSERT_NEAR(set.H, 3630.78, 0.005);

    Child<QRadioButton>(*form, "maniH")->click();
    ExpectScale(*form, {2160, 1, 3631, 3631});
    EXPECT_EQ(AppState.Status.H, set.H);
    EXPECT_EQ(AppState.Status.pH, set.pH);

    Child<QRadioButton>(*form, "manipH")->click();
    ExpectScale(*form, {240, 544, 870, 544});
    EXPECT_EQ(AppState.Status.H, set.H);
    EXPECT_EQ(AppState.Status.pH, 5.44f);
}

TEST_F(InputWindowTest, ModeSwitchFromH1RaisesThePHMaximum) {
    auto form = Open();
    Child<QRadioButton>(*form, "maniH")->click();
    Child<QScrollBar>(*form, "hsbpH")->setValue(1);
    EXPECT_EQ(AppState.Status.H, 1.0f);
    EXPECT_NEAR(AppState.Status.pH, 9.0, 1e-6);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "9.");
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblH")), "1");

    Child<QRadioButton>(*form, "manipH")->click();
    ExpectScale(*form, {240, 544, 900, 900});
    EXPECT_EQ(AppState.Status.H, 1.0f);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "9.");

    // The raised scale works as any other: one step left is pH 8.99.
    Step(*form, QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(AppState.Status.pH, 8.99f);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "8.99");
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblH")), "1");
}

// The switch to [H+] moves the scale from 740 to 40, which notifies: with
// the busy mark set the handler leaves the status as it was, where it would
// otherwise read pH 7.398 off [H+] 40.
TEST_F(InputWindowTest, BusyMarkSilencesThePHScale) {
    auto form = Open();
    auto* scale = Child<QScrollBar>(*form, "hsbpH");
    int heard = 0;
    const auto watch = QObject::connect(scale, &QScrollBar::valueChanged, form.get(), [&] {
        ++heard;
        EXPECT_TRUE(form->ReconfiguringPHScale());
        EXPECT_EQ(AppState.Status.pH, 7.4f);
        EXPECT_EQ(AppState.Status.H, 40.0f);
    });
    Child<QRadioButton>(*form, "maniH")->click();
    QObject::disconnect(watch);
    EXPECT_GT(heard, 0);
    EXPECT_FALSE(form->ReconfiguringPHScale());
    EXPECT_EQ(AppState.Status.pH, 7.4f);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "7.4");
    // Once the switch is over the scale is heard again.
    scale->setValue(41);
    EXPECT_EQ(AppState.Status.H, 41.0f);
}

// --- Keys on the scales ------------------------------------------------------

// Every key step of a focused scale goes into the status at once: Right and
// Left a small step, PgUp and PgDn a large one, Home and End the ends.
TEST_F(InputWindowTest, KeysStepTheFocusedScaleIntoTheStatus) {
    struct Row {
        const char* scale;
        Qt::Key key;
        int position;
        std::function<float()> stored;
        float value;
    };
    const auto pH = [] { return AppState.Status.pH; };
    const auto pCO2 = [] { return AppState.Status.pCO2; };
    const auto HCO3 = [] { return AppState.Status.HCO3; };
    const Row rows[] = {
        {"hsbpH", Qt::Key_Right, 741, pH, 7.41f},
        {"hsbpH", Qt::Key_Left, 739, pH, 7.39f},
        {"hsbpH", Qt::Key_PageUp, 750, pH, 7.5f},
        {"hsbpH", Qt::Key_PageDown, 730, pH, 7.3f},
        {"hsbpH", Qt::Key_Home, 544, pH, 5.44f},
        {"hsbpH", Qt::Key_End, 870, pH, 8.7f},
        {"hsbpCO2", Qt::Key_PageUp, 50, pCO2, 50.0f},
        {"hsbpCO2", Qt::Key_Home, 10, pCO2, 10.0f},
        {"hsbHCO3", Qt::Key_Right, 241, HCO3, 24.1f},
        {"hsbHCO3", Qt::Key_PageDown, 230, HCO3, 23.0f},
        {"hsbHCO3", Qt::Key_End, 1300, HCO3, 130.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.scale) + " key " + std::to_string(row.key));
        SetDefaultOptionsAndStatus();
        auto form = Open();
        auto* bar = form->findChild<QScrollBar*>(QString::fromLatin1(row.scale));
        ASSERT_NE(bar, nullptr);
        int news = 0;
        QObject::connect(&StateChangeSignals(), &StateSignals::StatusChanged, form.get(),
                         [&] { ++news; });
        testing::PressKey(bar, row.key);
        EXPECT_EQ(bar->value(), row.position);
        EXPECT_EQ(row.stored(), row.value);
        EXPECT_EQ(news, 1);
    }
}

// Tab reaches only the chosen one of the two mode buttons; Right and Left
// move to the other and choose it, as a click would.
TEST_F(InputWindowTest, ArrowKeysOnTheModeButtonsSwitchTheMode) {
    auto form = Open();
    form->show();
    auto* manipH = Child<QRadioButton>(*form, "manipH");
    auto* maniH = Child<QRadioButton>(*form, "maniH");
    auto* hsbpH = Child<QScrollBar>(*form, "hsbpH");
    auto* Command1 = Child<QPushButton>(*form, "Command1");
    auto* Slider1 = Child<QSlider>(*form, "Slider1");
    QApplication::setActiveWindow(form.get());
    manipH->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), manipH);

    testing::PressKey(manipH, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), maniH);
    EXPECT_TRUE(maniH->isChecked());
    EXPECT_EQ(hsbpH->x(), Twips(2160)) << "the first scale did not move to [H+]";
    EXPECT_EQ(hsbpH->value(), 40);

    testing::PressKey(maniH, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), manipH);
    EXPECT_TRUE(manipH->isChecked());
    EXPECT_EQ(hsbpH->x(), Twips(240));
    EXPECT_EQ(hsbpH->value(), 740);

    // From OK, Tab skips the button that is not chosen.
    Command1->setFocus(Qt::TabFocusReason);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(Command1, &tab);
    EXPECT_EQ(QApplication::focusWidget(), manipH);
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(manipH, &next);
    EXPECT_EQ(QApplication::focusWidget(), Slider1);
}

// --- Dragging the thumb -----------------------------------------------------

// Where the style draws the scale's thumb, in the scale's coordinates.
QRect ThumbRect(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       &bar);
}

TEST_F(InputWindowTest, DraggedThumbNotifiesOnlyWhenReleased) {
    auto form = Open();
    form->show();
    QApplication::processEvents();
    QScrollBar* bar = Child<QScrollBar>(*form, "hsbpH");
    int changes = 0;
    int moves = 0;
    QObject::connect(bar, &QScrollBar::valueChanged, form.get(), [&] { ++changes; });
    QObject::connect(bar, &QScrollBar::sliderMoved, form.get(), [&] { ++moves; });

    const QRect thumb = ThumbRect(*bar);
    ASSERT_TRUE(thumb.isValid());
    const QPointF start = thumb.center();
    const QPointF end = start + QPointF(20, 0);

    QMouseEvent press(QEvent::MouseButtonPress, start, bar->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    ASSERT_TRUE(bar->isSliderDown());
    QMouseEvent move(QEvent::MouseMove, end, bar->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    ASSERT_GT(moves, 0);
    ASSERT_GT(bar->sliderPosition(), 740);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(AppState.Status.pH, 7.4f);
    EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "7.4");

    const int released = bar->sliderPosition();
    QMouseEvent release(QEvent::MouseButtonRelease, end, bar->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->value(), released);
    EXPECT_EQ(AppState.Status.pH, static_cast<float>(released) / 100.0f);
    EXPECT_NE(TextOf(Child<QLabel>(*form, "lblpH")), "7.4");
}

// The map and the main window follow the status through its news: a dragged
// thumb sends none while it moves, and one when it is released.
TEST_F(InputWindowTest, DraggedThumbSendsTheStatusNewsOnlyWhenReleased) {
    auto form = Open();
    form->show();
    QApplication::processEvents();
    QScrollBar* bar = Child<QScrollBar>(*form, "hsbpCO2");
    int news = 0;
    QObject::connect(&StateChangeSignals(), &StateSignals::StatusChanged, form.get(),
                     [&] { ++news; });

    const QRect thumb = ThumbRect(*bar);
    ASSERT_TRUE(thumb.isValid());
    const QPointF start = thumb.center();
    const QPointF end = start + QPointF(20, 0);

    QMouseEvent press(QEvent::MouseButtonPress, start, bar->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, end, bar->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    ASSERT_GT(bar->sliderPosition(), 40);
    EXPECT_EQ(news, 0);
    EXPECT_EQ(AppState.Status.pCO2, 40.0f);

    QMouseEvent release(QEvent::MouseButtonRelease, end, bar->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    EXPECT_EQ(news, 1);
    EXPECT_EQ(AppState.Status.pCO2, static_cast<float>(bar->value()));
    EXPECT_GT(AppState.Status.pCO2, 40.0f);
}

// --- Opening through the toolkit --------------------------------------------

TEST_F(InputWindowTest, OpenInputWindowLoadsShowsModallyAndDestroys) {
    testing::ScopedDesktopFakes fakes;
    AppState.Status.pH = 7.3567f;
    QPointer<QDialog> shownDialog;
    fakes.toolkit.handlers.push_back([&](QDialog& dialog) {
        shownDialog = &dialog;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.parentWidget(), &owner_);
        auto* form = qobject_cast<Form2*>(&dialog);
        ASSERT_NE(form, nullptr);
        // Load ran before the window showed.
        EXPECT_EQ(TextOf(Child<QLabel>(*form, "lblpH")), "7.36");
        Child<QScrollBar>(*form, "hsbpCO2")->setValue(50);
        Child<QPushButton>(*form, "Command1")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    OpenInputWindow(&owner_);
    EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{"Form2"});
    EXPECT_TRUE(fakes.toolkit.handlers.empty());
    EXPECT_TRUE(shownDialog.isNull());
    EXPECT_EQ(AppState.Status.pCO2, 50.0f);
    EXPECT_EQ(AppState.Status.pH, 7.36f);
    EXPECT_NEAR(AppState.Status.H, 43.65, 0.005);
}

}  // namespace
}  // namespace tolvane
