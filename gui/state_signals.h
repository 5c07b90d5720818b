// SPDX-License-Identifier: GPL-3.0-or-later
// The listeners of AppState (engine/state.h) as Qt signals, for windows
// that follow the state on show with queued or coalesced refreshes.
#pragma once

#include <QObject>
#include <QString>

#include "engine/state.h"

namespace tolvane {

class StateSignals final : public QObject, private StateListener {
    Q_OBJECT
public:
    StateSignals();
    ~StateSignals() override;

signals:
    // AppState.Status has new values (Trial, the Input window's scales).
    void StatusChanged();
    // AppState.Factors has new values (the compensation table's OK).
    void FactorsChanged();
    // AppState.Copenhagen has new values (the Copenhagen coefficients' OK).
    void CopenhagenChanged();
    // AppState.Electrolytes or AppState.pCO2Units has new values.
    void ElectrolytesChanged();
    // The main window's diagnosis label shows this text now, CR LF pairs
    // and all; empty when it shows none.
    void DiagnosisChanged(const QString& text);

private:
    void StatusShown() override;
    void FactorsApplied() override;
    void CopenhagenApplied() override;
    void ElectrolytesApplied() override;
    void DiagnosisShown(const std::string& text) override;
};

// The one instance, made on first use.
StateSignals& StateChangeSignals();

}  // namespace tolvane
