// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window: cases of each kind answered right and wrong, the
// acute and chronic readings apart, the edges of the number steps, the
// keyboard, the verdicts told to assistive technology, the case drawn from
// its own stream within the Options limits, the end of a case, and the
// results file.
#include "practice/practice_window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessibleEvent>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "dialogs/case_source_chooser.h"
#include "electrolytes/electrolytes_window.h"
#include "engine/case_bank.h"
#include "engine/electrolytes.h"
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
    Choose(1);   // acute: metabolic acidosis, which is the chronic reading
    EXPECT_EQ(Text("verdict"),
              "Second disorder, acute: wrong. The answer is none; you gave metabolic acidosis.");
    EXPECT_TRUE(Contains(Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString(),
                         "Acute test on [HCO3]"));
    Choose(1);  // chronic: metabolic acidosis
    EXPECT_EQ(Text("verdict"),
              "Second disorder, chronic: right. You gave metabolic acidosis, the program's "
              "answer.");
    EXPECT_TRUE(Contains(Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString(),
                         "beyond -2: mixed with metabolic acidosis"));
    EXPECT_EQ(Text("score"), "Cases: 1, steps right: 5 of 6");
}

TEST_F(PracticeWindowTest, TheWorkingShowsTheStepsAnsweredAndNoneToCome) {
    // pCO2 28, [HCO3] 12: the expected pCO2 is 25.60 mmHg.
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    const auto working = [this] {
        return Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString();
    };
    Choose(0);  // acidosis
    Choose(1);  // metabolic
    EXPECT_TRUE(Contains(working(), "pH 7.25 is below 7.40")) << working();
    EXPECT_TRUE(Contains(working(), "the primary disorder is metabolic")) << working();
    EXPECT_FALSE(Contains(working(), "25.60")) << working();
    Type("26");
    EXPECT_TRUE(Contains(working(), "= 25.60 mmHg")) << working();
    EXPECT_FALSE(Contains(working(), "Test on pCO2")) << working();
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

// A bank-like case: a high-gap acidosis with its electrolytes.
DrawnCase HighGapCase() {
    DrawnCase drawn;
    drawn.status = TrialStatus(28, 14);
    drawn.electrolytes = DefaultElectrolytes();
    drawn.electrolytes.Na = 140;
    drawn.electrolytes.K = 4;
    drawn.electrolytes.Cl = 100;
    drawn.electrolytes.albumin = 40;
    return drawn;
}

TEST_F(PracticeWindowTest, TheElectrolytesWindowFromPracticeShowsPracticesCase) {
    AppState.Electrolytes = DefaultElectrolytes();
    ShowStatus(TrialStatus(40, 24));
    ASSERT_TRUE(window->StartCase(HighGapCase()));
    ShowActive(*window);
    PressKey(window.get(), Qt::Key_G, Qt::ControlModifier);
    QPointer<ElectrolytesWindow> shown = ExistingElectrolytesWindow();
    ASSERT_NE(shown, nullptr);
    const auto box = [&](const char* name) { return Child<QDoubleSpinBox>(*shown, name); };
    const auto reading = [&] {
        return Child<QPlainTextEdit>(*shown, "readingText")->toPlainText().toStdString();
    };
    EXPECT_TRUE(Contains(LabelText(*shown, "caseText"), "pCO2 28 mmHg, [HCO3] 14"))
        << LabelText(*shown, "caseText");
    EXPECT_EQ(box("spin_na")->value(), 140.0);
    EXPECT_EQ(box("spin_k")->value(), 4.0);
    EXPECT_EQ(box("spin_cl")->value(), 100.0);
    EXPECT_EQ(box("spin_albumin")->value(), 40.0);
    EXPECT_TRUE(Contains(reading(), "= 140 + 4 - (100 + 14) = 30 mmol/L")) << reading();
    // The practice case's electrolytes are not the main window's.
    EXPECT_TRUE(std::isnan(AppState.Electrolytes.Na));

    // The main window's next case leaves it; Practice's next case is followed.
    ShowStatus(TrialStatus(50, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Contains(LabelText(*shown, "caseText"), "pCO2 28 mmHg"));
    ASSERT_TRUE(window->StartCase(TrialStatus(60, 26)));
    EXPECT_TRUE(Contains(LabelText(*shown, "caseText"), "pCO2 60 mmHg, [HCO3] 26"));
    // A case within the Options limits has no electrolytes until they are typed.
    EXPECT_EQ(box("spin_na")->text(), QStringLiteral("not entered"));
    EXPECT_EQ(box("spin_albumin")->text(), QStringLiteral("not entered"));
    box("spin_na")->setValue(138);
    box("spin_gap_limit")->setValue(18);
    EXPECT_EQ(box("spin_na")->value(), 138.0);
    EXPECT_TRUE(std::isnan(AppState.Electrolytes.Na));
    EXPECT_EQ(AppState.Electrolytes.gapLimit, 18.0f);  // the run's normal values are one

    // Opened from the main window it shows the main window's case again.
    QWidget mainWindow;
    EXPECT_EQ(ShowElectrolytesWindow(&mainWindow), shown);
    EXPECT_TRUE(Contains(LabelText(*shown, "caseText"), "pCO2 50 mmHg, [HCO3] 30"));
    EXPECT_EQ(box("spin_na")->text(), QStringLiteral("not entered"));
    ASSERT_TRUE(window->StartCase(HighGapCase()));
    EXPECT_TRUE(Contains(LabelText(*shown, "caseText"), "pCO2 50 mmHg"));
    AppState.Electrolytes = DefaultElectrolytes();
}

// The values a case shows, by name ("Na", "[HCO3]"), read off the case's label.
std::map<std::string, double> ShownValues(const std::string& text) {
    std::map<std::string, double> values;
    const QRegularExpression value(QStringLiteral("(pCO2|\\[HCO3\\]|Na|K|Cl|Albumin) ([0-9.]+) "));
    for (const QRegularExpressionMatch& m : value.globalMatch(QString::fromStdString(text + " ")))
        values[m.captured(1).toStdString()] = m.captured(2).toDouble();
    return values;
}

// Every electrolyte step of a bank case is what a student works out from the
// values the case shows and the question gives: the gap from the shown Na,
// K, Cl and [HCO3], the correction from the shown albumin where it is low,
// and the delta ratio's band from either gap where it is not.
TEST_F(PracticeWindowTest, ABankCasesElectrolyteStepsAreWhatItsShownValuesGive) {
    const ElectrolyteValues normals = DefaultElectrolytes();
    int acidoses = 0;
    int corrected = 0;
    for (int n = 0; n < 250; ++n) {
        Click("nextCaseButton");
        ASSERT_TRUE(window->Working().has_value());
        const std::string text = Text("caseValues");
        SCOPED_TRACE(text);
        std::map<std::string, double> shown = ShownValues(text);
        ASSERT_TRUE(shown.count("Na") && shown.count("K") && shown.count("Cl"));
        const double HCO3 = shown.at("[HCO3]");
        EXPECT_EQ(HCO3, static_cast<double>(window->Working()->status.HCO3));
        const double gap = shown.at("Na") + shown.at("K") - (shown.at("Cl") + HCO3);
        const bool albuminShown = shown.count("Albumin") != 0;
        const double correctedGap =
            albuminShown ? gap + 0.25 * (normals.normalAlbumin - shown.at("Albumin")) : gap;
        const bool low = albuminShown && shown.at("Albumin") < normals.normalAlbumin - 5;
        std::vector<PracticeStep> asked;
        while (const PracticeStepKey* key = window->OpenStep()) {
            switch (key->step) {
                case PracticeStep::AnionGap:
                    EXPECT_NEAR(key->rightNumber, gap, 1e-4);
                    break;
                case PracticeStep::CorrectedAnionGap:
                    EXPECT_NEAR(key->rightNumber, correctedGap, 1e-4);
                    // The run's normal values, which the case does not show, are given.
                    EXPECT_TRUE(Contains(Text("stepQuestion"), "Normal albumin 40 g/L."));
                    break;
                case PracticeStep::DeltaReading:
                    EXPECT_TRUE(Contains(Text("stepQuestion"), "Normal gap 16 mmol/L with K."))
                        << Text("stepQuestion");
                    for (double used : {correctedGap, low ? correctedGap : gap}) {
                        const double ratio = (used - normals.normalGapWithK) / (24 - HCO3);
                        EXPECT_EQ(key->choices.at(static_cast<std::size_t>(key->rightChoice)),
                                  DeltaBandOf(ratio).text)
                            << "delta ratio " << ratio
                            << (used == gap ? " of the measured gap" : " of the corrected gap")
                            << " gap " << gap << " corrected " << correctedGap;
                    }
                    break;
                default:
                    break;
            }
            asked.push_back(key->step);
            Answer(true);
        }
        const auto has = [&](PracticeStep step) { return std::ranges::count(asked, step) == 1; };
        const bool acidosis = has(PracticeStep::AnionGap);
        acidoses += acidosis;
        corrected += has(PracticeStep::CorrectedAnionGap);
        EXPECT_EQ(has(PracticeStep::CorrectedAnionGap), acidosis && low);
        EXPECT_EQ(has(PracticeStep::DeltaReading), acidosis && HCO3 < 24);
    }
    // The draw reached both kinds of step.
    EXPECT_GT(acidoses, 20);
    EXPECT_GT(corrected, 5);
}

TEST_F(PracticeWindowTest, AGapWithinOneIsRightAndTheDeltaReadingIsGraded) {
    ASSERT_TRUE(window->StartCase(HighGapCase()));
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
    // Alt and the choice's number, then Enter at once.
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
    // Space selects the focused choice, the arrow keys move the selection;
    // Enter answers with the one selected.
    PressKey(QApplication::focusWidget(), Qt::Key_Space);  // none
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    PressKey(QApplication::focusWidget(), Qt::Key_Space);
    PressKey(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(Choice(1)->isChecked());  // metabolic acidosis
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window->OpenStep(), nullptr);
    EXPECT_EQ(Text("score"), "Cases: 1, steps right: 6 of 6");
    // Ctrl+N draws the next case.
    PressKey(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(window->OpenStep(), nullptr);
    EXPECT_NE(window->Working()->status, TrialStatus(60, 26));
}

TEST_F(PracticeWindowTest, EnterGradesOnlyTheChoiceShownSelectedAndOnce) {
    ShowActive(*window);
    ASSERT_TRUE(window->StartCase(TrialStatus(60, 26)));
    // Nothing selected: the focused first choice is not taken for an answer.
    ASSERT_EQ(QApplication::focusWidget(), Choice(0));
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Text("verdict"), "Choose an answer first.");
    EXPECT_EQ(window->Session().Steps(), 0);
    // Alt+2 selects the second at once, and Enter right after grades it.
    PressKey(window.get(), Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(Choice(1)->isChecked());
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(window->Session().Steps(), 1);
    EXPECT_EQ(window->Session().Results().back().answer, "Alkalosis");
    // The selection shown is graded, wherever the focus is.
    Choice(1)->setChecked(true);  // metabolic
    Choice(0)->setFocus();
    PressKey(Choice(0), Qt::Key_Return);
    EXPECT_EQ(window->Session().Results().back().answer, "Metabolic");
    // A metabolic reading is off the case's own path; the acute and chronic
    // [HCO3] come after a respiratory answer only. This case: 60 / 26 is
    // respiratory, so the next step is the acute [HCO3].
    ASSERT_TRUE(window->OpenStep()->IsNumber());
    QTest::keyClicks(NumberField(), QStringLiteral("26"));
    PressKey(NumberField(), Qt::Key_Return);
    QTest::keyClicks(NumberField(), QStringLiteral("31"));
    PressKey(NumberField(), Qt::Key_Return);
    // A second Enter after the number answers no choice step unasked.
    const int steps = window->Session().Steps();
    PressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window->Session().Steps(), steps);
    EXPECT_EQ(Text("verdict"), "Choose an answer first.");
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

TEST_F(PracticeWindowTest, ThepHShowsTheDigitThatDecidesItsSide) {
    ASSERT_TRUE(window->StartCase(TrialStatus(40, 24)));  // pH 7.3961
    EXPECT_TRUE(Contains(Text("caseValues"), "pH 7.396    ")) << Text("caseValues");
    EXPECT_TRUE(Contains(Text("stepQuestion"), "splits at pH 7.40")) << Text("stepQuestion");
    EXPECT_TRUE(Choice(2)->isHidden());  // no "Normal" off 7.40
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    EXPECT_TRUE(Contains(Text("caseValues"), "pH 7.25    ")) << Text("caseValues");
}

TEST_F(PracticeWindowTest, TheCoefficientsInForceAreShownAndWrittenWithTheResults) {
    AppState.Factors.metal = 0.7f;  // a table set off the textbook's 0.8
    ASSERT_TRUE(window->StartCase(TrialStatus(48, 34)));
    EXPECT_TRUE(Contains(Text("coefficients"), "Metabolic alkalosis 0.7,")) << Text("coefficients");
    Answer(true);
    const std::string csv = window->Session().ResultsCsv();
    EXPECT_TRUE(Contains(csv, "metac 1.2; metal 0.7; resaac 0.1")) << csv;
    EXPECT_TRUE(Contains(csv, ",\"Options limits, as Trial\"\r\n")) << csv;
    SetDefaultFactors();
}

TEST_F(PracticeWindowTest, EscAndEveryStandardCloseKeyCloseTheWindow) {
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W),
          QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        SCOPED_TRACE(key.toString().toStdString());
        window = std::make_unique<PracticeWindow>();
        ShowActive(*window);
        ASSERT_TRUE(window->isVisible());
        PressKey(
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(),
            key[0].key(), key[0].keyboardModifiers());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(PracticeWindowTest, WithKPaTheExpectedpCO2IsAskedGradedAndExplainedInKPa) {
    ApplypCO2Units(PressureUnits::KPa);
    EXPECT_TRUE(Contains(Text("practiceRules"), "\u00B10.13 kPa (1 mmHg) for pCO2"))
        << Text("practiceRules");
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));  // expected pCO2 25.6 mmHg, 3.41 kPa
    Choose(0);
    Choose(1);
    EXPECT_TRUE(Contains(Text("stepQuestion"), "Expected pCO2 for the metabolic primary (kPa)?"))
        << Text("stepQuestion");
    EXPECT_EQ(Text("numberUnit"), "kPa (\u00B10.13 kPa)");
    // Both units ask in mmHg, the rules' unit; kPa again asks in kPa.
    ApplypCO2Units(PressureUnits::Both);
    EXPECT_EQ(Text("numberUnit"), "mmHg (\u00B11 mmHg)");
    ApplypCO2Units(PressureUnits::KPa);
    Type(QStringLiteral("3,53"));
    EXPECT_EQ(
        Text("verdict"),
        "Expected pCO2: right. You gave 3.53 kPa; the program's is 3.41 kPa (\u00B10.13 kPa).");
    EXPECT_TRUE(Child<QPlainTextEdit>(*window, "stepWorking")
                    ->toPlainText()
                    .contains(QStringLiteral(
                        "expected pCO2 = 40 - 1.2 x (24 - 12) = 25.60 mmHg = 3.41 kPa")))
        << Child<QPlainTextEdit>(*window, "stepWorking")->toPlainText().toStdString();
    Choose(0);
    // The student's cross is at 3.53 kPa = 26.48 mmHg on the plane, told in kPa.
    auto* map = Child<PracticeMap>(*window, "practiceMap");
    ASSERT_EQ(map->Marks().size(), 2u);
    EXPECT_NEAR(map->Marks()[1].plane.x(), 3.53 * 7.50062, 1e-3);
    EXPECT_TRUE(
        Contains(Text("mapLegend"), "Expected pCO2: the program's 3.41 kPa, yours 3.53 kPa"))
        << Text("mapLegend");
    EXPECT_TRUE(Contains(window->Session().ResultsCsv(), ",Expected pCO2,3.53 kPa,3.41 kPa,right"))
        << window->Session().ResultsCsv();

    // A step beyond the converted tolerance is wrong, and mmHg asks in mmHg again.
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    Choose(0);
    Choose(1);
    Type(QStringLiteral("3.55"));
    EXPECT_TRUE(Contains(Text("verdict"), "Expected pCO2: wrong. The answer is 3.41 kPa"))
        << Text("verdict");
    ApplypCO2Units(PressureUnits::MmHg);
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    Choose(0);
    Choose(1);
    EXPECT_TRUE(Contains(Text("stepQuestion"), "(mmHg)?"));
    Type(QStringLiteral("26.6"));
    EXPECT_EQ(
        Text("verdict"),
        "Expected pCO2: right. You gave 26.6 mmHg; the program's is 25.60 mmHg (\u00B11 mmHg).");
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

// The names of the practice announcer's notifications that became showing:
// what a screen reader speaks.
std::vector<std::string>& Spoken() {
    static std::vector<std::string> spoken;
    return spoken;
}
void HearAnnouncer(QAccessibleEvent* event) {
    if (event->type() != QAccessible::ObjectShow || event->object() == nullptr) return;
    if (event->object()->objectName() != QLatin1String("practiceAnnouncer")) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    ASSERT_EQ(iface->role(), QAccessible::Notification);
    Spoken().push_back(iface->text(QAccessible::Name).toStdString());
}

void BackInTheEventLoop() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST_F(PracticeWindowTest, TheCaseEachQuestionAndEachVerdictWithItsLineAreSpokenOnce) {
    ShowActive(*window);
    BackInTheEventLoop();
    const AccessibleEventReceiver previous = SetAccessibleEventReceiver(&HearAnnouncer);
    Spoken().clear();
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    BackInTheEventLoop();
    Choose(0);
    BackInTheEventLoop();
    Choose(1);
    BackInTheEventLoop();
    Click("checkButton");  // the number not typed
    BackInTheEventLoop();
    SetAccessibleEventReceiver(previous);
    ASSERT_EQ(Spoken().size(), 4u);
    EXPECT_EQ(Spoken()[0],
              "pH 7.25, [H+] 56 nmol/L, pCO2 28 mmHg, [HCO3] 12 mmol/L. Step 1 of 4: Acidosis or "
              "alkalosis? The program splits at pH 7.40: below it an acidosis, above it an "
              "alkalosis; normal only at pH 7.40 exactly, so normal is not a choice here");
    EXPECT_EQ(Spoken()[1],
              "Direction: right. You gave Acidosis, the program's answer. pH 7.25 is below "
              "7.40: the acidosis rules. Step 2 of 4: Which is the primary disorder?");
    EXPECT_EQ(Spoken()[2],
              "Primary disorder: right. You gave Metabolic, the program's answer. Dm = Hm - 40 = "
              "11.41, Dr = Hr - 40 = -10.53: Dm is larger: the primary disorder is metabolic. "
              "Step 3 of 4: Expected pCO2 for the metabolic primary (mmHg)?");
    EXPECT_EQ(Spoken()[3], "Type the expected value first");
}

TEST_F(PracticeWindowTest, TheChoicesAreAGroupNamedByTheQuestionAndTheFieldByItsValue) {
    ShowActive(*window);
    ASSERT_TRUE(window->StartCase(TrialStatus(28, 12)));
    auto* group = Child<QWidget>(*window, "choiceGroup");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(group);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), Child<QLabel>(*window, "stepQuestion")->text());
    EXPECT_EQ(Choice(0)->parentWidget(), group);
    Choose(0);
    // The focus moves on to the next step's first choice, also from that choice itself.
    EXPECT_EQ(QApplication::focusWidget(), Choice(0));
    EXPECT_TRUE(Contains(iface->text(QAccessible::Name).toStdString(), "primary disorder"));
    Choose(1);
    EXPECT_EQ(QApplication::focusWidget(), NumberField());
    EXPECT_TRUE(group->isHidden());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(NumberField());
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Expected pCO2, mmHg"));
    // The unit is one of the field's labels.
    bool unitLabels = false;
    for (const auto& [other, relation] : field->relations(QAccessible::Label))
        unitLabels = unitLabels || other->object()->objectName() == QLatin1String("numberUnit");
    EXPECT_TRUE(unitLabels);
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
    Choose(2);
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

// The end of a case, with the map, the steps and the working, fits a
// 1280 x 1024 screen at 144 DPI (853 x 682 of the program's pixels) with a
// window manager's frame: no page to scroll, so the layout's least height is what counts.
TEST(PracticeWindowRoom, TheEndOfACaseFitsA144DpiScreenWithItsFrame) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    // The toolkit's fonts at 144 DPI, one and a half times their size, for this test only.
    struct LargeFont {
        QFont font = QApplication::font();
        LargeFont() {
            QFont large = font;
            large.setPointSizeF(font.pointSizeF() * 1.5);
            QApplication::setFont(large);
        }
        ~LargeFont() { QApplication::setFont(font); }
    } largeFont;
    PracticeWindow window;
    window.show();
    ASSERT_TRUE(window.StartCase(TrialStatus(55, 30)));
    while (window.OpenStep() != nullptr) Child<QPushButton>(window, "showAnswerButton")->click();
    ASSERT_TRUE(Child<PracticeMap>(window, "practiceMap")->isVisible());
    const int available = 682;  // 1024 / 1.5
    const int frame = 20 + 5;   // the title bar and the bottom edge
    EXPECT_LE(window.minimumSizeHint().height(), available - frame);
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
    const std::string graded =
        ",metac 1.2; metal 0.8; resaac 0.1; rescac 0.35; resaal 0.2; rescal 0.5,"
        "\"Options limits, as Trial\"\r\n";
    EXPECT_EQ(ReadFile(Path("results.csv")),
              "Case,pH,[H+] (nmol/L),pCO2 (mmHg),[HCO3] (mmol/L),Kind,Step,Answer,Right "
              "answer,Result,Tolerance (either way),Coefficients,Cases from\r\n"
              "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Direction,Acidosis,"
              "Acidosis,right," +
                  graded +
                  "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Primary disorder,"
                  "Respiratory,Metabolic,wrong," +
                  graded +
                  "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Expected pCO2,"
                  "26 mmHg,25.60 mmHg,right,1 mmHg" +
                  graded +
                  "1,7.220,60.3,30,12,mixed disorders with a metabolic primary,Second disorder,"
                  "(shown),respiratory acidosis,wrong," +
                  graded);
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
