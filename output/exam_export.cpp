// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exam_export.h"

#include "output/gift_export.h"
#include "output/moodle_xml_export.h"
#include "output/qti_package_export.h"
#include "output/replacing_file.h"
#include "platform/text_files.h"

namespace tolvane {

std::optional<ExamFormat> ParseExamFormat(std::string_view name) {
    if (name == "moodle") return ExamFormat::MoodleXml;
    if (name == "gift") return ExamFormat::Gift;
    if (name == "qti") return ExamFormat::Qti;
    return std::nullopt;
}

std::string ExamFormatName(ExamFormat format) {
    switch (format) {
        case ExamFormat::MoodleXml:
            return "moodle";
        case ExamFormat::Gift:
            return "gift";
        case ExamFormat::Qti:
            return "qti";
    }
    return "";
}

std::string ExamCategory(std::string_view name) {
    std::string category;
    // Control characters have no place in a name, and XML 1.0 forbids most.
    for (const char ch : name) category += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
    const auto first = category.find_first_not_of("/ ");
    if (first == std::string::npos) return kDefaultExamCategory;
    const auto last = category.find_last_not_of("/ ");
    return category.substr(first, last - first + 1);
}

void WriteExamFile(ExamFormat format, const ExamCases& set, const std::string& category,
                   const ExamSink& sink, const ExamProgress& progress) {
    switch (format) {
        case ExamFormat::MoodleXml:
            return WriteMoodleXml(set, ExamCategory(category), sink, progress);
        case ExamFormat::Gift:
            return WriteGift(set, ExamCategory(category), sink, progress);
        case ExamFormat::Qti:
            return WriteQtiPackage(set, ExamCategory(category), sink, progress);
    }
}

std::string ExamFileBytes(ExamFormat format, const ExamSet& set, const std::string& category) {
    std::string all;
    WriteExamFile(format, CasesOf(set), category, [&](const std::string& piece) { all += piece; });
    return all;
}

void WriteExamExport(TextFiles& files, const std::string& path, ExamFormat format,
                     const ExamCases& set, const std::string& category,
                     const ExamProgress& progress, WriteProtectedFile protectedFile) {
    WriteReplacingFile(
        files, path,
        [&](TextFile& file) {
            WriteExamFile(
                format, set, category, [&](const std::string& piece) { file.Write(piece); },
                progress);
        },
        protectedFile);
}

void WriteExamExport(TextFiles& files, const std::string& path, ExamFormat format,
                     const ExamSet& set, const std::string& category, const ExamProgress& progress,
                     WriteProtectedFile protectedFile) {
    WriteExamExport(files, path, format, CasesOf(set), category, progress, protectedFile);
}

ExamSetOutline ExportExamSet(TextFiles& files, const std::string& path, ExamFormat format,
                             const ExamSetRequest& request, const std::string& category,
                             const ExamProgress& progress, WriteProtectedFile protectedFile) {
    ExamSetOutline outline;
    WriteExamExport(files, path, format, DrawnCases(request, &outline), category, progress,
                    protectedFile);
    return outline;
}

}  // namespace tolvane
