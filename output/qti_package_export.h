// SPDX-License-Identifier: GPL-3.0-or-later
// An exam set as an IMS QTI 2.1 content package, which Canvas, Blackboard
// and other platforms import: a zip with imsmanifest.xml and one
// assessmentItem per case.
#pragma once

#include <string>

#include "output/exam_set.h"

namespace tolvane {

// One case as a QTI 2.1 assessmentItem document.
std::string QtiAssessmentItem(const ExamCase& c, const ExamSet& set);

// The manifest of the package, listing each item, with the bank's name as
// the package's title.
std::string QtiManifest(const ExamSet& set, const std::string& title);

// The file name of a case's item within the package: "items/case-7.xml".
std::string QtiItemPath(const ExamCase& c);

// The package, a zip of the manifest and the items, to sink an item at a time.
void WriteQtiPackage(const ExamSet& set, const std::string& title, const ExamSink& sink,
                     const ExamProgress& progress = {});
std::string QtiPackage(const ExamSet& set, const std::string& title);

}  // namespace tolvane
