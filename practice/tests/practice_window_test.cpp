// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window: cases of each kind answered right and wrong, the
// acute and chronic readings apart, the edges of the number steps, the
// keyboard, the verdicts told to assistive technology, the case drawn from
// its own stream within the Options limits, the end of a case, and the
// results file.
#include "practice/practice_window.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessibleEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "dialogs/case_source_chooser.h"
#include "engine/case_bank.h"
#include "engine/interpretation.h"
#include "engine/testing/trial_status.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/accessibility.h"
#include "practice/practice_map.h"

namespace tolvane::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PracticeWindowTest : public ::testing::Test {
protected:
    PracticeWindowTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        window = std::make_unique<PracticeWindow>();
    }

    std::string Text(const char* label) const { return LabelText(*window, label); }
    QRadioButton* Choice(int index) const {
        return Child<QRadioButton>(*window, "Option" + std::to_string(index + 1));
    }
    QLineEdit* NumberField() const { return Child<QLineEdit>(*window, "numberAnswer"); }
    void Click(const char* button) const { Child<QPushButton>(*window, button)->click(); }

    // Answers the open step with the mouse: the given choice, or the number typed.
    void Choose(int index) const {
        Choice(index)->click();
        Click("checkButton");
    }
    void Type(const QString& number) const {
        NumberField()->setText(number);
        Click("checkButton");
    }
    // Answers the open step right, or wrong by the nearest wrong answer.
    void Answer(bool right) const {
        const PracticeStepKey& key = *window->OpenStep();
        if (key.IsNumber()) {
            const float offset = right ? 0.0f : 3.0f * key.tolerance;
            Type(QString::number(static_cast<double>(key.rightNumber + offset), 'f', 2));
        } else {
            const int choices = static_cast<int>(key.choices.size());
            Choose(right ? key.rightChoice : (key.rightChoice + 1) % choices);
        }
    }

    ScopedDesktopFakes fakes;
    std::unique_ptr<PracticeWindow> window;
};

TEST_F(PracticeWindowTest, ACaseOfEachKindAnsweredRightAndWrong) {
    const struct {
        const char* name;
        float pCO2;
        float HCO3;
        std::size_t steps;
        const char* kind;
    } rows[] = {
        {"simple metabolic acidosis", 28, 12, 4, "simple metabolic disorders"},
        {"metabolic acidosis, respiratory acidosis", 30, 12, 4,
         "mixed disorders with a metabolic primary"},
        {"metabolic alkalosis, respiratory alkalosis", 40, 30, 4,
         "mixed disorders with a metabolic primary"},
        {"simple respiratory acidosis", 50, 26, 6, "simple respiratory disorders"},
        {"respiratory acidosis, mixed if chronic", 60, 26, 6,
         "mixed disorders with a chronic respiratory primary"},
        {"respiratory acidosis, mixed if acute", 55, 30, 6,
         "mixed disorders with an acute respiratory primary"},
        {"respiratory acidosis, mixed both ways", 44, 20, 6,
         "mixed disorders with a respiratory primary, acute and chronic"},
        {"respiratory alkalosis, mixed if chronic", 20, 20, 6,
         "mixed disorders with a chronic respiratory primary"},
    };
    for (const bool right : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (right ? ", right" : ", wrong"));
            window = std::make_unique<PracticeWindow>();
            const BloodGasStatus status = TrialStatus(row.pCO2, row.HCO3);
            ASSERT_TRUE(window->StartCase(status));
            ASSERT_EQ(window->Session().Cases(), 0);  // nothing answered yet
            for (std::size_t step = 0; step < row.steps; ++step) {
                ASSERT_NE(window->OpenStep(), nullptr);
                EXPECT_TRUE(window->Diagnosis().empty());
                Answer(right);
                EXPECT_TRUE(Contains(Text("verdict"), right ? ": right." : ": wrong."))
                    << Text("verdict");
                EXPECT_FALSE(
                    Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().isEmpty());
            }
            EXPECT_EQ(window->OpenStep(), nullptr);
            const std::string n = std::to_string(row.steps);
            EXPECT_EQ(Text("score"), "Cases: 1, steps right: " + (right ? n : "0") + " of " + n);
            EXPECT_TRUE(Contains(Text("summary"), std::string(row.kind) + ": " +
                                                      (right ? "1" : "0") + " of 1 case right"))
                << Text("summary");
            // The diagnosis exactly as the main window's label would hold it.
            EXPECT_EQ(window->Diagnosis(),
                      InterpretStatus(status, AppState.Factors, AppState.CRLF));
        }
    }
}

