// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window's steps: each step shown and spoken, its answer checked
// and graded, and the finished case's diagnosis and marks on the map.
#include "practice/practice_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"
#include "platform/widgets/dialog_controls.h"
#include "practice/choice_button.h"
#include "practice/practice_map.h"
#include "practice/practice_texts.h"

namespace tolvane {

void PracticeWindow::OpenNextStep() {
    if (working_ && current_ < steps_.size())
        asked_ = InPressureUnits(steps_[current_], AppState.pCO2Units);
    const PracticeStepKey* key = OpenStep();
    // The choices are cleared while not exclusive: an exclusive group keeps one.
    choices_->setExclusive(false);
    for (std::size_t i = 0; i < choiceButtons_.size(); ++i) {
        ChoiceButton* button = choiceButtons_[i];
        button->setChecked(false);
        const bool offered = key != nullptr && i < key->choices.size();
        button->setVisible(offered);
        if (offered) button->setText(Text(ChoiceText(i, key->choices[i])));
    }
    choices_->setExclusive(true);
    const bool number = key != nullptr && key->IsNumber();
    numberCaption_->setVisible(number);
    numberAnswer_->setVisible(number);
    numberUnit_->setVisible(number);
    numberAnswer_->clear();
    choiceGroup_->setVisible(key != nullptr && !number);
    checkButton_->setEnabled(key != nullptr);
    showAnswerButton_->setEnabled(key != nullptr);
    if (key == nullptr) {
        if (working_) FinishCase();
        Announce("step", stepQuestion_->text());
        nextCaseButton_->setFocus();
        return;
    }
    SetLabelText(*stepQuestion_, QStringLiteral("Step %1 of %2: %3")
                                     .arg(current_ + 1)
                                     .arg(steps_.size())
                                     .arg(Text(StepQuestion(*key))));
    choiceGroup_->setAccessibleName(stepQuestion_->text());
    Announce("step", stepQuestion_->text());
    if (number) {
        SetLabelText(*numberUnit_, Text(key->unit + WithinText(*key)));
        numberAnswer_->setAccessibleName(Text(StepName(key->step) + ", " + key->unit));
        FocusStep(numberAnswer_);
    } else {
        FocusStep(choiceButtons_.front());
    }
}

void PracticeWindow::Announce(const char* topic, const QString& shown) {
    announcer_->Queue(QString::fromLatin1(topic), Text(SpokenText(shown.toStdString())));
}

void PracticeWindow::FocusStep(QWidget* control) {
    if (control->hasFocus()) control->clearFocus();
    control->setFocus(Qt::OtherFocusReason);
}

void PracticeWindow::Check() {
    const PracticeStepKey* key = OpenStep();
    if (key == nullptr) return;
    if (key->IsNumber()) {
        const std::optional<double> value = ReadNumberAnswer(numberAnswer_->text().toStdString());
        if (!value) {
            SetLabelText(*verdict_, QStringLiteral("Type the expected value first."));
            Announce("verdict", verdict_->text());
            numberAnswer_->setFocus();
            return;
        }
        Grade(NumberAnswerText(*key, *value), NumberIsRight(*key, *value), value);
        return;
    }
    // The choice shown selected, never the one that merely has the focus.
    const int choice = choices_->checkedId();
    if (choice < 0 || static_cast<std::size_t>(choice) >= key->choices.size()) {
        SetLabelText(*verdict_, QStringLiteral("Choose an answer first."));
        Announce("verdict", verdict_->text());
        return;
    }
    Grade(key->choices[static_cast<std::size_t>(choice)], ChoiceIsRight(*key, choice),
          std::nullopt);
}

void PracticeWindow::ShowAnswer() {
    if (OpenStep() == nullptr) return;
    Grade(std::string(), false, std::nullopt);
}

void PracticeWindow::Grade(const std::string& answer, bool right, std::optional<double> number) {
    const PracticeStepKey key = *OpenStep();  // as asked; the next step takes its place
    const std::string rightAnswer = RightAnswerText(key);
    // A case counts once its first step is answered: one drawn and passed
    // over is no case worked.
    if (!caseCounted_) {
        session_.BeginCase(working_->status, CaseKindOf(*working_->record),
                           static_cast<int>(steps_.size()), working_->factors,
                           PracticeCaseSource(drawn_.kind));
        caseCounted_ = true;
    }
    session_.Record(key.step, answer, rightAnswer, right, ToleranceText(key));
    if (number) numbers_.emplace_back(key.step, InRulesUnit(key, *number));

    SetLabelText(*verdict_, Text(VerdictText(key, answer, right)));
    announcer_->Queue(QStringLiteral("verdict"), Text(SpokenVerdict(key, answer, right)));

    // The steps' working as they were asked: the expected pCO2 in kPa where it was.
    std::vector<PracticeStepKey> asked = steps_;
    for (PracticeStepKey& step : asked) step = InPressureUnits(step, AppState.pCO2Units);
    stepWorking_->setPlainText(Text(StepWorkingText(asked, current_ + 1)));
    stepWorking_->moveCursor(QTextCursor::End);

    QString steps = caseSteps_->text();
    if (!steps.isEmpty()) steps += QLatin1Char('\n');
    steps += Text(CaseStepText(key, answer, right));
    SetLabelText(*caseSteps_, steps);

    ++current_;
    ShowScore();
    OpenNextStep();
}

void PracticeWindow::FinishCase() {
    const BloodGasStatus& status = working_->status;
    diagnosis_ = InterpretStatus(status, working_->factors, AppState.CRLF);
    QString shown = Text(diagnosis_);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetLabelText(*practiceDiagnosis_, QStringLiteral("The program's diagnosis:\n") + shown);
    SetLabelText(*stepQuestion_,
                 QStringLiteral("The case is done. Next case (Ctrl+N) draws another."));

    PracticeCaseMarks marked = MarkCase(steps_, status, numbers_, AppState.pCO2Units);
    const QStringList& told = marked.told;
    MapScene scene;
    scene.factors = working_->factors;
    scene.status = status;
    scene.title = QStringLiteral("The practice case");
    practiceMap_->SetCase(scene, std::move(marked.marks));
    practiceMap_->setAccessibleDescription(told.join(QStringLiteral("; ")));
    practiceMap_->show();
    mapLegend_->show();
    SetLabelText(*mapLegend_, QStringLiteral("Ring: the program's expected value; cross: "
                                             "yours.\n") +
                                  told.join(QLatin1Char('\n')));
}

void PracticeWindow::ShowScore() {
    SetLabelText(*score_, Text(session_.ScoreText()));
    const std::string summary = session_.SummaryText();
    SetLabelText(*summary_, summary.empty() ? QString() : Text("By kind of disorder:\n" + summary));
}

}  // namespace tolvane
