// SPDX-License-Identifier: GPL-3.0-or-later
// Exam sets for learning platforms: the cases and their right answers, the
// escapes of each format, and the file that appears whole or not at all.
#include "output/exam_export.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/formats.h"
#include "output/escaped_text.h"
#include "output/exam_set.h"
#include "output/exam_texts.h"
#include "output/gift_export.h"
#include "output/moodle_xml_export.h"
#include "output/qti_package_export.h"
#include "output/replacing_file.h"
#include "output/tests/exam_case_oracle.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::ExpectedExamCase;
using testing::ExpectedExamCases;
using testing::ReadFile;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Moodle's text with the references of its punctuation read back.
std::string DecodedCloze(std::string text) {
    for (const auto& [from, to] : {std::pair{"&#58;", ":"}, std::pair{"&#61;", "="}})
        text = Replaced(text, from, to);
    return text;
}

ExamSetRequest Request(std::uint64_t seed, int cases) {
    ExamSetRequest request;
    request.seed = seed;
    request.cases = cases;
    return request;
}

std::vector<std::string> SecondLabels(const ExamCase& c) {
    std::vector<std::string> labels;
    for (const SecondDisorderPart& part : c.secondDisorders)
        labels.push_back(ChoiceLabel(part.answer, false));
    return labels;
}

void ExpectCaseMatches(const ExamCase& c, const ExpectedExamCase& e) {
    EXPECT_EQ(c.working.status, e.status);
    EXPECT_EQ(c.diagnosis, e.diagnosis);
    EXPECT_EQ(ChoiceLabel(c.primary, true), e.primary);
    if (e.quantity.empty()) {
        EXPECT_FALSE(c.compensation);
    } else {
        ASSERT_TRUE(c.compensation);
        EXPECT_EQ(c.compensation->quantity, e.quantity);
        EXPECT_NEAR(c.compensation->expected, e.expected, 1e-4);
    }
    EXPECT_EQ(SecondLabels(c), e.seconds);
}

TEST(DrawExamSet, EachCaseIsTheTrialGeneratorsDrawReadByTheEngine) {
    struct Row {
        std::uint64_t seed;
        int cases;
    };
    for (const Row row : {Row{1, 20}, Row{424242, 300}, Row{0, 50}}) {
        SCOPED_TRACE(row.seed);
        const ExamSet set = DrawExamSet(Request(row.seed, row.cases));
        const std::vector<ExpectedExamCase> expected = ExpectedExamCases(row.seed, row.cases);
        ASSERT_EQ(set.cases.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(set.cases[i].number, static_cast<int>(i) + 1);
            ExpectCaseMatches(set.cases[i], expected[i]);
        }
    }
}

TEST(DrawExamSet, ReadsEveryKindOfCase) {
    // Over a large set every primary and every second reading turns up.
    const ExamSet set = DrawExamSet(Request(7, 3000));
    std::set<std::string> seen;
    for (const ExamCase& c : set.cases) {
        for (const SecondDisorderPart& part : c.secondDisorders)
            seen.insert(ChoiceLabel(c.primary, true) + " " + part.reading + " " +
                        ChoiceLabel(part.answer, false));
    }
    for (const char* kind :
         {"Metabolic acidosis  None", "Metabolic acidosis  Respiratory alkalosis",
          "Metabolic alkalosis  Respiratory acidosis",
          "Respiratory acidosis acute Metabolic alkalosis",
          "Respiratory acidosis chronic Metabolic acidosis", "Respiratory alkalosis chronic None"})
        EXPECT_TRUE(seen.count(kind)) << kind;
}

