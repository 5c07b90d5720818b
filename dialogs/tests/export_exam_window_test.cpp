// SPDX-License-Identifier: GPL-3.0-or-later
// "Export Exam Set...": its defaults, a run that writes the set of its seed
// through the file-name dialog while the program's status stays as it was,
// Cancel midway with nothing written, a target that is no file, and pCO2 in
// kPa as the command line writes it.
#include "dialogs/export_exam_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "cli/tests/command_line_run.h"
#include "dialogs/case_source_chooser.h"
#include "engine/state.h"
#include "help/context_help.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/announcer.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::ReadFile;

class ExportExamWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppState = SharedState{};
        std::string pattern = (fs::temp_directory_path() / "tolvane_dialog_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        AppState = SharedState{};
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // The window as the command opens it, shown to a handler.
    void Open(std::function<void(ExportExamWindow&)> handler) {
        fakes.toolkit.handlers.push_back(
            [&](QDialog& dialog) { handler(dynamic_cast<ExportExamWindow&>(dialog)); });
        OpenExportExamWindow(&owner);
        ASSERT_TRUE(fakes.toolkit.handlers.empty()) << "the window was not shown";
    }
    template <class T>
    static T* Get(ExportExamWindow& window, const char* name) {
        return Child<T>(window, name);
    }
    std::string Summary(ExportExamWindow& window) {
        return Get<QLabel>(window, "summaryLabel")->text().toStdString();
    }

    testing::ScopedDesktopFakes fakes;
    QWidget owner;
    fs::path folder_;
};

TEST_F(ExportExamWindowTest, OpensWithTheOptionsExamCountAndTheUsualParts) {
    AppState.Options.Exams = 37;
    Open([&](ExportExamWindow& window) {
        EXPECT_EQ(Get<QSpinBox>(window, "casesSpin")->value(), 37);
        EXPECT_EQ(Get<QComboBox>(window, "formatCombo")->count(), 3);
        EXPECT_TRUE(Get<QCheckBox>(window, "primaryCheck")->isChecked());
        EXPECT_TRUE(Get<QCheckBox>(window, "compensationCheck")->isChecked());
        EXPECT_TRUE(Get<QCheckBox>(window, "secondCheck")->isChecked());
        EXPECT_FALSE(Get<QCheckBox>(window, "sbeCheck")->isChecked());
        EXPECT_EQ(Get<QLineEdit>(window, "categoryEdit")->text(), QStringLiteral("Tolvane exam"));
        // The program's own bands, and one mmol/L for the base excess.
        EXPECT_EQ(Get<QDoubleSpinBox>(window, "pCO2ToleranceSpin")->value(), 3.0);
        EXPECT_EQ(Get<QDoubleSpinBox>(window, "HCO3ToleranceSpin")->value(), 2.0);
        EXPECT_EQ(Get<QDoubleSpinBox>(window, "sbeToleranceSpin")->value(), 1.0);
        EXPECT_TRUE(Get<QLineEdit>(window, "seedEdit")->text().isEmpty());
        // The case bank by default, every kind ticked, with its clinical line.
        EXPECT_EQ(Get<QComboBox>(window, "casesCombo")->currentText(),
                  QString::fromLatin1(kCaseBankChoice));
        EXPECT_FALSE(Get<QCheckBox>(window, "anionGapCheck")->isChecked());
        EXPECT_FALSE(Get<QCheckBox>(window, "deltaCheck")->isChecked());
        const QListWidget* kinds = Get<QListWidget>(window, "kindsList");
        EXPECT_EQ(kinds->count(), static_cast<int>(kCaseKinds.size()));
        for (int i = 0; i < kinds->count(); ++i)
            EXPECT_EQ(kinds->item(i)->checkState(), Qt::Checked);
        EXPECT_TRUE(Get<QCheckBox>(window, "clinicalCheck")->isChecked());
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
        }
    });
}

// F1 opens the window's page, as in the program's other windows.
TEST_F(ExportExamWindowTest, F1OpensItsHelpPage) {
    Open([&](ExportExamWindow& window) {
        auto* help = window.findChild<QAction*>(QString::fromLatin1(kContextHelpActionName));
        ASSERT_NE(help, nullptr);
        help->trigger();
    });
    ASSERT_EQ(fakes.help.calls.size(), 1u);
    EXPECT_EQ(fakes.help.calls[0].topic, kExportExamHelpTopic);
}

