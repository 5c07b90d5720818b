// SPDX-License-Identifier: GPL-3.0-or-later
// A label that comes to show a new text tells assistive technology at once,
// before anything is drawn: the old text out, the new one in. Showing a
// window, or writing or drawing a label again with the text it had, tells
// nothing.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "mainwin/main_window.h"
#include "mainwin/status_bar.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"

namespace tolvane::testing {
namespace {

struct Told {
    QPointer<QObject> object;
    QAccessible::Event type;
    std::string removed;
    std::string inserted;
};

std::vector<Told>& Heard() {
    static std::vector<Told> heard;
    return heard;
}

void Record(QAccessibleEvent* event) {
    Told told{event->object(), event->type(), {}, {}};
    if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        told.removed = update->textRemoved().toStdString();
        told.inserted = update->textInserted().toStdString();
    }
    Heard().push_back(told);
}

// Everything the labels told while it lives.
class ScopedListener {
public:
    ScopedListener() : previous_(SetAccessibleEventReceiver(&Record)) { Heard().clear(); }
    ~ScopedListener() {
        SetAccessibleEventReceiver(previous_);
        Heard().clear();
    }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    std::vector<Told> Of(const QObject* object) const {
        std::vector<Told> found;
        for (const Told& told : Heard())
            if (told.object == object) found.push_back(told);
        return found;
    }

private:
    AccessibleEventReceiver previous_;
};

// The window drawn as it would be on screen after the handler returns.
void Drawn() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

Form1& MainWindow(QWidget& window) { return static_cast<Form1&>(window); }

std::unique_ptr<QWidget> MakeMainWindow(QWidget*) { return std::make_unique<Form1>(); }

// Moves the named scale one small step right and gives the label over it.
std::function<QLabel*(QWidget&)> StepScale(const char* scale, const char* label) {
    return [scale, label](QWidget& window) {
        auto* bar = Child<QScrollBar>(window, scale);
        if (bar != nullptr) bar->setValue(bar->value() + 1);
        return Child<QLabel>(window, label);
    };
}

struct TextChangeRow {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget*)> make;
    // Changes a label's text as a command or handler does, and gives the label.
    std::function<QLabel*(QWidget&)> change;
    const char* removed;
    const char* inserted;
};

void PrintTo(const TextChangeRow& row, std::ostream* out) { *out << row.name; }

const TextChangeRow kTextChanges[] = {
    {"MainPHAfterRefresh", MakeMainWindow,
     [](QWidget& window) {
         AppState.Status = {7.2218487f, 60.0f, 25.0f, 10.0f};
         MainWindow(window).RefreshStatusDisplay("#.##");
         return Child<QLabel>(window, "lblpH");
     },
     "7.4", "7.22"},
    {"MainHAfterRefresh", MakeMainWindow,
     [](QWidget& window) {
         AppState.Status = {7.2218487f, 60.0f, 25.0f, 10.0f};
         MainWindow(window).RefreshStatusDisplay("#.##");
         return Child<QLabel>(window, "lblH");
     },
     "40", "60"},
    {"DiagnosisAfterInterpret", MakeMainWindow,
     [](QWidget& window) {
         MainWindow(window).InterpretCommand();
         return Child<QLabel>(window, "diaglbl");
     },
     "", "Normal acid base balance"},
    {"ToolbarHint", MakeMainWindow,
     [](QWidget& window) {
         Form1& form = MainWindow(window);
         form.OnToolbarMouseMove(2 * 780 + 100);
         return Child<StatusBar>(form, "StatusBar1")
             ->Panel(2)
             ->findChild<QLabel*>(QStringLiteral("text"));
     },
     "", "Interprets the displayed Acid-Base Status"},
    {"InputPH", Loaded<Form2>, StepScale("hsbpH", "lblpH"), "7.4", "7.41"},
    {"InputDerivedH", Loaded<Form2>, StepScale("hsbpH", "lblH"), "40", "39"},
    {"InputHCO3", Loaded<Form2>, StepScale("hsbHCO3", "lblHCO3"), "24", "24.1"},
    {"OptionsExams", Loaded<Form3>, StepScale("Examshsb", "Examslbl"), "100", "101"},
    {"OptionsMaxpH", Loaded<Form3>, StepScale("MaxpHhsb", "MaxpHlbl"), "7.65", "7.66"},
    {"TableMetac", Loaded<CompFrm>, StepScale("metachsb", "metaclbl"), "1.2", "1.21"},
};

class LabelTextEventsTest : public ::testing::TestWithParam<TextChangeRow> {
protected:
    LabelTextEventsTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
    ScopedListener listener;
};

TEST_P(LabelTextEventsTest, ANewTextIsToldOnceWithTheOldOne) {
    const TextChangeRow& row = GetParam();
    std::unique_ptr<QWidget> window = row.make(nullptr);
    window->show();
    Drawn();
    QLabel* label = row.change(*window);
    ASSERT_NE(label, nullptr);
    // Told inside the handler that wrote it, not when the label is painted.
    EXPECT_EQ(listener.Of(label).size(), 1u) << "before drawing";
    Drawn();
    const std::vector<Told> told = listener.Of(label);
    ASSERT_EQ(told.size(), 1u) << "the label shows " << label->text().toStdString();
    EXPECT_EQ(told[0].type, QAccessible::TextUpdated);
    EXPECT_EQ(told[0].removed, row.removed);
    EXPECT_EQ(told[0].inserted, row.inserted);
}

