// SPDX-License-Identifier: GPL-3.0-or-later
// Exam sets read back by other programs' parsers: GIFT by gift-pegjs, Moodle
// XML and QTI items by xmllint, the QTI package by Python's zipfile; each
// Moodle sub-question read as Moodle's cloze parser stores it and shown as a
// browser shows that. Every number and right answer that they find is the
// engine's for the case drawn from the seed, and every feedback is the
// program's words. Without npm the GIFT test is skipped and the program ends
// with 77 (CTest's skip) once the others have passed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/case_bank.h"
#include "engine/formats.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "output/exam_texts.h"
#include "output/tests/exam_case_oracle.h"
#include "platform/testing/core_fakes.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::ExpectedExamCase;
using testing::ExpectedExamCases;

bool npmMissing = false;
bool giftSkipped = false;

struct ShellRun {
    int status = -1;
    std::string out;
};

// Runs a shell command and keeps its standard output.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// The XPath string value of an expression over a file, by xmllint.
std::string XPath(const fs::path& file, const std::string& expression) {
    const ShellRun run =
        Shell("xmllint --xpath " + Quoted(expression) + " " + Quoted(file.string()));
    EXPECT_EQ(run.status, 0) << expression;
    // xmllint ends its answer with a line break of its own.
    if (!run.out.empty() && run.out.back() == '\n') return run.out.substr(0, run.out.size() - 1);
    return run.out;
}

void ExpectWellFormed(const fs::path& file) {
    const ShellRun run = Shell("xmllint --noout " + Quoted(file.string()) + " 2>&1");
    EXPECT_EQ(run.status, 0) << file << ": " << run.out;
}

// Character references decoded as HTML 4 knows them: numeric ones and the
// named entities of HTML 4 that the exports can hold. A name HTML 4 lacks
// ("&colon;") stays as it is written: Moodle's decoding (PHP's
// html_entity_decode for HTML 4.01) leaves it, and its HTML cleaner shows it
// as text.
std::string DecodeHtml4(const std::string& html) {
    static const std::regex reference("&(#([0-9]+)|#[xX]([0-9a-fA-F]+)|(amp|lt|gt|quot));");
    static const std::map<std::string, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}};
    std::string out;
    std::size_t last = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), reference), end; it != end; ++it) {
        out += html.substr(last, static_cast<std::size_t>(it->position()) - last);
        const std::smatch& m = *it;
        if (m[2].matched) {
            out += static_cast<char>(std::stoi(m[2]));
        } else if (m[3].matched) {
            out += static_cast<char>(std::stoi(m[3], nullptr, 16));
        } else {
            out += named.at(m[4]);
        }
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    return out + html.substr(last);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// One alternative of a sub-question as Moodle's cloze parser stores it.
struct ClozeAlternative {
    bool right = false;
    std::string answer;
    std::string feedback;
};

// Moodle's reading of a sub-question's alternatives: split at each "~"; an
// answer ends at the first "#" that neither "\" nor "&" comes before, its
// feedback runs to the alternative's end; each is decoded once as HTML 4 and
// only "\}" and "\#" lose their backslash. Every other backslash stays in the
// stored text, which the student sees rendered as HTML.
std::vector<ClozeAlternative> ReadCloze(const std::string& body) {
    std::vector<ClozeAlternative> alternatives;
    for (std::string alternative : Split(body, '~')) {
        ClozeAlternative a;
        if (!alternative.empty() && alternative[0] == '=') {
            a.right = true;
            alternative.erase(0, 1);
        }
        std::size_t hash = 0;
        while ((hash = alternative.find('#', hash)) != std::string::npos && hash > 0 &&
               (alternative[hash - 1] == '\\' || alternative[hash - 1] == '&'))
            ++hash;
        const auto stored = [](const std::string& text) {
            return Replaced(Replaced(DecodeHtml4(text), "\\}", "}"), "\\#", "#");
        };
        a.answer = stored(alternative.substr(0, hash));
        if (hash != std::string::npos) a.feedback = stored(alternative.substr(hash + 1));
        alternatives.push_back(a);
    }
    return alternatives;
}

// What a browser shows of stored HTML that holds no tags.
std::string Shown(const std::string& storedHtml) {
    EXPECT_EQ(storedHtml.find('<'), std::string::npos) << storedHtml;
    return DecodeHtml4(storedHtml);
}

// The base excess is asked to one decimal: the given answer is the exact
// value rounded so.
void ExpectOneDecimal(const std::string& given, double exact) {
    const std::size_t point = given.find('.');
    EXPECT_TRUE(point == std::string::npos || point + 2 == given.size()) << given;
    EXPECT_NEAR(std::stod(given), exact, 0.05 + 1e-6) << given;
}

class ExamPlatformParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvane_parse_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path Write(ExamFormat format, const char* name) {
        ExamSetRequest request;
        request.seed = kSeed;
        request.cases = kCases;
        request.parts.baseExcess = true;
        const fs::path path = folder_ / name;
        WriteExamExport(files_, path.string(), format, DrawExamSet(request), "Acid-base: block 2");
        expected_ = ExpectedExamCases(kSeed, kCases);
        return path;
    }

    static constexpr std::uint64_t kSeed = 20261220;
    static constexpr int kCases = 40;
    fs::path folder_;
    StdioTextFiles files_;
    std::vector<ExpectedExamCase> expected_;
};

