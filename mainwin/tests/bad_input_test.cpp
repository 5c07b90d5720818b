// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input and faults through the real commands of the main window: values
// beyond every scale, coefficients that zero or negate a divisor of the
// respiratory hypothesis, options that admit no case, exam files that
// cannot be written, a missing or failing printer and a missing help file.
// After each the user has been told, no file is open, nothing written is
// lost, and the program goes on.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "engine/consistency.h"
#include "engine/formats.h"
#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/testing/diagnosis_texts.h"
#include "engine/testing/state_printers.h"
#include "help/help_viewer_window.h"
#include "mainwin/command_toolbar.h"
#include "mainwin/tests/form1_fixture.h"
#include "mainwin/user_panel.h"
#include "output/exam_files.h"
#include "output/status_report.h"
#include "platform/core_services.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/testing/widget_testing.h"
#include "platform/text_files.h"

namespace tolvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnknown = "Unknown acid-base status";

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a text whose every line ends with CR LF; nullopt when it has
// a stray break or an unended last line.
std::optional<std::vector<std::string>> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) return std::nullopt;
        const std::string line = text.substr(at, end - at);
        if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

// The status lines of each whole question block, numbered 1, 2, ... in
// order; nullopt when the file is anything else.
std::optional<std::vector<std::array<std::string, 4>>> QuestionBlocks(const std::string& text) {
    const auto lines = Lines(text);
    if (!lines || lines->size() % 6 != 0) return std::nullopt;
    std::vector<std::array<std::string, 4>> blocks;
    for (std::size_t i = 0; i < lines->size(); i += 6) {
        if ((*lines)[i] != std::to_string(blocks.size() + 1) + ")" || !(*lines)[i + 5].empty())
            return std::nullopt;
        blocks.push_back({(*lines)[i + 1], (*lines)[i + 2], (*lines)[i + 3], (*lines)[i + 4]});
    }
    return blocks;
}

// The diagnosis of each whole answer block, numbered 1, 2, ... in order.
std::optional<std::vector<std::string>> AnswerBlocks(const std::string& text) {
    const auto lines = Lines(text);
    if (!lines) return std::nullopt;
    std::vector<std::string> answers;
    std::optional<std::string> current;
    for (const std::string& line : *lines) {
        if (line == std::to_string(answers.size() + (current ? 2 : 1)) + ")") {
            if (current) answers.push_back(*current);
            current = std::string();
        } else if (!current) {
            return std::nullopt;
        } else {
            *current += (current->empty() ? "" : "\r\n") + line;
        }
    }
    if (current) answers.push_back(*current);
    return answers;
}

std::array<std::string, 4> Formatted(const BloodGasStatus& s) {
    return {FormatPattern(s.pH, "##.##"), FormatPattern(s.pCO2, "###"),
            FormatPattern(s.HCO3, "###"), FormatPattern(s.H, "###")};
}

// The Input window closed by its close box without a change.
FakeToolkit::Handler CloseInput() {
    return [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("Form2"));
        dialog.close();
    };
}

// A consistent status entered by hand: pCO2 and HCO3 on their scales, then
// [H+] on the first scale in [H+] mode, to the nearest whole nmol/L of the
// Henderson expectation.
FakeToolkit::Handler EnterStatus(int pCO2, int HCO3Tenths) {
    return [pCO2, HCO3Tenths](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), QStringLiteral("Form2"));
        Child<QRadioButton>(dialog, "maniH")->click();
        Child<QScrollBar>(dialog, "hsbpCO2")->setValue(pCO2);
        Child<QScrollBar>(dialog, "hsbHCO3")->setValue(HCO3Tenths);
        auto* scale = Child<QScrollBar>(dialog, "hsbpH");
        const int H = RoundToInt(ExpectedH(pCO2, HCO3Tenths / 10.0));
        // Away first, so that the last move always writes [H+].
        scale->setValue(H + 1);
        scale->setValue(H);
        Child<QPushButton>(dialog, "Command1")->click();
    };
}

