// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears and reads: the news of the case after each
// command, once and without the focus moving; the scales as the values they
// stand for; the gauge as a read-only indicator; the windows as frames and
// dialogs with their titles.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>

#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "help/help_viewer_window.h"
#include "mainwin/main_window.h"
#include "map/acid_base_map_window.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"

namespace tolvane::testing {
namespace {

// pCO2 60 and HCO3 26, then pCO2 25 and HCO3 10, under the default limits.
const std::vector<float> kTwoCases{0.3571f, 0.1678f, 0.1071f, 0.0604f};
constexpr const char* kCase1Status = "pH 7.25, pCO2 60 mmHg, [HCO3] 26 mmol/L, [H+] 56 nmol/L";
constexpr const char* kCase1Diagnosis =
    "(I) Acute primary respiratory acidosis. (II) Chronic primary respiratory acidosis, Mixed "
    "with metabolic acidosis";
constexpr const char* kStartUpStatus = "pH 7.4, pCO2 40 mmHg, [HCO3] 24 mmol/L, [H+] 40 nmol/L";
constexpr const char* kNormal = "Normal acid base balance";

// One event as assistive technology got it, with the name of its object
// at that moment, as a screen reader asks for it on the event.
struct Heard {
    QPointer<QObject> object;
    QAccessible::Event type;
    std::string name;
};

std::vector<Heard>& Events() {
    static std::vector<Heard> events;
    return events;
}

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    Events().push_back({event->object(), event->type(),
                        iface != nullptr ? iface->text(QAccessible::Name).toStdString() : ""});
}

class ScopedListener {
public:
    ScopedListener() : previous_(SetAccessibleEventReceiver(&Record)) { Events().clear(); }
    ~ScopedListener() {
        SetAccessibleEventReceiver(previous_);
        Events().clear();
    }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    // The names of the notifications that became showing: what Orca speaks.
    static std::vector<std::string> Spoken() {
        std::vector<std::string> spoken;
        for (const Heard& heard : Events()) {
            if (heard.type != QAccessible::ObjectShow || heard.object == nullptr) continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(heard.object);
            if (iface != nullptr && iface->role() == QAccessible::Notification)
                spoken.push_back(heard.name);
        }
        return spoken;
    }

private:
    AccessibleEventReceiver previous_;
};

// The command has returned to the event loop.
void BackInTheEventLoop() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct AnnouncementRow {
    const char* name;
    std::function<void(Form1&)> command;
    std::vector<std::string> spoken;
};

void PrintTo(const AnnouncementRow& row, std::ostream* out) { *out << row.name; }

const AnnouncementRow kAnnouncements[] = {
    {"Trial", [](Form1& form) { ASSERT_TRUE(form.TrialCommand()); }, {kCase1Status}},
    {"TrialThenInterpret",
     [](Form1& form) {
         ASSERT_TRUE(form.TrialCommand());
         BackInTheEventLoop();
         form.InterpretCommand();
     },
     {kCase1Status, kCase1Diagnosis}},
    {"InterpretAtStartUp", [](Form1& form) { form.InterpretCommand(); }, {kNormal}},
    // The same diagnosis again: the user asked for it and hears it.
    {"InterpretTwice",
     [](Form1& form) {
         form.InterpretCommand();
         BackInTheEventLoop();
         form.InterpretCommand();
     },
     {kNormal, kNormal}},
    // The Input window closed at once: the status box is refreshed, the
    // diagnosis emptied, which is nothing to say.
    {"InputClosed", [](Form1& form) { form.Toolbar1_ButtonClick("Input"); }, {kStartUpStatus}},
    // Copy runs Interpret; the status box is not refreshed.
    {"Copy", [](Form1& form) { form.Toolbar1_ButtonClick("Copy"); }, {kNormal}},
    // Two cases within one command, as Q & A draws them: heard once, the last
    // status with its diagnosis.
    {"TwoCasesInOneCommand",
     [](Form1& form) {
         for (int i = 0; i < 2; ++i) {
             ASSERT_TRUE(form.TrialCommand());
             form.InterpretCommand();
         }
     },
     {"pH 7.22, pCO2 25 mmHg, [HCO3] 10 mmol/L, [H+] 60 nmol/L. Primary Metabolic acidosis"}},
    // Nothing the status box or the diagnosis shows changes.
    {"Validate", [](Form1& form) { form.Toolbar1_ButtonClick("Validate"); }, {}},
    {"Table", [](Form1& form) { form.Toolbar1_ButtonClick("Table"); }, {}},
};

class AnnouncementTest : public ::testing::TestWithParam<AnnouncementRow> {
protected:
    AnnouncementTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
    SequenceRandom random{kTwoCases};
    ScopedCoreServices core{nullptr, &random};
};

TEST_P(AnnouncementTest, TheNewsOfACommandAreSpokenOnceWhenItReturns) {
    Form1 form;
    ShowActive(form);
    BackInTheEventLoop();
    ScopedListener listener;
    GetParam().command(form);
    BackInTheEventLoop();
    EXPECT_EQ(ScopedListener::Spoken(), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(Commands, AnnouncementTest, ::testing::ValuesIn(kAnnouncements),
                         [](const ::testing::TestParamInfo<AnnouncementRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(AnnouncementFocus, TheButtonKeepsTheFocusAndTheAnnouncerTakesNone) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    Form1 form;
    ShowActive(form);
    auto* trial = Child<QAbstractButton>(form, "Trial");
    ASSERT_NE(trial, nullptr);
    trial->setFocus(Qt::TabFocusReason);
    BackInTheEventLoop();
    ASSERT_EQ(QApplication::focusWidget(), trial);
    ScopedListener listener;
    form.Toolbar1_ButtonClick("Interpret");
    BackInTheEventLoop();
    ASSERT_EQ(ScopedListener::Spoken(), std::vector<std::string>{kNormal});
    EXPECT_EQ(QApplication::focusWidget(), trial);
    for (const Heard& heard : Events()) EXPECT_NE(heard.type, QAccessible::Focus) << heard.name;
    auto* announcer = form.findChild<Announcer*>();
    ASSERT_NE(announcer, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer);
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(iface->state().focusable);
    EXPECT_EQ(iface->actionInterface(), nullptr);
    // It draws nothing: the window looks as it did.
    EXPECT_TRUE(announcer->geometry().isEmpty());
}

TEST(AnnouncementWindow, AWindowNotOnScreenSaysNothing) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    Form1 form;
    ScopedListener listener;
    form.InterpretCommand();
    BackInTheEventLoop();
    EXPECT_TRUE(ScopedListener::Spoken().empty());
}

// -- scales -------------------------------------------------------------------

struct ScaleValueRow {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget*)> make;
    const char* scale;
    std::function<void(QWidget&)> prepare;  // nothing, or a mode switch
    int position;
    double value;
    const char* text;
    double step;
    double minimum;
    double maximum;
};

void PrintTo(const ScaleValueRow& row, std::ostream* out) { *out << row.name; }

void Nothing(QWidget&) {}

void HMode(QWidget& window) {
    auto* maniH = Child<QRadioButton>(window, "maniH");
    if (maniH != nullptr) maniH->click();
}

const ScaleValueRow kScaleValues[] = {
    {"InputPH", Loaded<Form2>, "hsbpH", Nothing, 713, 7.13, "7.13", 0.01, 5.44, 8.70},
    {"InputH", Loaded<Form2>, "hsbpH", HMode, 47, 47.0, "47 nmol/L", 1.0, 1.0, 3600.0},
    {"InputPCO2", Loaded<Form2>, "hsbpCO2", Nothing, 44, 44.0, "44 mmHg", 1.0, 10.0, 150.0},
    {"InputHCO3", Loaded<Form2>, "hsbHCO3", Nothing, 480, 48.0, "48.0 mmol/L", 0.1, 1.0, 130.0},
    {"OptionsMinPH", Loaded<Form3>, "MinpHhsb", Nothing, 695, 6.95, "6.95", 0.01, 6.80, 7.40},
    {"OptionsMaxHCO3", Loaded<Form3>, "maxHCO3hsb", Nothing, 30, 30.0, "30 mmol/L", 1.0, 24.0,
     200.0},
    {"OptionsExams", Loaded<Form3>, "Examshsb", Nothing, 110, 110.0, "110", 10.0, 10.0, 2000.0},
    {"TableMetac", Loaded<CompFrm>, "metachsb", Nothing, 120, 1.2, "1.20", 0.01, 0.01, 2.0},
};

class ScaleValueTest : public ::testing::TestWithParam<ScaleValueRow> {
protected:
    ScaleValueTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
};

TEST_P(ScaleValueTest, TheValueIsWhatThePositionStandsForInItsUnit) {
    const ScaleValueRow& row = GetParam();
    std::unique_ptr<QWidget> window = row.make(nullptr);
    row.prepare(*window);
    auto* scale = Child<QScrollBar>(*window, row.scale);
    ASSERT_NE(scale, nullptr);
    scale->setValue(row.position);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(scale);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ScrollBar);
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), row.value);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), row.step);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), row.minimum);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), row.maximum);
    EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), row.text);
}

