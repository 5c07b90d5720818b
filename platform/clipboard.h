// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard.
#pragma once

#include <string>

namespace tolvane {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text with a plain text.
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace tolvane
