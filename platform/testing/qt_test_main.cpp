// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the widget tests: Qt's offscreen platform, one QApplication.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/core_services.h"
#include "platform/widgets/accessibility.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tolvane::InstallAccessibleInterfaces();
    // A test that fakes neither clock nor random source draws its trial
    // cases as the program does; every desktop service is a test's own fake.
    tolvane::Core() = tolvane::SystemCoreServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
