// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes. A box given an empty title shows "Tolvane".
#pragma once

#include <string>

namespace tolvane {

inline constexpr const char* kProgramName = "Tolvane";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Information icon and an OK button.
    virtual void Information(const std::string& text, const std::string& title) = 0;
    // Information icon, Yes and No; true when the answer is Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;
    // No icon and an OK button.
    virtual void Plain(const std::string& text, const std::string& title) = 0;
};

}  // namespace tolvane
