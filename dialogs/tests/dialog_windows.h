// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the dialogs, for table tests over all windows: each made
// and loaded as its opening makes it. The tests that also cover the main
// window put their own main-window row in front.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QWidget>

#include "dialogs/about_window.h"
#include "dialogs/compensation_table_window.h"
#include "dialogs/input_window.h"
#include "dialogs/options_window.h"
#include "dialogs/splash_window.h"
#include "platform/testing/widget_testing.h"

namespace tolvane::testing {

template <class Window>
std::unique_ptr<QWidget> Loaded(QWidget* owner) {
    auto window = std::make_unique<Window>(owner);
    window->Load();
    return window;
}

// The Input, Options, compensation table, About and splash windows, in
// that order.
inline std::vector<WindowCase> DialogWindows() {
    return {
        {"Form2", Loaded<Form2>},
        {"Form3", Loaded<Form3>},
        {"CompFrm", Loaded<CompFrm>},
        {"AboutFrm", Loaded<AboutFrm>},
        // The splash has nothing but its picture.
        {"InitFrm",
         [](QWidget* owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<InitFrm>(owner);
         },
         false},
    };
}

// The main window's row, then every dialog window.
inline std::vector<WindowCase> EveryWindow(WindowCase mainWindow) {
    std::vector<WindowCase> windows{std::move(mainWindow)};
    for (WindowCase& window : DialogWindows()) windows.push_back(std::move(window));
    return windows;
}

}  // namespace tolvane::testing
