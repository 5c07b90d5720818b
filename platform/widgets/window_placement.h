// SPDX-License-Identifier: GPL-3.0-or-later
// A window of its own placed beside the window it serves (the help beside
// the window that asked for it, the acid-base map beside the main window),
// on the owner's screen and never off it.
#pragma once

#include <QRect>
#include <QSize>

class QObject;
class QWidget;

namespace tolvane {

// How far a window may give way to stay beside its owner.
struct BesideRules {
    // The narrowest it may be made to fit beside the owner; 0: its own width.
    int narrowest = 0;
    // A part of the owner, in screen coordinates, not to be covered when
    // nothing fits beside it (its toolbar); empty: nothing in particular.
    QRect keepInView;
    // The lowest it may be made to stay clear of keepInView.
    int lowest = 0;
};

inline constexpr int kBesideGap = 8;

// Where a window of `size` goes beside the owner's outer frame on the
// available screen area: right of the owner, else left of it, else narrowed
// to the wider of the two sides (down to rules.narrowest), else below
// rules.keepInView (down to rules.lowest), else at the screen's right edge
// so that the owner's left part stays in view. Top edges level where the
// screen allows; never outside the available area.
QRect PlaceBeside(const QRect& ownerFrame, const QRect& available, QSize size,
                  const BesideRules& rules = {});

// The owner's toolbars that are shown, in screen coordinates: its QToolBars
// and the widgets that hold a row of its tool buttons; empty when it has none.
QRect ToolBarsOf(const QWidget* owner);

// Moves and sizes `window` by PlaceBeside on the owner's screen; beside the
// owner's right edge when no screen is known. Nothing without an owner.
void MoveBeside(QWidget* window, const QWidget* owner, const BesideRules& rules = {});

// A window beside the program that has no parent, so that no dialog's
// modality blocks it, goes when `owner` does; otherwise it would outlive
// the main window.
void DeleteWithOwner(QWidget* window, QObject* owner);
// Shows the window, restored when it was minimised, in front and active.
void BringForward(QWidget* window);

}  // namespace tolvane
