// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set as Moodle XML: one embedded-answers (cloze) question per case,
// with multiple-choice and numerical sub-questions, under a category of the
// course named by the teacher.
#pragma once

#include <string>
#include <string_view>

#include "output/exam_set.h"

namespace tolvane {

// The file, to sink a case at a time. category: the path below $course$,
// "Tolvane exam" say.
void WriteMoodleXml(const ExamSet& set, const std::string& category, const ExamSink& sink,
                    const ExamProgress& progress = {});
std::string MoodleXml(const ExamSet& set, const std::string& category);

// Text that goes into the question's HTML outside the sub-questions (the
// stem, the prompts) and into the general feedback: HTML's own characters and those
// that the cloze syntax reserves ({ } # ~ = : / " and the backslash) as
// character references, so that neither HTML nor a sub-question reads them.
void AppendMoodleHtmlText(std::string& out, std::string_view text);
std::string MoodleHtmlText(std::string_view text);

// Text inside a sub-question (an answer or its feedback), where a numeric
// character reference would bring in a "#" that the cloze syntax reads:
// &, < and > as named entities, the characters that Moodle escapes with a
// backslash (} # ~ / " and the backslash) so, and { = : as the named HTML
// entities &lbrace; &equals; &colon;.
void AppendClozeText(std::string& out, std::string_view text);
std::string ClozeText(std::string_view text);

}  // namespace tolvane
