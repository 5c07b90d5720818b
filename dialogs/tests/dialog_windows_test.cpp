// SPDX-License-Identifier: GPL-3.0-or-later
// What the Input, Options and compensation table windows share, one table
// over the three: a dragged thumb notifies only when let go, the arrow keys
// move a scale the way they point, Enter presses the focused button and
// nothing else (nor does Esc, where no button is the cancel button), F1,
// the modal opening and the keyboard order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractSlider>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPalette>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>

#include "dialogs/about_window.h"
#include "dialogs/compensation_table_window.h"
#include "dialogs/input_window.h"
#include "dialogs/options_window.h"
#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/focus_mark.h"

namespace tolvane::testing {
namespace {

using OpenWindow = void (*)(QWidget* owner);

// The stored value a scale stands for, read from AppState.
using StoredValue = std::function<double()>;

class DialogWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }
    void TearDown() override { AppState = SharedState{}; }

    // Opens the window as its command does and hands it to `handler`.
    void Open(OpenWindow open, std::function<void(QDialog&)> handler) {
        fakes.toolkit.handlers.push_back(std::move(handler));
        open(&owner);
        ASSERT_TRUE(fakes.toolkit.handlers.empty()) << "the window was not shown";
    }

    ScopedDesktopFakes fakes;
    QWidget owner;
};

// A thumb held down and moved sends no change until it is let go: the
// scales do not track. The Input window writes the status when the change
// comes; the other two write only on OK.
TEST_F(DialogWindowsTest, DraggedThumbNotifiesOnlyWhenLetGo) {
    struct Row {
        const char* window;
        OpenWindow open;
        const char* scale;
        const char* label;
        int draggedTo;
        const char* textBefore;
        const char* textAfter;
        StoredValue stored;
        double storedBefore;
        double storedAfter;
    };
    const Row rows[] = {
        {"Form2", OpenInputWindow, "hsbpCO2", "lblpCO2", 60, "40", "60",
         [] { return AppState.Status.pCO2; }, 40, 60},
        {"Form3", OpenOptionsWindow, "maxpCO2hsb", "maxpCO2lbl", 60, "150", "60",
         [] { return AppState.Options.maxpCO2; }, 150, 150},
        {"CompFrm", OpenCompensationTableWindow, "rescachsb", "rescaclbl", 150, "0.35", "1.5",
         [] { return AppState.Factors.rescac; }, 0.35f, 0.35f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + "." + row.scale);
        Open(row.open, [&](QDialog& dialog) {
            QScrollBar* scale = Child<QScrollBar>(dialog, row.scale);
            ASSERT_NE(scale, nullptr);
            scale->setSliderDown(true);
            scale->setSliderPosition(row.draggedTo);
            EXPECT_EQ(LabelText(dialog, row.label), row.textBefore) << "a change while it moves";
            EXPECT_EQ(row.stored(), row.storedBefore);
            scale->setSliderDown(false);
            EXPECT_EQ(LabelText(dialog, row.label), row.textAfter);
            EXPECT_EQ(row.stored(), row.storedAfter);
        });
    }
}

