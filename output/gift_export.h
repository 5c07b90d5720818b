// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set as GIFT, Moodle's text format: GIFT has no question of several
// parts, so each case is a group of questions in a category of its own, each
// question with the case's values and the program's working as its general
// feedback.
#pragma once

#include <string>
#include <string_view>

#include "output/exam_set.h"

namespace tolvane {

// The file, to sink a case at a time; category: the path below $course$.
void WriteGift(const ExamCases& set, const std::string& category, const ExamSink& sink,
               const ExamProgress& progress = {});
std::string Gift(const ExamSet& set, const std::string& category);

// GIFT's special characters ~ = # { } : and the backslash escaped with a
// backslash; line breaks as spaces, since a blank line ends a question.
void AppendGiftEscaped(std::string& out, std::string_view text);
std::string GiftEscape(std::string_view text);

}  // namespace tolvane
