// SPDX-License-Identifier: GPL-3.0-or-later
// The compensation table window: its creation state, the load step, the
// change handlers, Default, OK / Cancel / close box, the keys it ignores,
// resizing and keyboard order.
#include "dialogs/compensation_table_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/tests/scale_window_testing.h"
#include "engine/state.h"
#include "engine/testing/state_printers.h"
#include "help/context_help.h"
#include "platform/widgets/twips.h"

namespace tolvane {
namespace {

using testing::Child;
using testing::RecordChanges;
using testing::Scale;

// The scales in the order of the coefficients in AppState.Factors.
const char* const kScales[] = {"metachsb",  "metalhsb",  "resaachsb",
                               "rescachsb", "resaalhsb", "rescalhsb"};

std::vector<std::string> ValueTexts(QWidget& window) {
    return testing::LabelTexts(
        window, {"metaclbl", "metallbl", "resaaclbl", "rescaclbl", "resaallbl", "rescallbl"});
}

std::vector<int> Positions(QWidget& window) {
    std::vector<int> positions;
    for (const char* name : kScales) {
        QScrollBar* scale = Scale(window, name);
        positions.push_back(scale ? scale->value() : -1);
    }
    return positions;
}

const std::vector<std::string> kDefaultTexts{"1.2", "0.8", "0.1", "0.35", "0.2", "0.5"};
const CompensationFactors kStored{0.07f, 2.0f, 0.01f, 1.1f, 0.33f, 1.0f};
const std::vector<std::string> kStoredTexts{"0.07", "2", "0.01", "1.1", "0.33", "1"};

class CompensationTableWindowTest
    : public testing::ScaleWindowTest<OpenCompensationTableWindow, ValueTexts> {
protected:
    void Click(QDialog& dialog, const char* button) {
        auto* control = Child<QPushButton>(dialog, button);
        ASSERT_NE(control, nullptr) << button;
        control->click();
    }
};

TEST_F(CompensationTableWindowTest, ScalesLabelsAndCaptionsAreCreatedAsLaidOut) {
    struct {
        const char* scale;
        const char* value;
        const char* caption;
        const char* captionText;
        int x, y;
        int position;
        const char* text;
    } const rows[] = {
        {"resaachsb", "resaaclbl", "Label3", "HCO3 change in acute respiratory acidosis", 120, 120,
         10, "0.1"},
        {"rescachsb", "rescaclbl", "Label5", "HCO3 change in chronic respiratory acidosis", 1800,
         120, 35, "0.35"},
        {"resaalhsb", "resaallbl", "Label4", "HCO3 change in acute respiratory alkalosis", 3600,
         120, 20, "0.2"},
        {"rescalhsb", "rescallbl", "Label7", "HCO3 change in chronic respiratory alkalosis", 5280,
         120, 50, "0.5"},
        {"metachsb", "metaclbl", "Label1", "pCO2 change in metabolic acidosis", 120, 1800, 120,
         "1.2"},
        {"metalhsb", "metallbl", "Label2", "pCO2 change in metabolic alkalosis", 1800, 1800, 80,
         "0.8"},
    };
    CompFrm window(&owner);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scale);
        QScrollBar* scale = Scale(window, row.scale);
        auto* value = Child<QLabel>(window, row.value);
        auto* caption = Child<QLabel>(window, row.caption);
        ASSERT_NE(scale, nullptr);
        ASSERT_NE(value, nullptr);
        ASSERT_NE(caption, nullptr);

        testing::ExpectScaleLayout(
            *scale, {1, 200, 1, 10, row.position, TwipsRect(row.x, row.y + 840, 1095, 255)});
        testing::ExpectValueLabel(*value, row.text, TwipsRect(row.x, row.y + 600, 1095, 255));

