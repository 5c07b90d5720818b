// SPDX-License-Identifier: GPL-3.0-or-later
// The slopes of the Copenhagen reading's four compensation rules, in a small
// window of their own opened from the acid-base map. The values hold for
// this run only; OK writes all four at once through ApplyCopenhagen, which
// tells the map. The program's own coefficients keep their table window.
#pragma once

#include <array>

#include <QDialog>

#include "engine/copenhagen_coefficients.h"

class QDoubleSpinBox;
class QPushButton;

namespace tolvane {

// The help topic of the window: the page on the two schools, at its rules.
inline constexpr int kCopenhagenCoefficientsHelpTopic = 29;

class CopenhagenCoefficientsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CopenhagenCoefficientsWindow(QWidget* parent);

    // The slopes on show, and setting them without writing AppState.
    CopenhagenCoefficients Shown() const;
    void Show(const CopenhagenCoefficients& coefficients);

private:
    // In the order of the fields of CopenhagenCoefficients.
    std::array<QDoubleSpinBox*, 4> slopes_{};
    QPushButton* copenhagenOk_;
    QPushButton* copenhagenCancel_;
    QPushButton* copenhagenDefault_;
};

// Opens the window over `owner` (modal to that window only, so the main
// window goes on), loaded from AppState.Copenhagen; it goes when it closes.
CopenhagenCoefficientsWindow* OpenCopenhagenCoefficientsWindow(QWidget* owner);

}  // namespace tolvane
