// diaglbl: the diagnosis text of the last Interpret command. It keeps the
// text exactly as the engine gave it, CR LF pairs included, because the
// reports and the exam files read it back; on screen each pair is one line
// break. The label sizes itself to its text from its top left corner.
#pragma once

#include <string>

#include <QLabel>

namespace tolvane {

class DiagnosisLabel final : public QLabel {
    Q_OBJECT
public:
    explicit DiagnosisLabel(QWidget* parent);

    const std::string& Diagnosis() const { return diagnosis_; }
    void SetDiagnosis(const std::string& text);

private:
    std::string diagnosis_;
};

}  // namespace tolvane