// The six coefficients set on the table window's scales (coefficient x 100)
// and written with OK.
struct FactorPositions {
    int metac, metal, resaac, rescac, resaal, rescal;
};

FakeToolkit::Handler SetFactors(FactorPositions p) {
    return [p](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), QStringLiteral("CompFrm"));
        Child<QScrollBar>(dialog, "metachsb")->setValue(p.metac);
        Child<QScrollBar>(dialog, "metalhsb")->setValue(p.metal);
        Child<QScrollBar>(dialog, "resaachsb")->setValue(p.resaac);
        Child<QScrollBar>(dialog, "rescachsb")->setValue(p.rescac);
        Child<QScrollBar>(dialog, "resaalhsb")->setValue(p.resaal);
        Child<QScrollBar>(dialog, "rescalhsb")->setValue(p.rescal);
        Child<QPushButton>(dialog, "Command3")->click();
    };
}

FakeToolkit::Handler SetpHLimits(int minimum, int maximum) {
    return [minimum, maximum](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), QStringLiteral("Form3"));
        Child<QScrollBar>(dialog, "MinpHhsb")->setValue(minimum);
        Child<QScrollBar>(dialog, "MaxpHhsb")->setValue(maximum);
        Child<QPushButton>(dialog, "Command1")->click();
    };
}

// Puts a service in place of Desktop()'s for the lifetime of the guard.
template <typename Service>
class ScopedService {
public:
    ScopedService(Service*& slot, Service* replacement) : slot_(slot), saved_(slot) {
        slot_ = replacement;
    }
    ~ScopedService() { slot_ = saved_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service*& slot_;
    Service* saved_;
};

class BadInput : public Form1Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string PathIn(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }

    void Click(const std::string& key) {
        for (int position = 1; position <= kToolbarButtonCount; ++position) {
            if (kToolbarButtons[static_cast<std::size_t>(position - 1)].key == key) {
                Child<CommandToolbar>(*form, "Toolbar1")->Button(position)->click();
                return;
            }
        }
        FAIL() << "no toolbar button with the key " << key;
    }

    std::vector<MessageRecord> MessagesSince(std::size_t count) const {
        return {fakes.messages.log.begin() + static_cast<std::ptrdiff_t>(count),
                fakes.messages.log.end()};
    }

    // A Trial and an Interpret that work: a new case on show, then its
    // diagnosis, with no message, no file open and the labels in step.
    void ExpectProgramGoesOn() {
        SCOPED_TRACE("the program goes on");
        const std::size_t messages = fakes.messages.log.size();
        Click("Trial");
        EXPECT_EQ(Labels(), Formatted(AppState.Status));
        EXPECT_EQ(form->DiagnosisText(), "");
        EXPECT_TRUE(IsConsistent(AppState.Status));
        Click("Interpret");
        EXPECT_TRUE(IsDiagnosisText(form->DiagnosisText())) << form->DiagnosisText();
        EXPECT_EQ(form->DiagnosisText(), InterpretStatus());
        EXPECT_EQ(fakes.messages.log.size(), messages);
        EXPECT_EQ(files_.OpenCount(), 0);
    }

    QTemporaryDir dir_;
    FrozenClock clock_{40000.0};
    MixingRandomSource random_{12345};
    RecordingTextFiles files_;
    ScopedCoreServices core_{&clock_, &random_, &files_};
};

// ---------------------------------------------------------------------------
// Statuses beyond the Input window's scales.

