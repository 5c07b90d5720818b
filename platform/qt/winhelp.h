// SPDX-License-Identifier: GPL-3.0-or-later
// The classic help call, and the help viewer behind it. The help file is
// named without a directory; where the viewer finds it is the viewer's rule.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace tolvane {

inline constexpr unsigned HELP_CONTEXT = 0x0001;   // data: topic number
inline constexpr unsigned HELP_CONTENTS = 0x0003;  // data: 0

inline constexpr const char* kHelpFile = "orvik.hlp";

// The viewer that Desktop().help points at.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(QWidget* owner, const std::string& helpFile) = 0;
    virtual void ShowTopic(QWidget* owner, const std::string& helpFile, int topic) = 0;
};

// Passes the command to Desktop().help. Returns true when it did: there is
// a viewer, a file name and a command the viewer knows.
bool WinHelpA(QWidget* hWndMain, const char* lpszHelp, unsigned uCommand, std::uintptr_t dwData);

}  // namespace tolvane