TEST_F(ExportExamWindowTest, WritesTheSetOfItsSeedAndLeavesTheProgramsStatus) {
    AppState.Options.maxpCO2 = 90;
    AppState.Factors.metac = 1.1f;
    const SharedState before = AppState;
    const std::string file = (folder_ / "block3.gift").string();
    fakes.fileDialog.answers.push_back(file);
    Open([&](ExportExamWindow& window) {
        Get<QSpinBox>(window, "casesSpin")->setValue(15);
        Get<QComboBox>(window, "formatCombo")->setCurrentIndex(1);  // GIFT
        Get<QCheckBox>(window, "sbeCheck")->setChecked(true);
        Get<QDoubleSpinBox>(window, "pCO2ToleranceSpin")->setValue(4.5);
        Get<QDoubleSpinBox>(window, "sbeToleranceSpin")->setValue(1.5);
        Get<QCheckBox>(window, "secondCheck")->setChecked(false);
        Get<QLineEdit>(window, "seedEdit")->setText(QStringLiteral("42"));
        Get<QLineEdit>(window, "categoryEdit")->setText(QStringLiteral("Block 3"));
        Get<QComboBox>(window, "casesCombo")->setCurrentIndex(1);  // within the Options limits
        Get<QPushButton>(window, "browseButton")->click();
        EXPECT_EQ(Get<QLineEdit>(window, "fileEdit")->text().toStdString(), file);
        Get<QPushButton>(window, "exportButton")->click();
        EXPECT_EQ(Summary(window), "Wrote 15 cases to " + file +
                                       " (seed 42). No drawn case was of unknown acid-base "
                                       "status.");
        const QProgressBar* bar = Get<QProgressBar>(window, "progressBar");
        EXPECT_EQ(bar->value(), bar->maximum());
    });
    ASSERT_EQ(fakes.fileDialog.calls.size(), 1u);
    EXPECT_EQ(fakes.fileDialog.calls[0].initialName, "*.gift");
    ExamSetRequest request;
    request.cases = 15;
    request.seed = 42;
    request.options = before.Options;
    request.factors = before.Factors;
    request.parts = ExamParts{true, true, false, true};
    request.pCO2Tolerance = 4.5f;
    request.sbeTolerance = 1.5f;
    EXPECT_EQ(ReadFile(file), ExamFileBytes(ExamFormat::Gift, DrawExamSet(request), "Block 3"));
    EXPECT_EQ(AppState.Status, before.Status);
    EXPECT_TRUE(fakes.messages.log.empty());
}

TEST_F(ExportExamWindowTest, TheCaseBankWithTheKindsTickedAndItsElectrolyteParts) {
    const std::string file = (folder_ / "bank.gift").string();
    Open([&](ExportExamWindow& window) {
        Get<QSpinBox>(window, "casesSpin")->setValue(12);
        Get<QComboBox>(window, "formatCombo")->setCurrentIndex(1);  // GIFT
        Get<QCheckBox>(window, "anionGapCheck")->setChecked(true);
        Get<QCheckBox>(window, "deltaCheck")->setChecked(true);
        Get<QCheckBox>(window, "clinicalCheck")->setChecked(false);
        QListWidget* kinds = Get<QListWidget>(window, "kindsList");
        for (int i = 0; i < kinds->count(); ++i) {
            const bool keep = i == static_cast<int>(CaseKind::HighGapAcidosis) ||
                              i == static_cast<int>(CaseKind::NormalGapAcidosis);
            kinds->item(i)->setCheckState(keep ? Qt::Checked : Qt::Unchecked);
        }
        Get<QLineEdit>(window, "seedEdit")->setText(QStringLiteral("5"));
        Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(file));
        Get<QPushButton>(window, "exportButton")->click();
        EXPECT_EQ(Summary(window),
                  "Wrote 12 cases to " + file +
                      " (seed 5). From the case bank: high-gap-acidosis 50 %, normal-gap-acidosis "
                      "50 %; clinical line off. No drawn case was of unknown acid-base status.");
    });
    ExamSetRequest request;
    request.cases = 12;
    request.seed = 5;
    request.parts = ExamParts{true, true, true, false, true, true};
    request.source.origin = CaseOrigin::Bank;
    request.source.clinical = false;
    request.source.mix = *ParseCaseMix("high-gap-acidosis,normal-gap-acidosis").mix;
    EXPECT_EQ(ReadFile(file),
              ExamFileBytes(ExamFormat::Gift, DrawExamSet(request), kDefaultExamCategory));
    EXPECT_NE(ReadFile(file).find(", anion gap::"), std::string::npos);
}