TEST_F(BadInput, StatusBeyondEveryScaleSurvivesTheInputWindow) {
    struct Row {
        const char* name;
        float pCO2, HCO3;
        float H;  // 0: the Henderson value of pCO2 and HCO3
    };
    const Row rows[] = {
        {"pCO2 5", 5, 3, 0},       {"pCO2 200", 200, 120, 0},    {"HCO3 150", 150, 150, 0},
        {"HCO3 200", 150, 200, 0}, {"[H+] 1 nmol/L", 5, 120, 1}, {"[H+] 3631 nmol/L", 150, 1, 3631},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BloodGasStatus& status = AppState.Status;
        status.pCO2 = row.pCO2;
        status.HCO3 = row.HCO3;
        status.H = row.H != 0 ? row.H : static_cast<float>(ExpectedH(row.pCO2, row.HCO3));
        status.pH = static_cast<float>(PHFromH(status.H));
        const BloodGasStatus given = status;

        fakes.toolkit.handlers.push_back(CloseInput());
        Click("Input");

        // Only the scales' grid moves the status: pH to hundredths with H
        // following it, pCO2 to whole mmHg, HCO3 to tenths.
        BloodGasStatus expected = given;
        const int pHPosition = RoundToInt(static_cast<double>(given.pH) * 100.0);
        if (pHPosition != 740) {
            expected.pH = static_cast<float>(pHPosition) / 100.0f;
            expected.H = static_cast<float>(HFromPH(expected.pH));
        }
        const int HCO3Position = RoundToInt(static_cast<double>(given.HCO3) * 10.0);
        if (HCO3Position != 240) expected.HCO3 = static_cast<float>(HCO3Position) / 10.0f;
        EXPECT_EQ(status.pH, expected.pH);
        EXPECT_EQ(status.H, expected.H);
        EXPECT_EQ(status.pCO2, given.pCO2);
        EXPECT_EQ(status.HCO3, expected.HCO3);
        EXPECT_NEAR(status.pH, given.pH, 0.005);
        EXPECT_EQ(Labels(), Formatted(status));
        EXPECT_EQ(form->DiagnosisText(), "");

        // A second opening finds the status on the grid and leaves it there.
        const BloodGasStatus onGrid = status;
        fakes.toolkit.handlers.push_back(CloseInput());
        Click("Input");
        EXPECT_EQ(status, onGrid);

        // Interpret takes it as it is: a diagnosis, or the question about
        // inconsistent values (answered No), which leaves diaglbl empty.
        const std::size_t messages = fakes.messages.log.size();
        Click("Interpret");
        if (IsConsistent(status)) {
            EXPECT_TRUE(IsDiagnosisText(form->DiagnosisText())) << form->DiagnosisText();
            EXPECT_EQ(fakes.messages.log.size(), messages);
        } else {
            ASSERT_EQ(fakes.messages.log.size(), messages + 1);
            EXPECT_EQ(fakes.messages.log.back().title, kInconsistencyTitle);
            EXPECT_EQ(form->DiagnosisText(), "");
        }
        ExpectProgramGoesOn();
    }
}

// ---------------------------------------------------------------------------
// Coefficients that zero or negate the expected HCO3 of the respiratory
// hypothesis, the divisor of its [H+].

struct CoefficientCase {
    bool acidosis;  // which branch: pH below or above 7.4
    int pCO2;
    int HCO3Tenths;
};

// The divisor as the engine's single-precision arithmetic gives it.
float RespiratoryDivisor(const CoefficientCase& c, const CompensationFactors& f) {
    const float pCO2 = static_cast<float>(c.pCO2);
    return c.acidosis ? 24.0f + (pCO2 - 40.0f) * f.resaac : 24.0f - (40.0f - pCO2) * f.resaal;
}

class Coefficients : public BadInput {
protected:
    void SetThroughTable(const FactorPositions& p) {
        fakes.toolkit.handlers.push_back(SetFactors(p));
        Click("Table");
        const CompensationFactors& f = AppState.Factors;
        EXPECT_EQ(f.metac, static_cast<float>(p.metac) / 100.0f);
        EXPECT_EQ(f.resaac, static_cast<float>(p.resaac) / 100.0f);
        EXPECT_EQ(f.resaal, static_cast<float>(p.resaal) / 100.0f);
    }