TEST_F(PracticeWindowTest, TheAcuteAndTheChronicReadingAreGradedApart) {
    // pCO2 60, [HCO3] 26: as expected if acute, a metabolic acidosis besides if chronic.
    ASSERT_TRUE(window->StartCase(TrialStatus(60, 26)));
    Choose(0);   // acidosis
    Choose(0);   // respiratory
    Type("26");  // acute [HCO3]
    Type("31");  // chronic [HCO3]
    Choose(3);   // acute: metabolic acidosis, which is the chronic reading
    EXPECT_EQ(Text("verdict"),
              "Second disorder, acute: wrong. The answer is none; you gave metabolic acidosis.");
    EXPECT_TRUE(Contains(Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString(),
                         "Acute test on [HCO3]"));
    Choose(3);  // chronic: metabolic acidosis
    EXPECT_EQ(Text("verdict"),
              "Second disorder, chronic: right. You gave metabolic acidosis, the program's "
              "answer.");
    EXPECT_TRUE(Contains(Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString(),
                         "beyond -2: mixed with metabolic acidosis"));
    EXPECT_EQ(Text("score"), "Cases: 1, steps right: 5 of 6");
}

TEST_F(PracticeWindowTest, TheNumberStepsAcceptTheirToleranceToTheEdge) {
    const struct {
        const char* name;
        float pCO2;
        float HCO3;
        int choicesBefore[2];
        int numbersBefore;  // number steps answered right before the one tried
        QString typed;
        bool right;
    } rows[] = {
        {"pCO2 25.6, upper edge", 28, 12, {0, 1}, 0, QStringLiteral("26.6"), true},
        {"pCO2 25.6, lower edge", 28, 12, {0, 1}, 0, QStringLiteral("24.6"), true},
        {"pCO2 25.6, beyond", 28, 12, {0, 1}, 0, QStringLiteral("26.7"), false},
        {"pCO2 25.6, with a decimal comma", 28, 12, {0, 1}, 0, QStringLiteral("26,6"), true},
        {"acute [HCO3] 25.5, upper edge", 55, 30, {0, 0}, 0, QStringLiteral("26"), true},
        {"acute [HCO3] 25.5, beyond", 55, 30, {0, 0}, 0, QStringLiteral("26.01"), false},
        {"chronic [HCO3] 29.25, lower edge", 55, 30, {0, 0}, 1, QStringLiteral("28.75"), true},
        {"chronic [HCO3] 29.25, beyond", 55, 30, {0, 0}, 1, QStringLiteral("28.7"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window = std::make_unique<PracticeWindow>();
        ASSERT_TRUE(window->StartCase(TrialStatus(row.pCO2, row.HCO3)));
        Choose(row.choicesBefore[0]);
        Choose(row.choicesBefore[1]);
        for (int i = 0; i < row.numbersBefore; ++i) Answer(true);
        Type(row.typed);
        EXPECT_EQ(window->Session().StepsRight(), 2 + row.numbersBefore + (row.right ? 1 : 0));
    }
    // The window states the tolerance.
    EXPECT_TRUE(Contains(Text("practiceRules"), "\u00B11 mmHg for pCO2"));
    EXPECT_TRUE(Contains(Text("practiceRules"), "\u00B10.5 mmol/L for [HCO3]"));
}

TEST_F(PracticeWindowTest, TheBaseExcessIsAskedLastWhenChosen) {
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    EXPECT_EQ(window->OpenStep()->step, PracticeStep::Direction);
    Child<QAbstractButton>(*window, "askBaseExcess")->click();
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    for (int i = 0; i < 4; ++i) Answer(true);
    ASSERT_NE(window->OpenStep(), nullptr);
    EXPECT_EQ(window->OpenStep()->step, PracticeStep::StandardBaseExcess);
    EXPECT_EQ(Text("stepQuestion"),
              "Step 5 of 5: Copenhagen reading: the standard base excess (mmol/L)?");
    Type("-13");
    EXPECT_EQ(Text("verdict"),
              "Standard base excess: right. You gave -13 mmol/L; the program's is -13.60 "
              "mmol/L (\u00B11 mmol/L).");
    EXPECT_EQ(window->OpenStep(), nullptr);
    EXPECT_EQ(Text("score"), "Cases: 1, steps right: 5 of 5");
    EXPECT_EQ(Child<PracticeMap>(*window, "practiceMap")->Marks().size(), 2u);  // pCO2 only
}

TEST_F(PracticeWindowTest, NoAnswerGradesNothingAndShowingTheAnswerCountsAsWrong) {
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    Click("checkButton");
    EXPECT_EQ(Text("verdict"), "Choose an answer first.");
    EXPECT_EQ(window->Session().Steps(), 0);
    Click("showAnswerButton");
    EXPECT_EQ(Text("verdict"), "Direction: shown, counted as wrong. The answer is Acidosis.");
    Choose(1);
    Type("");
    EXPECT_EQ(Text("verdict"), "Type the expected value first.");
    Click("showAnswerButton");
    EXPECT_EQ(Text("verdict"),
              "Expected pCO2: shown, counted as wrong. The answer is 25.60 mmHg (\u00B11 mmHg).");
    EXPECT_EQ(Text("score"), "Cases: 1, steps right: 1 of 3");
}

TEST_F(PracticeWindowTest, ACaseOfUnknownStatusIsLeftOutAndSaysSo) {
    EXPECT_TRUE(Contains(Text("practiceRules"), "\"Unknown acid-base status\""));
    EXPECT_TRUE(Contains(Text("practiceRules"), "are left out of practice"));
    EXPECT_FALSE(window->StartCase(BloodGasStatus{7.4f, 39.8f, 45.0f, 27.0f}));
    EXPECT_EQ(window->OpenStep(), nullptr);
    EXPECT_TRUE(Contains(Text("stepQuestion"), "left out of practice"));
    EXPECT_FALSE(Child<QPushButton>(*window, "checkButton")->isEnabled());
}

TEST_F(PracticeWindowTest, CasesAreDrawnWithinTheOptionsFromTheWindowsOwnStream) {
    FrozenClock clock;
    SequenceRandom trialStream({0.5f});
    const ScopedCoreServices core(&clock, &trialStream);
    AppState.Options.minpCO2 = 30;
    AppState.Options.maxpCO2 = 34;
    AppState.Options.minHCO3 = 10;
    AppState.Options.maxHCO3 = 14;
    window = std::make_unique<PracticeWindow>();
    Child<QComboBox>(*window, "casesCombo")->setCurrentIndex(1);  // within the Options limits
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Click("nextCaseButton");
        ASSERT_TRUE(window->Working().has_value());
        const BloodGasStatus& s = window->Working()->status;
        EXPECT_GE(s.pCO2, 30.0f);
        EXPECT_LE(s.pCO2, 34.0f);
        EXPECT_GE(s.HCO3, 10.0f);
        EXPECT_LE(s.HCO3, 14.0f);
        EXPECT_NE(window->OpenStep(), nullptr);
    }
    // Trial's stream has not moved: Trial shows what it would have shown.
    EXPECT_EQ(trialStream.next, 0u);
    EXPECT_TRUE(trialStream.seeds.empty());
    EXPECT_EQ(AppState.Status, BloodGasStatus{});
}

// The case bank by default: a case of the kinds ticked with its
// electrolytes shown, and for a metabolic acidosis the gap, its correction
// and the delta ratio asked, graded by the electrolyte reading.
TEST_F(PracticeWindowTest, TheCaseBankByDefaultAsksTheElectrolytesOfAMetabolicAcidosis) {
    EXPECT_EQ(Child<QComboBox>(*window, "casesCombo")->currentText(),
              QString::fromLatin1(kCaseBankChoice));
    QListWidget* kinds = Child<QListWidget>(*window, "kindsList");
    for (int i = 0; i < kinds->count(); ++i) {
        kinds->item(i)->setCheckState(
            i == static_cast<int>(CaseKind::HiddenHighGapAcidosis) ? Qt::Checked : Qt::Unchecked);
    }
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        Click("nextCaseButton");
        ASSERT_TRUE(window->Working().has_value());
        EXPECT_TRUE(Contains(Text("caseValues"), "Albumin ")) << Text("caseValues");
        std::vector<PracticeStep> electrolyteSteps;
        while (const PracticeStepKey* key = window->OpenStep()) {
            if (key->step == PracticeStep::AnionGap ||
                key->step == PracticeStep::CorrectedAnionGap ||
                key->step == PracticeStep::DeltaReading) {
                electrolyteSteps.push_back(key->step);
                EXPECT_TRUE(Contains(Text("stepQuestion"), StepQuestion(key->step)));
            }
            Answer(true);
        }
        EXPECT_EQ(electrolyteSteps, (std::vector<PracticeStep>{PracticeStep::AnionGap,
                                                               PracticeStep::CorrectedAnionGap,
                                                               PracticeStep::DeltaReading}));
        // The last step's explanation is the delta ratio's line of the reading.
        EXPECT_TRUE(
            Contains(Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString(),
                     "Delta ratio = (AGc - normal gap)"));
    }
    EXPECT_EQ(window->Session().StepsRight(), window->Session().Steps());

    // No kind ticked: said, and no case.
    kinds->item(static_cast<int>(CaseKind::HiddenHighGapAcidosis))->setCheckState(Qt::Unchecked);
    Click("nextCaseButton");
    EXPECT_EQ(window->OpenStep(), nullptr);
    EXPECT_TRUE(Contains(Text("stepQuestion"), "Tick at least one kind")) << Text("stepQuestion");
}

