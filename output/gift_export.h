// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set as GIFT, Moodle's text format: GIFT has no question of several
// parts, so each case is a group of questions in a category of its own, each
// question with the case's values.
#pragma once

#include <string>
#include <string_view>

#include "output/exam_set.h"

namespace tolvane {

// The whole file; category: the path below $course$.
std::string Gift(const ExamSet& set, const std::string& category);

// GIFT's special characters ~ = # { } : and the backslash escaped with a
// backslash; line breaks as spaces, since a blank line ends a question.
std::string GiftEscape(std::string_view text);

}  // namespace tolvane
