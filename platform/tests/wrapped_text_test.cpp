// SPDX-License-Identifier: GPL-3.0-or-later
// A printer's message laid out in lines for its box: between words where it
// can be, inside a word longer than a line, and nothing lost.
#include "platform/qt/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(WrappedText, BreaksBetweenWordsAndInsideTooLongOnes) {
    const struct {
        const char* name;
        std::string text;
        std::string wrapped;
    } rows[] = {
        {"short", "Paused", "Paused"},
        {"two lines", "media empty tray", "media|empty|tray"},
        {"fits with its space", "out of paper", "out of|paper"},
        {"long word", "abcdefghijk now", "abcdef|ghijk|now"},
        {"spaces collapse", "  a   b  ", "a b"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WrappedText(row.text, 6, "|"), row.wrapped);
    }
}

}  // namespace
}  // namespace tolvane