        EXPECT_EQ(caption->text().toStdString(), row.captionText);
        EXPECT_EQ(caption->pos(), TwipsRect(row.x, row.y, 0, 0).topLeft());
        EXPECT_EQ(caption->height(), Twips(615));
        EXPECT_TRUE(caption->wordWrap());
        // All its lines must show: none may be cut off at the bottom.
        EXPECT_LE(caption->heightForWidth(caption->width()), caption->height());
        // Nor may it run into the next column or the buttons.
        for (QWidget* other : window.findChildren<QWidget*>()) {
            if (other == caption || other == value) continue;
            EXPECT_FALSE(caption->geometry().intersects(other->geometry()))
                << other->objectName().toStdString();
        }

        testing::ExpectWindowFont({scale, value, caption});
    }
}

TEST_F(CompensationTableWindowTest, WindowAndButtons) {
    CompFrm window(&owner);
    EXPECT_EQ(window.objectName(), "CompFrm");
    EXPECT_EQ(window.windowTitle(), "Compensation for Acid-Base disorders");
    EXPECT_EQ(window.geometry(), TwipsRect(1665, 1590, 7560, 3615));
    EXPECT_NE(window.minimumSize(), window.maximumSize()) << "the border is resizable";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    testing::ExpectButtons(window, {{"Command1", "Cancel", {3240, 1560, 1335, 375}, 0},
                                    {"Command2", "Default", {3240, 2280, 1335, 375}, 0},
                                    {"Command3", "OK", {3240, 3000, 1335, 375}, 0}});

    // The window carries the topic of the help's table page; its controls
    // carry none of their own.
    EXPECT_EQ(HelpTopicOf(&window), 7);
    for (QWidget* control : window.findChildren<QWidget*>())
        EXPECT_EQ(HelpTopicOf(control), 0) << control->objectName().toStdString();
}

TEST_F(CompensationTableWindowTest, LoadWithDefaultsMovesNoScale) {
    CompFrm window(&owner);
    std::vector<std::string>* changes = RecordChanges(window);
    window.Load();
    EXPECT_TRUE(changes->empty());
    EXPECT_EQ(ValueTexts(window), kDefaultTexts);
}

TEST_F(CompensationTableWindowTest, LoadSetsEveryScaleInOrderFromStoredFactors) {
    AppState.Factors = kStored;
    CompFrm window(&owner);
    std::vector<std::string>* changes = RecordChanges(window);
    window.Load();
    EXPECT_EQ(*changes, (std::vector<std::string>(std::begin(kScales), std::end(kScales))));
    EXPECT_EQ(Positions(window), (std::vector<int>{7, 200, 1, 110, 33, 100}));
    EXPECT_EQ(ValueTexts(window), kStoredTexts);
}

TEST_F(CompensationTableWindowTest, ChangeHandlersShowHundredths) {
    const std::map<int, std::string> texts{{35, "0.35"}, {120, "1.2"}, {1, "0.01"},  {110, "1.1"},
                                           {200, "2"},   {7, "0.07"},  {99, "0.99"}, {100, "1"}};
    for (const auto& [position, text] : texts) {
        for (std::size_t i = 0; i < std::size(kScales); ++i) {
            SCOPED_TRACE(std::string(kScales[i]) + " at " + std::to_string(position));
            CompFrm window(&owner);
            std::vector<std::string> expected = ValueTexts(window);
            expected[i] = text;
            Scale(window, kScales[i])->setValue(position);
            EXPECT_EQ(ValueTexts(window), expected) << "only its own label changes";
        }
    }
}

TEST_F(CompensationTableWindowTest, OKWithoutChangeWritesBackTheLoadedValues) {
    for (const CompensationFactors& factors : {CompensationFactors{}, kStored}) {
        SCOPED_TRACE(factors.metac);
        AppState.Factors = factors;
        Open([this](QDialog& dialog) { Click(dialog, "Command3"); });
        EXPECT_EQ(AppState.Factors, factors);
    }
}