TEST_F(PracticeWindowTest, AGapWithinOneIsRightAndTheDeltaReadingIsGraded) {
    DrawnCase drawn;
    drawn.status = TrialStatus(28, 14);
    drawn.electrolytes = DefaultElectrolytes();
    drawn.electrolytes.Na = 140;
    drawn.electrolytes.K = 4;
    drawn.electrolytes.Cl = 100;
    drawn.electrolytes.albumin = 40;
    ASSERT_TRUE(window->StartCase(drawn));
    while (window->OpenStep() && window->OpenStep()->step != PracticeStep::AnionGap) Answer(true);
    ASSERT_NE(window->OpenStep(), nullptr);
    Type(QStringLiteral("31"));  // 30 within 1
    EXPECT_TRUE(Contains(Text("verdict"), "right")) << Text("verdict");
    EXPECT_EQ(window->OpenStep()->step,
              PracticeStep::DeltaReading);  // albumin normal: no correction
    Choose(1);                              // 1.4 is a pure high-gap acidosis, the third choice
    EXPECT_TRUE(Contains(Text("verdict"), "wrong")) << Text("verdict");
    EXPECT_TRUE(Contains(Text("verdict"), "a pure high-gap acidosis")) << Text("verdict");
}

TEST_F(PracticeWindowTest, OptionsThatAdmitNoCaseAreSaid) {
    AppState.Options.MinpH = 7.60f;
    AppState.Options.MaxpH = 7.61f;
    AppState.Options.minpCO2 = 40;
    AppState.Options.maxpCO2 = 40;
    AppState.Options.minHCO3 = 24;
    AppState.Options.maxHCO3 = 24;
    Child<QComboBox>(*window, "casesCombo")->setCurrentIndex(1);  // within the Options limits
    window->NextCase();
    EXPECT_EQ(window->OpenStep(), nullptr);
    EXPECT_TRUE(Contains(Text("stepQuestion"), "admit no case")) << Text("stepQuestion");
}