TEST_F(ExportExamWindowTest, InKPaItWritesTheFileTheCommandLineWrites) {
    const std::string file = (folder_ / "kpa.gift").string();
    Open([&](ExportExamWindow& window) {
        QDoubleSpinBox* pCO2 = Get<QDoubleSpinBox>(window, "pCO2ToleranceSpin");
        QComboBox* units = Get<QComboBox>(window, "unitsCombo");
        EXPECT_EQ(units->currentText(), QStringLiteral("mmHg"));
        // The tolerance follows the unit: 3 mmHg is 0.40 kPa, and back.
        units->setCurrentIndex(1);
        EXPECT_EQ(pCO2->text(), QStringLiteral("0.40 kPa"));
        units->setCurrentIndex(0);
        EXPECT_EQ(pCO2->text(), QStringLiteral("3.0 mmHg"));
        units->setCurrentIndex(1);
        pCO2->setValue(0.55);
        EXPECT_EQ(pCO2->text(), QStringLiteral("0.55 kPa"));
        Get<QSpinBox>(window, "casesSpin")->setValue(20);
        Get<QComboBox>(window, "formatCombo")->setCurrentIndex(1);  // GIFT
        Get<QLineEdit>(window, "seedEdit")->setText(QStringLiteral("2027"));
        Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(file));
        Get<QPushButton>(window, "exportButton")->click();
    });
    const std::string line = (folder_ / "kpa-command-line.gift").string();
    const testing::CommandLineRun run = testing::RunArguments(
        {"--export", "gift", "--cases", "20", "--seed", "2027", "--units", "kpa", "--tolerances",
         "pco2=0.55", "--out", QString::fromStdString(line)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::string written = ReadFile(file);
    EXPECT_EQ(written, ReadFile(line));
    EXPECT_NE(written.find(" kPa"), std::string::npos);
    EXPECT_NE(written.find(":0.55"), std::string::npos) << written.substr(0, 600);
}

TEST_F(ExportExamWindowTest, CancelMidwayWritesNothing) {
    const fs::path file = folder_ / "exam.xml";
    std::ofstream(file) << "earlier";
    fakes.messages.answers = {true, true};  // replace it, both times
    Open([&](ExportExamWindow& window) {
        Get<QSpinBox>(window, "casesSpin")->setValue(2000);
        Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(file.string()));
        auto* bar = Get<QProgressBar>(window, "progressBar");
        auto* cancel = Get<QPushButton>(window, "cancelButton");
        for (const int stopAt : {100, 1900}) {  // early, and near the end
            SCOPED_TRACE(stopAt);
            int highest = 0;
            const auto watch =
                QObject::connect(bar, &QProgressBar::valueChanged, &window, [&, stopAt](int value) {
                    highest = std::max(highest, value);
                    if (value >= stopAt) cancel->click();
                });
            Get<QPushButton>(window, "exportButton")->click();
            QObject::disconnect(watch);
            EXPECT_GE(highest, stopAt);
            EXPECT_LT(highest, 2000);
            EXPECT_EQ(Summary(window), "Cancelled: nothing was written.");
            EXPECT_EQ(cancel->text(), QStringLiteral("Close"));
        }
    });
    EXPECT_EQ(ReadFile(file), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ExportExamWindowTest, AFolderAsTheFileIsToldAndNothingIsWritten) {
    fs::create_directory(folder_ / "sets");
    Open([&](ExportExamWindow& window) {
        Get<QLineEdit>(window, "fileEdit")
            ->setText(QString::fromStdString((folder_ / "sets").string()));
        Get<QPushButton>(window, "exportButton")->click();
        EXPECT_EQ(Summary(window), "Nothing was written.");
    });
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].text,
              "\"" + (folder_ / "sets").string() + "\" is a folder, not a file.");
    EXPECT_EQ(fakes.messages.log[0].title, kExportExamTitle);
    EXPECT_TRUE(fs::is_empty(folder_ / "sets"));
}

