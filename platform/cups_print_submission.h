// SPDX-License-Identifier: GPL-3.0-or-later
// The job through a given libcups, so that tests can hand it one that is
// missing; SubmitToDefaultPrinter passes the system's.
#pragma once

#include <QStringList>

#include <string>

namespace tolvane {

struct CupsLibrary;

// As SubmitToDefaultPrinter; with no library (none installed, or one that
// lacks a function) there is no printer to print on.
std::string SubmitThroughCups(const CupsLibrary* cups, const QStringList& lines);

}  // namespace tolvane