    // Enters the case and interprets it; returns the divisor it met.
    float EnterAndInterpret(const CoefficientCase& c) {
        fakes.toolkit.handlers.push_back(EnterStatus(c.pCO2, c.HCO3Tenths));
        Click("Input");
        EXPECT_TRUE(IsConsistent(AppState.Status));
        EXPECT_EQ(AppState.Status.pH < 7.4f, c.acidosis);
        const std::size_t messages = fakes.messages.log.size();
        Click("Interpret");
        EXPECT_EQ(fakes.messages.log.size(), messages);
        const float divisor = RespiratoryDivisor(c, AppState.Factors);
        const std::string& text = form->DiagnosisText();
        if (divisor == 0.0f) {
            EXPECT_EQ(text, kUnknown);
        } else {
            EXPECT_TRUE(IsDiagnosisText(text)) << text;
            EXPECT_NE(text, kUnknown);
        }
        return divisor;
    }
};

TEST_F(Coefficients, EveryCombinationOfTheExtremesIsInterpreted) {
    // pCO2 28 is where 2.00 zeroes the divisor; below it the divisor is
    // negative. 0.01 keeps it positive everywhere.
    const CoefficientCase cases[] = {
        {true, 28, 20},   {true, 20, 20},   {true, 10, 20},
        {false, 28, 240}, {false, 20, 240}, {false, 10, 240},
    };
    int zero = 0, negative = 0;
    for (int mask = 0; mask < 64; ++mask) {
        const auto at = [mask](int bit) { return (mask >> bit) & 1 ? 200 : 1; };
        const FactorPositions p{at(0), at(1), at(2), at(3), at(4), at(5)};
        SCOPED_TRACE("coefficient positions " + std::to_string(p.metac) + " " +
                     std::to_string(p.metal) + " " + std::to_string(p.resaac) + " " +
                     std::to_string(p.rescac) + " " + std::to_string(p.resaal) + " " +
                     std::to_string(p.rescal));
        SetThroughTable(p);
        for (const CoefficientCase& c : cases) {
            SCOPED_TRACE("pCO2 " + std::to_string(c.pCO2) + " HCO3 " +
                         std::to_string(c.HCO3Tenths / 10.0));
            const float divisor = EnterAndInterpret(c);
            zero += divisor == 0.0f;
            negative += divisor < 0.0f;
        }
        if (HasFailure()) break;
    }
    // Half the combinations put 2.00 on each respiratory coefficient.
    EXPECT_EQ(zero, 64);
    EXPECT_EQ(negative, 128);
    ExpectProgramGoesOn();
}

TEST_F(Coefficients, EveryZeroOfTheDivisorGivesUnknownAndBeyondItADiagnosis) {
    struct Row {
        int position;  // of resaac (acidosis) or resaal (alkalosis)
        CoefficientCase c;
    };
    // 40 - 24 / coefficient at whole pCO2 values the Input window offers,
    // then points beyond each, where the divisor is negative.
    const Row rows[] = {
        {100, {true, 16, 30}},   {100, {true, 12, 20}},   {150, {true, 24, 20}},
        {160, {true, 25, 20}},   {120, {true, 20, 20}},   {96, {true, 15, 20}},
        {80, {true, 10, 20}},    {200, {true, 27, 20}},   {100, {false, 16, 240}},
        {100, {false, 11, 240}}, {200, {false, 28, 240}}, {150, {false, 24, 240}},
        {120, {false, 20, 240}}, {80, {false, 10, 240}},  {200, {false, 12, 240}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.c.acidosis ? "resaac " : "resaal ") +
                     std::to_string(row.position) + " at pCO2 " + std::to_string(row.c.pCO2));
        FactorPositions p{120, 80, 10, 35, 20, 50};
        (row.c.acidosis ? p.resaac : p.resaal) = row.position;
        SetThroughTable(p);
        const float divisor = EnterAndInterpret(row.c);
        EXPECT_LE(divisor, 0.0f);
    }
    // The two that the classic coefficients 1.00 and 2.00 hit exactly.
    SetThroughTable({120, 80, 100, 35, 200, 50});
    EXPECT_EQ(EnterAndInterpret({true, 16, 30}), 0.0f);
    EXPECT_EQ(EnterAndInterpret({false, 28, 240}), 0.0f);
    SetThroughTable({120, 80, 10, 35, 20, 50});
    ExpectProgramGoesOn();
}