TEST_F(ExportExamWindowTest, ACancelledFileDialogKeepsTheName) {
    Open([&](ExportExamWindow& window) {
        Get<QLineEdit>(window, "fileEdit")->setText(QStringLiteral("kept.xml"));
        Get<QPushButton>(window, "browseButton")->click();  // no answer queued: cancel
        EXPECT_EQ(Get<QLineEdit>(window, "fileEdit")->text(), QStringLiteral("kept.xml"));
    });
}

TEST_F(ExportExamWindowTest, NoPartIsRefusedAsTheCommandLineRefusesIt) {
    const fs::path file = folder_ / "empty.xml";
    Open([&](ExportExamWindow& window) {
        for (const char* name : {"primaryCheck", "compensationCheck", "secondCheck", "sbeCheck"})
            Get<QCheckBox>(window, name)->setChecked(false);
        Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(file.string()));
        Get<QPushButton>(window, "exportButton")->click();
    });
    ASSERT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_EQ(fakes.messages.log[0].text, "Choose at least one part for each case to ask.");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ExportExamWindowTest, AFileThatExistsIsReplacedOnlyAfterYes) {
    const fs::path file = folder_ / "block.gift";
    std::ofstream(file) << "earlier";
    fakes.messages.answers = {false, true};
    Open([&](ExportExamWindow& window) {
        Get<QComboBox>(window, "formatCombo")->setCurrentIndex(1);  // GIFT
        Get<QSpinBox>(window, "casesSpin")->setValue(3);
        Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(file.string()));
        Get<QPushButton>(window, "exportButton")->click();
        EXPECT_EQ(ReadFile(file), "earlier");
        Get<QPushButton>(window, "exportButton")->click();
    });
    ASSERT_EQ(fakes.messages.log.size(), 2u);
    for (const auto& box : fakes.messages.log)
        EXPECT_EQ(box.text, "\"" + file.string() + "\" already exists. Replace it?");
    EXPECT_NE(ReadFile(file), "earlier");
    EXPECT_TRUE(ReadFile(file).starts_with("$CATEGORY:"));
}

TEST_F(ExportExamWindowTest, BrowseIsASaveDialogWhoseAnswerIsNotAskedAgain) {
    const fs::path file = folder_ / "chosen.xml";
    std::ofstream(file) << "earlier";
    fakes.fileDialog.answers.push_back(file.string());
    fakes.messages.answers = {true};
    Open([&](ExportExamWindow& window) {
        Get<QSpinBox>(window, "casesSpin")->setValue(2);
        Get<QPushButton>(window, "browseButton")->click();
        Get<QPushButton>(window, "exportButton")->click();
    });
    ASSERT_EQ(fakes.fileDialog.calls.size(), 1u);
    EXPECT_TRUE(fakes.fileDialog.calls[0].save);
    EXPECT_EQ(fakes.messages.log.size(), 1u);
    EXPECT_TRUE(ReadFile(file).starts_with("<?xml"));
}

TEST_F(ExportExamWindowTest, TheFilesExtensionFollowsTheFormat) {
    const struct {
        int format;
        const char* typed;
        const char* written;
    } rows[] = {
        {2, "d5.xml", "d5.zip"},
        {0, "d5.gift", "d5.xml"},
        {1, "d5.ZIP", "d5.gift"},
        {2, "d5.qti", "d5.qti"},  // the teacher's own extension stays
    };
    Open([&](ExportExamWindow& window) {
        Get<QSpinBox>(window, "casesSpin")->setValue(2);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.typed);
            const fs::path typed = folder_ / row.typed;
            Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(typed.string()));
            Get<QComboBox>(window, "formatCombo")->setCurrentIndex(row.format);
            Get<QPushButton>(window, "exportButton")->click();
            EXPECT_TRUE(fs::exists(folder_ / row.written));
            EXPECT_EQ(Get<QLineEdit>(window, "fileEdit")->text().toStdString(),
                      (folder_ / row.written).string());
        }
    });
    EXPECT_TRUE(ReadFile(folder_ / "d5.zip").starts_with("PK"));
    EXPECT_FALSE(fs::exists(folder_ / "d5.ZIP"));
}