TEST_P(ScaleValueTest, AValueSetByAssistiveTechnologyMovesTheScale) {
    const ScaleValueRow& row = GetParam();
    std::unique_ptr<QWidget> window = row.make(nullptr);
    row.prepare(*window);
    auto* scale = Child<QScrollBar>(*window, row.scale);
    ASSERT_NE(scale, nullptr);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(scale)->valueInterface();
    ASSERT_NE(value, nullptr);
    value->setCurrentValue(row.value);
    EXPECT_EQ(scale->value(), row.position);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleValueTest, ::testing::ValuesIn(kScaleValues),
                         [](const ::testing::TestParamInfo<ScaleValueRow>& info) {
                             return std::string(info.param.name);
                         });

// -- the gauge ------------------------------------------------------------------

TEST(ConsistencyGauge, IsAReadOnlyIndicatorThatSaysWhatItShows) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    std::unique_ptr<QWidget> form = Loaded<Form2>(nullptr);
    form->show();
    auto* gauge = Child<QSlider>(*form, "Slider1");
    ASSERT_NE(gauge, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(gauge);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(iface->state().readOnly);
    // Nothing to increase, decrease or set.
    EXPECT_EQ(iface->actionInterface(), nullptr);
    EXPECT_EQ(iface->valueInterface(), nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Consistency gauge: consistent"));

    ScopedListener listener;
    // One step right: pH 7.41, [H+] 38.90 against the expected 40.17.
    auto* pHScale = Child<QScrollBar>(*form, "hsbpH");
    ASSERT_NE(pHScale, nullptr);
    pHScale->setValue(741);
    EXPECT_EQ(iface->text(QAccessible::Value),
              QStringLiteral("[H+] 1.3 nmol/L below the Henderson expectation"));
    EXPECT_EQ(iface->text(QAccessible::Name),
              QStringLiteral("Consistency gauge: [H+] 1.3 nmol/L below the Henderson expectation"));
    int nameChanges = 0;
    for (const Heard& heard : Events())
        if (heard.object == gauge && heard.type == QAccessible::NameChanged) ++nameChanges;
    EXPECT_EQ(nameChanges, 1);
    // Back within 1 nmol/L: consistent again.
    pHScale->setValue(740);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("consistent"));
}

