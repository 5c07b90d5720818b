// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set written for a learning platform in the format the teacher
// chooses, as one file that appears whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "output/exam_set.h"
#include "output/replacing_file.h"

namespace tolvane {

class TextFiles;

enum class ExamFormat { MoodleXml, Gift, Qti };

// "moodle", "gift" or "qti"; nothing for any other name.
std::optional<ExamFormat> ParseExamFormat(std::string_view name);
std::string ExamFormatName(ExamFormat format);

inline constexpr const char* kDefaultExamCategory = "Tolvane exam";

// The category as the files use it: line breaks and other control
// characters as spaces, slashes at its
// ends dropped, kDefaultExamCategory when nothing is left.
std::string ExamCategory(std::string_view name);

// The file's bytes, to sink a piece at a time, or whole.
void WriteExamFile(ExamFormat format, const ExamCases& set, const std::string& category,
                   const ExamSink& sink, const ExamProgress& progress = {});
std::string ExamFileBytes(ExamFormat format, const ExamSet& set, const std::string& category);

// Writes the set as path; see WriteReplacingFile for what a failure leaves.
// progress is told after each case written; when it says stop, nothing is
// left and ExamSetCancelled is thrown.
void WriteExamExport(TextFiles& files, const std::string& path, ExamFormat format,
                     const ExamCases& set, const std::string& category,
                     const ExamProgress& progress = {},
                     WriteProtectedFile protectedFile = WriteProtectedFile::Refuse);
void WriteExamExport(TextFiles& files, const std::string& path, ExamFormat format,
                     const ExamSet& set, const std::string& category,
                     const ExamProgress& progress = {},
                     WriteProtectedFile protectedFile = WriteProtectedFile::Refuse);

// Draws the set of request and writes it as path in one pass, each case
// written as it is drawn, so that the memory taken does not grow with the
// number of cases. progress is told after each case; what the set was
// drawn from and the draws of unknown status left out are returned.
ExamSetOutline ExportExamSet(TextFiles& files, const std::string& path, ExamFormat format,
                             const ExamSetRequest& request, const std::string& category,
                             const ExamProgress& progress = {},
                             WriteProtectedFile protectedFile = WriteProtectedFile::Refuse);

}  // namespace tolvane