// Qt's scroll bars invert their keys unless told otherwise; a user pressing
// Right expects a higher value.
TEST_F(DialogWindowsTest, ArrowKeysMoveTheScaleTheWayTheyPoint) {
    struct Step {
        Qt::Key key;
        int position;
        const char* text;
    };
    struct Row {
        const char* window;
        OpenWindow open;
        const char* scale;
        const char* label;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"Form2",
         OpenInputWindow,
         "hsbpH",
         "lblpH",
         {{Qt::Key_Right, 741, "7.41"}, {Qt::Key_Left, 740, "7.4"}}},
        {"Form2",
         OpenInputWindow,
         "hsbpCO2",
         "lblpCO2",
         {{Qt::Key_Right, 41, "41"}, {Qt::Key_Left, 40, "40"}}},
        {"Form2",
         OpenInputWindow,
         "hsbHCO3",
         "lblHCO3",
         {{Qt::Key_Right, 241, "24.1"}, {Qt::Key_Left, 240, "24"}}},
        {"Form3",
         OpenOptionsWindow,
         "minpCO2hsb",
         "minpCO2lbl",
         {{Qt::Key_Right, 11, "11"}, {Qt::Key_Left, 10, "10"}}},
        {"CompFrm",
         OpenCompensationTableWindow,
         "metachsb",
         "metaclbl",
         {{Qt::Key_Right, 121, "1.21"}, {Qt::Key_Left, 120, "1.2"}, {Qt::Key_Left, 119, "1.19"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + "." + row.scale);
        Open(row.open, [&](QDialog& dialog) {
            QScrollBar* scale = Child<QScrollBar>(dialog, row.scale);
            ASSERT_NE(scale, nullptr);
            for (const Step& step : row.steps) {
                PressKey(scale, step.key);
                EXPECT_EQ(scale->value(), step.position);
                EXPECT_EQ(LabelText(dialog, row.label), step.text);
            }
        });
    }
}

// Enter or Return, the keypad's Enter too, on a focused button presses it,
// as Space does. A scale is moved first, so that OK shows by what it
// writes, Cancel by what it leaves, and Default by moving the scale back.
TEST_F(DialogWindowsTest, EnterOnAFocusedButtonPressesIt) {
    struct Row {
        const char* window;
        OpenWindow open;
        const char* movedScale;
        int position;
        const char* button;
        bool closes;
        QDialog::DialogCode result;  // when it closes
        const char* label;
        const char* textAfter;  // when it stays open
        StoredValue stored;
        double storedAfterClosing;
    };
    const Row rows[] = {
        {"Form2", OpenInputWindow, "hsbpCO2", 55, "Command1", true, QDialog::Accepted, "lblpCO2",
         "55", [] { return AppState.Status.pCO2; }, 55},
        {"Form3", OpenOptionsWindow, "minpCO2hsb", 20, "Command1", true, QDialog::Accepted,
         "minpCO2lbl", "20", [] { return AppState.Options.minpCO2; }, 20},
        {"Form3", OpenOptionsWindow, "minpCO2hsb", 20, "Command2", true, QDialog::Rejected,
         "minpCO2lbl", "20", [] { return AppState.Options.minpCO2; }, 10},
        {"CompFrm", OpenCompensationTableWindow, "metachsb", 150, "Command1", true,
         QDialog::Rejected, "metaclbl", "1.5", [] { return AppState.Factors.metac; }, 1.2f},
        // Default moves the scale back and leaves the window open; the
        // fake's close box then cancels.
        {"CompFrm", OpenCompensationTableWindow, "metachsb", 150, "Command2", false,
         QDialog::Rejected, "metaclbl", "1.2", [] { return AppState.Factors.metac; }, 1.2f},
        {"CompFrm", OpenCompensationTableWindow, "metachsb", 150, "Command3", true,
         QDialog::Accepted, "metaclbl", "1.5", [] { return AppState.Factors.metac; }, 1.5f},
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Row& row : rows) {
        for (const auto& keyPress : keys) {
            // Named copies: clang 14 cannot capture structured bindings.
            const auto key = keyPress.first;
            const auto modifiers = keyPress.second;
            SCOPED_TRACE(std::string(row.window) + "." + row.button + " key " +
                         std::to_string(key));
            SetDefaultFactors();
            SetDefaultOptionsAndStatus();
            Open(row.open, [&](QDialog& dialog) {
                Child<QScrollBar>(dialog, row.movedScale)->setValue(row.position);
                auto* button = Child<QPushButton>(dialog, row.button);
                ASSERT_NE(button, nullptr);
                button->setFocus();
                ASSERT_TRUE(button->hasFocus());
                PressKey(button, key, modifiers);
                EXPECT_EQ(dialog.isVisible(), !row.closes);
                if (row.closes)
                    EXPECT_EQ(dialog.result(), row.result);
                else
                    EXPECT_EQ(LabelText(dialog, row.label), row.textAfter);
            });
            EXPECT_EQ(row.stored(), row.storedAfterClosing);
        }
    }
}

// Enter anywhere but on the focused button presses nothing: no button is a
// default, so Enter on a scale, or sent to a button without the focus,
// leaves the window as it was. Nor does Esc in the windows without a cancel
// button (the Options window's Esc is its Cancel), whichever control has
// the focus. A scale is moved first, so that a pressed OK would write it
// and a pressed Default would move it back.
TEST_F(DialogWindowsTest, EnterElsewherePressesNothing) {
    struct Row {
        const char* window;
        OpenWindow open;
        const char* movedScale;
        int position;
        const char* label;
        const char* text;
        std::vector<const char*> targets;
        bool escIsBound;
        StoredValue stored;
        double storedAfterClosing;
    };
    const Row rows[] = {
        {"Form2",
         OpenInputWindow,
         "hsbpCO2",
         55,
         "lblpCO2",
         "55",
         {"hsbpH", "hsbpCO2", "Slider1", "Command1"},
         false,
         [] { return AppState.Status.pCO2; },
         55},
        {"Form3",
         OpenOptionsWindow,
         "minpCO2hsb",
         20,
         "minpCO2lbl",
         "20",
         {"minpCO2hsb", "Examshsb", "Command1", "Command2"},
         true,
         [] { return AppState.Options.minpCO2; },
         10},
        {"CompFrm",
         OpenCompensationTableWindow,
         "metachsb",
         150,
         "metaclbl",
         "1.5",
         {"metachsb", "rescalhsb", "Command1", "Command2", "Command3"},
         false,
         [] { return AppState.Factors.metac; },
         1.2f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        Open(row.open, [&](QDialog& dialog) {
            auto* scale = Child<QScrollBar>(dialog, row.movedScale);
            ASSERT_NE(scale, nullptr);
            scale->setValue(row.position);
            for (const char* target : row.targets) {
                SCOPED_TRACE(target);
                auto* widget = Child<QWidget>(dialog, target);
                ASSERT_NE(widget, nullptr);
                auto* button = qobject_cast<QPushButton*>(widget);
                if (button != nullptr) {
                    EXPECT_FALSE(button->autoDefault());
                    EXPECT_FALSE(button->isDefault());
                }
                // A button gets Enter without the focus, a scale with it.
                (button != nullptr ? static_cast<QWidget*>(scale) : widget)->setFocus();
                for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                    PressKey(widget, key);
                    EXPECT_TRUE(dialog.isVisible()) << "key " << key;
                }
                if (!row.escIsBound) {
                    widget->setFocus();
                    PressKey(widget, Qt::Key_Escape);
                    EXPECT_TRUE(dialog.isVisible()) << "Esc";
                }
                EXPECT_EQ(LabelText(dialog, row.label), row.text) << "a button was pressed";
            }
        });
        EXPECT_EQ(row.stored(), row.storedAfterClosing);
    }
}

// F1 in every window opens its help: the focused control's topic in the
// Input and Options windows (the window's own topic where the control has
// none), the compensation table page (topic 7) from anywhere in the table
// window, and the contents (-1) in About. Modifiers are not looked at.
TEST_F(DialogWindowsTest, F1OpensTheHelpOfTheFocusedControlOrOfTheWindow) {
    struct Row {
        const char* window;
        OpenWindow open;
        const char* focused;  // nullptr: the window itself
        int topic;
    };
    const Row rows[] = {
        {"Form2", OpenInputWindow, "hsbpH", 12},
        {"Form2", OpenInputWindow, "Command1", 17},
        {"Form2", OpenInputWindow, "Slider1", 18},
        {"Form2", OpenInputWindow, nullptr, 1},
        {"Form3", OpenOptionsWindow, "Examshsb", 25},
        {"Form3", OpenOptionsWindow, "Command2", 27},
        {"CompFrm", OpenCompensationTableWindow, "metachsb", 7},
        {"CompFrm", OpenCompensationTableWindow, "rescalhsb", 7},
        {"CompFrm", OpenCompensationTableWindow, "Command2", 7},
        {"CompFrm", OpenCompensationTableWindow, nullptr, 7},
        {"AboutFrm", OpenAboutWindow, nullptr, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.window) + "." + (row.focused ? row.focused : "window"));
        Open(row.open, [&](QDialog& dialog) {
            QWidget* target = row.focused ? Child<QWidget>(dialog, row.focused) : &dialog;
            ASSERT_NE(target, nullptr);
            target->setFocus();
            for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
                fakes.help.calls.clear();
                PressKey(target, Qt::Key_F1, modifiers);
                ASSERT_EQ(fakes.help.calls.size(), 1u);
                EXPECT_EQ(fakes.help.calls[0].owner, &dialog);
                EXPECT_EQ(fakes.help.calls[0].file, "orvik.hlp");
                EXPECT_EQ(fakes.help.calls[0].topic, row.topic);
            }
            EXPECT_TRUE(dialog.isVisible());
        });
    }
}

