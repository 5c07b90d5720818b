// SPDX-License-Identifier: GPL-3.0-or-later
// Exam sets read back by other programs' parsers: GIFT by gift-pegjs, Moodle
// XML and QTI items by xmllint, the QTI package by Python's zipfile. Every
// number and right answer that they find is the engine's for the case drawn
// from the seed. Without npm the GIFT test is skipped and the program ends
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

// HTML character references back to characters, as a browser shows them.
std::string DecodeReferences(const std::string& html) {
    static const std::regex reference("&#([0-9]+);");
    std::string out;
    std::sregex_iterator it(html.begin(), html.end(), reference), end;
    std::size_t last = 0;
    for (; it != end; ++it) {
        out += html.substr(last, it->position() - last);
        out += static_cast<char>(std::stoi((*it)[1]));
        last = it->position() + it->length();
    }
    out += html.substr(last);
    // The ampersand last, so that "&amp;lt;" stays "&lt;".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},     {"&gt;", ">"},
                                                            {"&lbrace;", "{"}, {"&equals;", "="},
                                                            {"&colon;", ":"},  {"&amp;", "&"}};
    for (const auto& [entityText, ch] : entities) {
        const std::string entity = entityText;
        for (std::size_t at; (at = out.find(entity)) != std::string::npos;)
            out.replace(at, entity.size(), ch);
    }
    return out;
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
            const std::string body = (*it)[2];
            if ((*it)[1] == "NUMERICAL") {
                // =value:tolerance#feedback~*#feedback
                ASSERT_EQ(body[0], '=');
                numbers.push_back(body.substr(1, body.find('#') - 1));
                EXPECT_NE(body.find("~*#"), std::string::npos);
                continue;
            }
            int right = 0;
            for (const std::string& answer : Split(body, '~')) {
                // One "#", before the feedback: no escape may bring in another.
                EXPECT_EQ(std::count(answer.begin(), answer.end(), '#'), 1) << answer;
                if (answer[0] != '=') continue;
                ++right;
                rightChoices.push_back(DecodeReferences(answer.substr(1, answer.find('#') - 1)));
            }
            EXPECT_EQ(right, 1) << body;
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
        expectNumber(numbers.back(), e.sbe, "1");
        // The general feedback is the program's working, line for line,
        // which ends in the diagnosis.
        std::string general =
            DecodeReferences(XPath(file, "string(" + q + "/generalfeedback/text)"));
        for (std::size_t at; (at = general.find("<br>")) != std::string::npos;)
            general.replace(at, 4, "\n");
        EXPECT_EQ(general, "<p>" + WorkingText(WorkOutStatus(e.status, {})) + "</p>");
        EXPECT_TRUE(general.ends_with(e.diagnosis + "</p>")) << general;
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
        EXPECT_NE(primary[4].find(Split(e.diagnosis, '\n')[0]), std::string::npos);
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
        EXPECT_NEAR(std::stod(sbe[2]), e.sbe, 1e-4);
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
        EXPECT_NEAR(std::stod(correct("SBE")), e.sbe, 1e-4);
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
