// SPDX-License-Identifier: GPL-3.0-or-later
// The job through a given libcups, so that tests can hand it one that is
// missing; SubmitToDefaultPrinter passes the system's.
#pragma once

#include <QStringList>

#include <string>

#include "platform/print_submission.h"

namespace tolvane {

struct CupsLibrary;

// How long the print service may stay silent before the job is given up.
inline constexpr int kPrintServiceWaitSeconds = 5;

// As SubmitToDefaultPrinter; with no library (none installed, or one that
// lacks a function) there is no printer to print on.
std::string SubmitThroughCups(const CupsLibrary* cups, const QStringList& lines,
                              const PrintStepWatcher& watcher = {});
std::string SubmitPagesThroughCups(const CupsLibrary* cups, const PageDrawer& draw,
                                   const PrintStepWatcher& watcher = {});

}  // namespace tolvane