// ---------------------------------------------------------------------------
// Options that admit no trial case.

class NoCaseOptions : public BadInput {
protected:
    void SetUp() override {
        BadInput::SetUp();
        // A diagnosis on show and an open panel, which must all stay.
        Click("Interpret");
        Child<UserPanel>(*form, "Frame1")->Check(3)->click();
        Child<UserPanel>(*form, "Frame1")->Option(1)->click();
        fakes.toolkit.handlers.push_back(SetpHLimits(740, 740));
        Click("Options");
        ASSERT_EQ(AppState.Options.MinpH, 7.4f);
        ASSERT_EQ(AppState.Options.MaxpH, 7.4f);
        before_ = AppState.Status;
        labels_ = Labels();
        diagnosis_ = form->DiagnosisText();
        ASSERT_EQ(diagnosis_, "Normal acid base balance");
        messages_ = fakes.messages.log.size();
    }

    void ExpectNothingChanged() const {
        EXPECT_EQ(AppState.Status, before_);
        EXPECT_EQ(Labels(), labels_);
        EXPECT_EQ(form->DiagnosisText(), diagnosis_);
        EXPECT_TRUE(Child<UserPanel>(*form, "Frame1")->Check(3)->isChecked());
        EXPECT_FALSE(Child<UserPanel>(*form, "Frame1")->Frame(5)->isHidden());
        EXPECT_TRUE(Child<UserPanel>(*form, "Frame1")->Option(1)->isChecked());
        EXPECT_EQ(files_.OpenCount(), 0);
    }

    void RestoreLimits() {
        fakes.toolkit.handlers.push_back(SetpHLimits(695, 765));
        Click("Options");
    }

    BloodGasStatus before_;
    std::array<std::string, 4> labels_;
    std::string diagnosis_;
    std::size_t messages_ = 0;
};

TEST_F(NoCaseOptions, TrialSaysSoAndChangesNothing) {
    Click("Trial");
    const auto added = MessagesSince(messages_);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].kind, MessageRecord::Information);
    EXPECT_FALSE(added[0].text.empty());
    EXPECT_FALSE(added[0].title.empty());
    ExpectNothingChanged();
    RestoreLimits();
    ExpectProgramGoesOn();
}

TEST_F(NoCaseOptions, QAndASaysSoOnceBeforeAnyDialogAndTouchesNoFile) {
    Click("Trial");
    const auto trial = MessagesSince(messages_);
    ASSERT_EQ(trial.size(), 1u);
    const std::string questions = PathIn("questions.txt");
    const std::string answers = PathIn("answers.txt");
    WriteFile(questions, "an older exam\r\n");
    fakes.fileDialog.answers = {questions, answers};
    Click("QA100");
    // The very box the Trial command shows, and nothing after it.
    EXPECT_EQ(MessagesSince(messages_ + 1), trial);
    EXPECT_TRUE(fakes.fileDialog.calls.empty());
    ExpectNothingChanged();
    EXPECT_EQ(ReadFile(questions), "an older exam\r\n");
    EXPECT_FALSE(fs::exists(answers));
    RestoreLimits();
    ExpectProgramGoesOn();
}

// ---------------------------------------------------------------------------
// Exam files that cannot be written.

enum class Place {
    Fresh,
    MissingFolder,
    Directory,
    NamedPipe,
    Device,
    DiskFull,
    SameName,
    OtherSpelling,
    Link
};

// Names that lead to no regular file: refused, told, then the trap.
bool IsRefused(Place place) {
    return place == Place::Directory || place == Place::NamedPipe || place == Place::Device;
}

struct ExamRow {
    const char* name;
    Place questions, answers;
};

void PrintTo(const ExamRow& row, std::ostream* out) { *out << row.name; }

