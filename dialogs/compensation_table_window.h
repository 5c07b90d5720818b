// SPDX-License-Identifier: GPL-3.0-or-later
// The compensation table window, CompFrm.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tolvane {

struct CompensationFactors;
template <class Window, class Record>
struct ScaleRow;

// The six coefficients of expected compensation, each on a scale of
// coefficient x 100 (0.01 to 2.00). The window works on its scales only:
// AppState.Factors is read by Load() and written by OK, all six at once.
// Cancel and the close box write nothing; no button answers Enter or Esc.
class CompFrm final : public QDialog {
    Q_OBJECT

public:
    explicit CompFrm(QWidget* parent);

    // Sets the scales from AppState.Factors; a scale that moves rewrites its
    // label through its change handler, one that stays keeps its text.
    void Load();
    // Puts the scales back to the start-up coefficients, CompensationFactors{},
    // without writing them.
    void SetDefault();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The scales' rows (scale_table.h), which name the controls below.
    static const ScaleRow<CompFrm, CompensationFactors> kScales[];

    // The controls; tests find them by objectName.
    QLabel* Label3;
    QLabel* resaaclbl;
    QScrollBar* resaachsb;
    QLabel* Label5;
    QLabel* rescaclbl;
    QScrollBar* rescachsb;
    QLabel* Label4;
    QLabel* resaallbl;
    QScrollBar* resaalhsb;
    QLabel* Label7;
    QLabel* rescallbl;
    QScrollBar* rescalhsb;
    QLabel* Label1;
    QLabel* metaclbl;
    QScrollBar* metachsb;
    QLabel* Label2;
    QLabel* metallbl;
    QScrollBar* metalhsb;
    QPushButton* Command1;  // Cancel
    QPushButton* Command2;  // Default
    QPushButton* Command3;  // OK

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};

// Creates CompFrm, loads it from AppState.Factors, shows it modally and
// destroys it when it has closed. Writes AppState.Factors only on OK.
void OpenCompensationTableWindow(QWidget* owner);

}  // namespace tolvane
