// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include "engine/compensation.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/trial.h"
#include "help/context_help.h"
#include "output/replacing_file.h"
#include "platform/accessibility.h"
#include "platform/button_keys.h"
#include "platform/core_services.h"
#include "platform/desktop_services.h"
#include "platform/dialog_owner.h"
#include "platform/file_name_dialog.h"
#include "platform/message_boxes.h"
#include "platform/random_source.h"
#include "platform/text_files.h"
#include "platform/window_placement.h"
#include "practice/choice_button.h"
#include "practice/practice_map.h"

namespace tolvane {

namespace {

constexpr const char* kSaveTitle = "Save Results As";
constexpr const char* kSuggestedName = "practice-results.csv";
constexpr const char* kResultsFilter = "*.csv";
// Draws in a row that may be left out before the window gives up: only
// coefficients far from their defaults make many cases unclassifiable.
constexpr int kMaxPracticeDraws = 200;
// The most choices a step offers.
constexpr std::size_t kMaxChoices = std::size(kSecondDisorderChoices);
// A seed of the window's own stream, unlike the program's: the stream is
// reseeded from the clock at every draw, as Trial's is.
constexpr std::uint64_t kPracticeStreamState = 0x2545f4914f6cdd1dULL;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString CaseValuesText(const BloodGasStatus& s) { return Text(PracticeCaseValuesText(s)); }

QString RulesText() {
    return Text(
        "Expected values are accepted within \u00B1" + FormatGeneral(kpCO2Tolerance) +
        " mmHg for pCO2 and \u00B1" + FormatGeneral(kHCO3Tolerance) +
        " mmol/L for [HCO3] (the standard base excess within \u00B1" +
        FormatGeneral(kSbeTolerance) +
        " mmol/L), with the coefficients of the compensation table in force. "
        "Cases the program cannot classify (\"" +
        std::string(kUnknownStatusText) +
        "\": pH exactly 7.40 outside the normal point, or an expected bicarbonate of zero) are "
        "left out of practice, as is the rare case whose two hypotheses fit equally well.");
}

// Mnemonics by number, so that choices with the same first letters
// ("Respiratory acidosis", "Respiratory alkalosis") each have their own key.
QString ChoiceText(std::size_t index, const std::string& choice) {
    return QStringLiteral("&%1 %2").arg(index + 1).arg(Text(choice));
}

std::optional<double> ParseNumber(QString text) {
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok) return std::nullopt;
    return value;
}

// Where a number step's expected value lies on the plane.
QPointF PlanePoint(const PracticeStepKey& key, const BloodGasStatus& s, double value) {
    if (key.step == PracticeStep::ExpectedpCO2) return {value, static_cast<double>(s.HCO3)};
    return {static_cast<double>(s.pCO2), value};
}

QString MarkLabel(PracticeStep step) {
    if (step == PracticeStep::ExpectedHCO3Acute) return QStringLiteral("acute");
    if (step == PracticeStep::ExpectedHCO3Chronic) return QStringLiteral("chronic");
    return {};
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new EnterPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* AddLabel(QWidget* parent, const char* name, bool wrap = true) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

PracticeWindow::PracticeWindow(std::unique_ptr<RandomSource> random)
    : random_(random ? std::move(random)
                     : std::make_unique<MixingRandomSource>(kPracticeStreamState)),
      caseValues_(AddLabel(this, "caseValues", false)),
      rules_(AddLabel(this, "practiceRules")),
      askBaseExcess_(new QCheckBox(this)),
      stepQuestion_(AddLabel(this, "stepQuestion")),
      choices_(new QButtonGroup(this)),
      numberCaption_(AddLabel(this, "numberCaption", false)),
      numberAnswer_(new QLineEdit(this)),
      unit_(AddLabel(this, "numberUnit", false)),
      check_(AddButton(this, "checkButton", "&Check")),
      showAnswer_(AddButton(this, "showAnswerButton", "Show the &answer")),
      nextCase_(AddButton(this, "nextCaseButton", "&Next case")),
      verdict_(AddLabel(this, "verdict")),
      stepWorking_(new QPlainTextEdit(this)),
      caseSteps_(AddLabel(this, "caseSteps")),
      diagnosisLabel_(AddLabel(this, "practiceDiagnosis", false)),
      map_(new PracticeMap(this)),
      mapLegend_(AddLabel(this, "mapLegend")),
      score_(AddLabel(this, "score", false)),
      summary_(AddLabel(this, "summary")) {
    setObjectName(QStringLiteral("Practice"));
    setWindowTitle(QStringLiteral("Practice"));

    QFont bold = caseValues_->font();
    bold.setBold(true);
    caseValues_->setFont(bold);
    stepQuestion_->setFont(bold);
    NameControl(caseValues_, "Practice case", "The four values of the case to interpret");
    SetLabelText(*rules_, RulesText());
    NameControl(stepQuestion_, "Step");
    NameControl(verdict_, "Verdict", "Whether the last answer was right, and the right answer");
    NameControl(caseSteps_, "Steps of the case");
    NameControl(diagnosisLabel_, "Diagnosis", "The program's diagnosis of the practice case");
    NameControl(mapLegend_, "Map marks");
    NameControl(score_, "Score");
    NameControl(summary_, "Summary by kind of disorder");

    askBaseExcess_->setObjectName(QStringLiteral("askBaseExcess"));
    askBaseExcess_->setText(
        QStringLiteral("Ask for the standard &base excess too (Copenhagen reading, from the next "
                       "case)"));

    auto* choiceBox = new QVBoxLayout;
    for (std::size_t i = 0; i < kMaxChoices; ++i) {
        auto* button = new ChoiceButton(this);
        button->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        choices_->addButton(button, static_cast<int>(i));
        connect(button, &ChoiceButton::EnterPressed, this, &PracticeWindow::Check);
        choiceButtons_.push_back(button);
        choiceBox->addWidget(button);
    }

    numberCaption_->setText(QStringLiteral("&Value:"));
    numberCaption_->setBuddy(numberAnswer_);
    numberAnswer_->setObjectName(QStringLiteral("numberAnswer"));
    numberAnswer_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,4}([.,][0-9]{0,3})?")), numberAnswer_));
    NameControl(numberAnswer_, "Expected value", "Type the expected value and press Enter");
    connect(numberAnswer_, &QLineEdit::returnPressed, this, &PracticeWindow::Check);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberCaption_);
    numberRow->addWidget(numberAnswer_);
    numberRow->addWidget(unit_);
    numberRow->addStretch(1);