TEST_F(ExportExamWindowTest, ACaseCountBeyondTheLimitIsSaidNotCut) {
    Open([&](ExportExamWindow& window) {
        auto* spin = Get<QSpinBox>(window, "casesSpin");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(kMaxExamCases * 2));
        QTest::keyClick(spin, Qt::Key_Tab);
        EXPECT_EQ(spin->value(), kMaxExamCases);
        EXPECT_EQ(Summary(window),
                  QStringLiteral("A set holds at most %1 cases: %2 was taken as %1.")
                      .arg(kMaxExamCases)
                      .arg(kMaxExamCases * 2)
                      .toStdString());
    });
}

TEST_F(ExportExamWindowTest, TheFeedbackChosenIsWhatTheFileGives) {
    const std::string file = (folder_ / "hints.xml").string();
    Open([&](ExportExamWindow& window) {
        Get<QSpinBox>(window, "casesSpin")->setValue(6);
        Get<QLineEdit>(window, "seedEdit")->setText(QStringLiteral("8"));
        auto* feedback = Get<QComboBox>(window, "feedbackCombo");
        EXPECT_EQ(feedback->currentText(), QStringLiteral("The working"));
        feedback->setCurrentIndex(feedback->findText(QStringLiteral("Hints only")));
        Get<QLineEdit>(window, "fileEdit")->setText(QString::fromStdString(file));
        Get<QPushButton>(window, "exportButton")->click();
    });
    ExamSetRequest request;
    request.cases = 6;
    request.seed = 8;
    request.options = AppState.Options;
    request.factors = AppState.Factors;
    request.feedback = ExamFeedback::Hints;
    request.source.origin = CaseOrigin::Bank;
    EXPECT_EQ(ReadFile(file),
              ExamFileBytes(ExamFormat::MoodleXml, DrawExamSet(request), kDefaultExamCategory));
}

TEST_F(ExportExamWindowTest, EveryFieldIsNamedByItsCaptionAndTheSummaryIsSpoken) {
    Open([&](ExportExamWindow& window) {
        const std::pair<const char*, const char*> fields[] = {
            {"casesSpin", "Number of cases"},
            {"formatCombo", "Format"},
            {"pCO2ToleranceSpin", "pCO2 expected"},
            {"HCO3ToleranceSpin", "[HCO3] expected"},
            {"sbeToleranceSpin", "Base excess"},
            {"feedbackCombo", "Feedback"},
            {"categoryEdit", "Category"},
            {"seedEdit", "Seed"},
            {"fileEdit", "File"},
            {"progressBar", "Export progress"},
        };
        for (const auto& [name, caption] : fields) {
            QWidget* field = Get<QWidget>(window, name);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
            ASSERT_NE(iface, nullptr) << name;
            if (qobject_cast<QComboBox*>(field) == nullptr) {
                EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), caption) << name;
                continue;
            }
            // On AT-SPI a combo box is named by its item and labelled by its
            // caption, which a screen reader speaks first.
            QStringList labels;
            for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                labels << other->text(QAccessible::Name);
            EXPECT_EQ(labels, QStringList{QString::fromLatin1(caption) + u':'}) << name;
        }
        Get<QSpinBox>(window, "casesSpin")->setValue(2);
        Get<QLineEdit>(window, "seedEdit")->setText(QStringLiteral("3"));
        Get<QLineEdit>(window, "fileEdit")
            ->setText(QString::fromStdString((folder_ / "spoken.xml").string()));
        Get<QPushButton>(window, "exportButton")->click();
        QCoreApplication::processEvents();
        const auto* announcer = window.findChild<Announcer*>();
        ASSERT_NE(announcer, nullptr);
        EXPECT_EQ(announcer->News().toStdString(), Summary(window));
        EXPECT_TRUE(Summary(window).starts_with("Wrote 2 cases")) << Summary(window);
    });
}

}  // namespace
}  // namespace tolvane
