// SPDX-License-Identifier: GPL-3.0-or-later
// --export in the test process: bad arguments in one line naming them and
// status 2; a good run writes exactly the exam set of its seed; a target
// that cannot be written ends in a message and status 1 with nothing left.
#include "cli/export_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include <QStringList>

#include "cli/tests/command_line_run.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/special_files.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunArguments;

class ExportModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvane_export_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    QString Path(const char* name) const {
        return QString::fromStdString((folder_ / name).string());
    }

    fs::path folder_;
};

struct BadExportRow {
    const char* name;
    QStringList arguments;  // after --export and before --out
    const char* named;
};

TEST_F(ExportModeTest, BadArgumentsEndInOneLineNamingThem) {
    const BadExportRow rows[] = {
        {"unknown format", {"pdf", "--cases", "5"}, "--export 'pdf'"},
        {"no cases", {"gift"}, "--cases: missing"},
        {"cases not a number", {"gift", "--cases", "ten"}, "--cases 'ten'"},
        {"no case at all", {"gift", "--cases", "0"}, "--cases '0'"},
        {"too many cases", {"qti", "--cases", "50001"}, "--cases '50001'"},
        {"seed not a number", {"gift", "--cases", "5", "--seed", "-1"}, "--seed '-1'"},
        {"unknown part", {"gift", "--cases", "5", "--parts", "primary,acid"}, "--parts 'acid'"},
        {"unknown tolerance",
         {"gift", "--cases", "5", "--tolerances", "ph=1"},
         "--tolerances 'ph=1'"},
        {"tolerance beyond 20",
         {"gift", "--cases", "5", "--tolerances", "pco2=21"},
         "--tolerances 'pco2=21'"},
        {"no base-excess tolerance",
         {"gift", "--cases", "5", "--tolerances", "sbe=0"},
         "--tolerances 'sbe=0'"},
        {"no part", {"gift", "--cases", "5", "--parts", ""}, "--parts ''"},
        {"unknown feedback",
         {"gift", "--cases", "5", "--feedback", "answers"},
         "--feedback 'answers'"},
        {"bad coefficient",
         {"gift", "--cases", "5", "--coefficients", "metac=9"},
         "--coefficients 'metac=9'"},
    };
    for (const BadExportRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto run = RunArguments(QStringList{"--export"} + row.arguments +
                                      QStringList{"--out", Path("set")});
        EXPECT_EQ(run.status, kExitBadArguments);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tolvane: ")) &&
                    run.err.contains(QString::fromLatin1(row.named)) && run.err.count(u'\n') == 1)
            << run.err.toStdString();
    }
    const auto noOut = RunArguments({"--export", "gift", "--cases", "5"});
    EXPECT_EQ(noOut.status, kExitBadArguments);
    EXPECT_TRUE(noOut.err.contains(QStringLiteral("--out: missing"))) << noOut.err.toStdString();
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ExportModeTest, WritesTheSetOfItsSeedWithTheChosenParts) {
    struct Row {
        const char* format;
        ExamFormat expected;
    };
    for (const Row row : {Row{"moodle", ExamFormat::MoodleXml}, Row{"gift", ExamFormat::Gift},
                          Row{"qti", ExamFormat::Qti}}) {
        SCOPED_TRACE(row.format);
        const auto run = RunArguments({"--export",     row.format,       "--cases",
                                       "12",           "--seed",         "77",
                                       "--parts",      "primary,sbe",    "--category",
                                       "Block 3",      "--coefficients", "metac=1.1",
                                       "--tolerances", "sbe=0.5,pco2=4", "--feedback",
                                       "hints",        "--cases-from",   "options",
                                       "--out",        Path("set")});
        EXPECT_EQ(run.status, kExitSuccess) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("Wrote 12 cases to %1 (%2, seed 77).\n")
                               .arg(Path("set"), QString::fromLatin1(row.format)));
        ExamSetRequest request;
        request.cases = 12;
        request.seed = 77;
        request.parts = ExamParts{true, false, false, true};
        request.factors.metac = 1.1f;
        request.sbeTolerance = 0.5f;
        request.pCO2Tolerance = 4.0f;
        request.feedback = ExamFeedback::Hints;
        EXPECT_EQ(ReadFile(folder_ / "set"),
                  ExamFileBytes(row.expected, DrawExamSet(request), "Block 3"));
    }
}

