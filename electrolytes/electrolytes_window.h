// SPDX-License-Identifier: GPL-3.0-or-later
// The Electrolytes window: Na, K, Cl and albumin of the case on show entered
// by keyboard, the gap's normal values for the run, the electrolyte reading
// in lines and its gamblegram. It follows the case on show: a new case
// comes with its boxes empty, since nothing is made up for it.
#pragma once

#include <QImage>
#include <QWidget>

#include "engine/electrolytes.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tolvane {

inline constexpr int kElectrolytesHelpTopic = 32;

// The gamblegram on screen; a picture with its description to assistive
// technology.
class GamblegramView final : public QWidget {
    Q_OBJECT
public:
    explicit GamblegramView(QWidget* parent);
    void SetReading(const ElectrolyteReading& reading);
    const ElectrolyteReading& Reading() const { return reading_; }
    QImage Picture(qreal pixelRatio = 0) const;
    QByteArray SvgPicture() const;
    QSize sizeHint() const override { return {320, 360}; }
    QSize minimumSizeHint() const override { return {220, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ElectrolyteReading reading_;
};

class ElectrolytesWindow final : public QWidget {
    Q_OBJECT
public:
    // A top-level window without a parent, as the map is.
    ElectrolytesWindow();

    // Reads the case on show and its electrolytes again.
    void RefreshNow();
    const ElectrolyteReading& Reading() const { return reading_; }

private:
    void ValueChanged();
    void albuminUnit_Change();
    QDoubleSpinBox* AddBox(const ElectrolyteRow& row, const char* objectName);
    void ShowValues(const ElectrolyteValues& values);
    void CopyPicture();
    void SavePictureAs();
    void PrintPicture();

    QLabel* caseText_;
    QComboBox* pCO2Units_;
    QComboBox* albuminUnit_;
    std::vector<QDoubleSpinBox*> boxes_;  // in the order of the table's rows
    QPlainTextEdit* readingText_;
    GamblegramView* gamblegram_;
    QTimer* refresh_;
    ElectrolyteReading reading_;
    bool showing_ = false;  // the boxes are being set from the state
};

// Opens the one Electrolytes window beside `owner`, or brings it forward;
// it goes when the owner does.
ElectrolytesWindow* ShowElectrolytesWindow(QWidget* owner);
ElectrolytesWindow* ExistingElectrolytesWindow();

}  // namespace tolvane
