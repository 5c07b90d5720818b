// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/trial.h"
#include "output/status_report.h"
#include "platform/message_boxes.h"
#include "platform/random_source.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeMessageBoxes;
using testing::FileEvent;
using testing::FrozenClock;
using testing::MessageRecord;
using testing::ReadFile;
using testing::RecordingTextFiles;
using testing::ScopedCoreServices;
using testing::SequenceRandom;

constexpr const char* kNoCaseText = "No trial case fits the limits.";
constexpr const char* kNoCaseTitle = "No trial case possible";

// The main window as the exam generator sees it, on the real engine. Its
// timeline interleaves the dialogs, the boxes and the opening and closing of
// files, in the order they happened.
class FakeExamHost final : public ExamHost {
public:
    FakeExamHost() {
        messages.whileShown = [this](const MessageRecord& box) { Note("box " + box.text); };
    }
    bool RunTrial() override {
        ++trials;
        if (beforeTrial) beforeTrial();
        if (failTrialAt && trials == *failTrialAt) return false;
        const bool drawn = NewTrial();
        diagnosis.clear();  // the Trial command empties the label
        if (drawn) cases.push_back(AppState.Status);
        return drawn;
    }
    void TellNoTrialCase() override { messages.Information(kNoCaseText, kNoCaseTitle); }
    void RunInterpret() override {
        ++interprets;
        diagnosis = InterpretStatus();
        answers.push_back(diagnosis);
    }
    std::string DiagnosisText() override { return diagnosis; }
    std::string AskFileName(const std::string& title) override {
        titles.push_back(title);
        Note(title);
        if (names.empty()) return "*.txt";
        std::string name = names.front();
        names.pop_front();
        return name;
    }
    MessageBoxes& Messages() override { return messages; }
    TextFiles& Files() override { return files; }

    std::vector<std::string> Timeline() {
        CatchUpWithFiles();
        return timeline_;
    }

    std::deque<std::string> names;   // answers of the file-name dialog, in turn
    std::optional<int> failTrialAt;  // this trial reports that no case can be drawn
    std::function<void()> beforeTrial;
    std::vector<std::string> titles;
    std::vector<BloodGasStatus> cases;
    std::vector<std::string> answers;
    std::string diagnosis;
    int trials = 0;
    int interprets = 0;
    FakeMessageBoxes messages;
    RecordingTextFiles files;

private:
    void Note(std::string what) {
        CatchUpWithFiles();
        timeline_.push_back(std::move(what));
    }
    // The opens and closes since the last look; the writes are left out.
    void CatchUpWithFiles() {
        for (; filesSeen_ < files.events.size(); ++filesSeen_) {
            const FileEvent& event = files.events[filesSeen_];
            if (event.kind == FileEvent::Write) continue;
            timeline_.push_back((event.kind == FileEvent::Open ? "open " : "close ") +
                                fs::path(event.path).filename().string());
        }
    }
    std::vector<std::string> timeline_;
    std::size_t filesSeen_ = 0;
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Splits at CR LF; a text ending with CR LF yields no empty last entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto crlf = text.find("\r\n", start);
        if (crlf == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, crlf - start));
        start = crlf + 2;
    }
    return lines;
}

bool IsNumberLine(const std::string& line) {
    return line.size() >= 2 && line.back() == ')' &&
           line.find_first_not_of("0123456789") == line.size() - 1;
}

// The pick a draw r makes in [low, high]: the r that lands on value.
float PickFor(int value, int low, int high) {
    return static_cast<float>(value - low) / static_cast<float>(high - low);
}

const MessageRecord kFailureBox{MessageRecord::Plain, "Sorry! An error occured !", ""};
const char* const kAskQuestions = "Specify a file name for Questions !";
const char* const kAskAnswers = "Specify a file name for Answers !";
const char* const kFailure = "box Sorry! An error occured !";

class ExamFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AppState;
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        std::string pattern = (fs::temp_directory_path() / "tolvane_exam_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        EXPECT_EQ(host_.files.OpenCount(), 0) << "a file was left open";
        AppState = saved_;
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path Path(const std::string& name) const { return dir_ / name; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    void Run(std::initializer_list<std::string> names) {
        host_.names.assign(names.begin(), names.end());
        WriteExamFiles(host_, AppState);
    }

    FrozenClock clock_;
    // Defaults: pCO2 10..150 and HCO3 1..150. Three cases, none refused.
    SequenceRandom random_{{PickFor(25, 10, 150), PickFor(10, 1, 150),  //
                            PickFor(60, 10, 150), PickFor(26, 1, 150),  //
                            PickFor(40, 10, 150), PickFor(24, 1, 150)}};
    ScopedCoreServices services_{&clock_, &random_};
    FakeExamHost host_;
    fs::path dir_;

private:
    SharedState saved_;
};

TEST_F(ExamFilesTest, ShortRunByteForByte) {
    AppState.Options.Exams = 3;
    Run({Path("q.txt").string(), Path("a.txt").string()});

    EXPECT_EQ(
        ReadFile(Path("q.txt")),
        "1)\r\npH = 7.22\r\n[H+] = 60 nmol/L\r\n[HCO3] = 10. mmol/L\r\npCO2 = 25. mmHg\r\n\r\n"
        "2)\r\npH = 7.25\r\n[H+] = 56 nmol/L\r\n[HCO3] = 26. mmol/L\r\npCO2 = 60. mmHg\r\n\r\n"
        "3)\r\npH = 7.4\r\n[H+] = 40 nmol/L\r\n[HCO3] = 24. mmol/L\r\npCO2 = 40. mmHg\r\n\r\n");
    EXPECT_EQ(ReadFile(Path("a.txt")),
              "1)\r\nPrimary Metabolic acidosis\r\n"
              "2)\r\n(I) Acute primary respiratory acidosis\r\n\r\n"
              "(II) Chronic primary respiratory acidosis\r\nMixed with metabolic acidosis\r\n"
              "3)\r\nPrimary Metabolic acidosis\r\n");
    EXPECT_EQ(host_.titles, (std::vector<std::string>{"Specify a file name for Questions !",
                                                      "Specify a file name for Answers !"}));
    EXPECT_EQ(host_.Timeline(),
              (std::vector<std::string>{kAskQuestions, "open q.txt", kAskAnswers, "open a.txt",
                                        "close q.txt", "close a.txt"}));
    // One write a block: the question, then its answer.
    const std::string q = Path("q.txt").string(), a = Path("a.txt").string();
    std::vector<FileEvent> events{{FileEvent::Open, q}, {FileEvent::Open, a}};
    for (int i = 0; i < 3; ++i)
        events.insert(events.end(), {{FileEvent::Write, q}, {FileEvent::Write, a}});
    events.insert(events.end(), {{FileEvent::Close, q}, {FileEvent::Close, a}});
    EXPECT_EQ(host_.files.events, events);
    EXPECT_EQ(host_.messages.log, std::vector<MessageRecord>{}) << "success shows no message";
    EXPECT_EQ(host_.trials, 3);
    EXPECT_EQ(host_.interprets, 3);
    EXPECT_EQ(random_.seeds.size(), 3u) << "each case reseeds from the clock";
}

TEST_F(ExamFilesTest, ExistingFilesAreEmptiedAndRewritten) {
    AppState.Options.Exams = 1;
    WriteText(Path("q.txt"), std::string(5000, 'x'));
    WriteText(Path("a.txt"), std::string(5000, 'y'));
    Run({Path("q.txt").string(), Path("a.txt").string()});
    EXPECT_EQ(
        ReadFile(Path("q.txt")),
        "1)\r\npH = 7.22\r\n[H+] = 60 nmol/L\r\n[HCO3] = 10. mmol/L\r\npCO2 = 25. mmHg\r\n\r\n");
    EXPECT_EQ(ReadFile(Path("a.txt")), "1)\r\nPrimary Metabolic acidosis\r\n");
}

TEST_F(ExamFilesTest, CountIsReadOnceAtTheStart) {
    AppState.Options.Exams = 3;
    // Changing the option during the run must not change the run's length.
    host_.beforeTrial = [] { AppState.Options.Exams = 1; };
    Run({Path("q.txt").string(), Path("a.txt").string()});
    EXPECT_EQ(host_.trials, 3);
    EXPECT_EQ(Lines(ReadFile(Path("q.txt"))).size(), 18u);
}

// Numbering and block shape for runs of realistic size, with a real
// generator seeded from a frozen clock.
class ExamSizeTest : public ExamFilesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExamSizeTest, BlocksAreNumberedInOrderAndMatchEachOther) {
    const int n = GetParam();
    MixingRandomSource mixing(12345);
    ScopedCoreServices real_random(nullptr, &mixing);
    AppState.Options.Exams = static_cast<std::int16_t>(n);
    Run({Path("q.txt").string(), Path("a.txt").string()});