TEST_F(PracticeWindowTest, EveryStepIsAnsweredFromTheKeyboard) {
    ShowActive(*window);
    ASSERT_TRUE(window->StartCase(TrialStatus(60, 26)));
    // Alt and the choice's number, then Enter on it.
    PressKey(window.get(), Qt::Key_1, Qt::AltModifier);
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window->Session().StepsRight(), 1);
    PressKey(window.get(), Qt::Key_1, Qt::AltModifier);  // respiratory
    PressKey(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    // The number field has the focus: type and press Enter.
    ASSERT_EQ(QApplication::focusWidget(), NumberField());
    QTest::keyClicks(NumberField(), QStringLiteral("26"));
    PressKey(NumberField(), Qt::Key_Return);
    QTest::keyClicks(NumberField(), QStringLiteral("31"));
    PressKey(NumberField(), Qt::Key_Return);
    // Arrow keys move among the choices; Enter answers with the one focused.
    PressKey(QApplication::focusWidget(), Qt::Key_Return);  // the first: none
    for (int i = 0; i < 3; ++i) PressKey(QApplication::focusWidget(), Qt::Key_Down);
    PressKey(QApplication::focusWidget(), Qt::Key_Return);  // metabolic acidosis
    EXPECT_EQ(window->OpenStep(), nullptr);
    EXPECT_EQ(Text("score"), "Cases: 1, steps right: 6 of 6");
    // Ctrl+N draws the next case.
    PressKey(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(window->OpenStep(), nullptr);
    EXPECT_NE(window->Working()->status, TrialStatus(60, 26));
}

TEST_F(PracticeWindowTest, TheCaseShowspCO2InTheUnitsChosen) {
    ASSERT_TRUE(window->StartCase(TrialStatus(60, 26)));
    auto* values = Child<QLabel>(*window, "caseValues");
    EXPECT_TRUE(values->text().contains(QStringLiteral("pCO2 60 mmHg    ")));
    ApplypCO2Units(PressureUnits::KPa);
    EXPECT_TRUE(values->text().contains(QStringLiteral("pCO2 8.00 kPa    ")))
        << values->text().toStdString();
    ApplypCO2Units(PressureUnits::Both);
    EXPECT_TRUE(values->text().contains(QStringLiteral("pCO2 60 mmHg (8.00 kPa)    ")));
    EXPECT_EQ(Child<QComboBox>(*window, "pCO2UnitsCombo")->currentText(),
              QStringLiteral("mmHg and kPa"));
    ApplypCO2Units(PressureUnits::MmHg);
}

TEST_F(PracticeWindowTest, TabFollowsTheStepThenTheSession) {
    EXPECT_EQ(
        KeyboardOrder(Child<QWidget>(*window, "askBaseExcess")),
        (std::vector<std::string>{
            "askBaseExcess", "Option1", "Option2", "Option3", "Option4", "Option5", "numberAnswer",
            "checkButton", "showAnswerButton", "nextCaseButton", "stepWorking", "saveResultsButton",
            "closeButton", "pCO2UnitsCombo", "casesCombo", "kindsList", "clinicalCheck"}));
}

// Every text update the verdict label sends.
std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}
void Hear(QAccessibleEvent* event) {
    if (event->type() != QAccessible::TextUpdated) return;
    if (event->object() == nullptr || event->object()->objectName() != QLatin1String("verdict"))
        return;
    Told().push_back(static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted().toStdString());
}

