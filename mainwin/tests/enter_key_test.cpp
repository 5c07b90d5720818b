// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and Return, the keypad's Enter too, press the focused push or tool
// button in every window of the program, the buttons Qt makes for its file
// dialog and message boxes included, and no other button: neither a
// dialog's default nor the window's Open or Save.
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "dialogs/export_exam_window.h"
#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "help/help_viewer_window.h"
#include "mainwin/main_window.h"
#include "map/acid_base_map_window.h"
#include "map/copenhagen_coefficients_window.h"
#include "platform/qt/qt_services.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "practice/practice_window.h"

namespace tolvane::testing {
namespace {

using Check = std::function<void(QWidget& window)>;

// Opens a window, runs the check on it while it is on screen and active,
// and closes it.
struct EnterRow {
    const char* name;
    std::function<void(const Check&)> open;
};

void PrintTo(const EnterRow& row, std::ostream* out) { *out << row.name; }

// A window that the program shows and that stays open.
template <class Make>
std::function<void(const Check&)> Shown(Make make) {
    return [make](const Check& check) {
        std::unique_ptr<QWidget> window = make();
        ShowActive(*window);
        check(*window);
    };
}

// A window that the program runs modally through one of its services: the
// check runs once it shows, then it is cancelled.
std::function<void(const Check&)> RunModally(std::function<void()> run) {
    return [run](const Check& check) {
        bool shown = false;
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            shown = true;
            QApplication::setActiveWindow(window);
            check(*window);
            if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        });
        run();
        EXPECT_TRUE(shown);
    };
}

std::vector<EnterRow> EveryWindowWithButtons() {
    std::vector<EnterRow> rows{
        {"Form1", Shown([] { return std::make_unique<Form1>(); })},
    };
    // The About window and the splash have no button.
    for (WindowCase& window : DialogWindows()) {
        if (window.name == std::string("AboutFrm") || !window.hasControls) continue;
        rows.push_back({window.name, Shown([make = window.make] { return make(nullptr); })});
    }
    const std::vector<EnterRow> others{
        {"ExportExamSet", Shown([] { return std::make_unique<ExportExamWindow>(nullptr); })},
        {"Practice", Shown([] { return std::make_unique<PracticeWindow>(); })},
        {"AcidBaseMap", Shown([] { return std::make_unique<AcidBaseMapWindow>(); })},
        {"CopenhagenCoefficients",
         Shown([] { return std::make_unique<CopenhagenCoefficientsWindow>(nullptr); })},
        // Its toolbar's buttons are not reached by Tab; its find bar's are.
        {"HelpFindBar", Shown([] {
             auto window = std::make_unique<HelpViewerWindow>(nullptr);
             window->ShowFindBar();
             return window;
         })},
        // Qt's own dialog as the program asks through it, both kinds.
        {"OpenFileDialog", RunModally([] {
             (void)QtFileNameDialog().AskOpen("Specify a file name for Questions !", "*.txt",
                                              "*.txt");
         })},
        {"SaveFileDialog", RunModally([] {
             (void)QtFileNameDialog().AskSave("Save Picture As", "acid-base-map.png",
                                              "*.png *.svg");
         })},
        {"MessageBox",
         RunModally([] { (void)QtMessageBoxes().AskYesNo("Replace the file?", "Save"); })},
    };
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

// The push and tool buttons of the window that Tab reaches as it is.
std::vector<QAbstractButton*> ReachableButtons(const QWidget& window) {
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const bool pushOrTool = qobject_cast<QPushButton*>(button) != nullptr ||
                                qobject_cast<QToolButton*>(button) != nullptr;
        if (pushOrTool && button->isVisible() && button->isEnabled() &&
            (button->focusPolicy() & Qt::TabFocus))
            buttons.push_back(button);
    }
    return buttons;
}

std::string Describe(const QAbstractButton* button) {
    return button->objectName().toStdString() + " \"" + button->text().toStdString() + "\"";
}

class EnterKeyTest : public ::testing::TestWithParam<EnterRow> {
protected:
    EnterKeyTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
};

TEST_P(EnterKeyTest, EnterPressesTheFocusedButtonAndNoOther) {
    int checked = 0;
    GetParam().open([&checked](QWidget& window) {
        // Every button counts its clicks and does nothing else, so that a
        // press shows whichever button it reached and the window stays.
        std::map<const QAbstractButton*, int> clicks;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(button, &QAbstractButton::clicked, &window,
                             [&clicks, button] { ++clicks[button]; });
        }
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
        for (QAbstractButton* button : ReachableButtons(window)) {
            for (const auto& [key, modifiers] : keys) {
                SCOPED_TRACE(Describe(button) + (key == Qt::Key_Enter ? " keypad Enter" : ""));
                clicks.clear();
                button->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(button->hasFocus());
                PressKey(button, key, modifiers);
                EXPECT_EQ(clicks, (std::map<const QAbstractButton*, int>{{button, 1}}));
                EXPECT_TRUE(window.isVisible());
                ++checked;
            }
        }
    });
    EXPECT_GT(checked, 0) << "no button to press";
}

INSTANTIATE_TEST_SUITE_P(Windows, EnterKeyTest, ::testing::ValuesIn(EveryWindowWithButtons()),
                         [](const ::testing::TestParamInfo<EnterRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tolvane::testing
