// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's controls, start-up and commands.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/testing/state_printers.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/diagnosis_label.h"
#include "mainwin/tests/form1_fixture.h"
#include "mainwin/user_panel.h"
#include "output/exam_files.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/twips.h"

namespace tolvane::testing {
namespace {

constexpr const char* kNormal = "Normal acid base balance";
// pCO2 60 and HCO3 26, then pCO2 25 and HCO3 10, under the default limits.
const std::vector<float> kTwoCases{0.3571f, 0.1678f, 0.1071f, 0.0604f};
constexpr const char* kCase1Diagnosis =
    "(I) Acute primary respiratory acidosis\r\n\r\n(II) Chronic primary respiratory "
    "acidosis\r\nMixed with metabolic acidosis";
constexpr const char* kStartupReport =
    "Acid-Base Status Report\r\npH = 7.4\r\n[H+] = 40 nmol/L\r\n[HCO3] = 24. mmol/L\r\n"
    "pCO2 = 40. mmHg\r\n\r\nAnalysis Report\r\nNormal acid base balance";

// Moves a scale of the Input window by name, as the user would.
FakeToolkit::Handler MoveInputScale(const char* name, int position) {
    return [name, position](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), QStringLiteral("Form2"));
        auto* bar = dialog.findChild<QScrollBar*>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr);
        bar->setValue(position);
        dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    };
}

using Form1Layout = Form1Test;

TEST_F(Form1Layout, ControlsHaveTheirTextsPlacesAndSizes) {
    struct Row {
        const char* name;
        const char* text;
        int left, top, width, height;
    };
    const Row rows[] = {
        {"Label8", "Acid-Base Status", 120, 1680, 2535, 1935},
        {"Label2", "pH", 360, 2160, 255, 255},
        {"lblpH", "7.4", 1200, 2160, 615, 255},
        {"Label1", "pCO2", 360, 2520, 495, 255},
        {"lblpCO2", "40", 1200, 2520, 615, 255},
        {"Label5", "mmHg", 1800, 2520, 495, 255},
        {"Label3", "[HCO3]", 360, 2880, 615, 255},
        {"lblHCO3", "24", 1200, 2880, 615, 255},
        {"Label6", "mmol/L", 1800, 2880, 735, 255},
        {"Label4", "[H+]", 360, 3240, 375, 255},
        {"lblH", "40", 1200, 3240, 615, 255},
        {"Label7", "nmol/L", 1800, 3240, 615, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* label = form->findChild<QLabel*>(QString::fromLatin1(row.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), row.text);
        ExpectPlaced(label, row.left, row.top, row.width, row.height);
    }
    EXPECT_EQ(form->findChild<QWidget*>("Label8")->geometry(), TwipsRect(120, 1680, 2535, 1935));
    EXPECT_EQ(form->findChild<QWidget*>("Frame1")->geometry(), TwipsRect(4680, 960, 3855, 4455));
    EXPECT_EQ(form->findChild<QWidget*>("Toolbar1")->geometry(), TwipsRect(0, 0, 8625, 840));
    EXPECT_EQ(form->findChild<QWidget*>("StatusBar1")->geometry(),
              TwipsRect(0, 5850 - 330, 8625, 330));
    EXPECT_EQ(form->findChild<QWidget*>("diaglbl")->pos(), QPoint(Twips(120), Twips(3720)));
}

TEST_F(Form1Layout, NoTextOrIndicatorIsClipped) {
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
        // The toolbar's buttons keep their uniform size; their size hint
        // counts margins that the caption does not need.
        if (qobject_cast<QToolButton*>(control)) continue;
        if (control->parentWidget() != form.get() && !qobject_cast<QAbstractButton*>(control))
            continue;  // the status bar's own labels follow its layout
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_GE(control->width(), control->sizeHint().width());
        EXPECT_GE(control->height(), control->sizeHint().height());
    }
}

TEST_F(Form1Layout, WindowIsFixedWithoutMinimiseOrMaximise) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tolvane"));
    EXPECT_EQ(form->size(), QSize(Twips(8625), Twips(5850)));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->pos(), QPoint(Twips(525), Twips(705)));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->font().bold());
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 8.25);
}