TEST_F(ExamPlatformParseTest, MoodleXmlClozeQuestionsCarryTheEnginesAnswers) {
    const fs::path file = Write(ExamFormat::MoodleXml, "exam.xml");
    ExpectWellFormed(file);
    EXPECT_EQ(XPath(file, "name(/*)"), "quiz");
    EXPECT_EQ(XPath(file, "string(/quiz/question[1]/@type)"), "category");
    EXPECT_EQ(XPath(file, "string(/quiz/question[1]/category/text)"),
              "$course$/Acid-base: block 2");
    ASSERT_EQ(XPath(file, "count(/quiz/question[@type='cloze'])"), std::to_string(kCases));

    static const std::regex subQuestion("\\{1:(MULTICHOICE|NUMERICAL):([^}]*)\\}");
    static const std::regex feedbackWords(
        "Right\\.|Not this one: the program (reads|finds) [A-Za-z ]+\\.|"
        "(Right: the program|The program) (expects|computes) -?[0-9.]+ (mmHg|mmol/L)"
        "( \\(within [0-9.]+\\))?\\.");
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i + 1);
        const ExpectedExamCase& e = expected_[static_cast<std::size_t>(i)];
        const std::string q = "/quiz/question[@type='cloze'][" + std::to_string(i + 1) + "]";
        EXPECT_EQ(XPath(file, "string(" + q + "/name/text)"), "Case " + std::to_string(i + 1));
        EXPECT_EQ(XPath(file, "string(" + q + "/questiontext/@format)"), "html");
        const std::string html = XPath(file, "string(" + q + "/questiontext/text)");
        EXPECT_NE(html.find("pCO2 &#61; " + FormatPattern(e.status.pCO2, "###") + " mmHg"),
                  std::string::npos)
            << html;

        std::vector<std::string> rightChoices;
        std::vector<std::string> numbers;
        for (std::sregex_iterator it(html.begin(), html.end(), subQuestion), end; it != end; ++it) {
            const std::vector<ClozeAlternative> alternatives = ReadCloze((*it)[2]);
            // The feedback as the student sees it: the program's words, with
            // no backslash and no reference the platform leaves as text.
            for (const ClozeAlternative& a : alternatives) {
                const std::string feedback = Shown(a.feedback);
                EXPECT_EQ(feedback.find('\\'), std::string::npos) << feedback;
                EXPECT_EQ(feedback.find('&'), std::string::npos) << feedback;
                EXPECT_TRUE(std::regex_match(feedback, feedbackWords)) << feedback;
            }
            if ((*it)[1] == "NUMERICAL") {
                // =value:tolerance#feedback~*#feedback
                ASSERT_EQ(alternatives.size(), 2u);
                EXPECT_TRUE(alternatives[0].right);
                numbers.push_back(alternatives[0].answer);
                EXPECT_EQ(alternatives[1].answer, "*");
                continue;
            }
            int right = 0;
            for (const ClozeAlternative& a : alternatives) {
                if (!a.right) continue;
                ++right;
                rightChoices.push_back(Shown(a.answer));
                EXPECT_EQ(Shown(a.feedback), "Right.");
            }
            EXPECT_EQ(right, 1) << (*it)[2];
        }
        std::vector<std::string> expectedChoices = {e.primary};
        expectedChoices.insert(expectedChoices.end(), e.seconds.begin(), e.seconds.end());
        EXPECT_EQ(rightChoices, expectedChoices);
        // The expected compensation, if there is one, then the base excess.
        ASSERT_EQ(numbers.size(), e.quantity.empty() ? 1u : 2u);
        const auto expectNumber = [](const std::string& given, double value,
                                     const char* tolerance) {
            const auto colon = given.find(':');
            EXPECT_NEAR(std::stod(given.substr(0, colon)), value, 1e-4);
            EXPECT_EQ(given.substr(colon + 1), tolerance);
        };
        if (!e.quantity.empty())
            expectNumber(numbers[0], e.expected, e.quantity == "pCO2" ? "3" : "2");
        const std::string& sbe = numbers.back();
        ExpectOneDecimal(sbe.substr(0, sbe.find(':')), e.sbe);
        EXPECT_EQ(sbe.substr(sbe.find(':') + 1), "1");
        // The general feedback is the program's working, line for line,
        // which ends in the diagnosis.
        const std::string stored = XPath(file, "string(" + q + "/generalfeedback/text)");
        ASSERT_TRUE(stored.starts_with("<p>") && stored.ends_with("</p>")) << stored;
        const std::string general =
            Shown(Replaced(stored.substr(3, stored.size() - 7), "<br>", "\n"));
        EXPECT_EQ(general, WorkingText(WorkOutStatus(e.status, {})));
        EXPECT_TRUE(general.ends_with(e.diagnosis)) << general;
    }
}