    const std::string questions = ReadFile(Path("q.txt"));
    const std::string answers = ReadFile(Path("a.txt"));
    ASSERT_EQ(host_.cases.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(host_.answers.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(host_.messages.log, std::vector<MessageRecord>{});

    // Questions: n blocks of six lines, the sixth empty, the file ended.
    const auto qLines = Lines(questions);
    ASSERT_EQ(qLines.size(), static_cast<std::size_t>(6 * n));
    ASSERT_TRUE(questions.ends_with("\r\n\r\n"));
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE("question " + std::to_string(i));
        const auto at = static_cast<std::size_t>(6 * (i - 1));
        ASSERT_EQ(qLines[at], std::to_string(i) + ")");
        const auto status = FormatStatusLines(host_.cases[i - 1]);
        for (std::size_t k = 0; k < 4; ++k) ASSERT_EQ(qLines[at + 1 + k], status[k]);
        ASSERT_EQ(qLines[at + 5], "");
        // A trial case has whole pCO2 and HCO3: the point with no digit after.
        ASSERT_TRUE(qLines[at + 3].ends_with(". mmol/L")) << qLines[at + 3];
        ASSERT_TRUE(qLines[at + 4].ends_with(". mmHg")) << qLines[at + 4];
    }

    // Answers: the number, then the diagnosis of that very case.
    std::string expected;
    for (int i = 1; i <= n; ++i)
        expected += std::to_string(i) + ")\r\n" + host_.answers[i - 1] + "\r\n";
    EXPECT_EQ(answers, expected);
    std::vector<std::string> numbers;
    for (const auto& line : Lines(answers))
        if (IsNumberLine(line)) numbers.push_back(line);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(numbers.front(), "1)");
    EXPECT_EQ(numbers.back(), std::to_string(n) + ")");

    // Only CR LF breaks, and ASCII throughout.
    for (const std::string* text : {&questions, &answers}) {
        for (std::size_t i = 0; i < text->size(); ++i) {
            const unsigned char c = static_cast<unsigned char>((*text)[i]);
            ASSERT_LT(c, 128u);
            if (c == '\r') {
                ASSERT_LT(i + 1, text->size());
                ASSERT_EQ((*text)[i + 1], '\n');
            }
            if (c == '\n') {
                ASSERT_GT(i, 0u);
                ASSERT_EQ((*text)[i - 1], '\r');
            }
        }
    }
}

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap of many exabytes inside std::string's
// inlined copy of a short literal: a false -Wrestrict (GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
INSTANTIATE_TEST_SUITE_P(Sizes, ExamSizeTest, ::testing::Values(10, 2000),
                         [](const auto& info) { return "n" + std::to_string(info.param); });
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A cancel at either dialog ends the command quietly.
struct CancelRow {
    const char* name;
    friend void PrintTo(const CancelRow& row, std::ostream* out) { *out << row.name; }
    std::function<std::vector<std::string>(const fs::path&)> names;
    std::vector<std::string> timeline;  // dialogs, opens and closes
    std::vector<std::string> filesAfter;
    std::string qTxtAfter;                // q.txt held "an earlier exam" before
    std::vector<std::string> emptyAfter;  // questions files emptied at their opening
};

class ExamCancelTest : public ExamFilesTest, public ::testing::WithParamInterface<CancelRow> {};

TEST_P(ExamCancelTest, LeavesOnlyAnEmptyQuestionsFile) {
    const CancelRow& row = GetParam();
    WriteText(Path("q.txt"), "an earlier exam\r\n");
    WriteText(Path("keep.txt"), "untouched");
    for (const auto& name : row.names(dir_)) host_.names.push_back(name);
    WriteExamFiles(host_, AppState);

    EXPECT_EQ(host_.Timeline(), row.timeline);
    EXPECT_EQ(host_.messages.log, std::vector<MessageRecord>{});
    EXPECT_EQ(host_.trials, 0);
    auto entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, row.filesAfter);
    EXPECT_EQ(ReadFile(Path("keep.txt")), "untouched");
    EXPECT_EQ(ReadFile(Path("q.txt")), row.qTxtAfter);
    for (const auto& name : row.emptyAfter) EXPECT_EQ(ReadFile(Path(name)), "") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cancel, ExamCancelTest,
    ::testing::Values(
        CancelRow{"first_dialog",
                  [](const fs::path&) { return std::vector<std::string>{"*.txt"}; },
                  {kAskQuestions},
                  {"keep.txt", "q.txt"},
                  "an earlier exam\r\n",
                  {}},
        CancelRow{"first_dialog_other_pattern",
                  [](const fs::path&) { return std::vector<std::string>{"*.doc"}; },
                  {kAskQuestions},
                  {"keep.txt", "q.txt"},
                  "an earlier exam\r\n",
                  {}},
        CancelRow{"second_dialog",
                  [](const fs::path& d) {
                      return std::vector<std::string>{(d / "q.txt").string(), "*.txt"};
                  },
                  {kAskQuestions, "open q.txt", kAskAnswers, "close q.txt"},
                  {"keep.txt", "q.txt"},
                  "",
                  {"q.txt"}},
        CancelRow{"second_dialog_new_questions_file",
                  [](const fs::path& d) {
                      return std::vector<std::string>{(d / "new.txt").string(), "*.txt"};
                  },
                  {kAskQuestions, "open new.txt", kAskAnswers, "close new.txt"},
                  {"keep.txt", "new.txt", "q.txt"},
                  "an earlier exam\r\n",
                  {"new.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every failure after the trap is armed closes the files and then shows the
// one message; what was written before the failure stays.
struct FailureRow {
    const char* name;
    friend void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }
    // Prepares the folder and returns the two names the dialogs give.
    std::function<std::pair<std::string, std::string>(const fs::path&)> prepare;
    int exams;
    bool needsNonRoot;               // relies on permissions that root ignores
    bool questionsOpened;            // the questions file was created before the failure
    std::size_t questionBlocksKept;  // whole question blocks on disk afterwards
    std::vector<std::string> timeline;
    // An operation on a file of the folder that fails on demand.
    std::optional<std::pair<FileEvent::Kind, std::string>> failOn = std::nullopt;
};

class ExamFailureTest : public ExamFilesTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(ExamFailureTest, TrapClosesEverythingAndShowsTheMessage) {
    const FailureRow& row = GetParam();
    if (row.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    const auto [questions, answers] = row.prepare(dir_);
    if (row.failOn) host_.files.failOn = FileEvent{row.failOn->first, Path(row.failOn->second)};
    AppState.Options.Exams = static_cast<std::int16_t>(row.exams);
    Run({questions, answers});

    EXPECT_EQ(host_.messages.log, std::vector<MessageRecord>{kFailureBox});
    EXPECT_EQ(host_.files.OpenCount(), 0);
    EXPECT_EQ(host_.Timeline(), row.timeline);
    if (row.questionsOpened) {
        const auto lines = Lines(ReadFile(questions));
        EXPECT_EQ(lines.size(), 6 * row.questionBlocksKept);
    } else {
        EXPECT_FALSE(fs::is_regular_file(questions));
        EXPECT_EQ(host_.titles.size(), 1u) << "no second dialog after a failed open";
    }
    if (row.questionBlocksKept == 0) {
        EXPECT_EQ(host_.interprets, 0);
    }
}

// A regular file on which every write fails, as on a full disk, for the
// whole of the test's process.
std::string FullDiskName() {
    static const testing::FullDiskFile file;
    return file.Name();
}
std::string FullDiskFileName() { return fs::path(FullDiskName()).filename().string(); }

// An answers name that is absolute or a cancel stays as it is.
std::pair<std::string, std::string> Names(const fs::path& dir, const std::string& q,
                                          const std::string& a) {
    const bool asItIs = a.starts_with("/") || a.starts_with("*.");
    return {(dir / q).string(), asItIs ? a : (dir / a).string()};
}

// The trap after the questions file opened, and after both did.
const std::vector<std::string> kFailedAtAnswers{kAskQuestions, "open q.txt", kAskAnswers,
                                                "close q.txt", kFailure};
const std::vector<std::string> kFailedInTheRun{
    kAskQuestions, "open q.txt", kAskAnswers, "open a.txt", "close q.txt", "close a.txt", kFailure};

INSTANTIATE_TEST_SUITE_P(
    Failures, ExamFailureTest,
    ::testing::Values(
        FailureRow{"read_only_answers_file",
                   [](const fs::path& d) {
                       WriteText(d / "a.txt", "old answers");
                       chmod((d / "a.txt").c_str(), 0444);
                       return Names(d, "q.txt", "a.txt");
                   },
                   3, true, true, 0, kFailedAtAnswers},
        FailureRow{"answers_under_a_regular_file",
                   [](const fs::path& d) {
                       WriteText(d / "plain", "a file, not a folder");
                       return Names(d, "q.txt", "plain/a.txt");
                   },
                   3, false, true, 0, kFailedAtAnswers},
        FailureRow{"answers_in_missing_folder",
                   [](const fs::path& d) { return Names(d, "q.txt", "missing/a.txt"); }, 3, false,
                   true, 0, kFailedAtAnswers},
        FailureRow{"questions_in_missing_folder",
                   [](const fs::path& d) { return Names(d, "missing/q.txt", "a.txt"); },
                   3,
                   false,
                   false,
                   0,
                   {kAskQuestions, kFailure}},
        // A short run fits the stream's buffer: the full disk shows at the close.
        FailureRow{"full_disk_at_close",
                   [](const fs::path& d) { return Names(d, "q.txt", FullDiskName()); },
                   3,
                   false,
                   true,
                   3,
                   {kAskQuestions, "open q.txt", kAskAnswers, "open " + FullDiskFileName(),
                    "close q.txt", "close " + FullDiskFileName(), kFailure}},
        // The failing close has written the questions; the answers still close.
        FailureRow{"questions_close_fails_at_the_end",
                   [](const fs::path& d) { return Names(d, "q.txt", "a.txt"); }, 3, false, true, 3,
                   kFailedInTheRun, std::pair{FileEvent::Close, "q.txt"}},
        FailureRow{"first_question_fails_to_write",
                   [](const fs::path& d) { return Names(d, "q.txt", "a.txt"); }, 3, false, true, 0,
                   kFailedInTheRun, std::pair{FileEvent::Write, "q.txt"}},
        // Even the close after a cancel at the second dialog is checked.
        FailureRow{"questions_close_fails_after_a_cancel",
                   [](const fs::path& d) { return Names(d, "q.txt", "*.txt"); },
                   3,
                   false,
                   true,
                   0,
                   {kAskQuestions, "open q.txt", kAskAnswers, "close q.txt", kFailure},
                   std::pair{FileEvent::Close, "q.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that leads to something other than a regular file is refused at
// once, without blocking: the user hears which file it is and what it is,
// then the trap closes the files and shows its message. Nothing reaches the
// pipe, the device or the socket.
struct RefusedRow {
    const char* name;
    friend void PrintTo(const RefusedRow& row, std::ostream* out) { *out << row.name; }
    bool forQuestions;  // the questions name is refused, else the answers name
    const char* kind;
    // Makes the thing in the folder; a named pipe it makes is handed back too.
    std::function<std::string(const fs::path&, std::unique_ptr<testing::NamedPipe>&,
                              std::unique_ptr<testing::BoundSocket>&)>
        make;
};

class ExamRefusedNameTest : public ExamFilesTest,
                            public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(ExamRefusedNameTest, TellsWhatTheNameIsThenTakesTheTrap) {
    const RefusedRow& row = GetParam();
    std::unique_ptr<testing::NamedPipe> pipe;
    std::unique_ptr<testing::BoundSocket> socket;
    const std::string refused = row.make(dir_, pipe, socket);
    WriteText(Path("q.txt"), "an earlier exam");
    AppState.Options.Exams = 3;
    Run({row.forQuestions ? refused : Path("q.txt").string(),
         row.forQuestions ? Path("a.txt").string() : refused});

    const std::string told = "\"" + refused + "\" is " + row.kind +
                             ", not a file.\r\n"
                             "Q & A writes its questions and answers only to files. Start it "
                             "again and choose another name.";
    EXPECT_EQ(host_.messages.log,
              (std::vector<MessageRecord>{{MessageRecord::Information, told, ""}, kFailureBox}));
    const std::vector<std::string> before =
        row.forQuestions
            ? std::vector<std::string>{kAskQuestions}
            : std::vector<std::string>{kAskQuestions, "open q.txt", kAskAnswers, "close q.txt"};
    std::vector<std::string> timeline = before;
    timeline.insert(timeline.end(), {"box " + told, kFailure});
    EXPECT_EQ(host_.Timeline(), timeline);
    EXPECT_EQ(host_.trials, 0);
    // The questions file was emptied only when it was the one that opened.
    EXPECT_EQ(ReadFile(Path("q.txt")), row.forQuestions ? "an earlier exam" : "");
    EXPECT_FALSE(fs::exists(Path("a.txt")));
    if (pipe) {
        EXPECT_FALSE(pipe->Rescued()) << "the open waited for a reader";
        EXPECT_EQ(pipe->BytesRead(), 0u);
    }
}

std::string MakePipe(const fs::path& d, std::unique_ptr<testing::NamedPipe>& pipe,
                     testing::NamedPipe::Reader reader) {
    pipe = std::make_unique<testing::NamedPipe>(d / "pipe", reader);
    return pipe->Name();
}

INSTANTIATE_TEST_SUITE_P(
    Refused, ExamRefusedNameTest,
    ::testing::Values(
        RefusedRow{"questions_a_named_pipe_with_no_reader", true, "a named pipe",
                   [](const fs::path& d, auto& pipe, auto&) {
                       return MakePipe(d, pipe, testing::NamedPipe::NoReader);
                   }},
        RefusedRow{"answers_a_named_pipe_with_no_reader", false, "a named pipe",
                   [](const fs::path& d, auto& pipe, auto&) {
                       return MakePipe(d, pipe, testing::NamedPipe::NoReader);
                   }},
        RefusedRow{"answers_a_named_pipe_with_a_reader", false, "a named pipe",
                   [](const fs::path& d, auto& pipe, auto&) {
                       return MakePipe(d, pipe, testing::NamedPipe::ReaderWaiting);
                   }},
        RefusedRow{"answers_a_link_to_a_named_pipe", false, "a named pipe",
                   [](const fs::path& d, auto& pipe, auto&) {
                       MakePipe(d, pipe, testing::NamedPipe::NoReader);
                       fs::create_symlink(d / "pipe", d / "link.txt");
                       return (d / "link.txt").string();
                   }},
        RefusedRow{"answers_a_device", false, "a device",
                   [](const fs::path&, auto&, auto&) { return std::string("/dev/null"); }},
        RefusedRow{"questions_a_device", true, "a device",
                   [](const fs::path&, auto&, auto&) { return std::string("/dev/full"); }},
        RefusedRow{"answers_a_socket", false, "a socket",
                   [](const fs::path& d, auto&, auto& socket) {
                       socket = std::make_unique<testing::BoundSocket>(d / "socket");
                       return socket->Name();
                   }},
        RefusedRow{"answers_a_folder", false, "a folder",
                   [](const fs::path& d, auto&, auto&) {
                       fs::create_directory(d / "folder");
                       return (d / "folder").string();
                   }},
        RefusedRow{"questions_a_folder", true, "a folder",
                   [](const fs::path& d, auto&, auto&) {
                       fs::create_directory(d / "folder");
                       return (d / "folder").string();
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A long run fills the stream's buffer, so a write fails midway.
TEST_F(ExamFilesTest, FullDiskMidwayKeepsWhatWasWritten) {
    AppState.Options.Exams = 2000;
    Run({Path("q.txt").string(), FullDiskName()});
    EXPECT_EQ(host_.messages.log, std::vector<MessageRecord>{kFailureBox});
    EXPECT_EQ(host_.Timeline(),
              (std::vector<std::string>{kAskQuestions, "open q.txt", kAskAnswers,
                                        "open " + FullDiskFileName(), "close q.txt",
                                        "close " + FullDiskFileName(), kFailure}));
    // The run stopped at the failing write and went no further.
    EXPECT_LT(host_.trials, 2000);
    const auto lines = Lines(ReadFile(Path("q.txt")));
    EXPECT_EQ(lines.size(), 6u * static_cast<std::size_t>(host_.trials));
}

// Options that admit no case are told once, before any dialog, and no file
// is asked for, opened or emptied.
TEST_F(ExamFilesTest, OptionsThatAdmitNoCaseAreToldBeforeAnyDialog) {
    struct Row {
        const char* name;
        TrialOptions options;
    };
    const Row rows[] = {
        // Only exactly 7.4 lies within these limits, and a trial is never 7.4.
        {"pH limits both at 7.40", {10, 150, 1, 150, 7.4f, 7.4f}},
        // The one pair gives pH 7.396, below the lower limit.
        {"one pair below the pH limits", {40, 40, 24, 24, 7.4f, 7.65f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteText(Path("q.txt"), "an earlier exam");
        WriteText(Path("a.txt"), "its answers");
        AppState.Options = row.options;
        FakeExamHost host;
        host.names = {Path("q.txt").string(), Path("a.txt").string()};
        WriteExamFiles(host, AppState);
        EXPECT_EQ(
            host.messages.log,
            (std::vector<MessageRecord>{{MessageRecord::Information, kNoCaseText, kNoCaseTitle}}));
        EXPECT_EQ(host.Timeline(), std::vector<std::string>{std::string("box ") + kNoCaseText});
        EXPECT_TRUE(host.files.events.empty());
        EXPECT_EQ(host.trials, 0);
        EXPECT_EQ(ReadFile(Path("q.txt")), "an earlier exam");
        EXPECT_EQ(ReadFile(Path("a.txt")), "its answers");
    }
}

TEST_F(ExamFilesTest, TrialFailingMidwayKeepsTheEarlierCases) {
    AppState.Options.Exams = 3;
    host_.failTrialAt = 3;
    Run({Path("q.txt").string(), Path("a.txt").string()});
    EXPECT_EQ(host_.messages.log, std::vector<MessageRecord>{kFailureBox});
    EXPECT_EQ(host_.Timeline(), kFailedInTheRun);
    EXPECT_EQ(
        ReadFile(Path("q.txt")),
        "1)\r\npH = 7.22\r\n[H+] = 60 nmol/L\r\n[HCO3] = 10. mmol/L\r\npCO2 = 25. mmHg\r\n\r\n"
        "2)\r\npH = 7.25\r\n[H+] = 56 nmol/L\r\n[HCO3] = 26. mmol/L\r\npCO2 = 60. mmHg\r\n\r\n");
    EXPECT_EQ(ReadFile(Path("a.txt")),
              "1)\r\nPrimary Metabolic acidosis\r\n"
              "2)\r\n(I) Acute primary respiratory acidosis\r\n\r\n"
              "(II) Chronic primary respiratory acidosis\r\nMixed with metabolic acidosis\r\n");
    EXPECT_EQ(host_.interprets, 2);
}

// The same file chosen twice, however it is spelled, is refused before the
// answers open: the user is told, and nothing is written over the questions.
struct SameFileRow {
    const char* name;
    friend void PrintTo(const SameFileRow& row, std::ostream* out) { *out << row.name; }
    std::function<std::string(const fs::path&)> answersName;  // for questions dir/sub/q.txt
};

class ExamSameFileTest : public ExamFilesTest, public ::testing::WithParamInterface<SameFileRow> {};

TEST_P(ExamSameFileTest, TellsTheUserAndWritesNothing) {
    const SameFileRow& row = GetParam();
    fs::create_directory(Path("sub"));
    const fs::path questions = Path("sub") / "q.txt";
    WriteText(questions, "an earlier exam");
    const std::string answers = row.answersName(dir_);
    Run({questions.string(), answers});

    ASSERT_EQ(host_.messages.log.size(), 1u);
    const MessageRecord& box = host_.messages.log[0];
    EXPECT_EQ(box.kind, MessageRecord::Information);
    // True to what happened: the one file is empty, and nothing went into it.
    EXPECT_EQ(box.text,
              "The questions and the answers need two different files, but both names lead to \"" +
                  questions.string() +
                  "\".\r\n"
                  "That file was emptied when it was opened for the questions, and no case was "
                  "written into it.\r\n"
                  "Start Q & A again and choose two different files.");
    EXPECT_EQ(box.title, "");
    // The questions file is closed before the user is told.
    EXPECT_EQ(host_.Timeline(), (std::vector<std::string>{kAskQuestions, "open q.txt", kAskAnswers,
                                                          "close q.txt", "box " + box.text}));
    EXPECT_EQ(host_.trials, 0);
    EXPECT_EQ(ReadFile(questions), "");
}

INSTANTIATE_TEST_SUITE_P(
    SameFile, ExamSameFileTest,
    ::testing::Values(
        SameFileRow{"same_name", [](const fs::path& d) { return (d / "sub" / "q.txt").string(); }},
        SameFileRow{"dot_segment",
                    [](const fs::path& d) { return (d / "sub" / "." / "q.txt").string(); }},
        SameFileRow{
            "dot_dot_segment",
            [](const fs::path& d) { return (d / "sub" / ".." / "sub" / "q.txt").string(); }},
        SameFileRow{"doubled_slash",
                    [](const fs::path& d) { return (d / "sub").string() + "//q.txt"; }},
        SameFileRow{"symbolic_link",
                    [](const fs::path& d) {
                        fs::create_symlink(d / "sub" / "q.txt", d / "link.txt");
                        return (d / "link.txt").string();
                    }},
        SameFileRow{"hard_link",
                    [](const fs::path& d) {
                        fs::create_hard_link(d / "sub" / "q.txt", d / "hard.txt");
                        return (d / "hard.txt").string();
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExamFilesTest, RelativeAndAbsoluteSpellingsOfOneFileAreTheSame) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    Run({"q.txt", Path("q.txt").string()});
    fs::current_path(before);
    ASSERT_EQ(host_.messages.log.size(), 1u);
    EXPECT_EQ(host_.messages.log[0].kind, MessageRecord::Information);
    EXPECT_TRUE(host_.messages.log[0].text.find("lead to \"q.txt\".") != std::string::npos)
        << "names the file as the user gave it: " << host_.messages.log[0].text;
    EXPECT_EQ(host_.trials, 0);
}

}  // namespace
}  // namespace tolvane
