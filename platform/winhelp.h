// SPDX-License-Identifier: GPL-3.0-or-later
// The classic help call, routed to our own help viewer.
#pragma once

#include <cstdint>

class QWidget;

namespace tolvane {

inline constexpr unsigned HELP_CONTEXT = 0x0001;  // data: topic number
inline constexpr unsigned HELP_QUIT = 0x0002;
inline constexpr unsigned HELP_CONTENTS = 0x0003;  // data: 0

// Returns true when the command was passed to the viewer.
bool WinHelpA(QWidget* hWndMain, const char* lpszHelp, unsigned uCommand, std::uintptr_t dwData);

inline constexpr const char* kHelpFile = "orvik.hlp";

}  // namespace tolvane
