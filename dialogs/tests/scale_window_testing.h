// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the windows built of captioned scales (Options and the
// compensation table): change records, the layout checks of one scale
// group, and a fixture that opens the window modally through the fake
// toolkit.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include "engine/state.h"
#include "help/context_help.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/twips.h"

namespace tolvane::testing {

inline QScrollBar* Scale(QWidget& window, const std::string& name) {
    return Child<QScrollBar>(window, name);
}

// The texts of the named labels, in the order given.
inline std::vector<std::string> LabelTexts(QWidget& window,
                                           std::initializer_list<const char*> names) {
    std::vector<std::string> texts;
    for (const char* name : names) texts.push_back(LabelText(window, name));
    return texts;
}

// Records the name of every scale whose change notification arrives. The
// record lives as long as the window.
inline std::vector<std::string>* RecordChanges(QWidget& window) {
    auto* log = new std::vector<std::string>;
    auto* holder = new QObject(&window);
    QObject::connect(holder, &QObject::destroyed, [log] { delete log; });
    for (QScrollBar* scale : window.findChildren<QScrollBar*>())
        QObject::connect(scale, &QScrollBar::valueChanged, holder,
                         [log, scale](int) { log->push_back(scale->objectName().toStdString()); });
    return log;
}

// How one scale is laid out when the window is created.
struct ScaleLayout {
    int minimum, maximum, smallStep, largeStep;
    int position;
    QRect place;
};

inline void ExpectScaleLayout(const QScrollBar& scale, const ScaleLayout& expected) {
    EXPECT_EQ(scale.orientation(), Qt::Horizontal);
    EXPECT_EQ(scale.minimum(), expected.minimum);
    EXPECT_EQ(scale.maximum(), expected.maximum);
    EXPECT_EQ(scale.singleStep(), expected.smallStep);
    EXPECT_EQ(scale.pageStep(), expected.largeStep);
    EXPECT_EQ(scale.value(), expected.position);
    EXPECT_FALSE(scale.hasTracking());
    EXPECT_EQ(scale.geometry(), expected.place);
}

// The boxed, centred value label over a scale.
inline void ExpectValueLabel(const QLabel& value, const std::string& text, QRect place) {
    EXPECT_EQ(value.text().toStdString(), text);
    EXPECT_EQ(value.geometry(), place);
    EXPECT_EQ(value.frameShape(), QFrame::Box);
    EXPECT_EQ(value.alignment(), Qt::AlignCenter);
}

// A push button of the window, never a default, with its help topic (0
// for none); places in twips.
struct ButtonLayout {
    const char* name;
    const char* text;
    QRect place;
    int topic;
};

inline void ExpectButtons(QWidget& window, std::initializer_list<ButtonLayout> buttons) {
    for (const ButtonLayout& expected : buttons) {
        SCOPED_TRACE(expected.name);
        auto* button = Child<QPushButton>(window, expected.name);
        ASSERT_NE(button, nullptr);
        const QRect& place = expected.place;
        EXPECT_EQ(button->text().toStdString(), expected.text);
        EXPECT_EQ(button->geometry(),
                  TwipsRect(place.x(), place.y(), place.width(), place.height()));
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(HelpTopicOf(button), expected.topic);
    }
}

// The windows' type: MS Sans Serif 8.25, bold.
inline void ExpectWindowFont(std::initializer_list<const QWidget*> controls) {
    for (const QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->font().bold());
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), 8.25);
    }
}

// A fixture that starts from a fresh AppState and opens the window with
// `OpenWindow`, as its menu command does, handing it to a test's handler.
// `ValueTexts` reads the window's value labels.
template <void (*OpenWindow)(QWidget*), std::vector<std::string> (*ValueTexts)(QWidget&)>
class ScaleWindowTest : public ::testing::Test {
protected:
    void SetUp() override { AppState = SharedState{}; }
    void TearDown() override { AppState = SharedState{}; }

    void Open(std::function<void(QDialog&)> handler) {
        fakes.toolkit.handlers.push_back(std::move(handler));
        OpenWindow(&owner);
        ASSERT_TRUE(fakes.toolkit.handlers.empty()) << "the window was not shown";
    }

    // The value labels as the next opening shows them.
    std::vector<std::string> TextsOfNextOpening() {
        std::vector<std::string> texts;
        Open([&](QDialog& dialog) { texts = ValueTexts(dialog); });
        return texts;
    }

    ScopedDesktopFakes fakes;
    QWidget owner;
};

}  // namespace tolvane::testing
