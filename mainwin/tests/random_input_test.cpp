// SPDX-License-Identifier: GPL-3.0-or-later
// A long random run of the whole program: toolbar clicks, answers to every
// window and question, file names good and bad, and clicks in the user
// panel, with the program's invariants checked after every step.
//
// The run is deterministic for a seed. Set TOLVANE_RANDOM_SEED to replay a
// failing run and TOLVANE_RANDOM_STEPS for a longer one.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "dialogs/about_window.h"
#include "dialogs/compensation_table_window.h"
#include "dialogs/input_window.h"
#include "dialogs/options_window.h"
#include "dialogs/splash_window.h"
#include "engine/consistency.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/testing/diagnosis_texts.h"
#include "engine/testing/state_printers.h"
#include "engine/trial.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/tests/form1_fixture.h"
#include "mainwin/user_panel.h"
#include "output/exam_files.h"
#include "output/status_report.h"
#include "platform/core_services.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/testing/widget_testing.h"
#include "platform/text_files.h"

namespace tolvane::testing {
namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr std::uint64_t kDefaultSteps = 5000;
// An exam set of more cases than this is cut back most of the time, so that
// the run stays short; now and then a large one goes through.
constexpr int kSmallExams = 50;
constexpr double kKeepLargeExams = 0.05;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 0);
}

std::size_t CountOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// What RefreshStatusDisplay writes, in the order of Form1Test::Labels().
// "#.##" and "##.##" give the same text for every value.
std::array<std::string, 4> Formatted(const BloodGasStatus& s) {
    return {FormatPattern(s.pH, "##.##"), FormatPattern(s.pCO2, "###"),
            FormatPattern(s.HCO3, "###"), FormatPattern(s.H, "###")};
}

// A single that a scale of hundredths wrote: position / 100 in single precision.
bool IsHundredths(float value) {
    return static_cast<float>(RoundToInt(static_cast<double>(value) * 100.0)) / 100.0f == value;
}

// How the user answers the two file-name dialogs of Q & A.
enum class FileChoice {
    Cancel,
    Fresh,
    Existing,
    SameAsQuestions,
    MissingFolder,
    Device,
    FullDisk,
    Directory
};

enum class ExamOutcome {
    Cancelled,
    OpenFails,
    Refused,
    SecondCancelled,
    SameFile,
    NoCase,
    DiskFull,
    Written
};

class RandomRun : public Form1Test {
protected:
    RandomRun() {
        existing_ = dir_.filePath(QStringLiteral("existing.txt")).toStdString();
        std::ofstream(existing_, std::ios::binary) << "an older exam\r\n";
    }

    // -- random choices ---------------------------------------------------
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

    // A key as the keyboard gives it to the active window: its shortcuts
    // (the help key) first, then the control.
    void SendKey(QWidget* target, int key) {
        QApplication::setActiveWindow(target->window());
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        ++events_;
    }

    // One move of a scale as a user or the program makes it: arrow and page
    // steps, the ends, keys, or a position anywhere in and a little beyond
    // the range the scale has now.
    void MoveScale(QScrollBar* bar) {
        ++events_;
        switch (Uniform(0, 7)) {
            case 0:
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                break;
            case 1:
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
                break;
            case 2:
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                break;
            case 3:
                bar->triggerAction(QAbstractSlider::SliderPageStepSub);
                break;
            case 4:
                bar->triggerAction(Chance(0.5) ? QAbstractSlider::SliderToMinimum
                                               : QAbstractSlider::SliderToMaximum);
                break;
            case 5: {
                static constexpr int keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                               Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
                --events_;
                SendKey(bar, keys[Uniform(0, 5)]);
                break;
            }
            default: {
                const int beyond = std::max(2, (bar->maximum() - bar->minimum()) / 20);
                bar->setValue(Uniform(bar->minimum() - beyond, bar->maximum() + beyond));
                break;
            }
        }
    }