TEST_F(CompensationTableWindowTest, OKWritesEveryScaleAndCloses) {
    bool closedByOK = false;
    Open([&](QDialog& dialog) {
        const int positions[] = {150, 60, 5, 40, 25, 45};  // metac ... rescal
        for (std::size_t i = 0; i < std::size(kScales); ++i)
            Scale(dialog, kScales[i])->setValue(positions[i]);
        EXPECT_EQ(AppState.Factors, CompensationFactors{});  // nothing written yet
        Click(dialog, "Command3");
        closedByOK = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closedByOK);
    EXPECT_EQ(AppState.Factors, (CompensationFactors{1.5f, 0.6f, 0.05f, 0.4f, 0.25f, 0.45f}));
}

TEST_F(CompensationTableWindowTest, CoefficientOf007RoundTrips) {
    Open([this](QDialog& dialog) {
        Scale(dialog, "resaachsb")->setValue(7);
        EXPECT_EQ(Child<QLabel>(dialog, "resaaclbl")->text(), "0.07");
        Click(dialog, "Command3");
    });
    EXPECT_EQ(AppState.Factors.resaac, 0.07f);
    int position = 0;
    Open([&](QDialog& dialog) { position = Scale(dialog, "resaachsb")->value(); });
    EXPECT_EQ(position, 7);
    EXPECT_EQ(TextsOfNextOpening(),
              (std::vector<std::string>{"1.2", "0.8", "0.07", "0.35", "0.2", "0.5"}));
}

TEST_F(CompensationTableWindowTest, SetDefaultMovesTheScalesInOrderAndWritesNothing) {
    AppState.Factors = kStored;
    CompFrm window(&owner);
    window.Load();
    Child<QScrollBar>(window, "rescachsb")
        ->setValue(35);  // already at its default: it must not notify
    std::vector<std::string>* changes = RecordChanges(window);
    window.SetDefault();
    EXPECT_EQ(*changes, (std::vector<std::string>{"metachsb", "metalhsb", "resaachsb", "resaalhsb",
                                                  "rescalhsb"}));
    EXPECT_EQ(Positions(window), (std::vector<int>{120, 80, 10, 35, 20, 50}));
    EXPECT_EQ(ValueTexts(window), kDefaultTexts);
    EXPECT_EQ(AppState.Factors, kStored);
}

TEST_F(CompensationTableWindowTest, DefaultThenCancelKeepsTheStoredFactors) {
    AppState.Factors = kStored;
    Open([this](QDialog& dialog) {
        Click(dialog, "Command2");
        EXPECT_EQ(ValueTexts(dialog), kDefaultTexts);
        EXPECT_TRUE(dialog.isVisible()) << "Default does not close the window";
        Click(dialog, "Command1");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(AppState.Factors, kStored);
    EXPECT_EQ(TextsOfNextOpening(), kStoredTexts);
}

TEST_F(CompensationTableWindowTest, DefaultThenOKWritesTheStartUpSingles) {
    AppState.Factors = kStored;
    Open([this](QDialog& dialog) {
        Click(dialog, "Command2");
        Click(dialog, "Command3");
    });
    EXPECT_EQ(AppState.Factors, CompensationFactors{});
    EXPECT_EQ(AppState.Factors, (CompensationFactors{1.2f, 0.8f, 0.1f, 0.35f, 0.2f, 0.5f}));
}

TEST_F(CompensationTableWindowTest, CancelAndCloseBoxWriteNothing) {
    struct {
        const char* way;
        std::function<void(QDialog&)> close;
    } const ways[] = {
        {"Cancel", [this](QDialog& d) { Click(d, "Command1"); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        AppState.Factors = kStored;
        Open([&](QDialog& dialog) {
            Scale(dialog, "metachsb")->setValue(150);
            Scale(dialog, "rescalhsb")->setValue(3);
            way.close(dialog);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        });
        EXPECT_EQ(AppState.Factors, kStored);
        EXPECT_EQ(TextsOfNextOpening(), kStoredTexts);
    }
}

TEST_F(CompensationTableWindowTest, ResizingMovesNoControl) {
    CompFrm window(&owner);
    window.show();
    std::map<QWidget*, QRect> places;
    for (QWidget* control : window.findChildren<QWidget*>()) places[control] = control->geometry();
    ASSERT_GE(places.size(), 21u);
    for (QSize size : {QSize(900, 500), QSize(200, 120), window.geometry().size()}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(window.size(), size);
        for (const auto& [control, place] : places)
            EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace tolvane
