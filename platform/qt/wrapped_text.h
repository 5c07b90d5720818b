// SPDX-License-Identifier: GPL-3.0-or-later
// A long text laid out in lines for a message box, so that it wraps instead
// of widening the box.
#pragma once

#include <cstddef>
#include <string>

namespace tolvane {

// The text in lines of at most `columns` characters joined by `lineBreak`,
// broken between words where it can be and inside a word that is longer
// than a line.
std::string WrappedText(const std::string& text, std::size_t columns, const std::string& lineBreak);

}  // namespace tolvane
