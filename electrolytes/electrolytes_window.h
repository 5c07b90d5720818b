// SPDX-License-Identifier: GPL-3.0-or-later
// The Electrolytes window: Na, K, Cl and albumin of the case on show entered
// by keyboard, the gap's normal values for the run, the electrolyte reading
// in lines and its gamblegram. It follows the case on show, the main
// window's or, opened from Practice, Practice's own: a new case comes with
// the electrolytes it has, a bank case its own, any other empty boxes, since
// nothing is made up for it.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "electrolytes/gamblegram_view.h"
#include "engine/electrolytes.h"
#include "engine/state.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tolvane {

inline constexpr int kElectrolytesHelpTopic = 32;

class ElectrolytesWindow final : public QWidget {
    Q_OBJECT
public:
    // A top-level window without a parent, as the map is.
    ElectrolytesWindow();

    // Reads the case on show and its electrolytes again.
    void RefreshNow();
    const ElectrolyteReading& Reading() const { return reading_; }

    // Shows the case of `owner` (Practice's own) with its measurements, and
    // shows each case it gives next, until the main window's case is asked
    // for or the owner goes. What is typed then is that case's, the normal
    // values stay the run's.
    void FollowCase(const QObject* owner, const BloodGasStatus& status,
                    const ElectrolyteValues& measured);
    // Shows the main window's case again, as it does at first.
    void FollowMainWindow();
    // Whether the case on show is `owner`'s.
    bool Follows(const QObject* owner) const;

private:
    void ValueChanged();
    // The status and electrolytes of the case followed, with the run's normal values.
    const BloodGasStatus& ShownStatus() const;
    ElectrolyteValues ShownElectrolytes() const;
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
    // The window whose own case is on show, with that case; none for the
    // main window's.
    QPointer<const QObject> followed_;
    BloodGasStatus followedStatus_;
    ElectrolyteValues followedValues_;
};

// Opens the one Electrolytes window beside `owner`, or brings it forward,
// on the main window's case; it goes when the owner does.
ElectrolytesWindow* ShowElectrolytesWindow(QWidget* owner);
// The same on `owner`'s own case.
ElectrolytesWindow* ShowElectrolytesWindow(QWidget* owner, const BloodGasStatus& status,
                                           const ElectrolyteValues& measured);
ElectrolytesWindow* ExistingElectrolytesWindow();

}  // namespace tolvane