TEST_F(ExamPlatformParseTest, GiftParsesIntoAGroupOfQuestionsPerCase) {
    if (npmMissing) {
        giftSkipped = true;
        GTEST_SKIP() << "npm is not installed: the GIFT parser cannot be had";
    }
    const fs::path modules = TOLVANE_NODE_MODULES;
    ASSERT_TRUE(fs::exists(modules / "gift-pegjs"))
        << "gift-pegjs is missing from " << modules << ": run scripts/install-deps.sh --test";
    const fs::path file = Write(ExamFormat::Gift, "exam.gift");
    const ShellRun run =
        Shell("NODE_PATH=" + Quoted(modules.string()) + " node " +
              Quoted(TOLVANE_GIFT_QUESTIONS_SCRIPT) + " " + Quoted(file.string()) + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;

    std::map<std::string, std::vector<std::string>> byTitle;
    std::vector<std::string> categories;
    for (const std::string& line : Split(run.out, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_GE(fields.size(), 2u) << line;
        if (fields[0] == "category") {
            categories.push_back(fields[1]);
        } else {
            ASSERT_NE(fields[0], "other") << line;
            byTitle[fields[1]] = fields;
        }
    }
    ASSERT_EQ(categories.size(), static_cast<std::size_t>(kCases));
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i + 1);
        const ExpectedExamCase& e = expected_[static_cast<std::size_t>(i)];
        const std::string title = "Case " + std::to_string(i + 1);
        EXPECT_EQ(categories[static_cast<std::size_t>(i)], "$course$/Acid-base: block 2/" + title);
        const std::vector<std::string>& primary = byTitle[title + ", primary disorder"];
        ASSERT_EQ(primary.size(), 5u);
        EXPECT_EQ(primary[0], "MC");
        EXPECT_EQ(primary[2], e.primary);
        EXPECT_EQ(primary[3], "5");
        // The general feedback is the working, less any blank line, which
        // would end a GIFT question; gift-pegjs reads each line break as a
        // space.
        std::string working;
        for (const std::string& line : Split(WorkingText(WorkOutStatus(e.status, {})), '\n')) {
            if (line.find_first_not_of(" ") == std::string::npos) continue;
            working += (working.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(primary[4], working);
        if (!e.quantity.empty()) {
            const std::vector<std::string>& number = byTitle[title + ", expected compensation"];
            ASSERT_EQ(number.size(), 5u);
            EXPECT_EQ(number[0], "Numerical");
            EXPECT_NEAR(std::stod(number[2]), e.expected, 1e-4);
            EXPECT_EQ(number[3], e.quantity == "pCO2" ? "3" : "2");
        }
        const std::vector<std::string>& sbe = byTitle[title + ", standard base excess"];
        ASSERT_EQ(sbe.size(), 5u);
        EXPECT_EQ(sbe[0], "Numerical");
        ExpectOneDecimal(sbe[2], e.sbe);
        EXPECT_EQ(sbe[3], "1");
        std::vector<std::string> seconds;
        for (const char* reading :
             {", second disorder", ", second disorder, acute", ", second disorder, chronic"}) {
            const auto found = byTitle.find(title + reading);
            if (found != byTitle.end()) seconds.push_back(found->second[2]);
        }
        EXPECT_EQ(seconds, e.seconds);
    }
}

TEST_F(ExamPlatformParseTest, QtiPackageHoldsAManifestAndOneItemPerCase) {
    const fs::path file = Write(ExamFormat::Qti, "exam.zip");
    const fs::path unpacked = folder_ / "unpacked";
    const ShellRun test = Shell("python3 -m zipfile -t " + Quoted(file.string()) + " 2>&1");
    ASSERT_EQ(test.status, 0) << test.out;
    // Every entry deflated: the items repeat their markup, and a package of
    // thousands of cases would otherwise be five times its size.
    const ShellRun methods = Shell(
        "python3 -c 'import sys, zipfile; entries = zipfile.ZipFile(sys.argv[1]).infolist(); "
        "print(sorted({e.compress_type for e in entries}), "
        "sum(e.compress_size for e in entries) * 3 < sum(e.file_size for e in entries))' " +
        Quoted(file.string()) + " 2>&1");
    EXPECT_EQ(methods.out, "[8] True\n");
    // A package whose directory is larger than one piece of its writing.
    const fs::path large = folder_ / "large.zip";
    ExamSetRequest request;
    request.cases = 1500;
    WriteExamExport(files_, large.string(), ExamFormat::Qti, DrawnCases(request), "Large");
    const ShellRun entries = Shell(
        "python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "print(z.testzip(), len(z.infolist()), z.infolist()[-1].filename)' " +
        Quoted(large.string()) + " 2>&1");
    EXPECT_EQ(entries.out, "None 1501 items/case-1500.xml\n");
    const ShellRun extract = Shell("python3 -m zipfile -e " + Quoted(file.string()) + " " +
                                   Quoted(unpacked.string()) + " 2>&1");
    ASSERT_EQ(extract.status, 0) << extract.out;

    const fs::path manifest = unpacked / "imsmanifest.xml";
    ExpectWellFormed(manifest);
    const std::string ns = "*[local-name()='";
    EXPECT_EQ(XPath(manifest, "string(//" + ns + "general']/" + ns + "title']/" + ns + "string'])"),
              "Acid-base: block 2");
    EXPECT_EQ(XPath(manifest, "count(/" + ns + "manifest']/" + ns + "resources']/" + ns +
                                  "resource'][@type='imsqti_item_xmlv2p1'])"),
              std::to_string(kCases));
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i + 1);
        const ExpectedExamCase& e = expected_[static_cast<std::size_t>(i)];
        const std::string href =
            XPath(manifest, "string(//" + ns + "resource'][" + std::to_string(i + 1) + "]/@href)");
        const fs::path item = unpacked / href;
        ExpectWellFormed(item);
        EXPECT_EQ(XPath(item, "namespace-uri(/*)"), "http://www.imsglobal.org/xsd/imsqti_v2p1");
        EXPECT_EQ(XPath(item, "local-name(/*)"), "assessmentItem");
        const auto correct = [&](const std::string& response) {
            return XPath(item, "string(//" + ns + "responseDeclaration'][@identifier='" + response +
                                   "']/" + ns + "correctResponse']/" + ns + "value'])");
        };
        const auto label = [&](const std::string& response, const std::string& id) {
            return XPath(item, "string(//" + ns + "choiceInteraction'][@responseIdentifier='" +
                                   response + "']/" + ns + "simpleChoice'][@identifier='" + id +
                                   "'])");
        };
        EXPECT_EQ(label("PRIMARY", correct("PRIMARY")), e.primary);
        std::vector<std::string> seconds;
        for (const char* response : {"SECOND", "SECOND_ACUTE", "SECOND_CHRONIC"}) {
            const std::string id = correct(response);
            if (!id.empty()) seconds.push_back(label(response, id));
        }
        EXPECT_EQ(seconds, e.seconds);
        EXPECT_EQ(XPath(item, "count(//" + ns + "modalFeedback'][@identifier='GENERAL'])"), "1");
        ExpectOneDecimal(correct("SBE"), e.sbe);
        EXPECT_EQ(
            XPath(item, "count(//" + ns + "textEntryInteraction'][@responseIdentifier='SBE'])"),
            "1");
        if (e.quantity.empty()) continue;
        EXPECT_EQ(XPath(item, "string(//" + ns +
                                  "responseDeclaration'][@identifier='COMPENSATION']/@baseType)"),
                  "float");
        EXPECT_NEAR(std::stod(correct("COMPENSATION")), e.expected, 1e-4);
        EXPECT_EQ(XPath(item, "count(//" + ns +
                                  "textEntryInteraction'][@responseIdentifier='COMPENSATION'])"),
                  "1");
        const std::string tolerance = e.quantity == "pCO2" ? "3 3" : "2 2";
        EXPECT_EQ(XPath(item, "string(//" + ns + "equal'][@toleranceMode='absolute'][" + ns +
                                  "variable'][@identifier='COMPENSATION']]/@tolerance)"),
                  tolerance);
    }
}

