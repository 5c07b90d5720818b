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
void WriteMoodleXml(const ExamCases& set, const std::string& category, const ExamSink& sink,
                    const ExamProgress& progress = {});
std::string MoodleXml(const ExamSet& set, const std::string& category);

// Text that goes into the question's HTML outside the sub-questions (the
// stem, the prompts) and into the general feedback: HTML's own characters and those
// that the cloze syntax reserves ({ } # ~ = : / " and the backslash) as
// character references, so that neither HTML nor a sub-question reads them.
void AppendMoodleHtmlText(std::string& out, std::string_view text);
std::string MoodleHtmlText(std::string_view text);

// Text inside a sub-question (an answer or its feedback). Moodle's cloze
// parser decodes a sub-question's entities once and unescapes no backslash
// but those before } and #, and what is left is stored as HTML: the
// characters the cloze syntax reserves ({ } # ~ = : / " and the backslash)
// as numeric character references, which every HTML version knows and
// which the parser decodes, and &, < and > as entities that that decoding
// leaves as entities ("&amp;lt;").
void AppendClozeText(std::string& out, std::string_view text);
std::string ClozeText(std::string_view text);

}  // namespace tolvane