TEST_F(Form1Layout, StatusBoxAndDiagnosisHaveTheirLook) {
    const auto* box = form->findChild<QLabel*>("Label8");
    EXPECT_TRUE(box->font().bold());
    EXPECT_TRUE(box->font().italic());
    EXPECT_TRUE(box->font().underline());
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 12.0);
    EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_EQ(box->frameShape(), QFrame::Box);
    EXPECT_FALSE(box->autoFillBackground());
    EXPECT_EQ(box->alignment(), Qt::AlignHCenter | Qt::AlignTop);

    const auto* diag = form->findChild<QLabel*>("diaglbl");
    EXPECT_TRUE(diag->font().bold());
    EXPECT_DOUBLE_EQ(diag->font().pointSizeF(), 9.75);
    EXPECT_EQ(diag->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    const auto* frame1 = Child<UserPanel>(*form, "Frame1");
    EXPECT_EQ(frame1->title(), QStringLiteral("User Intrepretation"));
    EXPECT_EQ(frame1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The red is the panel's caption only.
    EXPECT_NE(frame1->Frame(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_NE(frame1->Option(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(Form1Layout, ToolbarButtonsStandInOneRowWithKeysAndTips) {
    const char* captions[] = {"Trial", "Input",   "Interpret", "Validate", "Print", "Copy",
                              "About", "Options", "Q & A",     "Table",    "Exit"};
    const char* keys[] = {"Trial", "Input",   "Interpret", "Validate", "Print", "Copy",
                          "Help",  "Options", "QA100",     "Table",    "Exit"};
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        QToolButton* button = Child<CommandToolbar>(*form, "Toolbar1")->Button(n);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->property("caption").toString().toStdString(), captions[n - 1]);
        EXPECT_EQ(button->text().replace("&&", "&").toStdString(), captions[n - 1]);
        EXPECT_EQ(button->objectName().toStdString(), keys[n - 1]);
        EXPECT_EQ(button->property("key").toString().toStdString(), keys[n - 1]);
        EXPECT_EQ(button->toolTip().toStdString(), kToolbarButtons[n - 1].tooltip);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->x(), Twips((n - 1) * 780));
        EXPECT_EQ(button->size(), QSize(Twips(780), Twips(690)));
    }
    EXPECT_EQ(Child<CommandToolbar>(*form, "Toolbar1")->Button(12), nullptr);
    EXPECT_EQ(Child<StatusBar>(*form, "StatusBar1")->Panel(1)->width(), Twips(1440));
}

TEST_F(Form1Test, DiagnosisKeepsItsCrLfAndShowsOneBreakForEach) {
    SequenceRandom random(kTwoCases);
    ScopedCoreServices core(nullptr, &random);
    ASSERT_TRUE(form->TrialCommand());
    form->InterpretCommand();
    EXPECT_EQ(form->DiagnosisText(), kCase1Diagnosis);
    const auto* diag = form->findChild<QLabel*>("diaglbl");
    EXPECT_EQ(diag->text(), QString::fromLatin1(kCase1Diagnosis).replace("\r\n", "\n"));
    // Sized to the text: as wide as its longest line, four lines high, from its corner.
    const QFontMetrics metrics(diag->font());
    EXPECT_GE(diag->width(), metrics.horizontalAdvance(
                                 QStringLiteral("(II) Chronic primary respiratory acidosis")));
    EXPECT_GE(diag->height(), 4 * metrics.height());
    EXPECT_LT(diag->height(), 5 * metrics.height());
    EXPECT_EQ(diag->pos(), QPoint(Twips(120), Twips(3720)));
}

TEST_F(Form1Test, LoadSetsFactorsBeforeTheSplashAndTheRestAfter) {
    AppState.Factors.metac = 1.9f;
    AppState.Options.Exams = 10;
    AppState.Status.H = 60.0f;
    AppState.CRLF.clear();
    bool splashShown = false;
    fakes.toolkit.handlers.push_back([&](QDialog& dialog) {
        splashShown = true;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("InitFrm"));
        EXPECT_EQ(AppState.Factors.metac, 1.2f);
        EXPECT_EQ(fakes.toolkit.pointerLog, std::vector<bool>{true});
        EXPECT_EQ(AppState.Options.Exams, 10);
        EXPECT_EQ(AppState.Status.H, 60.0f);
        EXPECT_TRUE(AppState.CRLF.empty());
    });
    form->Load();
    EXPECT_TRUE(splashShown);
    EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{"InitFrm"});
    EXPECT_EQ(fakes.toolkit.pointerLog, (std::vector<bool>{true, false}));
    EXPECT_EQ(AppState.Options.Exams, 100);
    EXPECT_EQ(AppState.Status.H, 40.0f);
    EXPECT_EQ(AppState.CRLF, "\r\n");
    const auto* diag = form->findChild<QLabel*>("diaglbl");
    EXPECT_TRUE(diag->autoFillBackground());
    EXPECT_EQ(diag->palette().color(QPalette::Window), form->palette().color(QPalette::Window));
}

TEST_F(Form1Test, StartupShowsDefaultsAndInterpretsAsNormal) {
    form->Load();
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "24", "40"}));
    EXPECT_EQ(LabelText("diaglbl"), "");
    EXPECT_EQ(form->DiagnosisText(), "");
    EXPECT_EQ(Child<StatusBar>(*form, "StatusBar1")->Panel(1)->Text().toStdString(), "F1 for help");
    EXPECT_EQ(Hint(), "");
    EXPECT_FALSE(HintPictureShown());
    EXPECT_EQ(form->LastHintButton(), 0);
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(), kNormal);
    EXPECT_TRUE(fakes.messages.log.empty());
}