    connect(check_, &QPushButton::clicked, this, &PracticeWindow::Check);
    connect(showAnswer_, &QPushButton::clicked, this, &PracticeWindow::ShowAnswer);
    connect(nextCase_, &QPushButton::clicked, this, &PracticeWindow::NextCase);
    auto* stepButtons = new QHBoxLayout;
    stepButtons->addWidget(check_);
    stepButtons->addWidget(showAnswer_);
    stepButtons->addWidget(nextCase_);
    stepButtons->addStretch(1);

    stepWorking_->setObjectName(QStringLiteral("stepWorking"));
    stepWorking_->setReadOnly(true);
    stepWorking_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    stepWorking_->setPlaceholderText(
        QStringLiteral("The lines of the program's working that decide each step show here."));
    stepWorking_->setMinimumHeight(60);
    stepWorking_->setMaximumHeight(120);
    NameControl(stepWorking_, "Working of the step",
                "The lines of the program's working that decide the last step");

    auto* caseEnd = new QHBoxLayout;
    auto* diagnosisColumn = new QVBoxLayout;
    diagnosisColumn->addWidget(caseSteps_);
    diagnosisColumn->addWidget(diagnosisLabel_);
    diagnosisColumn->addStretch(1);
    caseEnd->addLayout(diagnosisColumn, 2);
    auto* mapColumn = new QVBoxLayout;
    mapColumn->addWidget(map_, 1);
    mapColumn->addWidget(mapLegend_);
    caseEnd->addLayout(mapColumn, 3);

    auto* saveResults = AddButton(this, "saveResultsButton", "&Save Results As...");
    auto* close = AddButton(this, "closeButton", "C&lose");
    connect(saveResults, &QPushButton::clicked, this, &PracticeWindow::SaveResultsAs);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* sessionButtons = new QHBoxLayout;
    sessionButtons->addWidget(score_, 1);
    sessionButtons->addWidget(saveResults);
    sessionButtons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(caseValues_);
    layout->addWidget(rules_);
    layout->addWidget(askBaseExcess_);
    layout->addWidget(stepQuestion_);
    layout->addLayout(choiceBox);
    layout->addLayout(numberRow);
    layout->addLayout(stepButtons);
    layout->addWidget(verdict_);
    layout->addWidget(stepWorking_);
    layout->addLayout(caseEnd, 1);
    layout->addLayout(sessionButtons);
    layout->addWidget(summary_);

