// SPDX-License-Identifier: GPL-3.0-or-later
// Word that the shared state on show has changed, for the windows that
// follow it live (the acid-base map). The commands and windows that change
// the status, the coefficients or the diagnosis on show say so here; they
// neither wait for nor know about anyone listening.
#pragma once

#include <QObject>
#include <QString>

namespace tolvane {

class StateNews final : public QObject {
    Q_OBJECT
signals:
    // AppState.Status has new values (Trial, the Input window's scales).
    void StatusChanged();
    // AppState.Factors may have new values (the compensation table closed).
    void FactorsChanged();
    // The main window's diagnosis label shows this text now, CR LF pairs
    // and all; empty when it shows none.
    void DiagnosisChanged(const QString& text);
};

// The one instance, made on first use.
StateNews& News();

}  // namespace tolvane