TEST_F(Form1Test, TrialShowsTheCaseAndInterpretGivesItsDiagnosis) {
    SequenceRandom random(kTwoCases);
    ScopedCoreServices core(nullptr, &random);
    form->Toolbar1_ButtonClick("Trial");
    EXPECT_EQ(AppState.Status.pCO2, 60.0f);
    EXPECT_EQ(AppState.Status.HCO3, 26.0f);
    // pH with "#.##", the others with "###".
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.25", "60", "26", "56"}));
    EXPECT_EQ(form->DiagnosisText(), "");
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(), kCase1Diagnosis);

    // The next case empties the diagnosis and resets the panel.
    UserPanel* panel = Child<UserPanel>(*form, "Frame1");
    panel->Check(3)->setChecked(true);
    panel->Check(1)->setChecked(true);
    form->Toolbar1_ButtonClick("Trial");
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.22", "25", "10", "60"}));
    EXPECT_EQ(form->DiagnosisText(), "");
    EXPECT_EQ(LabelText("diaglbl"), "");
    EXPECT_FALSE(panel->Check(3)->isChecked());
    EXPECT_FALSE(panel->Check(1)->isChecked());
    EXPECT_FALSE(panel->Frame(5)->isVisibleTo(panel));
    EXPECT_FALSE(panel->Frame(3)->isVisibleTo(panel));
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(), "Primary Metabolic acidosis");
}

TEST_F(Form1Test, TrialWithNoFittingCaseSaysWhatToChangeAndChangesNothing) {
    form->InterpretCommand();
    Child<UserPanel>(*form, "Frame1")->Check(3)->setChecked(true);
    AppState.Options.MinpH = 7.40f;
    AppState.Options.MaxpH = 7.40f;
    form->Toolbar1_ButtonClick("Trial");
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    const MessageRecord& box = fakes.messages.log[0];
    EXPECT_EQ(box.kind, MessageRecord::Information);
    EXPECT_EQ(box.title, "No trial case possible");
    EXPECT_NE(box.text.find("Options"), std::string::npos);
    EXPECT_NE(box.text.find("pCO2 or HCO3 limits"), std::string::npos);
    EXPECT_NE(box.text.find("pH limits"), std::string::npos);
    EXPECT_EQ(AppState.Status, (BloodGasStatus{7.4f, 40.0f, 40.0f, 24.0f}));
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "24", "40"}));
    EXPECT_EQ(form->DiagnosisText(), kNormal);
    EXPECT_TRUE(Child<UserPanel>(*form, "Frame1")->Check(3)->isChecked());
    EXPECT_TRUE(Child<UserPanel>(*form, "Frame1")
                    ->Frame(5)
                    ->isVisibleTo(Child<UserPanel>(*form, "Frame1")));
    EXPECT_FALSE(form->TrialCommand());
}

TEST_F(Form1Test, InputClosedUnchangedRefreshesAndEmptiesTheDiagnosis) {
    form->InterpretCommand();
    Child<UserPanel>(*form, "Frame1")->Check(3)->setChecked(true);
    // A status the labels do not show yet; the Input window keeps it as it is.
    AppState.Status.pCO2 = 41.0f;
    form->Toolbar1_ButtonClick("Input");
    EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{"Form2"});
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "41", "24", "40"}));
    EXPECT_EQ(form->DiagnosisText(), "");
    EXPECT_TRUE(Child<UserPanel>(*form, "Frame1")->Check(3)->isChecked());
}

