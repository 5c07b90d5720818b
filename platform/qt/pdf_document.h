// SPDX-License-Identifier: GPL-3.0-or-later
// A print job's pages drawn by Qt into a PDF in memory, on the paper of the
// printer that will take it.
#pragma once

#include <optional>

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>

#include "platform/print_submission.h"

namespace tolvane {

// The destination's default paper, in millimetres, with its margins when
// the printer reports them.
struct DefaultPaper {
    std::optional<QPageSize> size;
    std::optional<QMarginsF> margins;
};

QPageSize PageSizeInHundredthsOfMm(int width, int length);

// The document of the pages `draw` draws, named after the report. Throws
// PrinterError with kReportNotDrawnText when it cannot be made.
QByteArray DrawPdf(const PageDrawer& draw, const DefaultPaper& paper);

}  // namespace tolvane
