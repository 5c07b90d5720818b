// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/state_signals.h"

namespace tolvane {

StateSignals::StateSignals() { StateNews().Add(this); }

StateSignals::~StateSignals() { StateNews().Remove(this); }

void StateSignals::StatusShown() { emit StatusChanged(); }

void StateSignals::FactorsApplied() { emit FactorsChanged(); }

void StateSignals::CopenhagenApplied() { emit CopenhagenChanged(); }

void StateSignals::ElectrolytesApplied() { emit ElectrolytesChanged(); }

void StateSignals::DiagnosisShown(const std::string& text) {
    emit DiagnosisChanged(QString::fromStdString(text));
}

StateSignals& StateChangeSignals() {
    // Lives for the whole run, also after the application object is gone.
    static auto* instance = new StateSignals;
    return *instance;
}

}  // namespace tolvane