// A set from the case bank with the electrolyte parts: the package still
// reads, and each item asks the anion gap with the reading's value, the
// corrected gap where the albumin is low and the delta ratio where the
// reading has one.
TEST_F(ExamPlatformParseTest, QtiItemsOfTheCaseBankAskTheElectrolyteParts) {
    ExamSetRequest request;
    request.seed = kSeed;
    request.cases = 24;
    request.parts = ExamParts{true, false, false, false, true, true};
    request.source.origin = CaseOrigin::Bank;
    request.source.mix = *ParseCaseMix("electrolytes").mix;
    const ExamSet set = DrawExamSet(request);
    const fs::path file = folder_ / "bank.zip";
    WriteExamExport(files_, file.string(), ExamFormat::Qti, set, "Bank");
    const fs::path unpacked = folder_ / "bank";
    const ShellRun extract = Shell("python3 -m zipfile -e " + Quoted(file.string()) + " " +
                                   Quoted(unpacked.string()) + " 2>&1");
    ASSERT_EQ(extract.status, 0) << extract.out;
    const fs::path manifest = unpacked / "imsmanifest.xml";
    const std::string ns = "*[local-name()='";
    int corrected = 0;
    for (std::size_t i = 0; i < set.cases.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const ExamCase& c = set.cases[i];
        const fs::path item = unpacked / XPath(manifest, "string(//" + ns + "resource'][" +
                                                             std::to_string(i + 1) + "]/@href)");
        ExpectWellFormed(item);
        const auto correct = [&](const std::string& response) {
            return XPath(item, "string(//" + ns + "responseDeclaration'][@identifier='" + response +
                                   "']/" + ns + "correctResponse']/" + ns + "value'])");
        };
        const ElectrolyteValues& v = c.electrolytes;
        const double gap = static_cast<double>(v.Na) + static_cast<double>(v.K) -
                           static_cast<double>(v.Cl) - static_cast<double>(c.working.status.HCO3);
        EXPECT_NEAR(std::stod(correct("ANION_GAP")), gap, 1e-4);
        EXPECT_EQ(correct("CORRECTED_GAP").empty(), !AlbuminIsLow(v));
        corrected += AlbuminIsLow(v) ? 1 : 0;
        EXPECT_EQ(correct("DELTA_RATIO").empty(), c.working.status.HCO3 >= 24.0f);
        const std::string body = XPath(item, "string(//" + ns + "itemBody'])");
        EXPECT_NE(body.find("Cl = " + FormatDecimals(v.Cl, 0) + " mmol/L"), std::string::npos)
            << body;
    }
    EXPECT_GT(corrected, 0);
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tolvane::npmMissing = std::system("command -v npm >/dev/null 2>&1") != 0;
    const int result = RUN_ALL_TESTS();
    if (result == 0 && tolvane::giftSkipped) return 77;
    return result;
}
