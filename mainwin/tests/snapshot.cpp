// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window offscreen to a PNG, for looking the layout over.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include "engine/state.h"
#include "mainwin/main_window.h"
#include "mainwin/user_panel.h"
#include "platform/testing/core_fakes.h"
#include "platform/testing/desktop_fakes.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    tolvane::testing::ScopedDesktopFakes fakes;
    // pCO2 60 and HCO3 26: a four-line diagnosis.
    tolvane::testing::SequenceRandom random({0.3571f, 0.1678f});
    tolvane::testing::FrozenClock clock;
    tolvane::testing::ScopedCoreServices core(&clock, &random);
    tolvane::Form1 form;
    form.Load();
    form.show();
    if (!form.TrialCommand()) return 1;
    form.InterpretCommand();
    tolvane::UserPanel* panel = Child<UserPanel>(form, "Frame1");
    panel->Check(3)->setChecked(true);
    panel->Check(1)->setChecked(true);
    panel->Option(1)->setChecked(true);
    panel->Option(3)->setChecked(true);
    form.OnToolbarMouseMove(1600);
    QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
