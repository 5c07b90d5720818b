// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of every window can be found and read by assistive
// technology: it has an accessible name, and a label gives its text.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include "dialogs/export_exam_window.h"
#include "dialogs/tests/dialog_windows.h"
#include "engine/state.h"
#include "mainwin/main_window.h"
#include "mainwin/user_panel.h"
#include "map/acid_base_map_window.h"
#include "map/copenhagen_coefficients_window.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/testing/widget_testing.h"
#include "platform/widgets/accessibility.h"
#include "practice/practice_window.h"

namespace tolvane::testing {
namespace {

std::unique_ptr<QWidget> MainWindowWithPanelOpen(QWidget*) {
    auto form = std::make_unique<Form1>();
    // Every section of the user panel showing, so that all its controls count.
    for (int check : {3, 1, 2}) Child<UserPanel>(*form, "Frame1")->Check(check)->setChecked(true);
    return form;
}

const std::vector<WindowCase> kWindows = [] {
    std::vector<WindowCase> windows = EveryWindow({"Form1", MainWindowWithPanelOpen});
    // The map is a window of its own, with no owner.
    windows.push_back({"AcidBaseMap", [](QWidget*) -> std::unique_ptr<QWidget> {
                           return std::make_unique<AcidBaseMapWindow>();
                       }});
    windows.push_back({"CopenhagenCoefficients", [](QWidget*) -> std::unique_ptr<QWidget> {
                           return std::make_unique<CopenhagenCoefficientsWindow>(nullptr);
                       }});
    windows.push_back({"Practice", [](QWidget*) -> std::unique_ptr<QWidget> {
                           return std::make_unique<PracticeWindow>();
                       }});
    windows.push_back({"ExportExamWindow", [](QWidget*) -> std::unique_ptr<QWidget> {
                           auto window = std::make_unique<ExportExamWindow>(nullptr);
                           window->Load();
                           return window;
                       }});
    return windows;
}();

bool IsControl(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(widget) != nullptr;
}

QString Describe(const QWidget* widget) {
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()),
                                         widget->objectName());
}

class AccessibleNamesTest : public ::testing::TestWithParam<WindowCase> {
protected:
    AccessibleNamesTest() {
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
        window = GetParam().make(nullptr);
        window->show();
    }

    ScopedDesktopFakes fakes;
    std::unique_ptr<QWidget> window;
};

TEST_P(AccessibleNamesTest, TheWindowHasAName) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
}

TEST_P(AccessibleNamesTest, EveryVisibleControlHasAName) {
    int controls = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!IsControl(widget) || !widget->isVisibleTo(window.get())) continue;
        ++controls;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr) << Describe(widget).toStdString();
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
            << Describe(widget).toStdString() << " has no accessible name";
    }
    // The splash has nothing but its picture.
    if (GetParam().hasControls) {
        EXPECT_GT(controls, 0);
    }
}

TEST_P(AccessibleNamesTest, EveryLabelGivesItsTextBesidesItsName) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        SCOPED_TRACE(Describe(label).toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        // A caption's mnemonic shows as an underline, not as an "&".
        const QString shown = label->buddy() ? WithoutMnemonic(label->text()) : label->text();
        EXPECT_EQ(text->text(0, text->characterCount()), shown);
        const QString name = label->accessibleName().isEmpty() ? shown : label->accessibleName();
        EXPECT_EQ(iface->text(QAccessible::Name), name);
    }
}

TEST_P(AccessibleNamesTest, NoNameCarriesAMnemonicsAmpersand) {
    // "Q & A" keeps its ampersand; "&Value:" and "Metabolic &acidosis" lose theirs.
    static const QRegularExpression kMnemonic(QStringLiteral("&[^ ]"));
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (iface == nullptr) continue;
        const QString name = iface->text(QAccessible::Name);
        EXPECT_FALSE(name.contains(kMnemonic))
            << Describe(widget).toStdString() << " is named \"" << name.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessibleNamesTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

// The names by which a user's tools find the values on show; a value
// label's text is the number itself and follows it.
struct NamedValue {
    const char* window;
    const char* object;
    const char* name;
    const char* text;
};

const NamedValue kNamedValues[] = {
    {"Form1", "lblpH", "pH value", "7.4"},
    {"Form1", "lblpCO2", "pCO2 value", "40"},
    {"Form1", "lblHCO3", "HCO3 value", "24"},
    {"Form1", "lblH", "H+ value", "40"},
    {"Form1", "diaglbl", "Diagnosis", ""},
    {"Form2", "lblpH", "pH value", "7.4"},
    {"Form2", "lblH", "H+ value", "40"},
    {"Form2", "hsbpH", "pH scale", nullptr},
    {"Form2", "Slider1", "Consistency gauge: consistent", nullptr},
    {"Form3", "Examslbl", "Exams value", "100"},
    {"Form3", "Examshsb", "Exams scale", nullptr},
    {"CompFrm", "rescaclbl", "Chronic respiratory acidosis coefficient value", "0.35"},
    {"CompFrm", "metachsb", "Metabolic acidosis coefficient scale", nullptr},
};

TEST(AccessibleValueTest, ValuesAreFoundByTheirRoleAndReadAsTheirText) {
    ScopedDesktopFakes fakes;
    SetDefaultFactors();
    SetDefaultOptionsAndStatus();
    for (const WindowCase& row : kWindows) {
        std::unique_ptr<QWidget> window = row.make(nullptr);
        for (const NamedValue& value : kNamedValues) {
            if (std::string(value.window) != row.name) continue;
            SCOPED_TRACE(std::string(value.window) + "." + value.object);
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(value.object));
            ASSERT_NE(control, nullptr);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), value.name);
            if (value.text != nullptr) {
                QAccessibleTextInterface* text = iface->textInterface();
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), value.text);
            }
        }
    }
}

// A frame inside a frame is named by its own caption and its section, so
// that a screen reader tells an origin from a direction and one section's
// from another's; Qt would name it after the caption of the frame around it.
struct FrameName {
    const char* object;
    const char* name;
};

const FrameName kPanelFrames[] = {
    {"Frame1", "User Intrepretation"},
    {"Frame2", "Primary"},
    {"Frame3", "Mixed with"},
    {"Frame4", "(If chronic) mixed with"},
    {"Frame5", "Primary origin"},
    {"Frame6", "Primary direction"},
    {"Frame7", "Mixed origin"},
    {"Frame8", "Mixed direction"},
    {"Frame9", "(If chronic) mixed origin"},
    {"Frame10", "(If chronic) mixed direction"},
};

TEST(AccessibleValueTest, PanelFramesAreNamedByTheirCaptionAndSection) {
    ScopedDesktopFakes fakes;
    std::unique_ptr<QWidget> form = MainWindowWithPanelOpen(nullptr);
    for (const FrameName& frame : kPanelFrames) {
        SCOPED_TRACE(frame.object);
        auto* control = Child<QWidget>(*form, frame.object);
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Grouping);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), frame.name);
    }
}

TEST(AccessibleValueTest, ToolbarButtonsAreNamedByCaptionAndDescribedByTooltip) {
    ScopedDesktopFakes fakes;
    Form1 form;
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(QStringLiteral("QA100")));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Q & A"));
    EXPECT_EQ(iface->text(QAccessible::Description),
              QStringLiteral("Files a multitude of Acid-Base Status and its interpretation"));
}

}  // namespace
}  // namespace tolvane::testing
