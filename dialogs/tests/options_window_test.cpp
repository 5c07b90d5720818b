// SPDX-License-Identifier: GPL-3.0-or-later
// The Options window: its creation state, the load step, the change
// handlers, OK / Cancel / Esc / close box, keyboard order and help topics.
#include "dialogs/options_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/tests/scale_window_testing.h"
#include "engine/state.h"
#include "engine/testing/state_printers.h"
#include "help/context_help.h"
#include "platform/widgets/twips.h"

namespace tolvane {
namespace {

using testing::Child;
using testing::LabelText;
using testing::PressKey;
using testing::RecordChanges;
using testing::Scale;

// The seven value labels in the window's order, read off the screen.
std::vector<std::string> ValueTexts(QWidget& window) {
    return testing::LabelTexts(window, {"minpCO2lbl", "maxpCO2lbl", "minHCO3lbl", "maxHCO3lbl",
                                        "MinpHlbl", "MaxpHlbl", "Examslbl"});
}

using OptionsWindowTest = testing::ScaleWindowTest<OpenOptionsWindow, ValueTexts>;

struct ScaleRow {
    const char* scale;
    const char* value;
    const char* caption;
    const char* captionText;
    int minimum, maximum, smallStep, largeStep;
    int position;
    const char* text;
    int x, captionY, captionHeight, valueY, scaleY;
    int topic;
};

const ScaleRow kScales[] = {
    {"minpCO2hsb", "minpCO2lbl", "Label1", "Minimum Random pCO2", 5, 40, 1, 10, 10, "10", 120, 120,
     495, 600, 840, 19},
    {"maxpCO2hsb", "maxpCO2lbl", "Label2", "Maximum Random pCO2", 40, 200, 1, 10, 150, "150", 120,
     1320, 495, 1800, 2040, 20},
    {"minHCO3hsb", "minHCO3lbl", "Label3", "Minimum Random HCO3", 1, 24, 1, 10, 1, "1", 1800, 120,
     495, 600, 840, 23},
    {"maxHCO3hsb", "maxHCO3lbl", "Label4", "Maximum Random HCO3", 24, 200, 1, 10, 150, "150", 1800,
     1320, 495, 1800, 2040, 24},
    {"MinpHhsb", "MinpHlbl", "Label5", "Minimum Random pH", 680, 740, 1, 10, 685, "6.85", 3480, 120,
     495, 600, 840, 21},
    {"MaxpHhsb", "MaxpHlbl", "Label6", "Maximum Random pH", 740, 800, 1, 10, 795, "7.95", 3480,
     1320, 495, 1800, 2040, 22},
    {"Examshsb", "Examslbl", "Label7", "Exams", 10, 2000, 10, 100, 100, "100", 5040, 240, 255, 600,
     840, 25},
};

TEST_F(OptionsWindowTest, ScalesLabelsAndCaptionsAreCreatedAsLaidOut) {
    Form3 window(&owner);
    for (const ScaleRow& row : kScales) {
        SCOPED_TRACE(row.scale);
        QScrollBar* scale = Scale(window, row.scale);
        auto* value = Child<QLabel>(window, row.value);
        auto* caption = Child<QLabel>(window, row.caption);
        ASSERT_NE(scale, nullptr);
        ASSERT_NE(value, nullptr);
        ASSERT_NE(caption, nullptr);

        testing::ExpectScaleLayout(*scale, {row.minimum, row.maximum, row.smallStep, row.largeStep,
                                            row.position, TwipsRect(row.x, row.scaleY, 1335, 255)});
        testing::ExpectValueLabel(*value, row.text, TwipsRect(row.x, row.valueY, 1335, 255));

        EXPECT_EQ(caption->text().toStdString(), row.captionText);
        EXPECT_EQ(caption->geometry(), TwipsRect(row.x, row.captionY, 1335, row.captionHeight));
        EXPECT_TRUE(caption->wordWrap());

        for (QWidget* control : {static_cast<QWidget*>(scale), static_cast<QWidget*>(value),
                                 static_cast<QWidget*>(caption)})
            EXPECT_EQ(HelpTopicOf(control), row.topic) << control->objectName().toStdString();
        testing::ExpectWindowFont({scale, value, caption});
    }
}

// A two-line caption must fit its 495-twip box, or its second line is cut.
TEST_F(OptionsWindowTest, CaptionsFitTheirBoxes) {
    Form3 window(&owner);
    for (const ScaleRow& row : kScales) {
        SCOPED_TRACE(row.caption);
        auto* caption = Child<QLabel>(window, row.caption);
        ASSERT_NE(caption, nullptr);
        EXPECT_LE(caption->heightForWidth(caption->width()), caption->height());
    }
}

TEST_F(OptionsWindowTest, WindowAndButtons) {
    Form3 window(&owner);
    EXPECT_EQ(window.objectName(), "Form3");
    EXPECT_EQ(window.windowTitle(), "Options");
    EXPECT_EQ(window.geometry(), TwipsRect(1605, 1455, 6480, 3090));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the border is fixed";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(HelpTopicOf(&window), 2);

    testing::ExpectButtons(window, {{"Command1", "OK", {240, 2520, 1335, 375}, 26},
                                    {"Command2", "Cancel", {2640, 2520, 1335, 375}, 27}});
}

TEST_F(OptionsWindowTest, LoadWithDefaultsMovesOnlyThePHScales) {
    Form3 window(&owner);
    std::vector<std::string>* changes = RecordChanges(window);
    window.Load();
    EXPECT_EQ(*changes, (std::vector<std::string>{"MinpHhsb", "MaxpHhsb"}));
    EXPECT_EQ(ValueTexts(window),
              (std::vector<std::string>{"10", "150", "1", "150", "6.95", "7.65", "100"}));
    EXPECT_EQ(Child<QScrollBar>(window, "MinpHhsb")->value(), 695);
    EXPECT_EQ(Child<QScrollBar>(window, "MaxpHhsb")->value(), 765);
}

TEST_F(OptionsWindowTest, LoadSetsEveryScaleInOrderFromStoredOptions) {
    AppState.Options = TrialOptions{5, 200, 24, 24, 7.4f, 8.0f, 2000};
    Form3 window(&owner);
    std::vector<std::string>* changes = RecordChanges(window);
    window.Load();
    EXPECT_EQ(*changes,
              (std::vector<std::string>{"minpCO2hsb", "maxpCO2hsb", "minHCO3hsb", "maxHCO3hsb",
                                        "MinpHhsb", "MaxpHhsb", "Examshsb"}));
    EXPECT_EQ(ValueTexts(window),
              (std::vector<std::string>{"5", "200", "24", "24", "7.4", "8", "2000"}));
    EXPECT_EQ(Child<QScrollBar>(window, "MinpHhsb")->value(), 740);
    EXPECT_EQ(Child<QScrollBar>(window, "MaxpHhsb")->value(), 800);
}

TEST_F(OptionsWindowTest, ChangeHandlersWriteOnlyTheirOwnLabel) {
    struct {
        const char* scale;
        int position;
        const char* label;
        const char* text;
    } const rows[] = {
        {"minpCO2hsb", 5, "minpCO2lbl", "5"},   {"maxpCO2hsb", 200, "maxpCO2lbl", "200"},
        {"minHCO3hsb", 24, "minHCO3lbl", "24"}, {"maxHCO3hsb", 24, "maxHCO3lbl", "24"},
        {"MinpHhsb", 695, "MinpHlbl", "6.95"},  {"MinpHhsb", 740, "MinpHlbl", "7.4"},
        {"MinpHhsb", 680, "MinpHlbl", "6.8"},   {"MaxpHhsb", 800, "MaxpHlbl", "8"},
        {"MaxpHhsb", 741, "MaxpHlbl", "7.41"},  {"Examshsb", 2000, "Examslbl", "2000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.scale) + " at " + std::to_string(row.position));
        Form3 window(&owner);
        std::vector<std::string> before = ValueTexts(window);
        Scale(window, row.scale)->setValue(row.position);
        std::vector<std::string> after = ValueTexts(window);
        EXPECT_EQ(LabelText(window, row.label), row.text);
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i) changed += before[i] != after[i];
        EXPECT_EQ(changed, 1);
    }
}

TEST_F(OptionsWindowTest, ExamsStepsByTenAndAHundredAndTopsAt2000) {
    Form3 window(&owner);
    QScrollBar* scale = Child<QScrollBar>(window, "Examshsb");
    PressKey(scale, Qt::Key_Right);
    EXPECT_EQ(scale->value(), 110);
    EXPECT_EQ(Child<QLabel>(window, "Examslbl")->text(), "110");
    scale->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scale->value(), 210);
    EXPECT_EQ(Child<QLabel>(window, "Examslbl")->text(), "210");
    PressKey(scale, Qt::Key_Left);
    EXPECT_EQ(scale->value(), 200);
    EXPECT_EQ(Child<QLabel>(window, "Examslbl")->text(), "200");
    scale->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Child<QLabel>(window, "Examslbl")->text(), "100");
    PressKey(scale, Qt::Key_End);
    EXPECT_EQ(scale->value(), 2000);
    EXPECT_EQ(Child<QLabel>(window, "Examslbl")->text(), "2000");
    scale->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scale->value(), 2000);
}