    // -- the windows' random handlers ------------------------------------
    void AnswerDialog(QDialog& dialog) {
        ++events_;
        if (auto* input = qobject_cast<Form2*>(&dialog)) return AnswerInput(*input);
        if (auto* options = qobject_cast<Form3*>(&dialog)) return AnswerOptions(*options);
        if (auto* table = qobject_cast<CompFrm*>(&dialog)) return AnswerTable(*table);
        if (qobject_cast<AboutFrm*>(&dialog) != nullptr) {
            // Enter and Esc are bound to nothing; only the close box closes it.
            // F1 opens the contents.
            if (Chance(0.1)) PressHelpIn(dialog, {-1});
            if (Chance(0.3)) {
                SendKey(&dialog, Chance(0.5) ? Qt::Key_Escape : Qt::Key_Return);
                EXPECT_TRUE(dialog.isVisible()) << "a key closed the About window";
            }
            dialog.close();
            return;
        }
        if (qobject_cast<InitFrm*>(&dialog) != nullptr) {
            const int how = Uniform(0, 2);
            if (how == 0) {
                SendKey(&dialog, Chance(0.5) ? Qt::Key_Shift : Qt::Key_A);
            } else if (how == 1) {
                QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&dialog, &click);
                ++events_;
            }
            // Otherwise the toolkit closes it, as the timer would.
            return;
        }
        ADD_FAILURE() << "an unexpected window: " << dialog.objectName().toStdString();
    }

    // F1 on a random control of a window: the control's help topic, or the
    // window's, from the help file (-1 for the contents).
    void PressHelpIn(QDialog& window, const std::set<int>& topics) {
        QList<QWidget*> controls = window.findChildren<QWidget*>();
        controls.push_back(&window);
        QWidget* control = controls[Uniform(0, static_cast<int>(controls.size()) - 1)];
        const std::size_t calls = fakes.help.calls.size();
        SendKey(control, Qt::Key_F1);
        ASSERT_EQ(fakes.help.calls.size(), calls + 1);
        EXPECT_EQ(fakes.help.calls.back().file, "orvik.hlp");
        EXPECT_EQ(topics.count(fakes.help.calls.back().topic), 1u)
            << fakes.help.calls.back().topic << " from " << control->objectName().toStdString();
    }

    void AnswerInput(Form2& window) {
        if (Chance(0.1)) PressHelpIn(window, {1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
        const int moves = Uniform(0, 10);
        for (int i = 0; i < moves; ++i) {
            const int what = Uniform(0, 8);
            if (what < 3) {
                MoveScale(Child<QScrollBar>(window, "hsbpH"));
            } else if (what < 5) {
                MoveScale(Child<QScrollBar>(window, "hsbpCO2"));
            } else if (what < 7) {
                MoveScale(Child<QScrollBar>(window, "hsbHCO3"));
            } else {
                (what == 7 ? Child<QRadioButton>(window, "manipH")
                           : Child<QRadioButton>(window, "maniH"))
                    ->click();
                ++events_;
            }
        }
        const int end = Uniform(0, 9);
        if (end == 0) {
            // OK is not bound to Esc: the window stays until it is closed.
            SendKey(&window, Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible()) << "Esc closed the Input window";
        }
        if (end < 5) {
            Child<QPushButton>(window, "Command1")->click();
        } else {
            window.close();
        }
        ++events_;
    }

    void AnswerOptions(Form3& window) {
        QScrollBar* const scales[] = {
            Child<QScrollBar>(window, "minpCO2hsb"), Child<QScrollBar>(window, "maxpCO2hsb"),
            Child<QScrollBar>(window, "minHCO3hsb"), Child<QScrollBar>(window, "maxHCO3hsb"),
            Child<QScrollBar>(window, "MinpHhsb"),   Child<QScrollBar>(window, "MaxpHhsb"),
            Child<QScrollBar>(window, "Examshsb")};
        if (Chance(0.1)) PressHelpIn(window, {2, 19, 20, 21, 22, 23, 24, 25, 26, 27});
        const int moves = Uniform(0, 8);
        for (int i = 0; i < moves; ++i) {
            QScrollBar* bar = scales[Uniform(0, 6)];
            MoveScale(bar);
            if (bar == Child<QScrollBar>(window, "Examshsb") && bar->value() > kSmallExams &&
                !Chance(kKeepLargeExams)) {
                bar->setValue(Uniform(10, kSmallExams));
                ++events_;
            }
        }
        const int end = Uniform(0, 9);
        if (end < 4) {
            TrialOptions expected;
            expected.minpCO2 =
                static_cast<std::int16_t>(Child<QScrollBar>(window, "minpCO2hsb")->value());
            expected.maxpCO2 =
                static_cast<std::int16_t>(Child<QScrollBar>(window, "maxpCO2hsb")->value());
            expected.minHCO3 =
                static_cast<std::int16_t>(Child<QScrollBar>(window, "minHCO3hsb")->value());
            expected.maxHCO3 =
                static_cast<std::int16_t>(Child<QScrollBar>(window, "maxHCO3hsb")->value());
            expected.MinpH =
                static_cast<float>(Child<QScrollBar>(window, "MinpHhsb")->value()) / 100.0f;
            expected.MaxpH =
                static_cast<float>(Child<QScrollBar>(window, "MaxpHhsb")->value()) / 100.0f;
            expected.Exams =
                static_cast<std::int16_t>(Child<QScrollBar>(window, "Examshsb")->value());
            expectedOptions_ = expected;
            Child<QPushButton>(window, "Command1")->click();
            ++events_;
        } else if (end < 6) {
            Child<QPushButton>(window, "Command2")->click();
            ++events_;
        } else if (end < 8) {
            SendKey(&window, Qt::Key_Escape);
            EXPECT_FALSE(window.isVisible()) << "Esc left the Options window open";
        } else {
            window.close();
            ++events_;
        }
    }

    void AnswerTable(CompFrm& window) {
        QScrollBar* const scales[] = {
            Child<QScrollBar>(window, "metachsb"),  Child<QScrollBar>(window, "metalhsb"),
            Child<QScrollBar>(window, "resaachsb"), Child<QScrollBar>(window, "rescachsb"),
            Child<QScrollBar>(window, "resaalhsb"), Child<QScrollBar>(window, "rescalhsb")};
        if (Chance(0.1)) PressHelpIn(window, {7});  // the table's page
        const int moves = Uniform(0, 8);
        for (int i = 0; i < moves; ++i) {
            if (Chance(0.1)) {
                Child<QPushButton>(window, "Command2")->click();  // Default
                ++events_;
            } else {
                MoveScale(scales[Uniform(0, 5)]);
            }
        }
        const int end = Uniform(0, 9);
        if (end < 4) {
            CompensationFactors expected;
            float* const fields[] = {&expected.metac,  &expected.metal,  &expected.resaac,
                                     &expected.rescac, &expected.resaal, &expected.rescal};
            for (std::size_t i = 0; i < std::size(scales); ++i)
                *fields[i] = static_cast<float>(scales[i]->value()) / 100.0f;
            expectedFactors_ = expected;
            Child<QPushButton>(window, "Command3")->click();
        } else if (end < 6) {
            Child<QPushButton>(window, "Command1")->click();
        } else if (end < 7) {
            // No button answers Esc here.
            SendKey(&window, Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible()) << "Esc closed the compensation table";
            window.close();
        } else {
            window.close();
        }
        ++events_;
    }

    // -- file names for Q & A ---------------------------------------------
    FileChoice PickFile(bool second) {
        const int pick = Uniform(0, second ? 11 : 10);
        if (pick == 0) return FileChoice::Cancel;
        if (pick <= 4) return FileChoice::Fresh;
        if (pick == 5) return FileChoice::Existing;
        if (pick == 6) return FileChoice::MissingFolder;
        if (pick == 7) return FileChoice::Device;
        if (pick == 8) return FileChoice::Directory;
        if (pick == 9) return FileChoice::FullDisk;
        if (pick == 10) return FileChoice::Fresh;
        return FileChoice::SameAsQuestions;
    }

    std::string NameOf(FileChoice choice, const std::string& questions) {
        switch (choice) {
            case FileChoice::Cancel:
                return {};
            case FileChoice::Fresh:
                return dir_.filePath(QStringLiteral("exam%1.txt").arg(++fileCounter_))
                    .toStdString();
            case FileChoice::Existing:
                return existing_;
            case FileChoice::SameAsQuestions:
                return questions;
            case FileChoice::MissingFolder:
                return dir_.filePath(QStringLiteral("missing/exam.txt")).toStdString();
            case FileChoice::Device:
                return "/dev/full";
            case FileChoice::FullDisk:
                return fullDisk_.Name();
            case FileChoice::Directory:
                return dir_.path().toStdString();
        }
        return {};
    }

    static bool Refused(FileChoice choice) {
        return choice == FileChoice::Device || choice == FileChoice::Directory;
    }
    static bool OpensFine(FileChoice choice) {
        return choice != FileChoice::MissingFolder && !Refused(choice);
    }

    // -- one step ---------------------------------------------------------
    struct Before {
        BloodGasStatus status;
        TrialOptions options;
        CompensationFactors factors;
        std::string diagnosis;
        std::array<std::string, 4> labels;
        std::size_t messages, shown, jobs, helpCalls;
        int clipboardWrites, exits;
        bool consistent, admitsCase, firstAnswer, failPrint;
    };

    Before Snapshot() const {
        return Before{AppState.Status,
                      AppState.Options,
                      AppState.Factors,
                      form->DiagnosisText(),
                      Labels(),
                      fakes.messages.log.size(),
                      fakes.toolkit.shown.size(),
                      fakes.printer.jobs.size(),
                      fakes.help.calls.size(),
                      fakes.clipboard.writes,
                      fakes.toolkit.exitCalls,
                      IsConsistent(AppState.Status),
                      OptionsAdmitTrialCase(AppState.Options),
                      !fakes.messages.answers.empty() && fakes.messages.answers.front(),
                      fakes.printer.failNextJob};
    }

    std::vector<MessageRecord> NewMessages(const Before& before) const {
        return {fakes.messages.log.begin() + static_cast<std::ptrdiff_t>(before.messages),
                fakes.messages.log.end()};
    }

    void ExpectUnchanged(const Before& before) const {
        EXPECT_EQ(AppState.Status, before.status);
        EXPECT_EQ(form->DiagnosisText(), before.diagnosis);
        EXPECT_EQ(Labels(), before.labels);
    }

    // The consistency check's question: the command ended, diaglbl kept its
    // text, and a Yes reopened the Input window.
    void ExpectRefused(const Before& before) const {
        const auto added = NewMessages(before);
        ASSERT_GE(added.size(), 1u);
        EXPECT_EQ(added.front().kind, MessageRecord::YesNo);
        EXPECT_EQ(added.front().title, kInconsistencyTitle);
        EXPECT_EQ(form->DiagnosisText(), before.diagnosis);
        const bool reopened = fakes.toolkit.shown.size() > before.shown;
        EXPECT_EQ(reopened, before.firstAnswer);
        if (!reopened) {
            EXPECT_EQ(AppState.Status, before.status);
        }
    }

    void ClickToolbar(int position) {
        const std::string key = kToolbarButtons[static_cast<std::size_t>(position - 1)].key;
        SCOPED_TRACE("toolbar " + key);
        std::optional<FileChoice> questions, answers;
        std::string questionsName, answersName;
        if (key == "QA100") {
            questions = PickFile(false);
            answers = PickFile(true);
            questionsName = NameOf(*questions, {});
            answersName = NameOf(*answers, questionsName);
            fakes.fileDialog.answers = {questionsName, answersName};
        }
        if (key == "Print") fakes.printer.failNextJob = Chance(0.15);
        expectedOptions_.reset();
        expectedFactors_.reset();

        const Before before = Snapshot();
        Child<CommandToolbar>(*form, "Toolbar1")->Button(position)->click();
        ++events_;
        ++commands_[static_cast<std::size_t>(position - 1)];

        const auto added = NewMessages(before);
        if (key != "Options") {
            EXPECT_EQ(AppState.Options, before.options);
        }
        if (key != "Table") {
            EXPECT_EQ(AppState.Factors, before.factors);
        }

        if (key == "Trial") {
            if (before.admitsCase) {
                EXPECT_TRUE(added.empty());
                const BloodGasStatus& s = AppState.Status;
                EXPECT_EQ(s.pCO2, std::floor(s.pCO2));
                EXPECT_EQ(s.HCO3, std::floor(s.HCO3));
                EXPECT_GE(s.pCO2, AppState.Options.minpCO2);
                EXPECT_LE(s.pCO2, AppState.Options.maxpCO2);
                EXPECT_GE(s.HCO3, AppState.Options.minHCO3);
                EXPECT_LE(s.HCO3, AppState.Options.maxHCO3);
                EXPECT_GE(s.pH, AppState.Options.MinpH);
                EXPECT_LE(s.pH, AppState.Options.MaxpH);
                EXPECT_NE(s.pH, 7.4f);
                EXPECT_TRUE(IsConsistent(s));
                EXPECT_EQ(form->DiagnosisText(), "");
                EXPECT_FALSE(Child<UserPanel>(*form, "Frame1")->Check(3)->isChecked());
            } else {
                ASSERT_EQ(added.size(), 1u);
                EXPECT_EQ(added[0].kind, MessageRecord::Information);
                ExpectUnchanged(before);
            }
        } else if (key == "Input") {
            EXPECT_EQ(fakes.toolkit.shown.size(), before.shown + 1);
            EXPECT_EQ(form->DiagnosisText(), "");
            EXPECT_TRUE(added.empty());
        } else if (key == "Interpret" || key == "Copy" || key == "Print") {
            if (!before.consistent) {
                ExpectRefused(before);
                EXPECT_EQ(fakes.clipboard.writes, before.clipboardWrites);
                EXPECT_EQ(fakes.printer.jobs.size(), before.jobs);
            } else {
                EXPECT_EQ(AppState.Status, before.status);
                EXPECT_EQ(form->DiagnosisText(), InterpretStatus());
                if (key == "Copy") {
                    EXPECT_EQ(fakes.clipboard.writes, before.clipboardWrites + 1);
                    EXPECT_EQ(
                        fakes.clipboard.text,
                        BuildStatusReport(AppState.Status, form->DiagnosisText(), AppState.CRLF));
                }
                if (key == "Print") {
                    EXPECT_EQ(fakes.printer.jobs.size(), before.jobs + (before.failPrint ? 0 : 1));
                    EXPECT_EQ(added.size(), before.failPrint ? 1u : 0u);
                    EXPECT_FALSE(fakes.printer.failNextJob);
                } else {
                    EXPECT_TRUE(added.empty());
                }
            }
        } else if (key == "Validate") {
            if (before.consistent) {
                ASSERT_EQ(added.size(), 1u);
                EXPECT_EQ(added[0].text, kConsistentText);
                ExpectUnchanged(before);
            } else {
                ExpectRefused(before);
            }
        } else if (key == "Help" || key == "Exit") {
            EXPECT_TRUE(added.empty());
            ExpectUnchanged(before);
            if (key == "Help") {
                EXPECT_EQ(fakes.toolkit.shown.back(), "AboutFrm");
            } else {
                EXPECT_EQ(fakes.toolkit.exitCalls, before.exits + 1);
            }
        } else if (key == "Options") {
            ExpectUnchanged(before);
            EXPECT_EQ(AppState.Options, expectedOptions_.value_or(before.options));
        } else if (key == "Table") {
            ExpectUnchanged(before);
            EXPECT_EQ(AppState.Factors, expectedFactors_.value_or(before.factors));
        } else if (key == "QA100") {
            CheckExam(before, *questions, *answers, questionsName, answersName);
        }
        fakes.printer.failNextJob = false;
    }

    void CheckExam(const Before& before, FileChoice questions, FileChoice answers,
                   const std::string& questionsName, const std::string& answersName) {
        ExamOutcome outcome = ExamOutcome::Written;
        if (!before.admitsCase) {
            outcome = ExamOutcome::NoCase;
        } else if (questions == FileChoice::Cancel) {
            outcome = ExamOutcome::Cancelled;
        } else if (!OpensFine(questions)) {
            outcome = Refused(questions) ? ExamOutcome::Refused : ExamOutcome::OpenFails;
        } else if (answers == FileChoice::Cancel) {
            outcome = ExamOutcome::SecondCancelled;
        } else if (answersName == questionsName) {
            outcome = ExamOutcome::SameFile;
        } else if (!OpensFine(answers)) {
            outcome = Refused(answers) ? ExamOutcome::Refused : ExamOutcome::OpenFails;
        } else if (questions == FileChoice::FullDisk || answers == FileChoice::FullDisk) {
            outcome = ExamOutcome::DiskFull;
        }
        ++examOutcomes_[static_cast<std::size_t>(outcome)];
        SCOPED_TRACE("exam outcome " + std::to_string(static_cast<int>(outcome)) + ", files " +
                     questionsName + " and " + answersName);

        const auto added = NewMessages(before);
        const bool trapped = outcome == ExamOutcome::OpenFails || outcome == ExamOutcome::Refused ||
                             outcome == ExamOutcome::DiskFull;
        if (trapped) {
            ASSERT_FALSE(added.empty());
            EXPECT_EQ(added.back().kind, MessageRecord::Plain);
            EXPECT_EQ(added.back().text, kExamFailureText);
            // A refused name is told, with the file's name, before the trap's box.
            EXPECT_EQ(added.size(), outcome == ExamOutcome::Refused ? 2u : 1u);
            if (outcome == ExamOutcome::Refused) {
                const std::string& name = Refused(questions) ? questionsName : answersName;
                EXPECT_EQ(added[0].text.rfind("\"" + name + "\" is ", 0), 0u) << added[0].text;
            }
        } else if (outcome == ExamOutcome::NoCase) {
            // Told once, before either file is asked for.
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].kind, MessageRecord::Information);
            EXPECT_EQ(added[0].title, "No trial case possible");
            EXPECT_EQ(fakes.fileDialog.answers.size(), 2u);
        } else if (outcome == ExamOutcome::SameFile) {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].kind, MessageRecord::Information);
            EXPECT_FALSE(added[0].text.empty());
        } else {
            EXPECT_TRUE(added.empty());
        }

        // Until the first case is drawn the main window is left alone.
        if (outcome != ExamOutcome::DiskFull && outcome != ExamOutcome::Written) {
            ExpectUnchanged(before);
        }
        // The questions file was emptied when it was opened; no case was written.
        if ((outcome == ExamOutcome::SecondCancelled || outcome == ExamOutcome::SameFile ||
             ((outcome == ExamOutcome::OpenFails || outcome == ExamOutcome::Refused) &&
              OpensFine(questions))) &&
            questions != FileChoice::FullDisk) {
            EXPECT_TRUE(std::filesystem::exists(questionsName));
            EXPECT_EQ(ReadFile(questionsName), "");
        }
        if (outcome == ExamOutcome::DiskFull) {
            const std::string& shown = form->DiagnosisText();
            EXPECT_TRUE(shown.empty() || shown == InterpretStatus()) << shown;
        }
        if (outcome == ExamOutcome::Written) {
            const int n = before.options.Exams;
            const std::string crlf = AppState.CRLF;
            EXPECT_EQ(form->DiagnosisText(), InterpretStatus());
            const std::string q = ReadFile(questionsName);
            const std::string a = ReadFile(answersName);
            EXPECT_EQ(CountOf(q, crlf), static_cast<std::size_t>(6 * n));
            std::string lastQuestion = std::to_string(n) + ")" + crlf;
            for (const std::string& line : FormatStatusLines(AppState.Status))
                lastQuestion += line + crlf;
            lastQuestion += crlf;
            EXPECT_TRUE(
                q.size() >= lastQuestion.size() &&
                q.compare(q.size() - lastQuestion.size(), std::string::npos, lastQuestion) == 0);
            const std::string lastAnswer =
                crlf + std::to_string(n) + ")" + crlf + form->DiagnosisText() + crlf;
            EXPECT_EQ(a.rfind("1)" + crlf, 0), 0u);
            EXPECT_TRUE(a.size() >= lastAnswer.size() &&
                        a.compare(a.size() - lastAnswer.size(), std::string::npos, lastAnswer) ==
                            0);
            examCases_ += n;
        }
    }

    void ClickPanel() {
        UserPanel* panel = Child<UserPanel>(*form, "Frame1");
        std::vector<QAbstractButton*> visible;
        for (int n = 1; n <= 3; ++n)
            if (panel->Check(n)->isVisibleTo(form.get())) visible.push_back(panel->Check(n));
        for (int n = 1; n <= 12; ++n)
            if (panel->Option(n)->isVisibleTo(form.get())) visible.push_back(panel->Option(n));
        ASSERT_FALSE(visible.empty());
        const Before before = Snapshot();
        visible[static_cast<std::size_t>(Uniform(0, static_cast<int>(visible.size()) - 1))]
            ->click();
        ++events_;
        ++panelClicks_;
        // The panel is never graded: nothing else moves.
        ExpectUnchanged(before);
        EXPECT_EQ(fakes.messages.log.size(), before.messages);
    }

    void PressF1() {
        const Before before = Snapshot();
        SendKey(form.get(), Qt::Key_F1);
        ++helpKeys_;
        ASSERT_EQ(fakes.help.calls.size(), before.helpCalls + 1);
        EXPECT_EQ(fakes.help.calls.back().file, "orvik.hlp");
        EXPECT_EQ(fakes.help.calls.back().topic, -1);
        ExpectUnchanged(before);
    }

    // The pointer over the toolbar, a little beyond either end, or over the
    // bare background.
    void MovePointer() {
        const Before before = Snapshot();
        if (Chance(0.8)) {
            form->OnToolbarMouseMove(Uniform(-800, 9400));
        } else {
            form->OnBackgroundMouseMove();
        }
        ++events_;
        ExpectUnchanged(before);
    }

    // -- invariants after every step ----------------------------------------
    void CheckInvariants() {
        const BloodGasStatus& s = AppState.Status;
        for (const float v : {s.pH, s.H, s.pCO2, s.HCO3}) ASSERT_TRUE(std::isfinite(v));
        EXPECT_GE(s.pCO2, 5.0f);
        EXPECT_LE(s.pCO2, 200.0f);
        EXPECT_GE(s.HCO3, 1.0f);
        EXPECT_LE(s.HCO3, 200.0f);
        EXPECT_GT(s.H, 0.0f);
        EXPECT_GE(s.pH, 5.4f);
        EXPECT_LE(s.pH, 9.1f);

        const TrialOptions& o = AppState.Options;
        EXPECT_TRUE(5 <= o.minpCO2 && o.minpCO2 <= 40) << o.minpCO2;
        EXPECT_TRUE(40 <= o.maxpCO2 && o.maxpCO2 <= 200) << o.maxpCO2;
        EXPECT_TRUE(1 <= o.minHCO3 && o.minHCO3 <= 24) << o.minHCO3;
        EXPECT_TRUE(24 <= o.maxHCO3 && o.maxHCO3 <= 200) << o.maxHCO3;
        EXPECT_TRUE(6.8f <= o.MinpH && o.MinpH <= 7.4f) << o.MinpH;
        EXPECT_TRUE(7.4f <= o.MaxpH && o.MaxpH <= 8.0f) << o.MaxpH;
        EXPECT_TRUE(IsHundredths(o.MinpH) && IsHundredths(o.MaxpH));
        EXPECT_TRUE(10 <= o.Exams && o.Exams <= 2000) << o.Exams;
        EXPECT_LE(o.minpCO2, o.maxpCO2);
        EXPECT_LE(o.minHCO3, o.maxHCO3);
        EXPECT_LE(o.MinpH, o.MaxpH);

        const CompensationFactors& f = AppState.Factors;
        for (const float v : {f.metac, f.metal, f.resaac, f.rescac, f.resaal, f.rescal}) {
            EXPECT_TRUE(0.01f <= v && v <= 2.0f) << v;
            EXPECT_TRUE(IsHundredths(v)) << v;
        }

        const std::string diagnosis = form->DiagnosisText();
        EXPECT_TRUE(diagnosis.empty() || IsDiagnosisText(diagnosis)) << diagnosis;
        seenDiagnoses_.insert(diagnosis);
        EXPECT_EQ(files_.OpenCount(), 0);
        // Every change of the status is followed by a refresh of the labels.
        EXPECT_EQ(Labels(), Formatted(s));

        UserPanel* panel = Child<UserPanel>(*form, "Frame1");
        const bool primary = panel->Check(3)->isChecked();
        const bool mixed = panel->Check(1)->isChecked();
        const bool chronic = panel->Check(2)->isChecked();
        EXPECT_TRUE(primary || (!mixed && !chronic));
        for (int n : {3, 4, 5, 6}) EXPECT_EQ(!panel->Frame(n)->isHidden(), primary) << n;
        for (int n : {7, 8}) EXPECT_EQ(!panel->Frame(n)->isHidden(), mixed) << n;
        for (int n : {9, 10}) EXPECT_EQ(!panel->Frame(n)->isHidden(), chronic) << n;

        // The hint, when one shows, is the tooltip of the last button hinted.
        const int hinted = form->LastHintButton();
        ASSERT_TRUE(0 <= hinted && hinted <= kToolbarButtonCount) << hinted;
        if (!Hint().empty()) {
            ASSERT_GE(hinted, 1);
            EXPECT_EQ(Hint(), kToolbarButtons[static_cast<std::size_t>(hinted - 1)].tooltip);
            EXPECT_TRUE(HintPictureShown());
        }

        // Every window is destroyed when it closes.
        EXPECT_TRUE(form->findChildren<QDialog*>().isEmpty());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelWidgets_);
    }

    void Step() {
        // Every window and question gets a random answer; the queues are
        // refilled so that none runs dry, however many windows a step opens.
        fakes.toolkit.handlers.clear();
        for (int i = 0; i < 4; ++i)
            fakes.toolkit.handlers.push_back([this](QDialog& dialog) { AnswerDialog(dialog); });
        fakes.messages.answers.clear();
        for (int i = 0; i < 4; ++i) fakes.messages.answers.push_back(Chance(0.5));
        fakes.fileDialog.answers.clear();
        // The trial draw reseeds from the clock; let it tick.
        clock_.seconds += 0.05;

        const int what = Uniform(0, 99);
        if (what < 72) {
            ClickToolbar(Uniform(1, kToolbarButtonCount));
        } else if (what < 94) {
            ClickPanel();
        } else if (what < 97) {
            MovePointer();
        } else {
            PressF1();
        }
    }

    QTemporaryDir dir_;
    std::string existing_;
    int fileCounter_ = 0;
    const std::uint64_t seed_ = EnvNumber("TOLVANE_RANDOM_SEED", kDefaultSeed);
    std::mt19937_64 rng_{seed_};
    FrozenClock clock_{30000.0};
    MixingRandomSource random_{seed_};
    RecordingTextFiles files_;
    ScopedCoreServices core_{&clock_, &random_, &files_};
    std::optional<TrialOptions> expectedOptions_;
    std::optional<CompensationFactors> expectedFactors_;
    qsizetype topLevelWidgets_ = 0;

    std::set<std::string> seenDiagnoses_;
    long events_ = 0;
    long examCases_ = 0;
    int panelClicks_ = 0;
    int helpKeys_ = 0;
    std::array<int, kToolbarButtonCount> commands_{};
    std::array<int, 8> examOutcomes_{};
    FullDiskFile fullDisk_;
};

