// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window: a student works a case of its own step by step and
// is told after each step whether the answer was right, the right answer
// and the lines of the program's working that decide it. The case is drawn
// by the trial generator within the Options limits from a random stream of
// the window's own, so Trial's cases do not move; nothing done here touches
// the main window's status, panel or diagnosis.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "engine/case_source.h"
#include "engine/practice_session.h"
#include "engine/practice_steps.h"
#include "engine/working.h"
#include "platform/random_source.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tolvane {

class Announcer;
class CaseSourceChooser;
class ChoiceButton;
class PracticeMap;

// The help topic of the practice page.
inline constexpr int kPracticeHelpTopic = 30;

class PracticeWindow final : public QWidget {
    Q_OBJECT
public:
    // A top-level window without a parent, as the map is: no dialog of the
    // program is its ancestor, so their modality never blocks it. `random`
    // is the window's own stream; none gives a fresh one.
    explicit PracticeWindow(std::unique_ptr<RandomSource> random = nullptr);
    ~PracticeWindow() override;

    // Draws a case within the Options limits that the program can classify
    // and starts it (Ctrl+N).
    void NextCase();
    // Starts practice on this case; false, with the reason shown, when it is
    // left out of practice.
    bool StartCase(const BloodGasStatus& status);
    // The same for a case with electrolytes and a clinical line: with
    // electrolytes that read a metabolic acidosis, their steps come too.
    bool StartCase(const DrawnCase& drawn);
    // Grades the answer given at the open step (Enter).
    void Check();
    // Shows the open step's answer; the step counts as wrong.
    void ShowAnswer();
    // Asks for a file name and writes the session's results as CSV.
    void SaveResultsAs();

    const PracticeSession& Session() const { return session_; }
    const std::optional<StatusWorking>& Working() const { return working_; }
    // The open step, or nullptr when the case is done or none is open.
    const PracticeStepKey* OpenStep() const;
    // The diagnosis of a finished case as the main window's label holds it,
    // CR LF pairs and all; empty before the end.
    const std::string& Diagnosis() const { return diagnosis_; }

private:
    // No case is open; the question's place says why.
    void LeaveOutOfPractice(const QString& why);
    void OpenNextStep();
    void Grade(const std::string& answer, bool right, std::optional<double> number);
    void FinishCase();
    void ShowScore();
    // The case's values, its electrolytes and clinical line, as shown.
    QString CaseText() const;
    // Says the news through the window's announcer, as the screen reader is to hear it.
    void Announce(const char* topic, const QString& shown);
    // Puts the focus on the open step's control, moving it also when the
    // control had it already, so that the new question is heard.
    void FocusStep(QWidget* control);

    std::unique_ptr<RandomSource> random_;
    PracticeSession session_;
    std::optional<StatusWorking> working_;
    std::vector<PracticeStepKey> steps_;
    std::size_t current_ = 0;
    // The open step as asked, pCO2 in the units chosen.
    PracticeStepKey asked_;
    bool caseCounted_ = false;
    // The student's numbers of the case, by step, in mmHg and mmol/L for the map.
    std::vector<std::pair<PracticeStep, double>> numbers_;
    std::string diagnosis_;
    // The electrolytes and clinical line of the case on show; the bank's
    // word on kinds it cannot draw, said once.
    DrawnCase drawn_;
    std::string notice_;

    QLabel* caseValues_;
    QLabel* practiceRules_;
    QLabel* coefficients_;
    CaseSourceChooser* cases_;
    QCheckBox* askBaseExcess_;
    QLabel* stepQuestion_;
    QGroupBox* choiceGroup_;
    QButtonGroup* choices_;
    std::vector<ChoiceButton*> choiceButtons_;
    QLabel* numberCaption_;
    QLineEdit* numberAnswer_;
    QLabel* numberUnit_;
    QPushButton* checkButton_;
    QPushButton* showAnswerButton_;
    QPushButton* nextCaseButton_;
    QLabel* verdict_;
    QPlainTextEdit* stepWorking_;
    QLabel* caseSteps_;
    QLabel* practiceDiagnosis_;
    PracticeMap* practiceMap_;
    QLabel* mapLegend_;
    QLabel* score_;
    QLabel* summary_;
    Announcer* announcer_;
};

// Opens the one Practice window beside `owner`, or brings it forward; it
// goes when the owner does.
PracticeWindow* ShowPracticeWindow(QWidget* owner);
// The Practice window, or nullptr when it has not been opened.
PracticeWindow* ExistingPracticeWindow();

}  // namespace tolvane