TEST(ReadExamCase, PartsOfKnownCases) {
    struct Row {
        const char* name;
        float pCO2, HCO3;
        const char* primary;
        const char* quantity;
        float expected;
        std::vector<std::string> seconds;
    };
    const Row rows[] = {
        {"metabolic acidosis", 25, 10, "Metabolic acidosis", "pCO2", 23.2f, {"None"}},
        {"respiratory acidosis, chronic mixed",
         60,
         26,
         "Respiratory acidosis",
         "[HCO3]",
         26.0f,
         {"None", "Metabolic acidosis"}},
        {"metabolic alkalosis", 48, 36, "Metabolic alkalosis", "pCO2", 49.6f, {"None"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BloodGasStatus status;
        status.pCO2 = row.pCO2;
        status.HCO3 = row.HCO3;
        status.H = static_cast<float>(ExpectedH(status.pCO2, status.HCO3));
        status.pH = static_cast<float>(PHFromH(status.H));
        const std::optional<ExamCase> c = ReadExamCase(status, ExamSetRequest{});
        ASSERT_TRUE(c);
        EXPECT_EQ(ChoiceLabel(c->primary, true), row.primary);
        ASSERT_TRUE(c->compensation);
        EXPECT_EQ(c->compensation->quantity, row.quantity);
        EXPECT_FLOAT_EQ(c->compensation->expected, row.expected);
        EXPECT_EQ(SecondLabels(*c), row.seconds);
    }
}

TEST(ReadExamCase, TheProgramsOwnBandsAreTheDefaultTolerances) {
    const ExamSet set = DrawExamSet(Request(3, 200));
    bool metabolic = false, respiratory = false;
    for (const ExamCase& c : set.cases) {
        if (!c.compensation) continue;
        const bool isMetabolic = c.compensation->quantity == "pCO2";
        (isMetabolic ? metabolic : respiratory) = true;
        EXPECT_EQ(c.compensation->tolerance, isMetabolic ? 3.0f : 2.0f);
    }
    EXPECT_TRUE(metabolic && respiratory);
}

TEST(DrawExamSet, UnknownStatusesAreLeftOutAndCounted) {
    // With pCO2 fixed at 10 and an acute alkalosis coefficient of 0.8, every
    // alkalosis expects no bicarbonate at all: the program cannot read it.
    ExamSetRequest request = Request(11, 40);
    request.options.minpCO2 = request.options.maxpCO2 = 10;
    request.options.minHCO3 = 2;
    request.options.maxHCO3 = 10;
    request.factors.resaal = 0.8f;
    int unknown = 0;
    const std::vector<ExpectedExamCase> expected =
        ExpectedExamCases(11, 40, request.options, request.factors, &unknown);
    ASSERT_GT(unknown, 0);
    const ExamSet set = DrawExamSet(request);
    ASSERT_EQ(set.cases.size(), 40u);
    EXPECT_EQ(set.skippedUnknown, unknown);
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectCaseMatches(set.cases[i], expected[i]);
}

TEST(DrawExamSet, OptionsThatAdmitNoCaseAreRefused) {
    ExamSetRequest request = Request(1, 5);
    request.options.minpCO2 = request.options.maxpCO2 = 40;
    request.options.minHCO3 = request.options.maxHCO3 = 24;  // only pH 7.396... is in range
    request.options.MinpH = request.options.MaxpH = 7.5f;
    EXPECT_THROW(DrawExamSet(request), std::runtime_error);
}

TEST(DrawExamSet, ProgressCanStopTheRun) {
    std::vector<int> told;
    const auto stopAtThree = [&](int done, int total) {
        told.push_back(done);
        EXPECT_EQ(total, 10);
        return done < 3;
    };
    EXPECT_THROW(DrawExamSet(Request(5, 10), stopAtThree), ExamSetCancelled);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
}

TEST(ExamFileBytes, TheSameSeedGivesTheSameFileAndAnotherSeedAnother) {
    for (const ExamFormat format : {ExamFormat::MoodleXml, ExamFormat::Gift, ExamFormat::Qti}) {
        SCOPED_TRACE(ExamFormatName(format));
        const std::string a = ExamFileBytes(format, DrawExamSet(Request(9, 20)), "Exam");
        EXPECT_EQ(a, ExamFileBytes(format, DrawExamSet(Request(9, 20)), "Exam"));
        EXPECT_NE(a, ExamFileBytes(format, DrawExamSet(Request(10, 20)), "Exam"));
    }
}

TEST(ExamFileBytes, PartsLeftOutAreNotAsked) {
    ExamSetRequest request = Request(4, 30);
    request.parts.compensation = false;
    request.parts.secondDisorder = false;
    const ExamSet set = DrawExamSet(request);
    const std::string moodle = ExamFileBytes(ExamFormat::MoodleXml, set, "Exam");
    EXPECT_EQ(moodle.find("NUMERICAL"), std::string::npos);
    EXPECT_EQ(moodle.find("A second disorder"), std::string::npos);
    EXPECT_NE(moodle.find("MULTICHOICE"), std::string::npos);
    const std::string gift = ExamFileBytes(ExamFormat::Gift, set, "Exam");
    EXPECT_EQ(gift.find("{#"), std::string::npos);
    EXPECT_EQ(gift.find("second disorder"), std::string::npos);
    // The base excess is asked only when chosen.
    EXPECT_EQ(gift.find("standard base excess"), std::string::npos);
    request.parts.baseExcess = true;
    EXPECT_NE(
        ExamFileBytes(ExamFormat::Gift, DrawExamSet(request), "Exam").find("standard base excess"),
        std::string::npos);
}

TEST(ExamStemLines, ThePHShownTellsTheSideThatTheProgramReads) {
    static const std::regex stated("pH = ([0-9]\\.[0-9]{2,})");
    ExamSetRequest request = Request(12, 2000);
    for (const ExamCase& c : DrawExamSet(request).cases) {
        const std::string line = ExamStemLines(c.working.status)[0];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, stated)) << line;
        const double shown = std::stod(m[1]);
        const Direction direction = c.working.record->Direction;
        if (direction == Direction::Acidosis) {
            EXPECT_LT(shown, 7.40) << line;
        } else if (direction == Direction::Alkalosis) {
            EXPECT_GT(shown, 7.40) << line;
        }
    }
}

