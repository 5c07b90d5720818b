// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every window fits its control at the fonts this system
// ships, at the screen scale the test runs with (QT_SCALE_FACTOR 1, 1.5, 2).
// Each run also saves a picture of every window, so a person can look at
// the artwork and texts at that scale.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "mainwin/main_window.h"
#include "platform/testing/desktop_fakes.h"

namespace tolvane {
namespace {

std::unique_ptr<QWidget> MakeForm1(QWidget*) {
    auto form = std::make_unique<Form1>();
    // The widest diagnosis the engine writes, and the panel opened up.
    form->Toolbar1_ButtonClick("Trial");
    AppState.Status = {7.255f, 55.62f, 60.0f, 26.0f};
    form->Toolbar1_ButtonClick("Interpret");
    for (QCheckBox* box : form->findChildren<QCheckBox*>()) box->setChecked(true);
    return form;
}

// Every window with controls: the splash has no text to fit.
std::vector<testing::WindowCase> WindowsWithText() {
    std::vector<testing::WindowCase> windows;
    for (testing::WindowCase& window : testing::EveryWindow({"Form1", MakeForm1}))
        if (window.hasControls) windows.push_back(std::move(window));
    return windows;
}

// The room a text needs inside its control, as the control itself asks for it.
QSize NeededSize(QWidget* control) {
    // A toolbar button has its fixed size; its caption and picture must fit
    // inside, the style's own padding aside.
    if (auto* button = qobject_cast<QToolButton*>(control)) {
        const QFontMetrics metrics = button->fontMetrics();
        return {metrics.horizontalAdvance(button->text()) + 2,
                button->iconSize().height() + metrics.height() + 2};
    }
    if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap())
        return {control->width(), label->heightForWidth(control->width())};
    return control->sizeHint();
}

std::string Describe(const QWidget* control) {
    return control->objectName().toStdString() + " in " +
           control->window()->objectName().toStdString();
}

class TextFitsTest : public ::testing::TestWithParam<testing::WindowCase> {
protected:
    void SetUp() override {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }
    testing::ScopedDesktopFakes fakes;
    QWidget owner;
};

TEST_P(TextFitsTest, EveryTextFitsItsControl) {
    const auto window = GetParam().make(&owner);
    window->show();
    QApplication::processEvents();
    int checked = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        const bool hasText =
            (qobject_cast<QLabel*>(control) && !qobject_cast<QLabel*>(control)->text().isEmpty()) ||
            (qobject_cast<QAbstractButton*>(control) &&
             !qobject_cast<QAbstractButton*>(control)->text().isEmpty());
        if (!hasText) continue;
        ++checked;
        const QSize needed = NeededSize(control);
        EXPECT_LE(needed.width(), control->width()) << Describe(control);
        EXPECT_LE(needed.height(), control->height()) << Describe(control);
    }
    // A frame's caption must fit within the frame as well.
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
        if (!frame->isVisible() || frame->title().isEmpty()) continue;
        const int captionWidth = frame->fontMetrics().horizontalAdvance(frame->title());
        EXPECT_LT(captionWidth, frame->width()) << Describe(frame);
    }
    EXPECT_GT(checked, 0);

    const QString folder = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        window->grab().save(QDir(folder).filePath(QString::fromLatin1(GetParam().name) + ".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitsTest, ::testing::ValuesIn(WindowsWithText()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane
