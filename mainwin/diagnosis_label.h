// SPDX-License-Identifier: GPL-3.0-or-later
// diaglbl: the diagnosis text of the last Interpret command. It keeps the
// text exactly as the engine gave it, CR LF pairs included, because the
// reports and the exam files read it back; on screen each pair is one line
// break. The label sizes itself to its text from its top left corner.
#pragma once

#include <string>

#include <QHash>
#include <QLabel>
#include <QSize>

namespace tolvane {

class DiagnosisLabel final : public QLabel {
    Q_OBJECT
public:
    explicit DiagnosisLabel(QWidget* parent);

    const std::string& Diagnosis() const { return diagnosis_; }
    void SetDiagnosis(const std::string& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::string diagnosis_;
    // The engine has only a few dozen texts; an exam set of 2000 cases
    // would otherwise lay each one out again for every case.
    QHash<QString, QSize> sizeForText_;
};

}  // namespace tolvane