TEST(ExamFileBytes, TheFeedbackChosenIsAllThatAStudentIsTold) {
    const struct {
        ExamFeedback feedback;
        bool namesTheAnswer;  // "the program reads ...", "The program expects ..."
        bool hints;           // "Not this one: ..." without the answer
        bool working;         // the general feedback
    } rows[] = {
        {ExamFeedback::Working, true, false, true},
        {ExamFeedback::Hints, false, true, false},
        {ExamFeedback::None, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.feedback));
        ExamSetRequest request = Request(21, 30);
        request.parts.baseExcess = true;
        request.feedback = row.feedback;
        const ExamSet set = DrawExamSet(request);
        std::string qti;
        for (const ExamCase& c : set.cases) qti += QtiAssessmentItem(c, set.parts, set.feedback);
        const std::pair<const char*, std::string> files[] = {
            {"moodle", DecodedCloze(ExamFileBytes(ExamFormat::MoodleXml, set, "Exam"))},
            {"gift", Replaced(ExamFileBytes(ExamFormat::Gift, set, "Exam"), "\\:", ":")},
            {"qti", qti}};
        for (const auto& file : files) {
            const std::string_view name = file.first;
            const std::string& bytes = file.second;
            SCOPED_TRACE(name);
            const auto has = [&](const char* text) {
                return bytes.find(text) != std::string::npos;
            };
            EXPECT_EQ(has("the program reads") || has("The program expects") ||
                          has("The program computes") || has("the program finds"),
                      row.namesTheAnswer);
            // GIFT's number parts give feedback on a right answer only.
            if (name != "gift") {
                EXPECT_EQ(has("Not within "), row.hints);
            }
            EXPECT_EQ(has("Not this one"), row.feedback != ExamFeedback::None);
            EXPECT_EQ(has("Diagnosis:"), row.working);
        }
    }
}

