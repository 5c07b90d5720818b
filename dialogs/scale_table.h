// SPDX-License-Identifier: GPL-3.0-or-later
// The windows made of captioned scales (Options, compensation table) as
// tables: one row per scale names its three controls, where they stand, the
// scale's range and the field of a state record that the scale shows. The
// window builds, loads and stores its scales from the rows, and one change
// handler serves every scale.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScrollBar>

#include "dialogs/hundredths.h"
#include "engine/formats.h"
#include "engine/parameter_table.h"
#include "help/context_help.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/accessible_values.h"
#include "platform/widgets/dialog_controls.h"
#include "platform/widgets/twips.h"

namespace tolvane {

// The field of a state record that a scale shows. A single (a pH limit, a
// coefficient) sits on its scale in hundredths, a 16-bit integer (a pCO2 or
// HCO3 limit, the exam count) as itself; the value label reads the value
// that the position stands for.
template <class Record>
class ScaleField {
public:
    constexpr ScaleField(std::int16_t Record::*whole) : field_(whole) {}
    constexpr ScaleField(float Record::*hundredths) : field_(hundredths) {}

    int Position(const Record& record) const {
        return std::visit([&](auto field) { return PositionOf(record.*field); }, field_);
    }

    void Store(Record& record, int position) const {
        std::visit([&](auto field) { record.*field = ValueAt(field, position); }, field_);
    }

    // How assistive technology reads a position: the value it stands for,
    // a single with the two decimals of its scale.
    ScaleReading Reading(const char* unit) const {
        if (std::holds_alternative<float Record::*>(field_)) return {100, 2, unit};
        return {1, 0, unit};
    }

    QString LabelText(int position) const {
        return std::visit([&](auto field) { return Text(FormatGeneral(ValueAt(field, position))); },
                          field_);
    }

private:
    static int PositionOf(std::int16_t value) { return value; }
    static int PositionOf(float value) { return HundredthsPosition(value); }

    // The value a position stands for, of the field's type.
    static std::int16_t ValueAt(std::int16_t Record::*, int position) {
        return static_cast<std::int16_t>(position);
    }
    static float ValueAt(float Record::*, int position) { return Hundredths(position); }

    std::variant<std::int16_t Record::*, float Record::*> field_;
};

// The scale of a parameter held to hundredths: its row's range and step in
// hundredths, ten steps a page.
template <class Owner>
ScaleRange HundredthsRange(const ParameterRow<Owner, float>& row) {
    const int step = HundredthsPosition(static_cast<float>(row.step));
    return {HundredthsPosition(static_cast<float>(row.minimum)),
            HundredthsPosition(static_cast<float>(row.maximum)), step, 10 * step};
}

// One scale of a window: its caption, the boxed value label above it and
// the scale, as members of the window and by control name; the field of
// Record it shows; and the places, in twips.
template <class Window, class Record>
struct ScaleRow {
    QLabel* Window::*caption;
    const char* captionName;
    QLabel* Window::*value;
    const char* valueName;
    QScrollBar* Window::*scale;
    const char* scaleName;
    const char* captionText;
    const char* role;  // the accessible name, before " value" or " scale"
    ScaleField<Record> field;
    ScaleRange range;
    QRect captionPlace;
    QPoint valuePlace;           // the scale stands 240 below, as wide as the label
    int topic = 0;               // the group's help topic; 0 carries none
    const char* unit = nullptr;  // of the value, for assistive technology
};

// Creates the row's controls on the window, `width` twips wide, with the
// scale at the position of `shown` and its label reading it, the captions
// running onto further lines within their height.
template <class Window, class Record>
void MakeScaleGroup(Window& window, const ScaleRow<Window, Record>& row, const Record& shown,
                    int width) {
    constexpr int kLineHeight = 255;
    const QRect& caption = row.captionPlace;
    const int position = row.field.Position(shown);
    window.*row.caption = MakeCaption(
        &window, row.captionName, row.captionText,
        TwipsRect(caption.x(), caption.y(), caption.width(), caption.height()), LineWrap::On);
    window.*row.value =
        MakeValueLabel(&window, row.valueName, "",
                       TwipsRect(row.valuePlace.x(), row.valuePlace.y(), width, kLineHeight));
    SetLabelText(*(window.*row.value), row.field.LabelText(position));
    window.*row.scale =
        MakeScale(&window, row.scaleName,
                  TwipsRect(row.valuePlace.x(), row.valuePlace.y() + 240, width, kLineHeight),
                  row.range, position);

    const std::string role = row.role;
    NameControl(window.*row.value, (role + " value").c_str());
    NameControl(window.*row.scale, (role + " scale").c_str());
    SetScaleReading(*(window.*row.scale), row.field.Reading(row.unit));
    if (row.topic != 0) {
        for (QWidget* control :
             {static_cast<QWidget*>(window.*row.caption), static_cast<QWidget*>(window.*row.value),
              static_cast<QWidget*>(window.*row.scale)})
            SetHelpTopic(control, row.topic);
    }
}

// The one change handler of every scale: after each change of the scale's
// position, by the user or by the program, its own value label reads the
// position. Connected after creation, so that only later moves rewrite the
// labels. The rows must outlive the window.
template <class Window, class Record, std::size_t N>
void ConnectScaleLabels(Window& window, const ScaleRow<Window, Record> (&rows)[N]) {
    for (const ScaleRow<Window, Record>& row : rows) {
        QObject::connect(window.*row.scale, &QScrollBar::valueChanged, &window,
                         [&window, &row](int position) {
                             SetLabelText(*(window.*row.value), row.field.LabelText(position));
                         });
    }
}

// Sets the scales, in the order of the rows, to the positions of `record`.
// A scale that moves rewrites its label at once; one already there does
// not notify, and its label keeps its text.
template <class Window, class Record, std::size_t N>
void LoadScales(Window& window, const ScaleRow<Window, Record> (&rows)[N], const Record& record) {
    for (const ScaleRow<Window, Record>& row : rows)
        (window.*row.scale)->setValue(row.field.Position(record));
}

// Writes every scale's position into its field, in the order of the rows.
template <class Window, class Record, std::size_t N>
void StoreScales(const Window& window, const ScaleRow<Window, Record> (&rows)[N], Record& record) {
    for (const ScaleRow<Window, Record>& row : rows)
        row.field.Store(record, (window.*row.scale)->value());
}

}  // namespace tolvane
