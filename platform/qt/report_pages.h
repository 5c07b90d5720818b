// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page's layout, shared by every way a job leaves the program.
#pragma once

#include <QStringList>

#include "platform/report_title.h"

class QByteArray;
class QPainter;
class QPagedPaintDevice;

namespace tolvane {

// A print job is named after the report it prints.
inline constexpr const char* kPrintDocumentName = kReportTitle;

// Draws the lines one below the other from the top of the page in the
// painter's default font, going on to a new page when one is full. The
// painter is active on the device. False when the device cannot start a page.
bool DrawLinesOnPages(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines);

// Draws an SVG picture on the page as large as it fits, keeping its shape,
// from the top left. False when the bytes are no picture.
bool DrawPictureOnPage(QPainter& painter, const QByteArray& svg);

}  // namespace tolvane