TEST(ExamFileBytes, GiftKeepsTheWorkingsLineBreaks) {
    const ExamSet set = DrawExamSet(Request(3, 10));
    const std::string gift = ExamFileBytes(ExamFormat::Gift, set, "Exam");
    for (const ExamCase& c : set.cases) {
        SCOPED_TRACE(c.number);
        std::string feedback = "\n####";
        std::string_view rest = c.workingText;
        bool first = true;
        while (!rest.empty()) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            if (line.find_first_not_of(' ') == std::string_view::npos) continue;
            if (!first) feedback += '\n';
            first = false;
            feedback += GiftEscape(line);
        }
        feedback += "\n}\n\n";
        EXPECT_NE(gift.find(feedback), std::string::npos) << feedback;
    }
    // No blank line but those that end a question.
    EXPECT_EQ(gift.find("\n\n\n"), std::string::npos);
}

struct EscapeRow {
    const char* name;
    std::function<std::string(std::string_view)> escape;
    const char* input;
    const char* expected;
};

TEST(ExamEscapes, EachFormatsReservedCharacters) {
    const EscapeRow rows[] = {
        {"xml", XmlEscape, "[H+] < 40 & \"a\" 'b' > c",
         "[H+] &lt; 40 &amp; &quot;a&quot; &apos;b&apos; &gt; c"},
        {"moodle html", MoodleHtmlText, "a<b&c", "a&lt;b&amp;c"},
        {"moodle cloze", MoodleHtmlText, "{}#~=:/\"\\",
         "&#123;&#125;&#35;&#126;&#61;&#58;&#47;&#34;&#92;"},
        {"moodle plain", MoodleHtmlText, "[H+] 40 nmol", "[H+] 40 nmol"},
        // A sub-question's text is decoded once and then stored as HTML.
        {"cloze", ClozeText, "a<b&c>{}#~=:/\"\\",
         "a&amp;lt;b&amp;amp;c&amp;gt;&#123;&#125;&#35;&#126;&#61;&#58;&#47;&#34;&#92;"},
        {"cloze plain", ClozeText, "Respiratory acidosis", "Respiratory acidosis"},
        {"gift", GiftEscape, "~=#{}:\\", "\\~\\=\\#\\{\\}\\:\\\\"},
        {"gift line breaks", GiftEscape, "a\r\nb\nc", "a  b c"},
        {"gift plain", GiftEscape, "[H+] 40 nmol/L", "[H+] 40 nmol/L"},
    };
    for (const EscapeRow& row : rows) EXPECT_EQ(row.escape(row.input), row.expected) << row.name;
}

TEST(ExamCategory, LineBreaksAndEndSlashesGoAnEmptyNameIsTheDefault) {
    const std::pair<const char*, const char*> rows[] = {
        {"Renal block", "Renal block"},
        {"/Year 2/Acid-base/", "Year 2/Acid-base"},
        {"two\nlines", "two lines"},
        {"tab\tand\x01"
         "bell",
         "tab and bell"},
        {"", kDefaultExamCategory},
        {" / ", kDefaultExamCategory},
    };
    for (const auto& [input, expected] : rows) EXPECT_EQ(ExamCategory(input), expected) << input;
}

// A folder of the test's own, removed afterwards.
class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvane_replace_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }
    fs::path Path(const char* name) const { return folder_ / name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder_;
    StdioTextFiles files_;
};