TEST_F(DialogWindowsTest, OpensModallyOverItsOwnerWithTheFirstScaleFocused) {
    const struct {
        const char* window;
        OpenWindow open;
        const char* focused;
    } rows[] = {
        {"Form2", OpenInputWindow, "hsbpH"},
        {"Form3", OpenOptionsWindow, "minpCO2hsb"},
        {"CompFrm", OpenCompensationTableWindow, "metachsb"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        fakes.toolkit.shown.clear();
        std::string focused;
        QWidget* parent = nullptr;
        Open(row.open, [&](QDialog& dialog) {
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "";
            parent = dialog.parentWidget();
        });
        EXPECT_EQ(fakes.toolkit.shown, std::vector<std::string>{row.window});
        EXPECT_EQ(focused, row.focused);
        EXPECT_EQ(parent, &owner);
    }
}

// The control drawn into an image at the given scale factor, as a screen
// of that factor shows it.
QImage Render(QWidget& control, qreal ratio) {
    // The style keeps pictures of slider grooves that do not tell a
    // focused one from another; each picture here is drawn afresh.
    QPixmapCache::clear();
    QImage image(control.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    control.render(&image);
    return image;
}

// A plain Qt scroll bar or slider in the state of `control`, beside it in
// its window: what the control looked like before it carried a mark.
QAbstractSlider* PlainTwin(QAbstractSlider& control) {
    QWidget* parent = control.parentWidget();
    QAbstractSlider* twin = nullptr;
    if (auto* gauge = qobject_cast<QSlider*>(&control)) {
        auto* slider = new QSlider(gauge->orientation(), parent);
        slider->setTickPosition(gauge->tickPosition());
        slider->setTickInterval(gauge->tickInterval());
        twin = slider;
    } else {
        twin = new QScrollBar(control.orientation(), parent);
    }
    twin->setObjectName(QStringLiteral("twin"));
    twin->setRange(control.minimum(), control.maximum());
    twin->setSingleStep(control.singleStep());
    twin->setPageStep(control.pageStep());
    twin->setValue(control.value());
    twin->setInvertedAppearance(control.invertedAppearance());
    twin->setGeometry(control.geometry());
    twin->setFocusPolicy(Qt::NoFocus);
    twin->show();
    return twin;
}

// The focused scale, and the gauge, carry a frame of the highlight colour
// just inside their edges, whole device pixels wide at 1x and at 2x, and
// nothing else changes; without the focus a scale looks as a plain Qt
// scroll bar does.
TEST_F(DialogWindowsTest, FocusedScaleCarriesAClearMarkOfTheHighlightColour) {
    const struct {
        const char* window;
        std::unique_ptr<QWidget> (*make)(QWidget*);
        const char* control;
        const char* elsewhere;  // takes the focus away
    } rows[] = {
        {"Form2", Loaded<Form2>, "hsbpH", "hsbpCO2"},
        {"Form2", Loaded<Form2>, "hsbHCO3", "hsbpH"},
        {"Form2", Loaded<Form2>, "Slider1", "hsbpH"},
        {"Form3", Loaded<Form3>, "minpCO2hsb", "Examshsb"},
        {"Form3", Loaded<Form3>, "Examshsb", "minpCO2hsb"},
        {"CompFrm", Loaded<CompFrm>, "metachsb", "rescalhsb"},
        {"CompFrm", Loaded<CompFrm>, "rescalhsb", "metachsb"},
    };
    for (const auto& row : rows) {
        const std::unique_ptr<QWidget> window = row.make(&owner);
        window->show();
        QApplication::setActiveWindow(window.get());
        auto* control = Child<QAbstractSlider>(*window, row.control);
        auto* elsewhere = Child<QWidget>(*window, row.elsewhere);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(elsewhere, nullptr);
        QAbstractSlider* twin = PlainTwin(*control);
        const QColor highlight = control->palette().color(QPalette::Highlight);
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(row.window) + "." + row.control + " at " +
                         std::to_string(ratio) + "x");
            elsewhere->setFocus();
            ASSERT_FALSE(control->hasFocus());
            const QImage unfocused = Render(*control, ratio);
            EXPECT_EQ(unfocused, Render(*twin, ratio)) << "an unfocused scale looks changed";

            control->setFocus();
            ASSERT_TRUE(control->hasFocus());
            const QImage focused = Render(*control, ratio);
            EXPECT_NE(focused, unfocused);
            const int band = static_cast<int>(kFocusMarkWidth * ratio);
            int offBand = 0;
            int changedInside = 0;
            for (int y = 0; y < focused.height(); ++y) {
                for (int x = 0; x < focused.width(); ++x) {
                    const QColor pixel = focused.pixelColor(x, y);
                    if (x < band || y < band || x >= focused.width() - band ||
                        y >= focused.height() - band) {
                        if (pixel != highlight) ++offBand;
                    } else if (pixel != unfocused.pixelColor(x, y)) {
                        ++changedInside;
                    }
                }
            }
            EXPECT_EQ(offBand, 0) << "pixels of the " << band << "-pixel band not the highlight";
            EXPECT_EQ(changedInside, 0) << "pixels inside the frame changed";
        }
        delete twin;
    }
}

TEST_F(DialogWindowsTest, KeyboardOrder) {
    const struct {
        const char* window;
        std::unique_ptr<QWidget> (*make)(QWidget*);
        std::vector<std::string> order;
    } rows[] = {
        {"Form2",
         Loaded<Form2>,
         {"hsbpH", "hsbpCO2", "hsbHCO3", "Command1", "manipH", "maniH", "Slider1"}},
        {"Form3",
         Loaded<Form3>,
         {"minpCO2hsb", "maxpCO2hsb", "minHCO3hsb", "maxHCO3hsb", "Command1", "Command2",
          "MinpHhsb", "MaxpHhsb", "Examshsb"}},
        {"CompFrm",
         Loaded<CompFrm>,
         {"metachsb", "metalhsb", "resaachsb", "resaalhsb", "rescachsb", "rescalhsb", "Command1",
          "Command2", "Command3"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        const std::unique_ptr<QWidget> window = row.make(&owner);
        QWidget* first = Child<QWidget>(*window, row.order.front());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(KeyboardOrder(first), row.order);
    }
}

}  // namespace
}  // namespace tolvane::testing
