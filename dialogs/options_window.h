// SPDX-License-Identifier: GPL-3.0-or-later
// The Options window, Form3.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tolvane {

struct TrialOptions;
template <class Window, class Record>
struct ScaleRow;

// Limits of random trial cases and the size of an exam set. The window works
// on its scales only: AppState.Options is read by Load() and written by OK,
// all seven fields at once. Cancel, Esc and the close box write nothing.
class Form3 final : public QDialog {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent);

    // Sets the scales from AppState.Options; a scale that moves rewrites its
    // label through its change handler, one that stays keeps its text.
    void Load();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The scales' rows (scale_table.h), which name the controls below.
    static const ScaleRow<Form3, TrialOptions> kScales[];

    // The controls; tests find them by objectName.
    QLabel* Label1;
    QLabel* minpCO2lbl;
    QScrollBar* minpCO2hsb;
    QLabel* Label2;
    QLabel* maxpCO2lbl;
    QScrollBar* maxpCO2hsb;
    QLabel* Label3;
    QLabel* minHCO3lbl;
    QScrollBar* minHCO3hsb;
    QLabel* Label4;
    QLabel* maxHCO3lbl;
    QScrollBar* maxHCO3hsb;
    QLabel* Label5;
    QLabel* MinpHlbl;
    QScrollBar* MinpHhsb;
    QLabel* Label6;
    QLabel* MaxpHlbl;
    QScrollBar* MaxpHhsb;
    QLabel* Label7;
    QLabel* Examslbl;
    QScrollBar* Examshsb;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel, pressed by Esc

    void Command1_Click();
    void Command2_Click();
};

// Creates Form3, loads it from AppState.Options, shows it modally and
// destroys it when it has closed. Writes AppState.Options only on OK.
void OpenOptionsWindow(QWidget* owner);

}  // namespace tolvane
