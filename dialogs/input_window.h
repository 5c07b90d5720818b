// SPDX-License-Identifier: GPL-3.0-or-later
// The Input window, Form2.
#pragma once

#include <cstdint>

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QWidget;

namespace tolvane {

// Entry of a status by hand. Every scale change goes straight into
// AppState.Status; pH and [H+] share the first scale, and the gauge Slider1
// shows how far [H+] lies from the Henderson expectation. There is no
// Cancel: OK and the close box only close the window.
class Form2 final : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent);

    // Puts AppState.Status on the scales, letting the change handler of
    // every scale that moves write its label and the status.
    void Load();

    // Sets the gauge from AppState.Status.
    void SetSlider();

    // The gauge value last computed by SetSlider. It can lie outside 0 to
    // 1000; Slider1 then sits at the nearer end.
    std::int32_t GaugeValue() const { return gaugeValue_; }

    // The busy mark of hsbpH: set while a mode switch reconfigures the
    // scale, whose change handler then does nothing.
    bool ReconfiguringPHScale() const { return reconfiguringPHScale_; }

protected:
    // OK is not bound to Esc, so Esc leaves the window open.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool reconfiguringPHScale_ = false;

    // The controls; tests find them by objectName.
    QRadioButton* manipH;
    QRadioButton* maniH;
    QLabel* lblpH;
    QLabel* lblH;
    QScrollBar* hsbpH;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* lblpCO2;
    QLabel* lblHCO3;
    QScrollBar* hsbpCO2;
    QScrollBar* hsbHCO3;
    QPushButton* Command1;
    QSlider* Slider1;
    QLabel* Label1;

    void hsbpH_Change();
    void hsbpCO2_Change();
    void hsbHCO3_Change();
    void manipH_Click();
    void maniH_Click();
    void Command1_Click();

    bool InPHMode() const;
    void SwitchScaleMode(bool pHMode);

    std::int32_t gaugeValue_ = 500;
};

// Creates Form2, runs its load step, shows it modally and destroys it when
// it has closed. AppState.Status holds what the user set.
void OpenInputWindow(QWidget* owner);

}  // namespace tolvane
