// SPDX-License-Identifier: GPL-3.0-or-later
#include "electrolytes/pco2_units_box.h"

#include <algorithm>

#include <QComboBox>

#include "gui/state_signals.h"
#include "platform/widgets/accessibility.h"

namespace tolvane {

namespace {

// In the order of the box's items.
constexpr PressureUnits kUnits[] = {PressureUnits::MmHg, PressureUnits::KPa, PressureUnits::Both};

int IndexOf(PressureUnits units) {
    return static_cast<int>(std::find(std::begin(kUnits), std::end(kUnits), units) -
                            std::begin(kUnits));
}

}  // namespace

QComboBox* NewpCO2UnitsBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("pCO2UnitsCombo"));
    box->addItems({QStringLiteral("mmHg"), QStringLiteral("kPa"), QStringLiteral("mmHg and kPa")});
    box->setCurrentIndex(IndexOf(AppState.pCO2Units));
    NameControl(box, "pCO2 in", "The units pCO2 is shown in");
    QObject::connect(box, &QComboBox::activated, box,
                     [](int index) { ApplypCO2Units(kUnits[std::clamp(index, 0, 2)]); });
    QObject::connect(&StateChangeSignals(), &StateSignals::ElectrolytesChanged, box, [box] {
        if (box->currentIndex() != IndexOf(AppState.pCO2Units))
            box->setCurrentIndex(IndexOf(AppState.pCO2Units));
    });
    return box;
}

}  // namespace tolvane
