// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window: its controls, the drawing of a case and the results
// file; its steps are shown and graded in practice_window_steps.cpp.
#include "practice/practice_window.h"

#include <initializer_list>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTextCursor>

#include "dialogs/case_source_chooser.h"
#include "electrolytes/electrolytes_window.h"
#include "electrolytes/pco2_units_box.h"
#include "engine/interpretation.h"
#include "gui/save_file_as.h"
#include "gui/state_signals.h"
#include "help/context_help.h"
#include "platform/core_services.h"
#include "platform/random_source.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/announcer.h"
#include "platform/widgets/button_keys.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/window_actions.h"
#include "platform/widgets/window_placement.h"
#include "practice/choice_button.h"
#include "practice/practice_map.h"
#include "practice/practice_texts.h"

namespace tolvane {

namespace {

constexpr const char* kSaveTitle = "Save Results As";
constexpr const char* kSuggestedName = "practice-results.csv";
constexpr const char* kResultsFilter = "*.csv";
// The most choices a step offers.
constexpr std::size_t kMaxChoices = std::size(kSecondDisorderChoices);
// A seed of the window's own stream, unlike the program's: the stream is
// reseeded from the clock at every draw, as Trial's is.
constexpr std::uint64_t kPracticeStreamState = 0x2545f4914f6cdd1dULL;

// A row of controls, with the room left over at its end.
QHBoxLayout* RowOf(std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout;
    for (QWidget* control : controls) row->addWidget(control);
    row->addStretch(1);
    return row;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new EnterPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A label of plain text; with a spoken name, that and the description are
// what assistive technology tells of it.
QLabel* AddLabel(QWidget* parent, const char* name, bool wrap = true, const char* spoken = nullptr,
                 const char* description = nullptr) {
    auto* label = new QLabel(parent);
    if (spoken != nullptr) NameControl(label, spoken, description);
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
      caseValues_(AddLabel(this, "caseValues", false, "Practice case",
                           "The four values of the case to interpret")),
      practiceRules_(AddLabel(this, "practiceRules")),
      coefficients_(AddLabel(this, "coefficients", true, "Coefficients in force")),
      cases_(new CaseSourceChooser(this)),
      askBaseExcess_(new QCheckBox(this)),
      stepQuestion_(AddLabel(this, "stepQuestion", true, "Step")),
      choiceGroup_(new QGroupBox(this)),
      choices_(new QButtonGroup(this)),
      numberCaption_(AddLabel(this, "numberCaption", false)),
      numberAnswer_(new QLineEdit(this)),
      numberUnit_(AddLabel(this, "numberUnit", false)),
      checkButton_(AddButton(this, "checkButton", "&Check")),
      showAnswerButton_(AddButton(this, "showAnswerButton", "Show the &answer")),
      nextCaseButton_(AddButton(this, "nextCaseButton", "&Next case")),
      verdict_(AddLabel(this, "verdict", true, "Verdict",
                        "Whether the last answer was right, and the right answer")),
      stepWorking_(new QPlainTextEdit(this)),
      caseSteps_(AddLabel(this, "caseSteps", true, "Steps of the case")),
      practiceDiagnosis_(AddLabel(this, "practiceDiagnosis", false, "Diagnosis",
                                  "The program's diagnosis of the practice case")),
      practiceMap_(new PracticeMap(this)),
      mapLegend_(AddLabel(this, "mapLegend", true, "Map marks")),
      score_(AddLabel(this, "score", false, "Score")),
      summary_(AddLabel(this, "summary", true, "Summary by kind of disorder")),
      announcer_(new Announcer(this, "practiceAnnouncer")) {
    setObjectName(QStringLiteral("Practice"));
    setWindowTitle(QStringLiteral("Practice"));

    QFont bold = caseValues_->font();
    bold.setBold(true);
    caseValues_->setFont(bold);
    stepQuestion_->setFont(bold);
    SetLabelText(*practiceRules_, Text(RulesText(AppState.pCO2Units)));

    askBaseExcess_->setObjectName(QStringLiteral("askBaseExcess"));
    askBaseExcess_->setText(
        QStringLiteral("Ask for the standard &base excess too (Copenhagen reading, from the next "
                       "case)"));

    // The choices are a group named by the question, which a screen reader
    // says as the focus enters it.
    choiceGroup_->setObjectName(QStringLiteral("choiceGroup"));
    choiceGroup_->setFlat(true);
    auto* choiceBox = new QVBoxLayout(choiceGroup_);
    choiceBox->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < kMaxChoices; ++i) {
        auto* button = new ChoiceButton(choiceGroup_);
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
    numberUnit_->setBuddy(numberAnswer_);  // the field's unit, told with it

    connect(checkButton_, &QPushButton::clicked, this, &PracticeWindow::Check);
    connect(showAnswerButton_, &QPushButton::clicked, this, &PracticeWindow::ShowAnswer);
    connect(nextCaseButton_, &QPushButton::clicked, this, &PracticeWindow::NextCase);

    stepWorking_->setObjectName(QStringLiteral("stepWorking"));
    stepWorking_->setReadOnly(true);
    stepWorking_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    stepWorking_->setPlaceholderText(
        QStringLiteral("The lines of the program's working that decide the steps answered show "
                       "here."));
    stepWorking_->setMinimumHeight(48);
    stepWorking_->setMaximumHeight(120);
    NameControl(stepWorking_, "Working of the step",
                "The lines of the program's working that decide the steps answered");

    // The working beside the map rather than above it, so that the end of a
    // case fits a short screen; while the map is hidden the column is the
    // page's width.
    auto* caseEnd = new QHBoxLayout;
    auto* diagnosisColumn = new QVBoxLayout;
    diagnosisColumn->addWidget(stepWorking_);
    auto* stepsAndDiagnosis = new QHBoxLayout;
    stepsAndDiagnosis->addWidget(caseSteps_, 1);
    stepsAndDiagnosis->addWidget(practiceDiagnosis_);
    diagnosisColumn->addLayout(stepsAndDiagnosis);
    diagnosisColumn->addStretch(1);
    caseEnd->addLayout(diagnosisColumn, 2);
    auto* mapColumn = new QVBoxLayout;
    mapColumn->addWidget(practiceMap_, 1);
    mapColumn->addWidget(mapLegend_);
    caseEnd->addLayout(mapColumn, 3);

    auto* saveResultsButton = AddButton(this, "saveResultsButton", "&Save Results As...");
    auto* closeButton = AddButton(this, "closeButton", "C&lose");
    connect(saveResultsButton, &QPushButton::clicked, this, &PracticeWindow::SaveResultsAs);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* sessionButtons = new QHBoxLayout;
    sessionButtons->addWidget(score_, 1);
    sessionButtons->addWidget(saveResultsButton);
    sessionButtons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // pCO2 in mmHg, kPa or both, as the Electrolytes window shows it too.
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(caseValues_, 1);
    auto* unitsLabel = new QLabel(QStringLiteral("pCO2 in:"), this);
    unitsLabel->setObjectName(QStringLiteral("pCO2UnitsLabel"));
    QComboBox* units = NewpCO2UnitsBox(this);
    unitsLabel->setBuddy(units);
    caseRow->addWidget(unitsLabel);
    caseRow->addWidget(units);
    connect(&StateChangeSignals(), &StateSignals::ElectrolytesChanged, this, [this] {
        SetLabelText(*practiceRules_, Text(RulesText(AppState.pCO2Units)));
        if (working_) SetLabelText(*caseValues_, CaseText());
        // The open step asked again in the units chosen.
        const PracticeStepKey* open = OpenStep();
        if (open && InPressureUnits(steps_[current_], AppState.pCO2Units).unit != open->unit)
            OpenNextStep();
    });
    layout->addLayout(caseRow);
    // The source of the cases beside the rules: the end of a case, with its
    // steps, diagnosis and map, then fits a short screen without a page to scroll.
    auto* settings = new QHBoxLayout;
    auto* rulesColumn = new QVBoxLayout;
    rulesColumn->addWidget(practiceRules_);
    rulesColumn->addWidget(coefficients_);
    rulesColumn->addWidget(askBaseExcess_);
    rulesColumn->addStretch(1);
    settings->addLayout(rulesColumn, 1);
    settings->addWidget(cases_);
    layout->addLayout(settings);
    layout->addWidget(stepQuestion_);
    layout->addWidget(choiceGroup_);
    layout->addLayout(RowOf({numberCaption_, numberAnswer_, numberUnit_}));
    layout->addLayout(RowOf({checkButton_, showAnswerButton_, nextCaseButton_}));
    layout->addWidget(verdict_);
    layout->addLayout(caseEnd, 1);
    layout->addLayout(sessionButtons);
    layout->addWidget(summary_);

    // Tab goes through the step in the order it is answered, then the session.
    std::vector<QWidget*> order{askBaseExcess_};
    order.insert(order.end(), choiceButtons_.begin(), choiceButtons_.end());
    order.insert(order.end(), {numberAnswer_, checkButton_, showAnswerButton_, nextCaseButton_,
                               stepWorking_, saveResultsButton, closeButton, units});
    for (QWidget* control : cases_->Controls()) order.push_back(control);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    AddWindowAction(this, "nextCaseAction", QStringLiteral("Next case"),
                    {QKeySequence(Qt::CTRL | Qt::Key_N)}, [this] { NextCase(); });
    AddWindowAction(this, "saveResultsAction", QStringLiteral("Save Results As..."),
                    {QKeySequence::Save}, [this] { SaveResultsAs(); });
    AddWindowAction(this, "practiceCloseAction", QStringLiteral("Close"), CloseKeys(),
                    [this] { close(); });
    // The Electrolytes window of the practice case, a bank case's electrolytes in it.
    AddWindowAction(this, "electrolytesAction", QStringLiteral("Electrolytes"),
                    {QKeySequence(Qt::CTRL | Qt::Key_G)},
                    [this] { ShowElectrolytesWindow(this, drawn_.status, drawn_.electrolytes); });
    InstallContextHelp(this, kPracticeHelpTopic);

    resize(900, 860);
    ShowScore();
    NextCase();
}

PracticeWindow::~PracticeWindow() = default;

const PracticeStepKey* PracticeWindow::OpenStep() const {
    return working_ && current_ < steps_.size() ? &asked_ : nullptr;
}

void PracticeWindow::NextCase() {
    const CaseSourceChoice choice = cases_->Choice();
    if (choice.origin == CaseOrigin::Bank) {
        std::string notice;
        const std::optional<DrawnCase> drawn =
            choice.mix.Empty()
                ? std::nullopt
                : DrawBankCase(choice, AppState.Factors, WithoutMeasurements(AppState.Electrolytes),
                               *random_, notice);
        if (drawn) {
            StartCase(*drawn);
            // Kinds the bank leaves out are said once, not with every case.
            if (notice != notice_ && !notice.empty()) SetLabelText(*verdict_, Text(notice));
            notice_ = notice;
            return;
        }
        working_.reset();
        steps_.clear();
        SetLabelText(*stepQuestion_,
                     choice.mix.Empty()
                         ? QStringLiteral("Tick at least one kind of case, then press Next case.")
                         : Text(notice + " Tick other kinds, then press Next case."));
        OpenNextStep();
        return;
    }
    BloodGasStatus status;
    const PracticeDraw drawn =
        DrawPracticeCase(status, AppState.Options, AppState.Factors, *Core().clock, *random_);
    if (drawn == PracticeDraw::Drawn) {
        StartCase(status);
        return;
    }
    LeaveOutOfPractice(Text(NoCaseText(drawn)));
}

void PracticeWindow::LeaveOutOfPractice(const QString& why) {
    working_.reset();
    steps_.clear();
    SetLabelText(*stepQuestion_, why);
    OpenNextStep();
}

bool PracticeWindow::StartCase(const BloodGasStatus& status) {
    DrawnCase drawn;
    drawn.status = status;
    drawn.electrolytes = WithoutMeasurements(AppState.Electrolytes);
    return StartCase(drawn);
}

QString PracticeWindow::CaseText() const {
    QString text = Text(CaseValuesText(drawn_.status));
    QStringList electrolytes;
    for (const ShownElectrolyte& shown : ShownElectrolytes(drawn_.electrolytes))
        electrolytes << Text(shown.name + " " + shown.value);
    if (!electrolytes.isEmpty())
        text += QLatin1Char('\n') + electrolytes.join(QStringLiteral("    "));
    if (!drawn_.clinical.empty()) text += QLatin1Char('\n') + Text(std::string(drawn_.clinical));
    return text;
}

bool PracticeWindow::StartCase(const DrawnCase& drawn) {
    const BloodGasStatus& status = drawn.status;
    drawn_ = drawn;
    if (ElectrolytesWindow* shown = ExistingElectrolytesWindow(); shown && shown->Follows(this))
        shown->FollowCase(this, drawn_.status, drawn_.electrolytes);
    StatusWorking working = WorkOutStatus(status, AppState.Factors);
    std::optional<std::vector<PracticeStepKey>> steps = PracticeSteps(working);
    SetLabelText(*caseValues_, CaseText());
    Announce("case", caseValues_->text());
    SetLabelText(*coefficients_, Text(CoefficientsInForceText(working.factors)));
    SetLabelText(*verdict_, QString());
    SetLabelText(*caseSteps_, QString());
    SetLabelText(*practiceDiagnosis_, QString());
    SetLabelText(*mapLegend_, QString());
    stepWorking_->clear();
    practiceMap_->hide();
    mapLegend_->hide();
    diagnosis_.clear();
    numbers_.clear();
    current_ = 0;
    if (!steps) {
        LeaveOutOfPractice(Text(LeftOutText()));
        return false;
    }
    for (PracticeStepKey& key : ElectrolyteSteps(working, drawn.electrolytes))
        steps->push_back(std::move(key));
    if (askBaseExcess_->isChecked()) {
        if (std::optional<PracticeStepKey> sbe = BaseExcessStep(working)) steps->push_back(*sbe);
    }
    working_ = std::move(working);
    steps_ = std::move(*steps);
    caseCounted_ = false;
    OpenNextStep();
    return true;
}

void PracticeWindow::SaveResultsAs() {
    SaveFileAs(this, kSaveTitle, kSuggestedName, kResultsFilter,
               [this](const std::string&) { return session_.ResultsCsv(); });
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
            DeleteWithOwner(window, owner);
            MoveBeside(window, owner->window());
        }
    }
    BringForward(window);
    return window;
}

PracticeWindow* ExistingPracticeWindow() { return ThePracticeWindow(); }

}  // namespace tolvane