TEST_F(ExportModeTest, WithKPaAGivenPCO2ToleranceIsInKPaWhateverItsValue) {
    // 3 is also the mmHg default: given with kPa it is 3 kPa.
    for (const char* given : {"3", "0.5"}) {
        SCOPED_TRACE(given);
        const auto run =
            RunArguments({"--export", "gift", "--cases", "10", "--seed", "4", "--units", "kpa",
                          "--tolerances", QStringLiteral("pco2=%1").arg(QLatin1String(given)),
                          "--cases-from", "options", "--out", Path("kpa.gift")});
        ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
        ExamSetRequest request;
        request.cases = 10;
        request.seed = 4;
        request.source.origin = CaseOrigin::Options;
        request.pCO2Units = PressureUnits::KPa;
        request.pCO2Tolerance = static_cast<float>(MmHgFromKPa(std::stod(given)));
        EXPECT_EQ(ReadFile(folder_ / "kpa.gift"),
                  ExamFileBytes(ExamFormat::Gift, DrawExamSet(request), kDefaultExamCategory));
    }
    // Without --tolerances the default 3 mmHg is written as 0.40 kPa.
    const auto run = RunArguments({"--export", "gift", "--cases", "10", "--seed", "4", "--units",
                                   "kpa", "--cases-from", "options", "--out", Path("d.gift")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
    EXPECT_NE(ReadFile(folder_ / "d.gift").find(":0.4"), std::string::npos);
}

TEST_F(ExportModeTest, WithoutASeedItPrintsTheOneItDrew) {
    const auto run = RunArguments({"--export", "gift", "--cases", "3", "--out", Path("a.gift")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
    const qsizetype at = run.out.indexOf(QStringLiteral("seed "));
    ASSERT_GE(at, 0) << run.out.toStdString();
    const QString seed = run.out.mid(at + 5).section(u')', 0, 0);
    const auto again =
        RunArguments({"--export", "gift", "--cases", "3", "--seed", seed, "--out", Path("b.gift")});
    ASSERT_EQ(again.status, kExitSuccess);
    EXPECT_EQ(ReadFile(folder_ / "a.gift"), ReadFile(folder_ / "b.gift"));
}

TEST_F(ExportModeTest, ATargetThatIsNoFileFailsWithAMessageAndStatus1) {
    const testing::NamedPipe pipe(folder_ / "pipe", testing::NamedPipe::NoReader);
    fs::create_directory(folder_ / "folder");
    for (const QString& target : {Path("pipe"), Path("folder"), Path("missing/set.xml")}) {
        SCOPED_TRACE(target.toStdString());
        const auto run =
            RunArguments({"--export", "moodle", "--cases", "4", "--seed", "1", "--out", target});
        EXPECT_EQ(run.status, kExitExportFailed);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tolvane: ")) && run.err.contains(target))
            << run.err.toStdString();
    }
    EXPECT_FALSE(pipe.Rescued()) << "the export waited for a reader";
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
}

TEST_F(ExportModeTest, TheSamplesInTheDocsAreWhatTheCommandLineWritesNow) {
    const fs::path samples = fs::path(TOLVANE_SOURCE_DIR) / "docs" / "exam-samples";
    for (const auto& [format, name] :
         {std::pair{"moodle", "exam-set-moodle.xml"}, std::pair{"gift", "exam-set.gift"},
          std::pair{"qti", "exam-set-qti.zip"}}) {
        SCOPED_TRACE(name);
        const auto run =
            RunArguments({"--export", format, "--cases", "20", "--seed", "2026", "--parts",
                          "primary,compensation,second,sbe", "--category", "Acid-base samples",
                          "--cases-from", "options", "--out", Path(name)});
        ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
        EXPECT_TRUE(ReadFile(folder_ / name) == ReadFile(samples / name))
            << "docs/exam-samples/" << name << " is out of date: write it again with tolvane "
            << "--export " << format << " --cases 20 --seed 2026 --parts "
            << "primary,compensation,second,sbe --category \"Acid-base samples\" --cases-from "
            << "options --out docs/exam-samples/" << name;
    }
}

TEST_F(ExportModeTest, TheCaseBankByDefaultWithItsElectrolytesAndTheirParts) {
    const auto run = RunArguments({"--export", "gift", "--cases", "40", "--seed", "9", "--parts",
                                   "primary,aniongap,delta", "--kinds", "electrolytes", "--out",
                                   Path("bank.gift")});
    ASSERT_EQ(run.status, kExitSuccess) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("Wrote 40 cases to %1 (gift, seed 9) from the case bank: ")
            .arg(Path("bank.gift"))))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("high-gap-acidosis 8.3 %")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("; clinical line on.\n")));

    ExamSetRequest request;
    request.cases = 40;
    request.seed = 9;
    request.parts = ExamParts{true, false, false, false, true, true};
    request.source.origin = CaseOrigin::Bank;
    request.source.mix = *ParseCaseMix("electrolytes").mix;
    const ExamSet set = DrawExamSet(request);
    const std::string file = ReadFile(folder_ / "bank.gift");
    EXPECT_EQ(file, ExamFileBytes(ExamFormat::Gift, set, kDefaultExamCategory));
    // Every case reads a metabolic acidosis, so every one asks its gap, and
    // shows the electrolytes it is worked from.
    int gaps = 0;
    for (std::size_t at = file.find(", anion gap::"); at != std::string::npos;
         at = file.find(", anion gap::", at + 1))
        ++gaps;
    EXPECT_EQ(gaps, 40);
    EXPECT_NE(file.find("Na \\= "), std::string::npos);
    EXPECT_NE(file.find("delta ratio::"), std::string::npos);
    EXPECT_NE(file.find("corrected anion gap::"), std::string::npos);
}

}  // namespace
}  // namespace tolvane
