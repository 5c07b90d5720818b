// SPDX-License-Identifier: GPL-3.0-or-later
// Labels for assistive technology. A value label is named by its role
// ("pH value") so that a screen reader can say what the number means; Qt's
// own label interface then reports only that name and hides the number.
// The interface installed here gives every label its text as well, and the
// program's labels take a new text through SetLabelText, which tells
// assistive technology of it at once.
#pragma once

class QAccessibleEvent;
class QLabel;
class QString;
class QWidget;

namespace tolvane {

// Installs, once per process, the program's accessible interfaces: of all
// QLabels, the accessible name (or the label's text when none is set) and a
// read-only text interface over the label's text; of the scales and the
// gauge (platform/accessible_values.h) and the announcers
// (platform/announcer.h); and of a plain widget that is a window, the role
// of a frame with its title, where Qt would give it a filler's. The
// program's start calls it once, before the first window is made.
void InstallAccessibleInterfaces();

// Shows `text` in the label. When the shown text changes in a window on
// screen, a text update (old text out, new text in) goes to assistive
// technology at once, so that a screen reader hears a new value, diagnosis
// or hint without asking for it, painted or not; the texts a window loads
// before it first shows send nothing.
void SetLabelText(QLabel& label, const QString& text);

// Where those text updates go: QAccessible::updateAccessibility unless
// replaced. A widget test, whose platform has no accessibility bridge,
// listens here. Returns the receiver it replaces.
using AccessibleEventReceiver = void (*)(QAccessibleEvent* event);
AccessibleEventReceiver SetAccessibleEventReceiver(AccessibleEventReceiver receiver);

// Sends the event to that receiver: every change the program itself tells
// assistive technology goes this way.
void TellAssistiveTechnology(QAccessibleEvent* event);

// A caption's text as it is shown and should be spoken: without the "&" of
// its mnemonic, "&&" as one "&" ("&Value:" is "Value:").
QString WithoutMnemonic(const QString& text);

// Names a control for assistive technology, with an optional description.
void NameControl(QWidget* control, const char* name, const char* description = nullptr);

}  // namespace tolvane
