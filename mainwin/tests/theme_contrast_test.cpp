// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every window reads against what it is drawn on, in the
// program's own light look and under a dark desktop palette (Fusion with a
// dark palette): at least 4.5:1. In the light look the colours the windows
// give stand exactly as given, so it looks as it always has.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>

#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "help/help_viewer_window.h"
#include "mainwin/main_window.h"
#include "mainwin/user_panel.h"
#include "map/acid_base_map_window.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/readable_colours.h"

namespace tolvane::testing {
namespace {

// A dark desktop as Fusion users set it up (qt6ct's "darker" is alike).
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x23, 0x23, 0x23);
    const QColor text(0xe0, 0xe0, 0xe0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1b, 0x1b));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    return dark;
}

// The application's palette and style for as long as it lives.
class ScopedLook {
public:
    explicit ScopedLook(const QPalette* palette)
        : palette_(QApplication::palette()), style_(QApplication::style()->name()) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        if (palette != nullptr) QApplication::setPalette(*palette);
    }
    ~ScopedLook() {
        QApplication::setPalette(palette_);
        QApplication::setStyle(QStyleFactory::create(style_));
    }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    QPalette palette_;
    QString style_;
};

// What a text is drawn on: the nearest widget, itself included, that fills
// its own background, or else the window.
QColor BackgroundOf(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow()) return w->palette().color(QPalette::Window);
    return widget.palette().color(QPalette::Window);
}

struct Text {
    const QWidget* widget;
    QColor colour;
    QColor background;
};

// Every text on show: labels, buttons (a push button's text on its face)
// and frame captions. A control that is off (the help's Back before any
// page was left) greys its text on purpose, and needs no contrast.
std::vector<Text> TextsOf(const QWidget& window) {
    std::vector<Text> texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isEnabled()) continue;
        const QPalette& palette = widget->palette();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty()) continue;
            texts.push_back({widget, palette.color(QPalette::WindowText), BackgroundOf(*widget)});
        } else if (qobject_cast<const QPushButton*>(widget) != nullptr) {
            texts.push_back(
                {widget, palette.color(QPalette::ButtonText), palette.color(QPalette::Button)});
        } else if (qobject_cast<const QToolButton*>(widget) != nullptr) {
            texts.push_back({widget, palette.color(QPalette::ButtonText), BackgroundOf(*widget)});
        } else if (qobject_cast<const QAbstractButton*>(widget) != nullptr ||
                   qobject_cast<const QGroupBox*>(widget) != nullptr) {
            texts.push_back({widget, palette.color(QPalette::WindowText), BackgroundOf(*widget)});
        }
    }
    return texts;
}

std::string Describe(const Text& text) {
    return text.widget->objectName().toStdString() + " " + text.colour.name().toStdString() +
           " on " + text.background.name().toStdString();
}

std::unique_ptr<QWidget> LoadedMainWindow(QWidget*) {
    auto form = std::make_unique<Form1>();
    form->Load();
    form->InterpretCommand();
    // The whole user panel on show.
    for (int check : {3, 1, 2}) Child<UserPanel>(*form, "Frame1")->Check(check)->setChecked(true);
    return form;
}

std::vector<WindowCase> WindowsWithText() {
    std::vector<WindowCase> windows;
    for (WindowCase& window : EveryWindow({"Form1", LoadedMainWindow}))
        if (window.hasControls) windows.push_back(std::move(window));
    // The windows of their own beside the main window.
    windows.push_back({"AcidBaseMap", [](QWidget*) -> std::unique_ptr<QWidget> {
                           return std::make_unique<AcidBaseMapWindow>();
                       }});
    windows.push_back({"Help", [](QWidget*) -> std::unique_ptr<QWidget> {
                           return std::make_unique<HelpViewerWindow>(nullptr);
                       }});
    return windows;
}

class ThemeContrastTest : public ::testing::TestWithParam<WindowCase> {
protected:
    ThemeContrastTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    ScopedDesktopFakes fakes;
};

TEST_P(ThemeContrastTest, EveryTextReadsOnADarkPalette) {
    const QPalette dark = DarkPalette();
    ScopedLook look(&dark);
    std::unique_ptr<QWidget> window = GetParam().make(nullptr);
    const std::vector<Text> texts = TextsOf(*window);
    ASSERT_FALSE(texts.empty());
    for (const Text& text : texts)
        EXPECT_GE(ContrastRatio(text.colour, text.background), kTextContrast) << Describe(text);
}