TEST_F(PracticeWindowTest, EachVerdictIsToldToAssistiveTechnology) {
    window->show();
    const AccessibleEventReceiver previous = SetAccessibleEventReceiver(&Hear);
    Told().clear();
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    Choose(0);
    Choose(0);
    SetAccessibleEventReceiver(previous);
    EXPECT_EQ(Told(), (std::vector<std::string>{
                          "Direction: right. You gave Acidosis, the program's answer.",
                          "Primary disorder: wrong. The answer is Metabolic; you gave "
                          "Respiratory."}));
}

TEST_F(PracticeWindowTest, TheEndShowsTheDiagnosisAndTheCaseOnTheMapWithBothAnswers) {
    window->show();
    ASSERT_TRUE(window->StartCase(TrialStatus(55, 30)));
    auto* map = Child<PracticeMap>(*window, "practiceMap");
    EXPECT_FALSE(map->isVisible());
    Choose(0);
    Choose(0);
    Type("25");                 // acute: the program's 25.5
    Click("showAnswerButton");  // chronic: no answer of the student's
    Choose(4);
    Choose(0);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->Scene().status, TrialStatus(55, 30));
    ASSERT_EQ(map->Marks().size(), 3u);
    EXPECT_EQ(map->Marks()[0].plane, QPointF(55, 25.5));
    EXPECT_FALSE(map->Marks()[0].student);
    EXPECT_EQ(map->Marks()[1].plane, QPointF(55, 25));
    EXPECT_TRUE(map->Marks()[1].student);
    EXPECT_EQ(map->Marks()[2].plane, QPointF(55, 29.25));
    EXPECT_FALSE(map->Marks()[2].student);
    EXPECT_TRUE(Contains(Text("mapLegend"),
                         "Expected [HCO3], acute: the program's 25.50 mmol/L, yours 25 mmol/L"));
    EXPECT_TRUE(Contains(Text("mapLegend"),
                         "Expected [HCO3], chronic: the program's 29.25 mmol/L, yours shown"));
    EXPECT_EQ(Text("practiceDiagnosis"),
              "The program's diagnosis:\n(I) Acute primary respiratory acidosis\nMixed with "
              "metabolic alkalosis\n\n(II) Chronic primary respiratory acidosis");
}