TEST_F(Form1Test, InputRefreshesThePHWithTwoIntegerDigits) {
    fakes.toolkit.handlers.push_back(MoveInputScale("hsbpH", 741));
    form->InputCommand();
    EXPECT_EQ(AppState.Status.pH, 7.41f);
    EXPECT_EQ(LabelText("lblpH"), FormatPattern(AppState.Status.pH, "##.##"));
    EXPECT_EQ(LabelText("lblpH"), "7.41");
    EXPECT_EQ(LabelText("lblH"), "39");
}

// A trial case at pCO2 40 and HCO3 24 holds pH 7.396, which the pH scale
// shows at its opening position 7.40. Opening the window sends no change, so
// the exact pH survives Input and OK and is still an acidosis; a step there
// and back sets exactly 7.40, the normal point.
TEST_F(Form1Test, InputKeepsATrialPHThatRoundsToTheScalesOpeningPosition) {
    struct Row {
        const char* name;
        FakeToolkit::Handler handler;
        float pH;
        const char* diagnosis;
    };
    const float trialPH = static_cast<float>(PHFromH(ExpectedH(40, 24)));
    const Row rows[] = {
        {"OK at once", [](QDialog& dialog) { dialog.findChild<QPushButton*>("Command1")->click(); },
         trialPH, "Primary Metabolic acidosis"},
        {"a step up and back",
         [](QDialog& dialog) {
             auto* bar = dialog.findChild<QScrollBar*>("hsbpH");
             bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
             dialog.findChild<QPushButton*>("Command1")->click();
         },
         7.4f, kNormal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetDefaultOptionsAndStatus();
        AppState.Options.minpCO2 = AppState.Options.maxpCO2 = 40;
        AppState.Options.minHCO3 = AppState.Options.maxHCO3 = 24;
        SequenceRandom random(kTwoCases);
        ScopedCoreServices core(nullptr, &random);
        ASSERT_TRUE(form->TrialCommand());
        ASSERT_LT(AppState.Status.pH, 7.4f);
        ASSERT_EQ(LabelText("lblpH"), "7.4");

        fakes.toolkit.handlers.push_back(row.handler);
        form->InputCommand();
        EXPECT_EQ(AppState.Status.pH, row.pH);
        EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "24", "40"}));
        form->InterpretCommand();
        EXPECT_EQ(form->DiagnosisText(), row.diagnosis);
    }
}

TEST_F(Form1Test, InterpretOnAnInconsistentStatusKeepsTheDiagnosis) {
    const std::string message =
        "Parameters inconsistent!\r\nAt least one is incorrect:\r\n[H+]=24 * pCO2 / "
        "[HCO3]\r\n60 <> 24 * 40 / 24\r\n\r\nDo you want to re-enter Parameters ?";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        SetDefaultOptionsAndStatus();
        fakes.messages.log.clear();
        fakes.toolkit.shown.clear();
        form->InterpretCommand();
        ASSERT_EQ(form->DiagnosisText(), kNormal);
        AppState.Status.H = 60.0f;
        fakes.messages.answers.push_back(yes);
        form->Toolbar1_ButtonClick("Interpret");
        ASSERT_EQ(fakes.messages.log.size(), 1u);
        EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::YesNo);
        EXPECT_EQ(fakes.messages.log[0].text, message);
        EXPECT_EQ(fakes.messages.log[0].title, "Invalid Parameters input !");
        EXPECT_EQ(form->DiagnosisText(), kNormal);
        EXPECT_EQ(fakes.toolkit.shown.size(), yes ? 1u : 0u);
    }
}

TEST_F(Form1Test, ReentryShowsTheCorrectedValuesAndStillEndsTheCommand) {
    form->InterpretCommand();
    AppState.Status.H = 60.0f;
    fakes.messages.answers.push_back(true);
    // HCO3 16.1 brings the expectation to 59.9 nmol/L.
    fakes.toolkit.handlers.push_back(MoveInputScale("hsbHCO3", 161));
    form->InterpretCommand();
    EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{"Form2"});
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "16", "60"}));
    EXPECT_EQ(form->DiagnosisText(), kNormal);
    // Given again, the command acts on the corrected values.
    form->InterpretCommand();
    EXPECT_NE(form->DiagnosisText(), kNormal);
    EXPECT_EQ(fakes.messages.log.size(), 1u);
}

