// SPDX-License-Identifier: GPL-3.0-or-later
// Sends drawn lines to the default printer as one job. One implementation
// per platform: through CUPS where it is the print system, so that the
// scheduler's answer is known, and through Qt's printer elsewhere.
#pragma once

#include <QStringList>

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPainter;

namespace tolvane {

inline constexpr const char* kNoPrinterText =
    "No printer is installed. Add a printer in your system settings, then print again.";
inline constexpr const char* kReportNotDrawnText =
    "The report could not be made ready for printing. Nothing was printed.";
// What a machine whose print service (CUPS) is not running is told, before
// the way to start it.
inline constexpr const char* kPrintServiceNotRunningText =
    "The print service is not running, so no printer can be reached. Nothing was printed.";

// Told each step of a job as it is passed: "destination" (the default
// printer found), "created" (the job exists), "sent" (the document is in);
// a test acts on the print system between them.
using PrintStepWatcher = std::function<void(const std::string& step)>;

// Prints the lines as one job on the default printer and releases it.
// Returns what the user should know about an accepted job that will not
// print yet, empty when it simply went out. Throws PrinterError, with a
// text for the user, when there is no printer or the job is not accepted.
// A print service that does not answer is waited for a few seconds at most,
// with the windows repainting meanwhile.
std::string SubmitToDefaultPrinter(const QStringList& lines, const PrintStepWatcher& watcher = {});

// Draws a job's pages with a painter active on the device; false when a
// page cannot be started.
using PageDrawer = std::function<bool(QPainter& painter, QPagedPaintDevice& device)>;

// As SubmitToDefaultPrinter, for pages that something else draws (a picture).
std::string SubmitPagesToDefaultPrinter(const PageDrawer& draw,
                                        const PrintStepWatcher& watcher = {});

}  // namespace tolvane
