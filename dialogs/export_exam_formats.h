// SPDX-License-Identifier: GPL-3.0-or-later
// The formats and feedbacks Export Exam Set offers, and the file name's
// extension that follows the format chosen.
#pragma once

#include <QString>

#include "output/exam_export.h"
#include "output/exam_set.h"

namespace tolvane {

struct FormatChoice {
    const char* caption;
    ExamFormat format;
    const char* pattern;  // the file-name dialog's initial name and filter
    const char* extension;
};

inline constexpr FormatChoice kFormats[] = {
    {"Moodle XML (cloze questions)", ExamFormat::MoodleXml, "*.xml", ".xml"},
    {"GIFT (Moodle text format)", ExamFormat::Gift, "*.gift", ".gift"},
    {"QTI 2.1 package (Canvas, Blackboard and others)", ExamFormat::Qti, "*.zip", ".zip"},
};

struct FeedbackChoice {
    const char* caption;
    ExamFeedback feedback;
};

inline constexpr FeedbackChoice kFeedbacks[] = {
    {"The working", ExamFeedback::Working},
    {"Hints only", ExamFeedback::Hints},
    {"None", ExamFeedback::None},
};

// The file name with the format's extension in place of another format's;
// any other name is the teacher's choice and stays.
QString WithExtension(const QString& name, const FormatChoice& format);

}  // namespace tolvane