    // Tab goes through the step in the order it is answered, then the session.
    std::vector<QWidget*> order{askBaseExcess_};
    order.insert(order.end(), choiceButtons_.begin(), choiceButtons_.end());
    order.insert(order.end(),
                 {numberAnswer_, check_, showAnswer_, nextCase_, stepWorking_, saveResults, close});
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    auto* next = new QAction(QStringLiteral("Next case"), this);
    next->setObjectName(QStringLiteral("nextCaseAction"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    next->setShortcutContext(Qt::WindowShortcut);
    connect(next, &QAction::triggered, this, &PracticeWindow::NextCase);
    auto* save = new QAction(QStringLiteral("Save Results As..."), this);
    save->setObjectName(QStringLiteral("saveResultsAction"));
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, &PracticeWindow::SaveResultsAs);
    auto* closeAction = new QAction(QStringLiteral("Close"), this);
    closeAction->setObjectName(QStringLiteral("practiceCloseAction"));
    closeAction->setShortcut(QKeySequence::Close);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addActions({next, save, closeAction});
    InstallContextHelp(this, kPracticeHelpTopic);

    resize(900, 860);
    ShowScore();
    NextCase();
}

PracticeWindow::~PracticeWindow() = default;

const PracticeStepKey* PracticeWindow::OpenStep() const {
    return working_ && current_ < steps_.size() ? &steps_[current_] : nullptr;
}

void PracticeWindow::NextCase() {
    BloodGasStatus status;
    for (int draw = 0; draw < kMaxPracticeDraws; ++draw) {
        if (!NewTrial(status, AppState.Options, *Core().clock, *random_)) {
            working_.reset();
            steps_.clear();
            SetLabelText(*stepQuestion_,
                         QStringLiteral("The Options limits admit no case: widen them in the "
                                        "Options window, then press Next case."));
            OpenNextStep();
            return;
        }
        if (PracticeSteps(WorkOutStatus(status, AppState.Factors))) {
            StartCase(status);
            return;
        }
    }
    working_.reset();
    steps_.clear();
    SetLabelText(*stepQuestion_,
                 QStringLiteral("No case within the Options limits could be classified with the "
                                "coefficients in force; change them, then press Next case."));
    OpenNextStep();
}

bool PracticeWindow::StartCase(const BloodGasStatus& status) {
    StatusWorking working = WorkOutStatus(status, AppState.Factors);
    std::optional<std::vector<PracticeStepKey>> steps = PracticeSteps(working);
    SetLabelText(*caseValues_, CaseValuesText(status));
    SetLabelText(*verdict_, QString());
    SetLabelText(*caseSteps_, QString());
    SetLabelText(*diagnosisLabel_, QString());
    SetLabelText(*mapLegend_, QString());
    stepWorking_->clear();
    map_->hide();
    diagnosis_.clear();
    numbers_.clear();
    current_ = 0;
    if (!steps) {
        working_.reset();
        steps_.clear();
        SetLabelText(*stepQuestion_,
                     Text("This case is left out of practice: the program reads it as \"" +
                          std::string(kUnknownStatusText) + "\"."));
        OpenNextStep();
        return false;
    }
    if (askBaseExcess_->isChecked()) {
        if (std::optional<PracticeStepKey> sbe = BaseExcessStep(working)) steps->push_back(*sbe);
    }
    working_ = std::move(working);
    steps_ = std::move(*steps);
    caseCounted_ = false;
    OpenNextStep();
    return true;
}

void PracticeWindow::OpenNextStep() {
    const PracticeStepKey* key = OpenStep();
    // The choices are cleared while not exclusive: an exclusive group keeps one.
    choices_->setExclusive(false);
    for (std::size_t i = 0; i < choiceButtons_.size(); ++i) {
        ChoiceButton* button = choiceButtons_[i];
        button->setChecked(false);
        const bool offered = key != nullptr && i < key->choices.size();
        button->setVisible(offered);
        if (offered) button->setText(ChoiceText(i, key->choices[i]));
    }
    choices_->setExclusive(true);
    const bool number = key != nullptr && key->IsNumber();
    numberCaption_->setVisible(number);
    numberAnswer_->setVisible(number);
    unit_->setVisible(number);
    numberAnswer_->clear();
    check_->setEnabled(key != nullptr);
    showAnswer_->setEnabled(key != nullptr);
    if (key == nullptr) {
        if (working_) FinishCase();
        nextCase_->setFocus();
        return;
    }
    SetLabelText(*stepQuestion_, QStringLiteral("Step %1 of %2: %3")
                                     .arg(current_ + 1)
                                     .arg(steps_.size())
                                     .arg(Text(StepQuestion(key->step))));
    if (number) {
        SetLabelText(*unit_, Text(key->unit + " (\u00B1" + FormatGeneral(key->tolerance) + " " +
                                  key->unit + ")"));
        numberAnswer_->setFocus();
    } else {
        choiceButtons_.front()->setFocus();
    }
}

void PracticeWindow::Check() {
    const PracticeStepKey* key = OpenStep();
    if (key == nullptr) return;
    if (key->IsNumber()) {
        const std::optional<double> value = ParseNumber(numberAnswer_->text());
        if (!value) {
            SetLabelText(*verdict_, QStringLiteral("Type the expected value first."));
            numberAnswer_->setFocus();
            return;
        }
        Grade(NumberAnswerText(*key, *value), NumberIsRight(*key, *value), value);
        return;
    }
    const int choice = choices_->checkedId();
    if (choice < 0) {
        SetLabelText(*verdict_, QStringLiteral("Choose an answer first."));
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
    const PracticeStepKey& key = steps_[current_];
    const std::string rightAnswer = RightAnswerText(key);
    // A case counts once its first step is answered: one drawn and passed
    // over is no case worked.
    if (!caseCounted_) {
        session_.BeginCase(working_->status, CaseKindOf(*working_->record),
                           static_cast<int>(steps_.size()));
        caseCounted_ = true;
    }
    session_.Record(key.step, answer, rightAnswer, right);
    if (number) numbers_.emplace_back(key.step, *number);

    SetLabelText(*verdict_, Text(StepVerdictText(key, answer, right)));

    std::string lines;
    for (const std::string& line : key.workingLines) lines += (lines.empty() ? "" : "\n") + line;
    stepWorking_->setPlainText(Text(lines));

    QString steps = caseSteps_->text();
    if (!steps.isEmpty()) steps += QLatin1Char('\n');
    steps += Text(StepRecordText(key, answer, right));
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
    SetLabelText(*diagnosisLabel_, QStringLiteral("The program's diagnosis:\n") + shown);
    SetLabelText(*stepQuestion_,
                 QStringLiteral("The case is done. Next case (Ctrl+N) draws another."));

    std::vector<PracticeMapMark> marks;
    QStringList told;
    for (const PracticeStepKey& key : steps_) {
        // The base excess is no point of the plane.
        if (!key.IsNumber() || key.step == PracticeStep::StandardBaseExcess) continue;
        marks.push_back({PlanePoint(key, status, key.rightNumber), false, MarkLabel(key.step)});
        QString yours = QStringLiteral("shown");
        for (const auto& [step, value] : numbers_) {
            if (step != key.step) continue;
            marks.push_back({PlanePoint(key, status, value), true, QString()});
            yours = Text(NumberAnswerText(key, value));
        }
        told << Text(StepName(key.step) + ": the program's " + RightAnswerText(key) + ", yours ") +
                    yours;
    }
    MapScene scene;
    scene.factors = working_->factors;
    scene.status = status;
    scene.title = QStringLiteral("The practice case");
    map_->SetCase(scene, std::move(marks));
    map_->setAccessibleDescription(told.join(QStringLiteral("; ")));
    map_->show();
    SetLabelText(*mapLegend_, QStringLiteral("Ring: the program's expected value; cross: "
                                             "yours.\n") +
                                  told.join(QLatin1Char('\n')));
}

void PracticeWindow::ShowScore() {
    SetLabelText(*score_, Text(session_.ScoreText()));
    const std::string summary = session_.SummaryText();
    SetLabelText(*summary_, summary.empty() ? QString() : Text("By kind of disorder:\n" + summary));
}

void PracticeWindow::SaveResultsAs() {
    const DialogOwnerScope owner(this);  // the window's own dialog and box
    const std::string chosen =
        Desktop().fileDialog->AskOpen(kSaveTitle, kSuggestedName, kResultsFilter);
    if (chosen == kSuggestedName) return;  // cancelled
    try {
        WriteReplacingFile(*Core().files, chosen, session_.ResultsCsv());
    } catch (const FileError& error) {
        Desktop().messages->Information(error.what(), kSaveTitle);
    }
}

// ---------------------------------------------------------------------------

namespace {

QPointer<PracticeWindow>& ThePracticeWindow() {
    static QPointer<PracticeWindow> window;
    return window;
}

}  // namespace

PracticeWindow* ShowPracticeWindow(QWidget* owner) {
    QPointer<PracticeWindow>& window = ThePracticeWindow();
    if (!window) {
        window = new PracticeWindow();
        if (owner != nullptr) {
            // Without a parent it would outlive the main window.
            QObject::connect(owner, &QObject::destroyed, window.data(),
                             [practice = window.data()] { delete practice; });
            MoveBeside(window, owner->window());
        }
    }
    window->show();
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
    return window;
}

PracticeWindow* ExistingPracticeWindow() { return ThePracticeWindow(); }

}  // namespace tolvane
