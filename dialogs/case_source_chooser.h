// SPDX-License-Identifier: GPL-3.0-or-later
// The "Cases" choice of Practice and the exam export: the case bank (the
// default), its kinds and its clinical line, or "within the Options limits,
// as Trial".
#pragma once

#include <vector>

#include <QWidget>

#include "engine/case_source.h"

class QCheckBox;
class QComboBox;
class QListWidget;

namespace tolvane {

class CaseSourceChooser final : public QWidget {
    Q_OBJECT
public:
    explicit CaseSourceChooser(QWidget* parent);

    // The source chosen; the bank's mix is the kinds ticked, in equal shares.
    CaseSourceChoice Choice() const;
    // False when the bank is chosen with no kind ticked.
    bool HasKinds() const;
    // Its controls in the order Tab visits them.
    std::vector<QWidget*> Controls() const;

signals:
    void Changed();

private:
    void SourceChanged();

    QComboBox* sourceCombo_;
    QListWidget* kindsList_;
    QCheckBox* clinicalCheck_;
};

inline constexpr const char* kCaseBankChoice = "Case bank";
inline constexpr const char* kOptionsLimitsChoice = "Within the Options limits, as Trial";

}  // namespace tolvane