TEST_F(OptionsWindowTest, OKWithoutChangeWritesBackTheSameValues) {
    const TrialOptions stored[] = {TrialOptions{}, TrialOptions{7, 41, 3, 99, 6.81f, 7.99f, 1230}};
    for (const TrialOptions& options : stored) {
        SCOPED_TRACE(options.Exams);
        AppState.Options = options;
        Open([](QDialog& dialog) { Child<QPushButton>(dialog, "Command1")->click(); });
        EXPECT_EQ(AppState.Options, options);
    }
}

TEST_F(OptionsWindowTest, OKWritesEveryScaleAndCloses) {
    bool closedByOK = false;
    Open([&](QDialog& dialog) {
        Scale(dialog, "minpCO2hsb")->setValue(5);
        Scale(dialog, "maxpCO2hsb")->setValue(200);
        Scale(dialog, "minHCO3hsb")->setValue(24);
        Scale(dialog, "maxHCO3hsb")->setValue(24);
        Scale(dialog, "MinpHhsb")->setValue(733);
        Scale(dialog, "MaxpHhsb")->setValue(777);
        Scale(dialog, "Examshsb")->setValue(1990);
        EXPECT_EQ(AppState.Options, TrialOptions{});  // nothing written yet
        Child<QPushButton>(dialog, "Command1")->click();
        closedByOK = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closedByOK);
    EXPECT_EQ(AppState.Options, (TrialOptions{5, 200, 24, 24, 7.33f, 7.77f, 1990}));
    EXPECT_EQ(TextsOfNextOpening(),
              (std::vector<std::string>{"5", "200", "24", "24", "7.33", "7.77", "1990"}));
}

TEST_F(OptionsWindowTest, BothPHLimitsAt740AreAccepted) {
    Open([](QDialog& dialog) {
        Scale(dialog, "MinpHhsb")->setValue(740);
        Scale(dialog, "MaxpHhsb")->setValue(740);
        Child<QPushButton>(dialog, "Command1")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(AppState.Options.MinpH, 7.4f);
    EXPECT_EQ(AppState.Options.MaxpH, 7.4f);
    EXPECT_TRUE(fakes.messages.log.empty());
}

TEST_F(OptionsWindowTest, CancelEscAndCloseBoxWriteNothing) {
    struct {
        const char* way;
        void (*close)(QDialog&);
    } const ways[] = {
        {"Cancel", [](QDialog& d) { Child<QPushButton>(d, "Command2")->click(); }},
        {"Esc", [](QDialog& d) { PressKey(Scale(d, "MaxpHhsb"), Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    const TrialOptions stored{8, 120, 2, 60, 7.01f, 7.55f, 300};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        AppState.Options = stored;
        Open([&](QDialog& dialog) {
            Scale(dialog, "minpCO2hsb")->setValue(30);
            Scale(dialog, "MinpHhsb")->setValue(690);
            Scale(dialog, "MaxpHhsb")->setValue(790);
            Scale(dialog, "Examshsb")->setValue(500);
            way.close(dialog);
            EXPECT_FALSE(dialog.isVisible()) << "the window stays open";
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        });
        EXPECT_EQ(AppState.Options, stored);
        EXPECT_EQ(TextsOfNextOpening(),
                  (std::vector<std::string>{"8", "120", "2", "60", "7.01", "7.55", "300"}));
    }
}

TEST_F(OptionsWindowTest, F1OpensTheTopicOfTheFocusedControl) {
    const std::pair<const char*, int> rows[] = {
        {"minpCO2hsb", 19}, {"maxpCO2hsb", 20}, {"MinpHhsb", 21},
        {"MaxpHhsb", 22},   {"minHCO3hsb", 23}, {"maxHCO3hsb", 24},
        {"Examshsb", 25},   {"Command1", 26},   {"Command2", 27}};
    Open([&](QDialog& dialog) {
        for (const auto& [name, topic] : rows) {
            SCOPED_TRACE(name);
            auto* control = Child<QWidget>(dialog, name);
            ASSERT_NE(control, nullptr);
            control->setFocus();
            fakes.help.calls.clear();
            PressKey(control, Qt::Key_F1);
            ASSERT_EQ(fakes.help.calls.size(), 1u);
            EXPECT_EQ(fakes.help.calls[0].file, "orvik.hlp");
            EXPECT_EQ(fakes.help.calls[0].topic, topic);
        }
        EXPECT_TRUE(dialog.isVisible());
    });
}

}  // namespace
}  // namespace tolvane
