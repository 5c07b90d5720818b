// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader does with the page on show besides reading it: zoom its
// text (Ctrl+Plus, Ctrl+Minus, Ctrl+0) and print it through the program's
// printer, with the program's printing messages.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QToolBar;
class QWidget;

namespace tolvane {

class HelpBrowser;

// The zoom steps, the page's own size among them.
inline constexpr double kHelpZoomSteps[] = {0.5,  0.67, 0.8,  0.9, 1.0, 1.1,
                                            1.25, 1.5,  1.75, 2.0, 2.5, 3.0};

// The next step up (`steps` > 0) or down from `zoom`, kept within the steps.
double NextHelpZoom(double zoom, int steps);

// The page's text as printed lines: each paragraph cut between words to at
// most `width` characters, in the printer's Latin-1 with the signs it lacks
// spelt out ("<=" for the sign less than or equal).
QStringList HelpPageLines(const QString& plainText, int width = 80);

// Prints the page on show; what the printer says is told in a message box.
void PrintHelpPage(const HelpBrowser& page);

// The zoom and print actions of the help window: Zoom In, Zoom Out and the
// usual size as shortcuts of `window`, Print on `toolBar` too. `tell` puts
// a line on the window's status line.
void AddHelpPageCommands(QWidget* window, QToolBar* toolBar, HelpBrowser* page,
                         std::function<void(const QString&)> tell);

}  // namespace tolvane
