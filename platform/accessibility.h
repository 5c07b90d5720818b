// SPDX-License-Identifier: GPL-3.0-or-later
// Labels for assistive technology. A value label is named by its role
// ("pH value") so that a screen reader can say what the number means; Qt's
// own label interface then reports only that name and hides the number.
// The interface installed here gives every label its text as well, and a
// label that comes to show a new text tells assistive technology so.
#pragma once

class QAccessibleEvent;
class QWidget;

namespace tolvane {

// Installs, once per process, the accessible interface of all QLabels: the
// accessible name (or the label's text when none is set) and a read-only
// text interface over the label's text. The program's start calls it once,
// before the first window is made. From then on a label whose shown text
// changes sends a text update (old text out, new text in), so that a screen
// reader hears a new value, diagnosis or hint without asking for it; the
// label's first showing sends nothing.
void InstallLabelAccessibility();

// Where those text updates go: QAccessible::updateAccessibility unless
// replaced. A widget test, whose platform has no accessibility bridge,
// listens here. Returns the receiver it replaces.
using AccessibleEventReceiver = void (*)(QAccessibleEvent* event);
AccessibleEventReceiver SetAccessibleEventReceiver(AccessibleEventReceiver receiver);

// Names a control for assistive technology, with an optional description.
void NameControl(QWidget* control, const char* name, const char* description = nullptr);

}  // namespace tolvane