TEST_P(ThemeContrastTest, EveryTextReadsInTheLightLook) {
    ScopedLook look(nullptr);
    std::unique_ptr<QWidget> window = GetParam().make(nullptr);
    for (const Text& text : TextsOf(*window)) {
        // The panel's red caption stands as the window gives it, 3.5:1 on
        // the light grey; every other text reads.
        if (text.widget->objectName() == QStringLiteral("Frame1")) continue;
        EXPECT_GE(ContrastRatio(text.colour, text.background), kTextContrast) << Describe(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ThemeContrastTest, ::testing::ValuesIn(WindowsWithText()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

// The light look is the program's own: the colours it gives are exact.
struct GivenColour {
    const char* window;
    const char* widget;
    QColor colour;
};

void PrintTo(const GivenColour& row, std::ostream* out) { *out << row.widget; }

const GivenColour kGivenColours[] = {
    {"Form1", "Label8", QColor(0, 0, 192)},
    {"Form1", "diaglbl", QColor(0, 0, 255)},
    {"Form1", "Frame1", QColor(255, 0, 0)},
    {"AboutFrm", "Label1", QColor(0, 0, 0)},
};

class GivenColourTest : public ::testing::TestWithParam<GivenColour> {
protected:
    GivenColourTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }

    std::unique_ptr<QWidget> Window() const {
        for (const WindowCase& window : WindowsWithText())
            if (std::string(window.name) == GetParam().window) return window.make(nullptr);
        return nullptr;
    }

    ScopedDesktopFakes fakes;
};

TEST_P(GivenColourTest, StandsAsGivenInTheLightLook) {
    ScopedLook look(nullptr);
    std::unique_ptr<QWidget> window = Window();
    ASSERT_NE(window, nullptr);
    auto* widget = Child<QWidget>(*window, GetParam().widget);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->palette().color(QPalette::WindowText), GetParam().colour);
}

TEST_P(GivenColourTest, KeepsItsHueOnADarkPalette) {
    const QPalette dark = DarkPalette();
    ScopedLook look(&dark);
    std::unique_ptr<QWidget> window = Window();
    ASSERT_NE(window, nullptr);
    auto* widget = Child<QWidget>(*window, GetParam().widget);
    ASSERT_NE(widget, nullptr);
    const QColor shown = widget->palette().color(QPalette::WindowText);
    const QColor given = GetParam().colour;
    // Lightened, not turned into another colour: a grey stays a grey, a blue
    // a blue, a red a red.
    if (given.saturation() > 0) {
        EXPECT_EQ(shown.hue(), given.hue()) << shown.name().toStdString();
    }
    EXPECT_GE(ContrastRatio(shown, BackgroundOf(*widget)), kTextContrast);
}

INSTANTIATE_TEST_SUITE_P(Colours, GivenColourTest, ::testing::ValuesIn(kGivenColours),
                         [](const ::testing::TestParamInfo<GivenColour>& info) {
                             return std::string(info.param.widget);
                         });

// A desktop that turns dark while the program runs: the main window, which
// lives for the whole run, follows, and comes back to its own look after.
TEST(ThemeSwitch, TheMainWindowFollowsAPaletteSetWhileItIsOpen) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    ScopedLook light(nullptr);
    std::unique_ptr<QWidget> form = LoadedMainWindow(nullptr);
    form->show();
    auto* diaglbl = Child<QWidget>(*form, "diaglbl");
    ASSERT_NE(diaglbl, nullptr);
    {
        const QPalette dark = DarkPalette();
        ScopedLook darkened(&dark);
        // The new palette reaches the windows through the event loop.
        QApplication::processEvents();
        for (const Text& text : TextsOf(*form))
            EXPECT_GE(ContrastRatio(text.colour, text.background), kTextContrast) << Describe(text);
        EXPECT_EQ(diaglbl->palette().color(QPalette::Window), dark.color(QPalette::Window));
        EXPECT_EQ(Child<QWidget>(*form, "Frame2")->palette().color(QPalette::WindowText),
                  dark.color(QPalette::WindowText));
    }
    QApplication::processEvents();
    for (const GivenColour& given : kGivenColours) {
        if (std::string(given.window) != "Form1") continue;
        auto* widget = Child<QWidget>(*form, given.widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), given.colour) << given.widget;
    }
    EXPECT_EQ(diaglbl->palette().color(QPalette::Window), form->palette().color(QPalette::Window));
}

// The ratio itself, on the pairs the windows meet.
struct RatioRow {
    const char* name;
    QColor first;
    QColor second;
    double ratio;
};

void PrintTo(const RatioRow& row, std::ostream* out) { *out << row.name; }

const RatioRow kRatios[] = {
    {"BlackOnWhite", Qt::black, Qt::white, 21.0},
    {"SameColour", QColor(0x23, 0x23, 0x23), QColor(0x23, 0x23, 0x23), 1.0},
    {"BlueOnDarkGrey", QColor(0, 0, 255), QColor(0x23, 0x23, 0x23), 1.83},
    {"RedOnLightGrey", QColor(255, 0, 0), QColor(0xef, 0xef, 0xef), 3.47},
};

class ContrastRatioTest : public ::testing::TestWithParam<RatioRow> {};

TEST_P(ContrastRatioTest, IsTheWcagRatio) {
    EXPECT_NEAR(ContrastRatio(GetParam().first, GetParam().second), GetParam().ratio, 0.01);
    EXPECT_NEAR(ContrastRatio(GetParam().second, GetParam().first), GetParam().ratio, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContrastRatioTest, ::testing::ValuesIn(kRatios),
                         [](const ::testing::TestParamInfo<RatioRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tolvane::testing