TEST_F(Form1Test, ValidateReportsAConsistentStatus) {
    form->Toolbar1_ButtonClick("Validate");
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::Information);
    EXPECT_EQ(fakes.messages.log[0].text, "Values are consistent");
    EXPECT_EQ(fakes.messages.log[0].title, "Valid Parameters!");
    EXPECT_EQ(form->DiagnosisText(), "");

    fakes.messages.log.clear();
    AppState.Status.H = 42.0f;
    form->Toolbar1_ButtonClick("Validate");
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::YesNo);
}

TEST_F(Form1Test, CopyAfterStartupPutsTheStartupReportOnTheClipboard) {
    form->Load();
    form->Toolbar1_ButtonClick("Copy");
    EXPECT_EQ(fakes.clipboard.text, kStartupReport);
    EXPECT_EQ(form->DiagnosisText(), kNormal);
    EXPECT_EQ(LabelText("diaglbl"), kNormal);
    form->Toolbar1_ButtonClick("Copy");
    EXPECT_EQ(fakes.clipboard.text, kStartupReport);
    EXPECT_EQ(fakes.clipboard.writes, 2);
    EXPECT_TRUE(fakes.messages.log.empty());
}

TEST_F(Form1Test, PrintSendsOneJobWithTheReport) {
    form->Toolbar1_ButtonClick("Print");
    ASSERT_EQ(fakes.printer.jobs.size(), 1u);
    EXPECT_EQ(fakes.printer.jobs[0],
              "Acid-Base Status Report\npH = 7.4\n[H+] = 40 nmol/L\n[HCO3] = 24. mmol/L\n"
              "pCO2 = 40. mmHg\n\nAnalysis Report\nNormal acid base balance\n");
    EXPECT_EQ(form->DiagnosisText(), kNormal);
    EXPECT_EQ(fakes.clipboard.writes, 0);
}

TEST_F(Form1Test, FailingPrinterShowsItsMessageAndChangesNothingElse) {
    fakes.printer.failNextJob = true;
    form->Toolbar1_ButtonClick("Print");
    EXPECT_TRUE(fakes.printer.jobs.empty());
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::Information);
    EXPECT_EQ(fakes.messages.log[0].title, "Print");
    EXPECT_EQ(fakes.messages.log[0].text, "The printer reported an error");
    EXPECT_EQ(fakes.clipboard.writes, 0);
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "24", "40"}));
    EXPECT_EQ(form->DiagnosisText(), kNormal);
    // The printer works again for the next try.
    form->Toolbar1_ButtonClick("Print");
    EXPECT_EQ(fakes.printer.jobs.size(), 1u);
}

TEST_F(Form1Test, CopyAndPrintOnAnInconsistentStatusTouchNeitherOutput) {
    for (const char* key : {"Copy", "Print"}) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(key) + (yes ? " Yes" : " No"));
            SetDefaultOptionsAndStatus();
            form->InterpretCommand();
            fakes.messages.log.clear();
            AppState.Status.H = 60.0f;
            fakes.messages.answers.push_back(yes);
            form->Toolbar1_ButtonClick(key);
            EXPECT_EQ(fakes.messages.log.size(), 1u);
            EXPECT_EQ(fakes.clipboard.writes, 0);
            EXPECT_EQ(fakes.clipboard.text, "(untouched)");
            EXPECT_TRUE(fakes.printer.jobs.empty());
            EXPECT_TRUE(fakes.printer.current.empty());
            EXPECT_EQ(form->DiagnosisText(), kNormal);
        }
    }
}

TEST_F(Form1Test, UnknownKeysDoNothing) {
    form->InterpretCommand();
    for (const char* key : {"", "trial", "EXIT", "About", "Q & A", "QA", "Interpret "}) {
        SCOPED_TRACE(key);
        form->Toolbar1_ButtonClick(key);
    }
    EXPECT_TRUE(fakes.messages.log.empty());
    EXPECT_TRUE(fakes.toolkit.shown.empty());
    EXPECT_EQ(fakes.toolkit.exitCalls, 0);
    EXPECT_EQ(fakes.clipboard.writes, 0);
    EXPECT_TRUE(fakes.printer.jobs.empty());
    EXPECT_TRUE(fakes.help.calls.empty());
    EXPECT_TRUE(fakes.fileDialog.calls.empty());
    EXPECT_EQ(AppState.Status.H, 40.0f);
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.4", "40", "24", "40"}));
    EXPECT_EQ(form->DiagnosisText(), kNormal);
}

TEST_F(Form1Test, DialogCommandsOpenTheirWindowAndRefreshNothing) {
    struct Row {
        const char* key;
        const char* window;
    };
    const Row rows[] = {{"Options", "Form3"}, {"Table", "CompFrm"}, {"Help", "AboutFrm"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        SetDefaultOptionsAndStatus();
        form->InterpretCommand();
        fakes.toolkit.shown.clear();
        // A status that the labels do not show: a refresh would reveal it.
        AppState.Status.pCO2 = 55.0f;
        form->Toolbar1_ButtonClick(row.key);
        EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{row.window});
        EXPECT_EQ(LabelText("lblpCO2"), "40");
        EXPECT_EQ(form->DiagnosisText(), kNormal);
    }
}

TEST_F(Form1Test, ExitAndClosingEndTheProgram) {
    form->Toolbar1_ButtonClick("Exit");
    EXPECT_EQ(fakes.toolkit.exitCalls, 1);
    form->show();
    form->close();
    EXPECT_EQ(fakes.toolkit.exitCalls, 2);
    EXPECT_TRUE(fakes.messages.log.empty());
}

TEST_F(Form1Test, ClickingAButtonRunsTheCommandOfItsKey) {
    Child<CommandToolbar>(*form, "Toolbar1")->Button(4)->click();  // Validate
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].title, "Valid Parameters!");
    Child<CommandToolbar>(*form, "Toolbar1")->Button(6)->click();  // Copy
    EXPECT_EQ(fakes.clipboard.text, kStartupReport);
    Child<CommandToolbar>(*form, "Toolbar1")->Button(11)->click();  // Exit
    EXPECT_EQ(fakes.toolkit.exitCalls, 1);
}

TEST_F(Form1Test, QAndAAsksThroughCmdialogAndStopsOnACancel) {
    form->InterpretCommand();
    form->Toolbar1_ButtonClick("QA100");
    ASSERT_EQ(fakes.fileDialog.calls.size(), 1u);
    EXPECT_EQ(fakes.fileDialog.calls[0].title, kQuestionsTitle);
    EXPECT_EQ(fakes.fileDialog.calls[0].initialName, "*.txt");
    EXPECT_EQ(fakes.fileDialog.calls[0].filter, "*.txt");
    EXPECT_TRUE(fakes.messages.log.empty());
    EXPECT_EQ(form->DiagnosisText(), kNormal);
}

TEST_F(Form1Test, QAndAWritesCasesMadeByTrialAndInterpret) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string questions = dir.filePath("q.txt").toStdString();
    const std::string answers = dir.filePath("a.txt").toStdString();
    fakes.fileDialog.answers = {questions, answers};
    SequenceRandom random(kTwoCases);
    ScopedCoreServices core(nullptr, &random);
    AppState.Options.Exams = 2;
    Child<UserPanel>(*form, "Frame1")->Check(3)->setChecked(true);
    form->Toolbar1_ButtonClick("QA100");
    ASSERT_EQ(fakes.fileDialog.calls.size(), 2u);
    EXPECT_EQ(fakes.fileDialog.calls[1].title, kAnswersTitle);
    EXPECT_EQ(fakes.fileDialog.calls[1].initialName, "*.txt");
    EXPECT_TRUE(fakes.messages.log.empty());

    QFile answerFile(QString::fromStdString(answers));
    ASSERT_TRUE(answerFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(answerFile.readAll().toStdString(),
              std::string("1)\r\n") + kCase1Diagnosis + "\r\n2)\r\nPrimary Metabolic acidosis\r\n");
    // The window shows the last case as its Trial and Interpret left it.
    EXPECT_EQ(Labels(), (std::array<std::string, 4>{"7.22", "25", "10", "60"}));
    EXPECT_EQ(form->DiagnosisText(), "Primary Metabolic acidosis");
    EXPECT_FALSE(Child<UserPanel>(*form, "Frame1")->Check(3)->isChecked());
}

}  // namespace
}  // namespace tolvane::testing