// -- windows -------------------------------------------------------------------

struct WindowRoleRow {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    QAccessible::Role role;
    const char* title;
};

void PrintTo(const WindowRoleRow& row, std::ostream* out) { *out << row.name; }

template <class Window>
std::function<std::unique_ptr<QWidget>()> Made() {
    return [] { return std::make_unique<Window>(nullptr); };
}

const WindowRoleRow kWindowRoles[] = {
    {"Form1", Made<Form1>(), QAccessible::Window, "Tolvane"},
    {"AcidBaseMap", [] { return std::make_unique<AcidBaseMapWindow>(); }, QAccessible::Window,
     "Acid-Base Map"},
    {"Help", Made<HelpViewerWindow>(), QAccessible::Window, "Tolvane Help"},
    {"Form2", Made<Form2>(), QAccessible::Dialog, "Acid-Base Input"},
    {"Form3", Made<Form3>(), QAccessible::Dialog, "Options"},
    {"CompFrm", Made<CompFrm>(), QAccessible::Dialog, "Compensation for Acid-Base disorders"},
    {"AboutFrm", Made<AboutFrm>(), QAccessible::Dialog, "About "},
};

class WindowRoleTest : public ::testing::TestWithParam<WindowRoleRow> {
protected:
    ScopedDesktopFakes fakes;
};

TEST_P(WindowRoleTest, AWindowIsAFrameOrADialogWithItsTitle) {
    std::unique_ptr<QWidget> window = GetParam().make();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), GetParam().role);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowRoleTest, ::testing::ValuesIn(kWindowRoles),
                         [](const ::testing::TestParamInfo<WindowRoleRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tolvane::testing