TEST_F(PracticeWindowTest, F1OpensThePracticePage) {
    ShowActive(*window);
    PressKey(window.get(), Qt::Key_F1);
    ASSERT_EQ(fakes.help.calls.size(), 1u);
    EXPECT_EQ(fakes.help.calls[0].topic, kPracticeHelpTopic);
    EXPECT_EQ(fakes.help.calls[0].owner, window.get());
}

class PracticeResultsTest : public PracticeWindowTest {
protected:
    std::string Path(const char* name) const {
        return dir.filePath(QLatin1String(name)).toStdString();
    }
    QTemporaryDir dir;
    StdioTextFiles files;
    ScopedCoreServices core{nullptr, nullptr, &files};
};

TEST_F(PracticeResultsTest, SavesOneRowAStepAsCsv) {
    ASSERT_TRUE(window->StartCase(TrialStatus(30, 12)));
    Choose(0);
    Choose(0);
    Type("26");
    Click("showAnswerButton");
    fakes.fileDialog.answers.push_back(Path("results.csv"));
    Click("saveResultsButton");
    EXPECT_TRUE(fakes.messages.log.empty());
    EXPECT_EQ(ReadFile(Path("results.csv")),
              "Case,pH,[H+] (nmol/L),pCO2 (mmHg),[HCO3] (mmol/L),Kind,Step,Answer,Right "
              "answer,Result\r\n"
              "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Direction,Acidosis,"
              "Acidosis,right\r\n"
              "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Primary disorder,"
              "Respiratory,Metabolic,wrong\r\n"
              "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Expected pCO2,"
              "26 mmHg,25.60 mmHg,right\r\n"
              "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Second disorder,"
              "(shown),respiratory acidosis,wrong\r\n");
    ASSERT_EQ(fakes.fileDialog.calls.size(), 1u);
    EXPECT_EQ(fakes.fileDialog.calls[0].title, "Save Results As");
    EXPECT_EQ(fakes.fileDialog.calls[0].filter, "*.csv");
}

TEST_F(PracticeResultsTest, ANamedPipeAsTheFileIsRefusedWithoutBlocking) {
    ASSERT_TRUE(window->StartCase(TrialStatus(30, 12)));
    Choose(0);
    NamedPipe pipe(Path("pipe.csv"), NamedPipe::NoReader);
    fakes.fileDialog.answers.push_back(pipe.Name());
    Click("saveResultsButton");
    EXPECT_FALSE(pipe.Rescued());
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_TRUE(Contains(fakes.messages.log[0].text, "is a named pipe, not a file."));
    EXPECT_EQ(fakes.messages.log[0].title, "Save Results As");
}

TEST_F(PracticeResultsTest, ACancelledDialogWritesNothing) {
    Click("saveResultsButton");  // the fake dialog answers with the initial name
    EXPECT_TRUE(fakes.messages.log.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("practice-results.csv"))));
}

}  // namespace
}  // namespace tolvane::testing