class ExamFiles : public BadInput, public ::testing::WithParamInterface<ExamRow> {
protected:
    std::string Where(Place place, const char* fresh) const {
        switch (place) {
            case Place::Fresh:
                return PathIn(fresh);
            case Place::MissingFolder:
                return PathIn("missing/exam.txt");
            case Place::Directory:
                return dir_.path().toStdString();
            case Place::NamedPipe:
                return pipe_.Name();
            case Place::Device:
                return "/dev/null";
            case Place::DiskFull:
                return fullDisk_.Name();
            case Place::SameName:
                return PathIn("questions.txt");
            case Place::OtherSpelling:
                return PathIn("nowhere/../questions.txt");
            case Place::Link:
                return PathIn("link.txt");
        }
        return {};
    }

    NamedPipe pipe_{dir_.filePath(QStringLiteral("pipe")).toStdString(), NamedPipe::NoReader};
    FullDiskFile fullDisk_;
};

TEST_P(ExamFiles, TheUserIsToldAndWhatWasWrittenStays) {
    const ExamRow& row = GetParam();
    const std::string questions = Where(row.questions, "questions.txt");
    const std::string answers = Where(row.answers, "answers.txt");
    WriteFile(PathIn("questions.txt"), "an older exam\r\n");
    fs::create_symlink(PathIn("questions.txt"), PathIn("link.txt"));
    fakes.fileDialog.answers = {questions, answers};
    const BloodGasStatus before = AppState.Status;
    const std::size_t messages = fakes.messages.log.size();
    const bool same = row.answers == Place::SameName || row.answers == Place::OtherSpelling ||
                      row.answers == Place::Link;

    Click("QA100");
    EXPECT_EQ(files_.OpenCount(), 0);
    const auto added = MessagesSince(messages);
    const bool refused = IsRefused(row.questions) || IsRefused(row.answers);
    ASSERT_EQ(added.size(), refused ? 2u : 1u);
    if (refused) {
        // Which file and what it is, then the trap's message.
        const std::string& name = IsRefused(row.questions) ? questions : answers;
        EXPECT_EQ(added[0].kind, MessageRecord::Information);
        EXPECT_EQ(added[0].text.rfind("\"" + name + "\" is ", 0), 0u) << added[0].text;
        EXPECT_EQ(added[1].kind, MessageRecord::Plain);
        EXPECT_EQ(added[1].text, kExamFailureText);
        EXPECT_FALSE(pipe_.Rescued()) << "the open waited for a reader";
        EXPECT_EQ(pipe_.BytesRead(), 0u);
    } else if (same) {
        // A clear word before anything is written over the questions, and
        // a true one: the questions file was emptied at its opening.
        EXPECT_EQ(added[0].kind, MessageRecord::Information);
        EXPECT_NE(added[0].text.find("\"" + questions + "\""), std::string::npos) << added[0].text;
        EXPECT_NE(added[0].text.find("was emptied"), std::string::npos) << added[0].text;
    } else {
        EXPECT_EQ(added[0].kind, MessageRecord::Plain);
        EXPECT_EQ(added[0].text, kExamFailureText);
    }
    // The answers are asked for only once the questions file is open.
    const bool questionsOpened = row.questions != Place::MissingFolder && !IsRefused(row.questions);
    EXPECT_EQ(fakes.fileDialog.calls.size(), questionsOpened ? 2u : 1u);
    EXPECT_FALSE(fs::exists(PathIn("missing")));

    const std::string questionsText = ReadFile(PathIn("questions.txt"));
    if (row.questions == Place::DiskFull) {
        // The cases answered before the disk filled are all in the answers.
        const auto blocks = AnswerBlocks(ReadFile(answers));
        ASSERT_TRUE(blocks.has_value());
        EXPECT_FALSE(blocks->empty());
        for (const std::string& answer : *blocks) EXPECT_TRUE(IsDiagnosisText(answer)) << answer;
        EXPECT_EQ(Labels(), Formatted(AppState.Status));
    } else if (row.answers == Place::DiskFull) {
        // Every question written stays, the last one the case on show.
        const auto blocks = QuestionBlocks(questionsText);
        ASSERT_TRUE(blocks.has_value()) << questionsText;
        ASSERT_FALSE(blocks->empty());
        const auto lines = FormatStatusLines(AppState.Status);
        EXPECT_EQ(blocks->back(),
                  (std::array<std::string, 4>{lines[0], lines[1], lines[2], lines[3]}));
        EXPECT_EQ(form->DiagnosisText(), InterpretStatus());
        EXPECT_EQ(Labels(), Formatted(AppState.Status));
    } else {
        // No case was drawn: the main window is as it was.
        EXPECT_EQ(AppState.Status, before);
        EXPECT_EQ(form->DiagnosisText(), "");
        // The questions file is emptied when opened, as a fresh exam needs.
        EXPECT_EQ(questionsText, questionsOpened ? "" : "an older exam\r\n");
    }
    ExpectProgramGoesOn();

    // And the next exam, to good files, is whole.
    const std::string goodQuestions = PathIn("good-questions.txt");
    const std::string goodAnswers = PathIn("good-answers.txt");
    fakes.fileDialog.answers = {goodQuestions, goodAnswers};
    const std::size_t messagesBefore = fakes.messages.log.size();
    Click("QA100");
    EXPECT_EQ(fakes.messages.log.size(), messagesBefore);
    const auto q = QuestionBlocks(ReadFile(goodQuestions));
    const auto a = AnswerBlocks(ReadFile(goodAnswers));
    ASSERT_TRUE(q && a);
    EXPECT_EQ(q->size(), static_cast<std::size_t>(AppState.Options.Exams));
    EXPECT_EQ(a->size(), static_cast<std::size_t>(AppState.Options.Exams));
    EXPECT_EQ(files_.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CannotBeWritten, ExamFiles,
    ::testing::Values(ExamRow{"QuestionsInAMissingFolder", Place::MissingFolder, Place::Fresh},
                      ExamRow{"AnswersInAMissingFolder", Place::Fresh, Place::MissingFolder},
                      ExamRow{"QuestionsNamedAsAFolder", Place::Directory, Place::Fresh},
                      ExamRow{"AnswersNamedAsAFolder", Place::Fresh, Place::Directory},
                      ExamRow{"QuestionsNamedAsAPipe", Place::NamedPipe, Place::Fresh},
                      ExamRow{"AnswersNamedAsAPipe", Place::Fresh, Place::NamedPipe},
                      ExamRow{"AnswersNamedAsADevice", Place::Fresh, Place::Device},
                      ExamRow{"AnswersOnAFullDisk", Place::Fresh, Place::DiskFull},
                      ExamRow{"QuestionsOnAFullDisk", Place::DiskFull, Place::Fresh},
                      ExamRow{"SameFileTwice", Place::Fresh, Place::SameName},
                      ExamRow{"SameFileSpelledOtherwise", Place::Fresh, Place::OtherSpelling},
                      ExamRow{"SameFileThroughALink", Place::Fresh, Place::Link}),
    [](const ::testing::TestParamInfo<ExamRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The printer.

TEST_F(BadInput, AFailingPrintJobIsReportedAndTheNextPrintWorks) {
    fakes.printer.failNextJob = true;
    Click("Print");
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::Information);
    EXPECT_FALSE(fakes.messages.log[0].text.empty());
    EXPECT_TRUE(fakes.printer.jobs.empty());
    EXPECT_EQ(fakes.printer.current, "");
    EXPECT_EQ(fakes.clipboard.writes, 0);
    EXPECT_EQ(AppState.Status, BloodGasStatus{});
    EXPECT_EQ(form->DiagnosisText(), "Normal acid base balance");

    Click("Print");
    ASSERT_EQ(fakes.printer.jobs.size(), 1u);
    EXPECT_EQ(fakes.printer.jobs[0],
              "Acid-Base Status Report\npH = 7.4\n[H+] = 40 nmol/L\n[HCO3] = 24. mmol/L\n"
              "pCO2 = 40. mmHg\n\nAnalysis Report\nNormal acid base balance\n");
    EXPECT_EQ(fakes.messages.log.size(), 1u);
    ExpectProgramGoesOn();
}

TEST_F(BadInput, NoPrinterIsReportedAndNothingElseChanges) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    QtPrinter systemPrinter;
    {
        ScopedService<Printer> noPrinter(Desktop().printer, &systemPrinter);
        Click("Print");
    }
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].kind, MessageRecord::Information);
    EXPECT_NE(fakes.messages.log[0].text.find("printer"), std::string::npos)
        << fakes.messages.log[0].text;
    EXPECT_EQ(AppState.Status, BloodGasStatus{});
    EXPECT_EQ(Labels(), Formatted(AppState.Status));
    EXPECT_EQ(fakes.clipboard.writes, 0);

    // Once a printer is there, Print works.
    Click("Print");
    EXPECT_EQ(fakes.printer.jobs.size(), 1u);
    ExpectProgramGoesOn();
}

