// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set as an IMS QTI 2.1 content package, which Canvas, Blackboard
// and other platforms import: a zip with imsmanifest.xml and one
// assessmentItem per case.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "output/exam_set.h"

namespace tolvane {

// One case as a QTI 2.1 assessmentItem document.
std::string QtiAssessmentItem(const ExamCase& c, const ExamParts& parts, ExamFeedback feedback);

// The manifest of a package of count items, with the bank's name as the
// package's title, handed to put a piece at a time.
void WriteQtiManifest(int count, const std::string& title,
                      const std::function<void(std::string_view)>& put);

// The file name of case number's item within the package: "items/case-7.xml".
std::string QtiItemPath(int number);

// The package, a zip of the manifest and the items, to sink an item at a time.
void WriteQtiPackage(const ExamCases& set, const std::string& title, const ExamSink& sink,
                     const ExamProgress& progress = {});
std::string QtiPackage(const ExamSet& set, const std::string& title);

}  // namespace tolvane
