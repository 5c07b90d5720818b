// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh main window on the desktop fakes, with the shared state at its
// start-up defaults.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QLabel>

#include "engine/state.h"
#include "mainwin/main_window.h"
#include "mainwin/status_bar.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/twips.h"

namespace tolvane::testing {

class Form1Test : public ::testing::Test {
public:
    Form1Test() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        form = std::make_unique<Form1>();
    }

    std::string LabelText(const char* name) const {
        const auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text().toStdString() : std::string();
    }
    // lblpH, lblpCO2, lblHCO3 and lblH, in the display's order.
    std::array<std::string, 4> Labels() const {
        return {LabelText("lblpH"), LabelText("lblpCO2"), LabelText("lblHCO3"), LabelText("lblH")};
    }
    // At its place in twips, with the size of the table unless its text needs more.
    static void ExpectPlaced(const QWidget* control, int left, int top, int width, int height) {
        const QRect table = TwipsRect(left, top, width, height);
        EXPECT_EQ(control->pos(), table.topLeft());
        EXPECT_EQ(control->size(), table.size().expandedTo(control->sizeHint()));
    }
    std::string Hint() const {
        return Child<StatusBar>(*form, "StatusBar1")->Panel(2)->Text().toStdString();
    }
    bool HintPictureShown() const {
        return !Child<StatusBar>(*form, "StatusBar1")->Panel(2)->Picture().isNull();
    }

    ScopedDesktopFakes fakes;
    std::unique_ptr<Form1> form;
};

}  // namespace tolvane::testing