TEST_F(RandomRun, ThousandsOfRandomStepsKeepEveryInvariant) {
    ASSERT_TRUE(dir_.isValid());
    const std::uint64_t steps = EnvNumber("TOLVANE_RANDOM_STEPS", kDefaultSteps);
    std::printf("random_input: seed %llu, %llu steps (TOLVANE_RANDOM_SEED, TOLVANE_RANDOM_STEPS)\n",
                static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(steps));
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();

    // Start-up: the splash is answered like every other window.
    fakes.toolkit.handlers.push_back([this](QDialog& dialog) { AnswerDialog(dialog); });
    form->Load();
    form->show();
    QCoreApplication::processEvents();
    topLevelWidgets_ = QApplication::topLevelWidgets().size();
    ASSERT_EQ(fakes.toolkit.shown, std::vector<std::string>{"InitFrm"});
    CheckInvariants();

    std::uint64_t done = 0;
    for (; done < steps && !HasFailure(); ++done) {
        SCOPED_TRACE("seed " + std::to_string(seed_) + ", step " + std::to_string(done));
        Step();
        CheckInvariants();
    }
    if (HasFailure()) {
        std::printf("random_input: FAILED at step %llu of seed %llu\n",
                    static_cast<unsigned long long>(done - 1),
                    static_cast<unsigned long long>(seed_));
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream summary;
    summary << "random_input: " << done << " steps, " << events_ << " events in " << seconds
            << " s; commands";
    for (std::size_t i = 0; i < commands_.size(); ++i)
        summary << ' ' << kToolbarButtons[i].key << '=' << commands_[i];
    summary << "; panel clicks " << panelClicks_ << ", F1 " << helpKeys_ << "; exam outcomes";
    const char* const outcomes[] = {"cancelled", "open-fails", "refused",   "second-cancelled",
                                    "same-file", "no-case",    "disk-full", "written"};
    for (std::size_t i = 0; i < examOutcomes_.size(); ++i)
        summary << ' ' << outcomes[i] << '=' << examOutcomes_[i];
    summary << "; exam cases written " << examCases_ << "; windows shown "
            << fakes.toolkit.shown.size() << "; diagnosis texts seen " << seenDiagnoses_.size()
            << " of " << DiagnosisTexts().size() + 1;
    std::printf("%s\n", summary.str().c_str());
    RecordProperty("seed", std::to_string(seed_));
    RecordProperty("events", std::to_string(events_));
    EXPECT_EQ(done, steps);
}

}  // namespace
}  // namespace tolvane::testing