TEST_F(ReplacingFileTest, ANewFileAndAReplacedOneHoldExactlyTheBytes) {
    WriteReplacingFile(files_, Path("new.xml").string(), "first");
    EXPECT_EQ(ReadFile(Path("new.xml")), "first");
    Put(Path("old.xml"), "an earlier, longer text");
    fs::permissions(Path("old.xml"), fs::perms::owner_read | fs::perms::owner_write);
    WriteReplacingFile(files_, Path("old.xml").string(), "second");
    EXPECT_EQ(ReadFile(Path("old.xml")), "second");
    EXPECT_EQ(fs::status(Path("old.xml")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.xml", "old.xml"}));
}

TEST_F(ReplacingFileTest, ThroughALinkTheFileItLeadsToIsReplaced) {
    Put(Path("real.gift"), "old");
    fs::create_symlink(Path("real.gift"), Path("link.gift"));
    WriteReplacingFile(files_, Path("link.gift").string(), "new");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link.gift"))));
    EXPECT_EQ(ReadFile(Path("real.gift")), "new");
}

TEST_F(ReplacingFileTest, ThingsThatAreNotFilesAreRefusedWithoutWaiting) {
    const testing::NamedPipe pipe(Path("pipe"), testing::NamedPipe::NoReader);
    const testing::BoundSocket socket(Path("socket"));
    fs::create_directory(Path("folder"));
    Put(Path("folder") / "inside.txt", "kept");
    const std::pair<fs::path, const char*> rows[] = {
        {Path("pipe"), "a named pipe"},
        {Path("socket"), "a socket"},
        {Path("folder"), "a folder"},
        {"/dev/null", "a device"},
    };
    for (const auto& [path, kind] : rows) {
        SCOPED_TRACE(kind);
        try {
            WriteReplacingFile(files_, path.string(), "bytes");
            ADD_FAILURE() << "written";
        } catch (const NotAFileError& refused) {
            EXPECT_EQ(std::string(refused.what()),
                      "\"" + path.string() + "\" is " + kind + ", not a file.");
        }
    }
    EXPECT_FALSE(pipe.Rescued()) << "the write waited for a reader";
    EXPECT_EQ(ReadFile(Path("folder") / "inside.txt"), "kept");
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "pipe", "socket"}));
}

TEST_F(ReplacingFileTest, AReadOnlyFolderKeepsItsFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    Put(Path("exam.xml"), "earlier");
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        WriteReplacingFile(files_, Path("exam.xml").string(), "new");
        ADD_FAILURE() << "written";
    } catch (const FileError& failure) {
        const std::string message = failure.what();
        EXPECT_NE(message.find("Cannot write \"" + Path("exam.xml").string() + "\""),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    }
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(Path("exam.xml")), "earlier");
    EXPECT_EQ(Names(), (std::vector<std::string>{"exam.xml"}));
}

// A disk that takes no more than a few bytes from this process: the limit on
// the size of a file that it writes, with the signal that would end it
// ignored so that the write fails instead.
class SmallDisk {
public:
    explicit SmallDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(ReplacingFileTest, AFullDiskLeavesTheEarlierFileAndNoHalfFile) {
    Put(Path("exam.zip"), "earlier");
    const std::string bytes = ExamFileBytes(ExamFormat::Qti, DrawExamSet(Request(2, 20)), "");
    try {
        const SmallDisk disk(4096);
        WriteReplacingFile(files_, Path("exam.zip").string(), bytes);
        ADD_FAILURE() << "written";
    } catch (const FileError& failure) {
        const std::string message = failure.what();
        EXPECT_NE(message.find("Cannot write \"" + Path("exam.zip").string() + "\""),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    }
    EXPECT_EQ(ReadFile(Path("exam.zip")), "earlier");
    EXPECT_EQ(Names(), (std::vector<std::string>{"exam.zip"}));
}

TEST_F(ReplacingFileTest, WriteExamExportWritesTheFormatsBytes) {
    const ExamSet set = DrawExamSet(Request(8, 5));
    WriteExamExport(files_, Path("set.gift").string(), ExamFormat::Gift, set, "Block");
    EXPECT_EQ(ReadFile(Path("set.gift")), ExamFileBytes(ExamFormat::Gift, set, "Block"));
}

TEST_F(ReplacingFileTest, AWriteStoppedMidwayLeavesTheEarlierFileAndNoHalfFile) {
    const ExamSet set = DrawExamSet(Request(6, 10));
    for (const ExamFormat format : {ExamFormat::MoodleXml, ExamFormat::Gift, ExamFormat::Qti}) {
        SCOPED_TRACE(ExamFormatName(format));
        Put(Path("exam"), "earlier");
        std::vector<int> told;
        const auto stopAtFour = [&](int done, int total) {
            told.push_back(done);
            EXPECT_EQ(total, 10);
            return done < 4;
        };
        EXPECT_THROW(WriteExamExport(files_, Path("exam").string(), format, set, "", stopAtFour),
                     ExamSetCancelled);
        EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(ReadFile(Path("exam")), "earlier");
        EXPECT_EQ(Names(), (std::vector<std::string>{"exam"}));
    }
}

}  // namespace
}  // namespace tolvane
