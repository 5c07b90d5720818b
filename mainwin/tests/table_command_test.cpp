// SPDX-License-Identifier: GPL-3.0-or-later
// A coefficient changed in the table window takes effect at the next
// Interpret, and not before.
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/compensation_table_window.h"
#include "engine/testing/trial_status.h"
#include "mainwin/tests/form1_fixture.h"
#include "platform/testing/widget_testing.h"

namespace tolvane::testing {
namespace {

constexpr const char* kWithChronicMix =
    "(I) Acute primary respiratory acidosis\r\n\r\n"
    "(II) Chronic primary respiratory acidosis\r\nMixed with metabolic acidosis";
constexpr const char* kWithoutChronicMix =
    "(I) Acute primary respiratory acidosis\r\n\r\n"
    "(II) Chronic primary respiratory acidosis";

class TableCommandTest : public Form1Test {
protected:
    // Queues a table window that moves one scale and presses a button.
    void QueueTable(const char* scale, int position, const char* button) {
        fakes.toolkit.handlers.push_back([=](QDialog& dialog) {
            Child<QScrollBar>(dialog, scale)->setValue(position);
            Child<QPushButton>(dialog, button)->click();
        });
    }
};

TEST_F(TableCommandTest, AChronicCoefficientMakesTheMixedLineGoAndComeBack) {
    AppState.Status = TrialStatus(60, 26);
    form->Toolbar1_ButtonClick("Interpret");
    ASSERT_EQ(form->DiagnosisText(), kWithChronicMix);

    // 0.35 -> 0.10: the chronic expectation of HCO3 is now 26, as observed.
    QueueTable("rescachsb", 10, "Command3");
    form->Toolbar1_ButtonClick("Table");
    EXPECT_FLOAT_EQ(AppState.Factors.rescac, 0.1f);
    // Nothing is refreshed when the window closes.
    EXPECT_EQ(form->DiagnosisText(), kWithChronicMix);
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(), kWithoutChronicMix);

    // Default then OK brings the published coefficient, and the line, back.
    QueueTable("rescachsb", 10, "Command2");
    fakes.toolkit.handlers.back() = [](QDialog& dialog) {
        Child<QPushButton>(dialog, "Command2")->click();
        Child<QPushButton>(dialog, "Command3")->click();
    };
    form->Toolbar1_ButtonClick("Table");
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(), kWithChronicMix);
}

TEST_F(TableCommandTest, CancelledChangesDoNotReachTheInterpretation) {
    AppState.Status = TrialStatus(60, 26);
    QueueTable("rescachsb", 10, "Command1");
    form->Toolbar1_ButtonClick("Table");
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(), kWithChronicMix);
}

TEST_F(TableCommandTest, AMetabolicCoefficientAddsAMixedLine) {
    // pCO2 37 / HCO3 19 lies exactly 3 mmHg from the default expectation:
    // no mixed line. With metac 1.3 it lies 3.5 mmHg above it.
    AppState.Status = TrialStatus(37, 19);
    form->Toolbar1_ButtonClick("Interpret");
    ASSERT_EQ(form->DiagnosisText(), "Primary Metabolic acidosis");
    QueueTable("metachsb", 130, "Command3");
    form->Toolbar1_ButtonClick("Table");
    form->Toolbar1_ButtonClick("Interpret");
    EXPECT_EQ(form->DiagnosisText(),
              "Primary Metabolic acidosis\r\nMixed with respiratory acidosis");
}

}  // namespace
}  // namespace tolvane::testing