TEST_P(LabelTextEventsTest, WritingOrDrawingTheSameTextAgainTellsNothing) {
    const TextChangeRow& row = GetParam();
    std::unique_ptr<QWidget> window = row.make(nullptr);
    window->show();
    Drawn();
    QLabel* label = row.change(*window);
    ASSERT_NE(label, nullptr);
    Drawn();
    const std::size_t before = listener.Of(label).size();
    SetLabelText(*label, label->text());
    label->update();
    window->update();
    Drawn();
    EXPECT_EQ(listener.Of(label).size(), before);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelTextEventsTest, ::testing::ValuesIn(kTextChanges),
                         [](const ::testing::TestParamInfo<TextChangeRow>& info) {
                             return std::string(info.param.name);
                         });

class WindowShowingTest : public ::testing::TestWithParam<WindowCase> {
protected:
    WindowShowingTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
    ScopedListener listener;
};

// A window's load writes its labels before it shows: that is no change.
TEST_P(WindowShowingTest, ShowingAWindowTellsNothing) {
    std::unique_ptr<QWidget> window = GetParam().make(nullptr);
    window->show();
    Drawn();
    window->hide();
    window->show();
    Drawn();
    EXPECT_TRUE(Heard().empty()) << Heard().size() << " events";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShowingTest,
                         ::testing::ValuesIn(EveryWindow({"Form1", MakeMainWindow})),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

// The diagnosis empties and comes back with the same text: both are told,
// also when the empty label has no area left to draw.
TEST(LabelTextEventsSequence, DiagnosisEmptiedByATrialAndInterpretedAgain) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    ScopedListener listener;
    Form1 form;
    form.show();
    Drawn();
    auto* diaglbl = Child<QLabel>(form, "diaglbl");
    ASSERT_NE(diaglbl, nullptr);
    form.InterpretCommand();
    Drawn();
    ASSERT_TRUE(form.TrialCommand());
    Drawn();
    ASSERT_EQ(diaglbl->text(), QString());
    AppState.Status = BloodGasStatus{};
    form.InterpretCommand();
    Drawn();
    const std::string normal = "Normal acid base balance";
    const std::vector<Told> told = listener.Of(diaglbl);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].removed, "");
    EXPECT_EQ(told[0].inserted, normal);
    EXPECT_EQ(told[1].removed, normal);
    EXPECT_EQ(told[1].inserted, "");
    EXPECT_EQ(told[2].removed, "");
    EXPECT_EQ(told[2].inserted, normal);
}

// A label that is not drawn (hidden in a window on screen) is told at once
// all the same: nothing waits for a paint that never comes.
TEST(LabelTextEventsSequence, AHiddenLabelIsToldWithoutBeingDrawn) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    ScopedListener listener;
    Form1 form;
    form.show();
    Drawn();
    auto* diaglbl = Child<QLabel>(form, "diaglbl");
    ASSERT_NE(diaglbl, nullptr);
    diaglbl->hide();
    form.InterpretCommand();
    const std::vector<Told> told = listener.Of(diaglbl);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].removed, "");
    EXPECT_EQ(told[0].inserted, "Normal acid base balance");
}

// An exam run holds the event loop, so nobody sees its cases go by: the
// first Trial shows its case at once, the run's end shows the last case,
// and in between nothing is told. Each label is told the change to the last
// case once, and a screen reader hears that case once, after the command.
TEST(LabelTextEventsSequence, AnExamRunTellsOnlyItsLastCase) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    // pCO2 60 and HCO3 26, then pCO2 25 and HCO3 10, and the two again.
    SequenceRandom random{{0.3571f, 0.1678f, 0.1071f, 0.0604f}};
    ScopedCoreServices core{nullptr, &random};
    AppState.Options.Exams = 4;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fakes.fileDialog.answers = {dir.filePath("q.txt").toStdString(),
                                dir.filePath("a.txt").toStdString()};
    Form1 form;
    form.show();
    Drawn();
    ScopedListener listener;
    form.Toolbar1_ButtonClick("QA100");
    Drawn();
    ASSERT_TRUE(fakes.messages.log.empty());

    struct Row {
        const char* label;
        std::vector<std::pair<std::string, std::string>> told;  // removed, inserted
    };
    const Row rows[] = {
        {"lblpH", {{"7.4", "7.25"}, {"7.25", "7.22"}}},
        {"lblpCO2", {{"40", "60"}, {"60", "25"}}},
        {"lblHCO3", {{"24", "26"}, {"26", "10"}}},
        {"lblH", {{"40", "56"}, {"56", "60"}}},
        {"diaglbl", {{"", "Primary Metabolic acidosis"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto* label = Child<QLabel>(form, row.label);
        ASSERT_NE(label, nullptr);
        std::vector<std::pair<std::string, std::string>> told;
        for (const Told& event : listener.Of(label))
            told.emplace_back(event.removed, event.inserted);
        EXPECT_EQ(told, row.told);
    }
    auto* diaglbl = Child<QLabel>(form, "diaglbl");
    ASSERT_NE(diaglbl, nullptr);
    EXPECT_EQ(diaglbl->size(), diaglbl->sizeHint());

    auto* announcer = form.findChild<Announcer*>();
    ASSERT_NE(announcer, nullptr);
    int shown = 0;
    for (const Told& event : listener.Of(announcer)) shown += event.type == QAccessible::ObjectShow;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(
        announcer->News().toStdString(),
        "pH 7.22, pCO2 25 mmHg, [HCO3] 10 mmol/L, [H+] 60 nmol/L. Primary Metabolic acidosis");
}

}  // namespace
}  // namespace tolvane::testing