// ---------------------------------------------------------------------------
// A help file that cannot be found.

// F1 as the keyboard gives it to the window, which is the active one.
void PressF1(QWidget* target) {
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target, Qt::Key_F1);
}

TEST_F(BadInput, F1WithoutAUsableHelpFileShowsTheViewersMessage) {
    struct Row {
        const char* name;
        const char* manifest;  // nullptr: no orvik.hlp folder at all
    };
    const Row rows[] = {
        {"no help file", nullptr},
        {"a damaged list of topics", "{ this is not JSON"},
        {"a missing contents page", R"({"title": "Tolvane Help", "contents": "index.html"})"},
    };
    form->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QDir help(folder.filePath(QStringLiteral("orvik.hlp")));
        if (row.manifest != nullptr) {
            ASSERT_TRUE(QDir().mkpath(help.path()));
            WriteFile(help.filePath(QStringLiteral("manifest.json")).toStdString(), row.manifest);
        }
        QtHelpViewer viewer(QStringList{folder.path()});
        {
            ScopedService<HelpViewer> service(Desktop().help, &viewer);
            PressF1(form.get());
            ASSERT_NE(viewer.Window(), nullptr);
            HelpViewerWindow& window = *viewer.Window();
            EXPECT_TRUE(window.isVisible());
            EXPECT_FALSE(window.Document().has_value());
            // The viewer names the file and where it looked.
            const QString shown = window.Browser()->toPlainText();
            EXPECT_TRUE(shown.contains(QStringLiteral("orvik.hlp"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(
                QDir::toNativeSeparators(row.manifest ? help.path() : folder.path())))
                << shown.toStdString();
            EXPECT_TRUE(window.StatusText().contains(QStringLiteral("orvik.hlp")))
                << window.StatusText().toStdString();

            // The next F1 looks again, in the same window, and finds the
            // file once it is there.
            ASSERT_TRUE(QDir().mkpath(help.path()));
            WriteFile(help.filePath(QStringLiteral("manifest.json")).toStdString(),
                      R"({"title": "Tolvane Help", "contents": "index.html"})");
            WriteFile(help.filePath(QStringLiteral("index.html")).toStdString(),
                      "<html><body><h1>Contents</h1></body></html>");
            PressF1(form.get());
            EXPECT_EQ(viewer.Window(), &window);
            EXPECT_TRUE(window.Document().has_value());
            delete viewer.Window();
        }
        EXPECT_TRUE(fakes.messages.log.empty());
        EXPECT_TRUE(fakes.help.calls.empty());
    }
    ExpectProgramGoesOn();
}

TEST_F(BadInput, F1WithTheProgramsOwnViewerAndNoHelpFileNearby) {
    if (!LocateHelpFile(QStringLiteral("orvik.hlp"), DefaultHelpFolders()).isEmpty())
        GTEST_SKIP() << "the help file is installed where the viewer looks";
    QtHelpViewer viewer;
    {
        ScopedService<HelpViewer> help(Desktop().help, &viewer);
        form->show();
        PressF1(form.get());
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(fakes.messages.log.empty());
    ExpectProgramGoesOn();
}

}  // namespace
}  // namespace tolvane::testing
